/*
 * Antialiased rounded rectangles, filled, stroked or both, are drawn straight into a premultiplied
 * ARGB32 image, with logical coordinates scaled by the image's device ratio. box converts a
 * rectangle and radius to device pixels with corner thresholds, Box::row finds a pixel row's
 * vertical coverage and whether it crosses a corner, and Box::coverage handles single pixels. Each
 * row blends its ends and arc pixels one by one and the span between them as one run, using packed
 * integer arithmetic and a top-to-bottom gradient mixed per row.
 */
#include "Views/Kit/TileRaster.h"

#include <algorithm>
#include <cmath>

namespace sorvek {

namespace {

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Rounds coverage in 0..1 to a byte: 0.5 gives 128.
inline int toByte(float coverage) {
    return int(coverage * 255 + 0.5f);
}

// Each channel is multiplied by the clamped alpha and rounded, so pure red at alpha 0.5 packs to
// alpha 128 and red 128.
uint32_t premultiplied(const QColor& c) {
    const float a = clamp01(float(c.alphaF()));
    auto channel = [a](float v) { return uint32_t(v * a * 255 + 0.5f); };
    return (uint32_t(a * 255 + 0.5f) << 24) | (channel(float(c.redF())) << 16) |
           (channel(float(c.greenF())) << 8) | channel(float(c.blueF()));
}

// x * a / 255, rounded, for each byte of a packed pixel (two channels per step).
inline uint32_t byteMul(uint32_t x, uint32_t a) {
    // Red and blue sit 16 bits apart, so one multiply scales both without overlap; adding the high
    // byte and 0x80 before shifting divides by 255 with rounding. Green and alpha are done alike
    // but masked in place instead of shifted back.
    uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// Premultiplied source-over: the destination scaled by what the source leaves uncovered, plus the
// source; an opaque source replaces it.
inline uint32_t sourceOver(uint32_t dst, uint32_t src) {
    return src + byteMul(dst, 255 - (src >> 24));
}

inline void blend(uint32_t* pixel, uint32_t color, int coverage) {
    if (coverage <= 0)
        return;
    *pixel = sourceOver(*pixel, coverage >= 255 ? color : byteMul(color, uint32_t(coverage)));
}

// The bulk of the work: worth the vectoriser even in builds that do not ask for it.
__attribute__((optimize("O3", "tree-vectorize"))) void blendRun(uint32_t* __restrict row, int from,
                                                                int to, uint32_t color) {
    if ((color >> 24) == 255) {
        std::fill(row + from, row + to, color); // opaque: nothing shows through
        return;
    }
    for (int x = from; x < to; ++x)
        row[x] = sourceOver(row[x], color);
}

// a + (b − a) × t / 256 for each byte of two packed premultiplied colours.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t t) {
    // t runs from 0 (all a) to 256 (all b); each lane's sum is at most 255 × 256, so it stays
    // within its 16-bit slot.
    const uint32_t u = 256 - t;
    const uint32_t rb = (((a & 0xff00ff) * u + (b & 0xff00ff) * t) >> 8) & 0xff00ff;
    const uint32_t ag = ((((a >> 8) & 0xff00ff) * u + ((b >> 8) & 0xff00ff) * t) >> 8) & 0xff00ff;
    return (ag << 8) | rb;
}

} // namespace

// Scaling by the image's ratio lets callers pass logical coordinates; every routine below reads a
// pixel as one premultiplied ARGB32 word, which the assert checks in debug builds.
TileRaster::TileRaster(QImage& image) : image_(image), scale_(image.devicePixelRatio()) {
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
}

TileRaster::Box TileRaster::box(const QRectF& r, qreal radius) const {
    Box b{float(r.left() * scale_),
          float(r.top() * scale_),
          float(r.right() * scale_),
          float(r.bottom() * scale_),
          float(std::max<qreal>(0, radius * scale_)),
          0,
          0,
          0};
    // The radius cannot exceed half the shorter side: a 10 by 4 box at scale 1 with radius 5 gets
    // radius 2.
    b.radius = std::min({b.radius, (b.right - b.left) / 2, (b.bottom - b.top) / 2});
    // Columns from each end that can fall in a corner: the whole radius in pixels plus one partial
    // pixel.
    b.band = int(std::ceil(b.radius)) + 1;
    // Pixel centres within radius − 0.5 of a corner centre are fully covered and those beyond
    // radius + 0.5 not at all; comparing squares avoids a root for both tests.
    const float solid = std::max(0.0f, b.radius - 0.5f);
    b.solid2 = solid * solid;
    b.clear2 = (b.radius + 0.5f) * (b.radius + 0.5f);
    return b;
}

TileRaster::Box::Row TileRaster::Box::row(int y) const {
    // The row's share between top and bottom: a top of 2.25 gives row 2 a cover of 0.75.
    Row r{clamp01(std::min<float>(float(y + 1), bottom) - std::max<float>(float(y), top)), false,
          0};
    if (radius > 0 && r.cover > 0) {
        const float cy = float(y) + 0.5f;
        // The row centre clamped between the corner centres; if clamping moved it, the row crosses
        // a corner zone and dy2 keeps its squared distance there.
        const float qy =
            cy < top + radius ? top + radius : (cy > bottom - radius ? bottom - radius : cy);
        if (qy != cy) {
            r.arc = true;
            r.dy2 = (cy - qy) * (cy - qy);
        }
    }
    return r;
}

// Area of the pixel in column x of a row inside the box: exact along the straight edges, from
// the distance to the arc in the corners.
inline float TileRaster::Box::coverage(int x, const Row& row) const {
    const float hx =
        clamp01(std::min<float>(float(x + 1), right) - std::max<float>(float(x), left));
    const float cover = hx * row.cover;
    if (!row.arc || cover <= 0)
        return cover;
    const float cx = float(x) + 0.5f;
    const float qx =
        cx < left + radius ? left + radius : (cx > right - radius ? right - radius : cx);
    // Columns between the corner centres are limited only by the straight edges.
    if (qx == cx)
        return cover;
    const float dist2 = (cx - qx) * (cx - qx) + row.dy2;
    if (dist2 <= solid2)
        return cover; // wholly inside the arc
    if (dist2 >= clear2)
        return 0;
    // Between the thresholds, coverage falls linearly over one pixel centred on the arc: a centre
    // exactly on it gets 0.5.
    return std::min(cover, clamp01(0.5f - (std::sqrt(dist2) - radius)));
}

void TileRaster::fill(const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const Box b = box(rect, radius);
    const int y0 = std::max(0, int(std::floor(b.top)));
    const int y1 = std::min(image_.height(), int(std::ceil(b.bottom)));
    // xs and xe stay unclipped so the edge bands below are measured from the shape's own ends, not
    // from the image border.
    const int xs = int(std::floor(b.left)), xe = int(std::ceil(b.right));
    const int x0 = std::max(0, xs), x1 = std::min(image_.width(), xe);
    const uint32_t first = premultiplied(top), last = premultiplied(bottom);
    const bool flat = first == last;
    uint32_t color = first;
    for (int y = y0; y < y1; ++y) {
        if (!flat) {
            // t is taken at the row's centre over the box height: for a box from 0 to 10, row 0
            // gives t 0.05, a weight of 13.
            const float t = clamp01((float(y) + 0.5f - b.top) / (b.bottom - b.top));
            color = mix(first, last, uint32_t(t * 256 + 0.5f));
        }
        auto* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        const Box::Row r = b.row(y);
        // Corner rows work out a whole band pixel by pixel at each end; other rows only the one
        // partial pixel.
        const int edge = r.arc ? b.band : 1;
        // Per-pixel coverage at both ends; a run of the row's own coverage between them.
        const int midStart = std::clamp(xs + edge, x0, x1),
                  midEnd = std::clamp(xe - edge, midStart, x1);
        for (int x = x0; x < midStart; ++x)
            blend(row + x, color, toByte(b.coverage(x, r)));
        const int cover = toByte(r.cover);
        if (cover > 0)
            blendRun(row, midStart, midEnd, cover >= 255 ? color : byteMul(color, uint32_t(cover)));
        for (int x = midEnd; x < x1; ++x)
            blend(row + x, color, toByte(b.coverage(x, r)));
    }
}

// The ring lies between a box grown by half the width, with its radius grown alike, and one shrunk
// by half, with its radius shrunk to no less than 0; each pixel takes outer coverage minus inner.
// When the width swallows the rect there is no inner box.
void TileRaster::stroke(const QRectF& rect, qreal radius, const QColor& color, qreal width) {
    if (rect.width() <= 0 || rect.height() <= 0 || width <= 0)
        return;
    const qreal half = width / 2;
    const Box outer = box(rect.adjusted(-half, -half, half, half), radius + half);
    const QRectF innerRect = rect.adjusted(half, half, -half, -half);
    const bool hasInner = innerRect.width() > 0 && innerRect.height() > 0;
    const Box inner = hasInner ? box(innerRect, std::max<qreal>(0, radius - half)) : Box{};
    const uint32_t c = premultiplied(color);

    const int y0 = std::max(0, int(std::floor(outer.top)));
    const int y1 = std::min(image_.height(), int(std::ceil(outer.bottom)));
    const int xs = int(std::floor(outer.left)), xe = int(std::ceil(outer.right));
    const int x0 = std::max(0, xs), x1 = std::min(image_.width(), xe);
    const int innerStart = hasInner ? int(std::floor(inner.left)) : 0;
    const int innerEnd = hasInner ? int(std::ceil(inner.right)) : 0;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        const Box::Row ro = outer.row(y);
        const Box::Row ri = hasInner ? inner.row(y) : Box::Row{0, false, 0};
        // Where both boxes are full across, the ring's coverage is the same along the row.
        int midStart = xs + (ro.arc ? outer.band : 1), midEnd = xe - (ro.arc ? outer.band : 1);
        if (hasInner) {
            midStart = std::max(midStart, innerStart + (ri.arc ? inner.band : 1));
            midEnd = std::min(midEnd, innerEnd - (ri.arc ? inner.band : 1));
        }
        midStart = std::clamp(midStart, x0, x1);
        midEnd = std::clamp(midEnd, midStart, x1);
        auto ring = [&](int x) {
            const float v = outer.coverage(x, ro) - (hasInner ? inner.coverage(x, ri) : 0.0f);
            blend(row + x, c, toByte(clamp01(v)));
        };
        for (int x = x0; x < midStart; ++x)
            ring(x);
        // In the run, coverage is outer cover minus inner: rows crossing the hole give 0 and skip
        // it, while rows in the ring's top or bottom band give that band's share.
        const int cover = toByte(clamp01(ro.cover - ri.cover));
        if (cover > 0)
            blendRun(row, midStart, midEnd, cover >= 255 ? c : byteMul(c, uint32_t(cover)));
        for (int x = midEnd; x < x1; ++x)
            ring(x);
    }
}

