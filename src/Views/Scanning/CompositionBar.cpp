/*
 * Paints a capsule split into one coloured segment per category, in proportion to its bytes,
 * followed by a grey rest for a volume scan. segments is static and pure: paintEvent calls it at
 * the widget's width each time, using the figures setFigures last stored.
 */
#include "Views/Scanning/CompositionBar.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace sorvek {

CompositionBar::CompositionBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::vector<CompositionBar::Segment>
CompositionBar::segments(const std::vector<CategoryAmount>& categories, int64_t scannedBytes,
                         int64_t volumeUsedBytes, bool isVolumeScan, qreal width) {
    width = std::max<qreal>(0, width);
    // For a volume scan with a known used size, the share is of the larger of scanned and used
    // bytes. Otherwise it is of the scanned bytes, at least 1 so that zero bytes never divide.
    // Example: used 100 GB, scanned 40 GB, width 200: the categories take 80 px and the rest 120.
    const int64_t denominator = isVolumeScan && volumeUsedBytes > 0
                                    ? std::max(scannedBytes, volumeUsedBytes)
                                    : std::max<int64_t>(scannedBytes, 1);
    std::vector<Segment> out;
    qreal used = 0;
    for (const CategoryAmount& c : categories) {
        // Empty or negative categories get no segment.
        if (c.bytes <= 0)
            continue;
        qreal w = std::max<qreal>(0, width * (double(c.bytes) / double(denominator)));
        w = std::min(w, width - used); // figures of one snapshot may overshoot the total
        out.push_back({c.category, w, false});
        used += w;
    }
    if (isVolumeScan)
        out.push_back({StorageCategory::other, std::max<qreal>(0, width - used), true});
    return out;
}

void CompositionBar::setFigures(std::vector<CategoryAmount> categories, int64_t scannedBytes,
                                int64_t volumeUsedBytes, bool isVolumeScan) {
    categories_ = std::move(categories);
    scanned_ = scannedBytes;
    used_ = volumeUsedBytes;
    isVolume_ = isVolumeScan;
    update();
}

void CompositionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    // Clipping to the capsule rounds the square ends of the first and last segments.
    p.setClipPath(capsule);
    qreal x = r.left();
    QColor rest = SystemColors::secondaryLabel(Appearance::resolve(this));
    // The rest is the secondary label colour at 18 % of its alpha.
    rest.setAlphaF(rest.alphaF() * 0.18f);
    // Segments are laid from the left, each starting where the previous one ended.
    for (const Segment& s : segments(categories_, scanned_, used_, isVolume_, r.width())) {
        QColor c = rest;
        if (!s.isRest) {
            const RgbColor rgb = s.category.color();
            c = QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
        }
        p.fillRect(QRectF(x, r.top(), s.width, r.height()), c);
        x += s.width;
    }
}

} // namespace sorvek
