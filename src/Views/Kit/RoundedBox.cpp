/*
 * Paints a rounded rectangle with an optional fill and an optional one-pixel stroke, each resolved
 * from its tone at paint time; setters store the tone and repaint.
 */
#include "Views/Kit/RoundedBox.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvek {

RoundedBox::RoundedBox(std::optional<Tone> fill, qreal radius, std::optional<Tone> stroke,
                       QWidget* parent)
    : QWidget(parent), fill_(fill), radius_(radius), stroke_(stroke) {}

void RoundedBox::setFill(std::optional<Tone> fill) {
    fill_ = fill;
    update();
}

void RoundedBox::setStroke(std::optional<Tone> stroke) {
    stroke_ = stroke;
    update();
}

void RoundedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    if (fill_) {
        QPainterPath path;
        path.addRoundedRect(r, radius_, radius_);
        p.fillPath(path, fill_->resolve(this));
    }
    if (stroke_) {
        // Inside the edge: half a pixel in.
        QPainterPath path;
        // Inset by half a pixel with the radius reduced to match, so the 1 px pen lies wholly
        // inside the widget and follows the fill's curve.
        path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5, radius_ - 0.5);
        p.strokePath(path, QPen(stroke_->resolve(this), 1));
    }
}

} // namespace sorvek
