#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <cstdint>

namespace sorvek {

// Fills and outlines axis-aligned rounded rectangles straight into a premultiplied ARGB32
// image, antialiased, one image row at a time. The treemap draws thousands of them; through
// a general path rasteriser that costs many times more.
class TileRaster {
public:
    // Coordinates are logical pixels; the image's device pixel ratio scales them.
    explicit TileRaster(QImage& image);

    // Fills with a vertical gradient from `top` to `bottom` (the same colour for a flat fill).
    void fill(const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom);
    // An outline `width` wide, centred on the rectangle's edge.
    void stroke(const QRectF& rect, qreal radius, const QColor& color, qreal width);
    // fill() then stroke() of one rectangle, in a single pass.
    void fillAndStroke(const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom,
                       const QColor& strokeColor, qreal width);

private:
    // A rounded rectangle in device pixels.
    struct Box {
        float left, top, right, bottom, radius;
        int band;             // columns at each end of a corner row that need per-pixel coverage
        float solid2, clear2; // squared distances from an arc's centre: fully in, fully out

        // What one image row needs to know of the box.
        struct Row {
            float cover; // share of the row's height inside the box
            bool arc;    // the row meets a corner's arc
            float dy2;   // squared vertical distance from the arc's centre
        };
        Row row(int y) const;
        float coverage(int x, const Row& row) const;
    };
    Box box(const QRectF& rect, qreal radius) const;

    QImage& image_;
    qreal scale_;
};

} // namespace sorvek
