/*
 * Paints a symbol on a rounded square washed with the symbol's colour at a tenth of its alpha. The
 * widget is fixed to the badge side rounded up. The static paint draws the same badge into any
 * painter at any origin.
 */
#include "Views/Kit/SorvekIconBadge.h"

#include "Views/Kit/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sorvek {

SorvekIconBadge::SorvekIconBadge(QString symbol, QColor color, qreal size, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), color_(color), size_(size) {
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
}

void SorvekIconBadge::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void SorvekIconBadge::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize SorvekIconBadge::sizeHint() const {
    const int side = int(std::ceil(size_));
    return {side, side};
}

void SorvekIconBadge::paint(QPainter& painter, QPointF origin, const QString& symbol,
                            const QColor& color, qreal size) {
    const Metrics m = metrics(size);
    const QRectF frame(origin, QSizeF(size, size));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Corner radius and symbol size scale with the side: a 40 px badge has radius 11.2 and symbol
    // font size 17.2.
    shape.addRoundedRect(frame, m.cornerRadius, m.cornerRadius);
    QColor wash = color;
    wash.setAlphaF(color.alphaF() * 0.10f);
    painter.fillPath(shape, wash);
    Symbols::paint(painter, frame, symbol, color, Symbols::sideForFontSize(m.symbolFontSize));
    painter.restore();
}

void SorvekIconBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QPointF(0, 0), symbol_, color_, size_);
}

} // namespace sorvek
