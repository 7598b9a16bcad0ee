/*
 * Draws and hit-tests the capacity capsule: one segment per category, each as wide as its share of
 * divisor(), then a faint remainder for free space at a volume root. The static barInfo,
 * clickResult and tooltipX hold the geometry, so hover, clicks and tests share one calculation.
 * The mouse handlers only pass the pointer's x and the widget's width to them and emit signals.
 * setInputs stores the values and repaints.
 */
#include "Views/Result/CapacityBar.h"

#include "Utilities/L10n.h"
#include "Views/Result/ResultLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace sorvek {

namespace {
QColor colorOf(StorageCategory c) {
    const RgbColor rgb = c.color();
    return ResultLook::rgb(rgb.red, rgb.green, rgb.blue);
}
} // namespace

CapacityBar::CapacityBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFixedHeight(9);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CapacityBar::setInputs(const Inputs& inputs) {
    inputs_ = inputs;
    update();
}

// At a volume root the scale is used plus available: 60 used and 40 free give 100. Elsewhere it is
// used alone. The floor of 1 keeps an empty folder from dividing by zero.
double CapacityBar::divisor(const Inputs& in) {
    const int64_t total = in.volumeRoot ? in.usedBytes + in.availableBytes : in.usedBytes;
    return double(std::max<int64_t>(total, 1));
}

std::optional<BarHoverInfo> CapacityBar::barInfo(const Inputs& in, qreal x, qreal width,
                                                 const QColor& secondary) {
    if (width <= 0 || x < 0)
        return std::nullopt;
    const double d = divisor(in);
    // Right edges add up segment by segment. With width 200, a divisor of 100 and categories of 30
    // and 20 bytes, the edges are 60 and 100, so x = 70 names the second category.
    double edge = 0;
    for (const CategoryAmount& a : in.breakdown) {
        edge += width * (double(a.bytes) / d);
        if (x <= edge)
            return BarHoverInfo{a.category.label(), colorOf(a.category), a.bytes,
                                double(a.bytes) / d, a.category};
    }
    // Past the last category only a volume root with free bytes answers, as an uncategorised
    // free-space segment whose label depends on whether the comparison line is shown.
    if (in.volumeRoot && in.availableBytes > 0)
        return BarHoverInfo{in.comparisonShown ? L("剩余") : L("可用"),
                            ResultLook::withAlpha(secondary, 0.55), in.availableBytes,
                            double(in.availableBytes) / d, std::nullopt};
    return std::nullopt;
}

std::optional<StorageCategory> CapacityBar::clickResult(const Inputs& in, qreal x, qreal width) {
    const auto info = barInfo(in, x, width, Qt::gray);
    if (!info || !info->category)
        return std::nullopt;
    // Clicking the category that is already highlighted answers none, so a second click clears the
    // highlight.
    if (in.activeCategory == info->category)
        return std::nullopt;
    return info->category;
}

qreal CapacityBar::tooltipX(qreal hoverX, qreal width) {
    // Centres the 220-wide card on the pointer, then clamps it inside the bar. With width 600, x =
    // 50 gives 0 and x = 580 gives 380. A bar narrower than 220 gives 0.
    return std::min(std::max<qreal>(hoverX - 110, 0), std::max<qreal>(width - 220, 0));
}

void CapacityBar::hoverAt(qreal x) {
    hoverInfo_ = barInfo(inputs_, x, width(), ResultLook::tone(ResultLook::Tone::secondary, this));
    hoverX_ = x;
    emit hoverChanged();
}

void CapacityBar::hoverEnded() {
    hoverInfo_.reset();
    emit hoverChanged();
}

void CapacityBar::clickAt(qreal x) {
    emit activeCategoryChanged(clickResult(inputs_, x, width()));
}

void CapacityBar::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position().x());
}

void CapacityBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        clickAt(event->position().x());
}

void CapacityBar::leaveEvent(QEvent*) {
    hoverEnded();
}

void CapacityBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setClipPath(capsule);
    const double d = divisor(inputs_);
    qreal x = 0;
    for (const CategoryAmount& a : inputs_.breakdown) {
        const qreal w = std::max<qreal>(0, r.width() * (double(a.bytes) / d));
        QColor c = colorOf(a.category);
        if (inputs_.activeCategory && inputs_.activeCategory != a.category)
            c = ResultLook::withAlpha(c, 0.3);
        p.fillRect(QRectF(x, 0, w, r.height()), c);
        // Each segment is followed by a 1.5-pixel gap. The capsule clip rounds the outer ends.
        x += w + 1.5;
    }
    // Free space fills whatever width the segments and gaps left, and only when some is left.
    if (inputs_.volumeRoot && inputs_.availableBytes > 0 && x < r.width())
        p.fillRect(
            QRectF(x, 0, r.width() - x, r.height()),
            ResultLook::withAlpha(ResultLook::tone(ResultLook::Tone::secondary, this), 0.18));
}

} // namespace sorvek