// Fill and outline go in one pass when the rect is wider and taller than the stroke and the radius
// is at least half the width, so the inner radius is not negative; otherwise fill and then stroke
// are drawn separately.
void TileRaster::fillAndStroke(const QRectF& rect, qreal radius, const QColor& top,
                               const QColor& bottom, const QColor& strokeColor, qreal width) {
    const qreal half = width / 2;
    if (rect.width() <= width || rect.height() <= width || radius < half) {
        fill(rect, radius, top, bottom);
        stroke(rect, radius, strokeColor, width);
        return;
    }
    // The shape and the two edges of its outline share their corners' centres, so one
    // distance per corner pixel serves all three.
    const Box f = box(rect, radius);
    const Box o = box(rect.adjusted(-half, -half, half, half), radius + half);
    const Box in = box(rect.adjusted(half, half, -half, -half), radius - half);
    const float arcLeft = f.left + f.radius, arcRight = f.right - f.radius;
    const float arcTop = f.top + f.radius, arcBottom = f.bottom - f.radius;
    const uint32_t first = premultiplied(top), last = premultiplied(bottom);
    const uint32_t ringColor = premultiplied(strokeColor);

    const int y0 = std::max(0, int(std::floor(o.top)));
    const int y1 = std::min(image_.height(), int(std::ceil(o.bottom)));
    const int x0 = std::max(0, int(std::floor(o.left)));
    const int x1 = std::min(image_.width(), int(std::ceil(o.right)));
    auto span = [](const Box& b, float from, float to) {
        return clamp01(std::min(to, b.right) - std::max(from, b.left));
    };
    auto vspan = [](const Box& b, float from, float to) {
        return clamp01(std::min(to, b.bottom) - std::max(from, b.top));
    };
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        uint32_t color = first;
        if (first != last) {
            const float t = clamp01((float(y) + 0.5f - f.top) / (f.bottom - f.top));
            color = mix(first, last, uint32_t(t * 256 + 0.5f));
        }
        const float yf = float(y);
        const float hyF = vspan(f, yf, yf + 1), hyO = vspan(o, yf, yf + 1),
                    hyI = vspan(in, yf, yf + 1);
        const float cy = yf + 0.5f;
        const bool arcRow = cy < arcTop || cy > arcBottom;
        // Vertical distance from the row centre to the corner centres; 0 on straight rows.
        const float dy = cy < arcTop ? arcTop - cy : (cy > arcBottom ? cy - arcBottom : 0);

        // Pixels inside every box and inside the inner arc take the row's own coverages, as a
        // run; pixels beyond the outer arc take nothing; only those near the arcs and the
        // straight edges are worked out one by one.
        int start = x0, end = x1;
        int midStart = int(std::ceil(in.left)), midEnd = int(std::floor(in.right));
        if (arcRow) {
            // rIn is the inner box's fully covered radius and rOut the outer box's empty one; at
            // height dy their circles reach dxIn and dxOut sideways from the corner centres, e.g.
            // rIn 4 and dy 3 give √7 ≈ 2.65. The run stays inside the inner circle, and pixels
            // past the outer one are never visited.
            const float rIn = std::max(0.0f, in.radius - 0.5f), rOut = o.radius + 0.5f;
            const float dxIn = dy < rIn ? std::sqrt(rIn * rIn - dy * dy) : 0;
            const float dxOut = dy < rOut ? std::sqrt(rOut * rOut - dy * dy) : 0;
            midStart = std::max(midStart, int(std::ceil(arcLeft - dxIn - 0.5f)));
            midEnd = std::min(midEnd, int(std::floor(arcRight + dxIn - 0.5f)) + 1);
            start = std::max(start, int(std::floor(arcLeft - dxOut - 0.5f)));
            end = std::min(end, int(std::ceil(arcRight + dxOut - 0.5f)) + 1);
        }
        // Keeps start ≤ midStart ≤ midEnd ≤ end even when a row's span is empty.
        midStart = std::clamp(midStart, start, std::max(start, end));
        midEnd = std::clamp(midEnd, midStart, std::max(midStart, end));

        // Straight-edge coverage of all three boxes comes from interval overlaps; in corner pixels
        // each is capped by the linear arc fall-off at the one shared distance. The fill is
        // blended first and the ring over it.
        auto pixel = [&](int x) __attribute__((always_inline)) {
            const float xf = float(x);
            float covF = span(f, xf, xf + 1) * hyF;
            float covO = span(o, xf, xf + 1) * hyO;
            float covI = span(in, xf, xf + 1) * hyI;
            const float cx = xf + 0.5f;
            if (arcRow && (cx < arcLeft || cx > arcRight) && covO > 0) {
                const float dx = cx < arcLeft ? arcLeft - cx : cx - arcRight;
                const float dist = std::sqrt(dx * dx + dy * dy);
                covF = std::min(covF, clamp01(0.5f - (dist - f.radius)));
                covO = std::min(covO, clamp01(0.5f - (dist - o.radius)));
                covI = std::min(covI, clamp01(0.5f - (dist - in.radius)));
            }
            blend(row + x, color, toByte(covF));
            blend(row + x, ringColor, toByte(clamp01(covO - covI)));
        };
        for (int x = start; x < midStart; ++x)
            pixel(x);
        // Inside the inner box only vertical coverage varies: the fill takes hyF, and the ring
        // takes hyO − hyI, which is nonzero only in its top and bottom bands.
        const int fillCover = toByte(hyF), ringCover = toByte(clamp01(hyO - hyI));
        if (fillCover > 0)
            blendRun(row, midStart, midEnd,
                     fillCover >= 255 ? color : byteMul(color, uint32_t(fillCover)));
        if (ringCover > 0)
            blendRun(row, midStart, midEnd,
                     ringCover >= 255 ? ringColor : byteMul(ringColor, uint32_t(ringCover)));
        for (int x = midEnd; x < end; ++x)
            pixel(x);
    }
}

} // namespace sorvek
