/*
 * Draws a 5-pixel bar whose segments show how many bytes each storage category takes in a list of
 * files. setFiles stores the list and works out the per-category totals once, through amounts.
 * Painting and tool tips both go through segmentRects, which turns those totals into widths with
 * segmentWidths and lays the segments left to right with kGap between neighbours. setOpacity dims
 * the whole bar when it is painted and leaves the totals alone.
 */
#include "Views/Largest/FileCompositionStrip.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace sorvek {

FileCompositionStrip::FileCompositionStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The width follows the layout and the segment widths scale with it; the height stays at 5.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(5);
}

void FileCompositionStrip::setFiles(std::vector<NodeRef> files) {
    files_ = std::move(files);
    // The totals are cached here, so painting and hovering never walk the files again.
    amounts_ = amounts(files_);
    update();
}

void FileCompositionStrip::setOpacity(qreal opacity) {
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    update();
}

std::vector<FileCompositionStrip::Amount>
FileCompositionStrip::amounts(const std::vector<NodeRef>& files) {
    // Both arrays are indexed by category.index(). The separate present flags let a category whose
    // files are all zero bytes still get an entry.
    std::array<int64_t, StorageCategory::count> bytes{};
    std::array<bool, StorageCategory::count> present{};
    for (const NodeRef& file : files) {
        // Null references are skipped and count towards no category.
        if (!file)
            continue;
        const StorageCategory category = StorageCategory::category(*file);
        // A negative size is clamped to 0, so it cannot lower its category's total.
        bytes[category.index()] += std::max<int64_t>(file->size(), 0);
        present[category.index()] = true;
    }
    std::vector<Amount> out;
    // The categories are collected in allCases order before the stable sort, so equal totals keep
    // that order. For example, two categories at 10 bytes each keep their allCases order.
    for (StorageCategory category : StorageCategory::allCases())
        if (present[category.index()])
            out.push_back({category, bytes[category.index()]});
    std::stable_sort(out.begin(), out.end(),
                     [](const Amount& l, const Amount& r) { return l.bytes > r.bytes; });
    return out;
}

std::vector<qreal> FileCompositionStrip::segmentWidths(const std::vector<Amount>& amounts,
                                                       qreal width) {
    int64_t sum = 0;
    for (const Amount& a : amounts)
        sum += a.bytes;
    // When every total is zero the divisor becomes 1, so each width comes out 0 and there is no
    // division by zero. Zero-width segments are then skipped by both painting and hit-testing.
    const double total = double(std::max<int64_t>(sum, 1));
    // The gaps are taken off first, one fewer than the number of segments, and the room left is
    // clamped at 0. For example, 50, 30 and 20 bytes at width 106 give room 106 − 2×3 = 100 and
    // widths 50, 30 and 20.
    const qreal room = std::max<qreal>(
        width - kGap * qreal(std::max<ptrdiff_t>(ptrdiff_t(amounts.size()) - 1, 0)), 0);
    std::vector<qreal> out;
    out.reserve(amounts.size());
    for (const Amount& a : amounts)
        out.push_back(room * qreal(double(a.bytes) / total));
    return out;
}

std::vector<QRectF> FileCompositionStrip::segmentRects() const {
    const std::vector<qreal> widths = segmentWidths(amounts_, width());
    std::vector<QRectF> rects;
    qreal x = 0;
    for (qreal w : widths) {
        rects.emplace_back(x, 0, w, height());
        x += w + kGap;
    }
    return rects;
}

QString FileCompositionStrip::toolTipAt(QPointF position) const {
    const std::vector<QRectF> rects = segmentRects();
    // The interval is half-open, [left, right), so a point on a boundary falls in exactly one
    // segment. A point inside a gap matches none and gives empty text.
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].width() > 0 && position.x() >= rects[i].left() &&
            position.x() < rects[i].right())
            return Lf("%@ · %@",
                      {amounts_[i].category.label(), Formatting::bytes(amounts_[i].bytes)});
    return {};
}

bool FileCompositionStrip::event(QEvent* event) {
    // Returning true in both branches keeps the base class from showing a tip for the whole
    // widget. Empty text hides any tip that is already up.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text.toHtmlEscaped(), this);
        return true;
    }
    return QWidget::event(event);
}

void FileCompositionStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The painter's opacity multiplies each segment's own 0.8 alpha.
    painter.setOpacity(opacity_);
    const std::vector<QRectF> rects = segmentRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].width() <= 0)
            continue;
        const RgbColor rgb = amounts_[i].category.color();
        QColor color = QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
        color.setAlphaF(0.8f);
        // Half the shorter side rounds each end fully. A segment narrower than 5 px rounds across
        // its width instead.
        const qreal radius = std::min(rects[i].height(), rects[i].width()) / 2;
        painter.setBrush(color);
        painter.drawRoundedRect(rects[i], radius, radius);
    }
}

} // namespace sorvek
