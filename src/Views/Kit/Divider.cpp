/*
 * Paints a one-pixel separator, fixed to one pixel across its orientation and passing clicks
 * through, filled white in the dark scheme or black otherwise.
 */
#include "Views/Kit/Divider.h"

#include "Views/Kit/Appearance.h"

#include <QPainter>

namespace sorvek {

Divider::Divider(Qt::Orientation orientation, qreal opacity, QWidget* parent)
    : QWidget(parent), orientation_(orientation), opacity_(opacity) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Divider* Divider::hairline(Qt::Orientation orientation, qreal opacity, QWidget* parent) {
    auto* divider = new Divider(orientation, opacity, parent);
    // Only the dark-scheme alpha changes, from 30 to 28; the light scheme keeps 26.
    divider->darkAlpha_ = 28;
    return divider;
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = Appearance::isDark(this) ? QColor(255, 255, 255, darkAlpha_) : QColor(0, 0, 0, 26);
    // Opacity scales the chosen alpha, e.g. dark 30/255 ≈ 0.118 at opacity 0.5 gives ≈ 0.059.
    c.setAlphaF(float(c.alphaF() * opacity_));
    p.fillRect(rect(), c);
}

} // namespace sorvek
