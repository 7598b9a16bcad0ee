#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <functional>

namespace sorvek {

// A container drawn as a rounded rectangle: a fill, an optional border inside its edge (solid
// or dashed) and an optional soft shadow. Colours are picked for the scheme at paint time.
class RoundedSurface : public QWidget {
    Q_OBJECT
public:
    using Tone = std::function<QColor(ColorScheme)>;

    explicit RoundedSurface(qreal radius, Tone fill, Tone border = {}, QWidget* parent = nullptr);

    void setFill(Tone fill);
    void setBorder(Tone border, qreal width = 1);
    // Dashes and gaps in logical pixels; empty for a solid line.
    void setDashes(qreal dash, qreal gap);
    void setSolid();
    void setShadow(Tone color, qreal radius, QPointF offset);
    void setRadius(qreal radius);
    qreal radius() const { return radius_; }
    bool isDashed() const { return dash_ > 0; }
    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    Tone fill_;
    Tone border_;
    qreal borderWidth_ = 1;
    qreal dash_ = 0;
    qreal gap_ = 0;
    Tone shadow_;
    qreal shadowRadius_ = 0;
    QPointF shadowOffset_;
};

} // namespace sorvek
