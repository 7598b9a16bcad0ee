/*
 * Paints a one-pixel separator: faint white over a dark appearance, faint black over a light one,
 * scaled by the constructor's opacity.
 */
#include "Views/Kit/HairlineDivider.h"

#include "Views/Kit/Appearance.h"

#include <QPainter>

namespace sorvek {

HairlineDivider::HairlineDivider(Qt::Orientation orientation, qreal opacity, QWidget* parent)
    : QWidget(parent), orientation_(orientation), opacity_(opacity) {
    // Only the thin side is fixed; the layout sizes the other.
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

void HairlineDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = Appearance::isDark(this) ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 26);
    // At 0.5, dark's alpha of 28 becomes 14.
    c.setAlphaF(float(c.alphaF() * opacity_));
    p.fillRect(rect(), c);
}

} // namespace sorvek
