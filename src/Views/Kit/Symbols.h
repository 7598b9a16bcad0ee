#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace sorvek {

// The named symbols of the interface ("folder.fill", "doc.zipper", ...), drawn from the SVG
// icons built into the application and tinted with one colour. Safe from any thread.
class Symbols {
public:
    // The icon file behind a symbol name, or an empty string for an unknown name.
    static QString resourcePath(const QString& name);
    static bool has(const QString& name) { return !resourcePath(name).isEmpty(); }

    // Side of the square a symbol takes when set at a font size (in logical pixels), so that
    // it sits like a glyph of that size.
    static qreal sideForFontSize(qreal pixelSize) { return pixelSize * 1.2; }

    // The symbol tinted with `color`, `side` logical pixels square, rendered for a device
    // pixel ratio. Cached; an unknown name gives a null image.
    static QImage image(const QString& name, const QColor& color, qreal side, qreal dpr);

    // Draws the symbol centred in `rect` as a square of `side`, sharp on the painter's device.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name,
                      const QColor& color, qreal side);

    // The scale from logical to device pixels of a painter (a 2x render has 2).
    static qreal deviceScale(const QPainter& painter);
};

} // namespace sorvek
