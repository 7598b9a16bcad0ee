/*
 * Draws drop shadows in three steps. The rounded rectangle's coverage is rendered into an 8-bit
 * mask at device resolution. The mask is blurred with three rounds of horizontal and vertical box
 * blurs. A premultiplied image is then filled with the shadow colour and cut by that mask. Results
 * are cached by pixel size, corner radius, blur radius, colour and scale in a shared cache of 64
 * entries, so repaints of one shape reuse them. The image is drawn with a margin of twice the blur
 * radius around the rectangle.
 */
#include "Views/Kit/Shadow.h"

#include "Utilities/SharedCache.h"
#include "Views/Kit/Symbols.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace sorvek {

namespace {

// Three box blurs of a coverage mask come close to a Gaussian.
void boxBlurAlpha(QImage& img, int radius) {
    // A radius under one pixel leaves the mask sharp.
    if (radius < 1)
        return;
    const int w = img.width(), h = img.height();
    // One scratch row, sized for the longer side, holds the source values, since each pass writes
    // back into the image it reads.
    std::vector<int> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w, inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> uchar* {
                const int x = horizontal ? i : o, y = horizontal ? o : i;
                return img.scanLine(y) + x;
            };
            for (int i = 0; i < inner; ++i)
                line[size_t(i)] = *at(i);
            int sum = 0;
            const int window = 2 * radius + 1;
            // The running sum covers a window of 2r+1 pixels, and pixels outside the image count
            // as zero, so edges fade out. With r=2, each output is the window total divided by 5.
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < inner) ? line[size_t(i)] : 0;
            for (int i = 0; i < inner; ++i) {
                *at(i) = uchar(sum / window);
                // Slides the window one step: it drops the value leaving at i−r and adds the one
                // entering at i+r+1.
                const int out = i - radius, in = i + radius + 1;
                sum -= (out >= 0 && out < inner) ? line[size_t(out)] : 0;
                sum += (in >= 0 && in < inner) ? line[size_t(in)] : 0;
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

SharedCache<QString, QImage>& shadowCache() {
    static SharedCache<QString, QImage> c(64);
    return c;
}

} // namespace

qreal Shadow::reach(qreal radius, QPointF offset) {
    return radius * 2 + std::max(std::abs(offset.x()), std::abs(offset.y()));
}

void Shadow::paint(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color,
                   qreal radius, QPointF offset) {
    if (color.alpha() == 0 || rect.isEmpty())
        return;
    const qreal scale = Symbols::deviceScale(painter);
    // A margin of twice the blur radius on each side gives the blur room to spread; reach uses the
    // same amount.
    const qreal margin = radius * 2;
    const QSize px(int(std::ceil((rect.width() + 2 * margin) * scale)),
                   int(std::ceil((rect.height() + 2 * margin) * scale)));
    // Device size and scale are in the key, so one shape is blurred separately per screen density.
    // The offset is left out because it only moves where the image is drawn.
    const QString key = QStringLiteral("%1x%2|%3|%4|%5|%6")
                            .arg(px.width())
                            .arg(px.height())
                            .arg(cornerRadius)
                            .arg(radius)
                            .arg(color.rgba(), 8, 16)
                            .arg(scale);
    QImage img = shadowCache().find(key).value_or(QImage());
    if (img.isNull()) {
        QImage mask(px, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            QPainterPath path;
            path.addRoundedRect(QRectF(margin, margin, rect.width(), rect.height()), cornerRadius,
                                cornerRadius);
            p.fillPath(path, Qt::black);
        }
        // Blur the coverage, then colour it.
        boxBlurAlpha(mask, int(std::lround(radius * scale / 2)));
        img = QImage(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(color);
        {
            QPainter p(&img);
            // DestinationIn keeps the colour only where the mask has coverage, weighted by the
            // mask's alpha.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, mask);
        }
        // Tagged with the device scale so drawImage places it at its logical size.
        img.setDevicePixelRatio(scale);
        shadowCache().insert(key, img);
    }
    painter.drawImage(rect.topLeft() + offset - QPointF(margin, margin), img);
}

} // namespace sorvek
