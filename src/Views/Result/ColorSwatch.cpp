/*
 * A fixed-size widget filling a rounded square of one colour; the side is rounded up to whole
 * pixels, so a side of 10.2 gives an 11 by 11 widget.
 */
#include "Views/Result/ColorSwatch.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sorvek {

ColorSwatch::ColorSwatch(QColor color, qreal side, qreal radius, QWidget* parent)
    : QWidget(parent), color_(color), radius_(radius) {
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), radius_, radius_);
    p.fillPath(path, color_);
}

} // namespace sorvek
