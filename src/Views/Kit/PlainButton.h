#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace sorvek {

// A borderless button: an optional symbol and a text in one tone, no background. For links,
// close crosses and the quiet actions of footers and headers.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    using Tone = std::function<QColor(ColorScheme)>;

    PlainButton(const QString& text, const QFont& font, Tone tone, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol, qreal symbolFontSize);
    QString symbol() const { return symbol_; }
    void setTone(Tone tone);
    QColor resolvedColor() const;
    // 0 hides the drawing but keeps the place and the clicks (hover-only buttons).
    void setContentOpacity(qreal opacity);
    qreal contentOpacity() const { return opacity_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal symbolSize_ = 0;
    Tone tone_;
    qreal opacity_ = 1;
};

} // namespace sorvek
