/*
 * Paints a rounded container in three layers, in order: an optional cached soft shadow, the fill,
 * then a solid or dashed border inside the edge. Colours are functions of the scheme, called on
 * every paint with the scheme resolved for this widget, so a scheme change needs only a repaint.
 */
#include "Views/Kit/RoundedSurface.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/Shadow.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvek {

RoundedSurface::RoundedSurface(qreal radius, Tone fill, Tone border, QWidget* parent)
    : QWidget(parent), radius_(radius), fill_(std::move(fill)), border_(std::move(border)) {
    // Translucent, so whatever lies behind shows through the corners outside the rounded shape.
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundedSurface::setFill(Tone fill) {
    fill_ = std::move(fill);
    update();
}

void RoundedSurface::setBorder(Tone border, qreal width) {
    border_ = std::move(border);
    borderWidth_ = width;
    update();
}

void RoundedSurface::setDashes(qreal dash, qreal gap) {
    dash_ = dash;
    gap_ = gap;
    update();
}

void RoundedSurface::setSolid() {
    setDashes(0, 0);
}

void RoundedSurface::setShadow(Tone color, qreal radius, QPointF offset) {
    shadow_ = std::move(color);
    shadowRadius_ = radius;
    shadowOffset_ = offset;
    update();
}

void RoundedSurface::setRadius(qreal radius) {
    radius_ = radius;
    update();
}

QColor RoundedSurface::fillColor() const {
    return fill_ ? fill_(Appearance::resolve(this)) : QColor(Qt::transparent);
}

QColor RoundedSurface::borderColor() const {
    return border_ ? border_(Appearance::resolve(this)) : QColor(Qt::transparent);
}

void RoundedSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    const QRectF r = QRectF(rect());
    // The radius is clamped to half the shorter side: radius 20 on a 100×24 box becomes 12, giving
    // a pill shape.
    const qreal radius = qMin(radius_, qMin(r.width(), r.height()) / 2);
    // The shadow is painted first so the fill covers its inner part; a fully transparent colour
    // skips it.
    if (shadow_ && shadowRadius_ > 0) {
        const QColor c = shadow_(scheme);
        if (c.alpha() > 0)
            Shadow::paint(p, r, radius, c, shadowRadius_, shadowOffset_);
    }
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    if (fill_)
        p.fillPath(shape, fill_(scheme));
    if (border_ && borderWidth_ > 0) {
        const qreal inset = borderWidth_ / 2;
        QPen pen(border_(scheme), borderWidth_);
        if (dash_ > 0) {
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(10);
            // Qt dash patterns count in pen widths, so logical lengths are divided by the width:
            // dash 4 and gap 2 at width 2 become 2 and 1.
            pen.setDashPattern({dash_ / borderWidth_, gap_ / borderWidth_});
            pen.setDashOffset(0);
        }
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF inner = r.adjusted(inset, inset, -inset, -inset);
        // The radius shrinks by the inset, never below zero, so the stroke stays concentric with
        // the fill.
        const qreal ir = qMax<qreal>(0, radius - inset);
        p.drawRoundedRect(inner, ir, ir);
    }
}

} // namespace sorvek
