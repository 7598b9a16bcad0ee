#pragma once

#include <QColor>
#include <QWidget>

namespace sorvek {

// A small rounded square of one colour.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    ColorSwatch(QColor color, qreal side, qreal radius, QWidget* parent = nullptr);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    qreal radius_;
};

} // namespace sorvek
