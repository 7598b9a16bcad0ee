/*
 * Paints a capsule track with an accent fill whose width is the clamped fraction of the bar's
 * width. paintTrack is shared with the busy bar, and the painter state it leaves is what the fill
 * drawing relies on.
 */
#include "Views/Scanning/LinearProgressBar.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sorvek {

LinearProgressBar::LinearProgressBar(double fraction, qreal height, QWidget* parent)
    : QWidget(parent), fraction_(fraction) {
    // Rounded up so a fractional height is never cut.
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(20);
}

void LinearProgressBar::setFraction(double fraction) {
    // Equal fractions skip the repaint; a NaN never equals itself, so it always repaints.
    if (fraction_ == fraction)
        return;
    fraction_ = fraction;
    update();
}

qreal LinearProgressBar::fillWidth(double fraction, qreal width) {
    if (!std::isfinite(fraction))
        fraction = std::isinf(fraction) && fraction > 0 ? 1 : 0;
    return std::clamp(fraction, 0.0, 1.0) * std::max<qreal>(0, width);
}

void LinearProgressBar::paintTrack(QPainter& p, const QWidget& bar) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = QRectF(bar.rect());
    const qreal radius = r.height() / 2;
    QColor track = SystemColors::secondaryLabel(Appearance::resolve(&bar));
    // The track is the secondary label colour at 22 % of its alpha.
    track.setAlphaF(track.alphaF() * 0.22f);
    p.setBrush(track);
    p.drawRoundedRect(r, radius, radius);
    // The brush is left as the accent and the pen as none, for the caller's fill.
    p.setBrush(SystemColors::accent(Appearance::resolve(&bar)));
}

void LinearProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTrack(p, *this);
    const QRectF r = QRectF(rect());
    const qreal radius = r.height() / 2;
    const qreal w = fillWidth(fraction_, r.width());
    if (w > 0)
        p.drawRoundedRect(QRectF(r.left(), r.top(), w, r.height()), qMin(radius, w / 2), radius);
}

} // namespace sorvek
