#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace sorvek {

// A soft drop shadow under a rounded rectangle, blurred once per shape and kept.
class Shadow {
public:
    // `radius` is the blur radius in logical pixels.
    static void paint(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                      const QColor& color, qreal radius, QPointF offset);
    // How far a shadow reaches beyond its rectangle.
    static qreal reach(qreal radius, QPointF offset);
};

} // namespace sorvek
