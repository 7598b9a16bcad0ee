#pragma once

#include "Models/StorageCategory.h"
#include "support/ColorText.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sorvek::test {

// A stretch of one exact colour along a row of a picture, in device pixels.
struct ColourRun {
    QColor colour;
    int start = 0;
    int length = 0;
};

// The runs of one colour along row `y` from `x0` up to `x1`, leaving out those shorter than
// `minimum` (antialiased edges, separators).
inline std::vector<ColourRun> colourRuns(const QImage& image, int y, int x0, int x1, int minimum) {
    std::vector<ColourRun> runs;
    int start = x0;
    for (int x = x0 + 1; x <= x1; ++x) {
        if (x < x1 && image.pixel(x, y) == image.pixel(start, y))
            continue;
        if (x - start >= minimum)
            runs.push_back({image.pixelColor(start, y), start, x - start});
        start = x;
    }
    return runs;
}

// The colours of those runs, as text.
inline std::vector<std::string> runColours(const std::vector<ColourRun>& runs) {
    std::vector<std::string> out;
    for (const ColourRun& run : runs)
        out.push_back(hexText(run.colour));
    return out;
}

// Whether a pixel shows a colour, give or take rounding: compared premultiplied, as a picture
// drawn over nothing stores it, so a faint wash keeps the little colour it has.
inline bool showsColour(const QColor& pixel, const QColor& wanted, int tolerance = 1) {
    const QRgb a = qPremultiply(pixel.rgba());
    const QRgb b = qPremultiply(wanted.rgba());
    return std::abs(qAlpha(a) - qAlpha(b)) <= tolerance &&
           std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// How far apart two hues are on the colour wheel, in degrees.
inline int hueDistance(const QColor& a, const QColor& b) {
    const int d = std::abs(a.hslHue() - b.hslHue()) % 360;
    return std::min(d, 360 - d);
}

// A category's colour as the views paint it.
inline QColor categoryColour(StorageCategory category, float alpha = 1) {
    const RgbColor rgb = category.color();
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), alpha);
}

// A spot inside a treemap tile, in device pixels, and the category that tints the tile.
struct TileSpot {
    const char* name;
    QPoint at;
    StorageCategory category;
};

// Which spots are not in their category's hue, clearly saturated (tiles are shaded, so the
// colour is never exact): none when every tile is tinted right.
inline std::vector<std::string> untintedTiles(const QImage& image,
                                              std::span<const TileSpot> spots) {
    std::vector<std::string> out;
    for (const TileSpot& spot : spots) {
        const QColor shown = image.pixelColor(spot.at);
        if (hueDistance(shown, categoryColour(spot.category)) > 8 || shown.hslSaturation() < 50)
            out.push_back(std::string(spot.name) + " " + hexText(shown));
    }
    return out;
}

// Whether text in a box stands out from its background: some pixel dark on a light
// background, light on a dark one.
inline bool textStandsOut(const QImage& image, const QRect& box, bool darkBackground) {
    int darkest = 255, lightest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    return darkBackground ? lightest >= 180 : darkest <= 80;
}

// How many pixels in a box are exactly a colour (text: the fully covered parts of its strokes).
inline int pixelsOf(const QImage& image, const QRect& box, const QColor& colour) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += image.pixel(x, y) == colour.rgba() ? 1 : 0;
    return count;
}

// What `widget` draws on a device of pixel ratio 2, as a high-density screen shows it.
inline QImage pictureAtRatio2(QWidget& widget) {
    QImage picture(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    widget.render(&picture);
    return picture;
}

// How many squares of 2 × 2 device pixels, each one logical pixel of a picture drawn at pixel
// ratio 2, hold more than one colour. None when the picture is a bitmap of logical pixels
// blown up; many where its edges are drawn at the device's own resolution.
inline int finerThanLogicalPixels(const QImage& picture) {
    int count = 0;
    for (int y = 0; y + 1 < picture.height(); y += 2)
        for (int x = 0; x + 1 < picture.width(); x += 2) {
            const QRgb p = picture.pixel(x, y);
            count += picture.pixel(x + 1, y) != p || picture.pixel(x, y + 1) != p ||
                     picture.pixel(x + 1, y + 1) != p;
        }
    return count;
}

} // namespace sorvek::test
