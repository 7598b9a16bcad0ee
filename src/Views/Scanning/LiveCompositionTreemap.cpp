/*
 * Shows the bytes of each category as treemap tiles that update while a scan runs. makeRoot builds
 * a one-level FileNode tree whose child paths are "/" plus the category's raw value,
 * Treemap::layout places it, and categoryOf reads the category back from each path. When the
 * number of categories changes, paintEvent moves the tiles from from_ toward the new layout over
 * an eased 500 ms. labels() decides per tile what text fits and serves both draw and shownLabels.
 * With no items, or under 8 px either way, a placeholder line is drawn instead.
 */
#include "Views/Scanning/LiveCompositionTreemap.h"

#include "Layout/Treemap.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Legibility.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/TextStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace sorvek {

LiveCompositionTreemap::LiveCompositionTreemap(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(500);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
    // If motion becomes reduced during a move, the move jumps straight to its end.
    Motion::watch(this, [this] {
        if (isAnimating() && Motion::reduceMotion()) {
            animation_->stop();
            progress_ = 1;
            update();
        }
    });
}

bool LiveCompositionTreemap::isAnimating() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void LiveCompositionTreemap::setItems(std::vector<CategoryAmount> items) {
    // Unchanged figures do no work and start no move.
    if (items == items_)
        return;
    const bool countChanged = items.size() != items_.size();
    // Only a change in the count of categories moves the tiles; a change in bytes alone is laid
    // out again at once. There is no move for the first items, while hidden, or under reduced
    // motion.
    if (countChanged && isVisible() && !Motion::reduceMotion() && !items_.empty()) {
        // Eased from the tiles as they stand now, mid-way included.
        from_ = tiles(items_, QSizeF(size()));
        progress_ = 0;
        animation_->stop();
        animation_->start();
    }
    items_ = std::move(items);
    update();
}

bool LiveCompositionTreemap::showsPlaceholder() const {
    return items_.empty() || width() < 8 || height() < 8;
}

NodeRef LiveCompositionTreemap::makeRoot(const std::vector<CategoryAmount>& items) {
    std::vector<NodeRef> children;
    int64_t total = 0;
    for (const CategoryAmount& item : items) {
        // Categories under 1 byte get no tile and add nothing to the total.
        if (item.bytes < 1)
            continue;
        // The path carries the category so that categoryOf can recover it from the laid-out tile.
        const std::string path = "/" + std::string(item.category.rawValue());
        children.push_back(
            FileNode::make(path, item.category.label().toStdString(), false, item.bytes));
        total += item.bytes;
    }
    return FileNode::make("/", "", true, total, children);
}

StorageCategory LiveCompositionTreemap::categoryOf(const FileNode& tile) {
    const std::string path = tile.path();
    // Anything but "/" followed by a known raw value falls back to the other category.
    if (path.size() > 1 && path[0] == '/')
        if (auto c = StorageCategory::fromRawValue(std::string_view(path).substr(1)))
            return *c;
    return StorageCategory::other;
}

std::vector<LiveCompositionTreemap::Tile>
LiveCompositionTreemap::tiles(const std::vector<CategoryAmount>& items, QSizeF size) {
    std::vector<Tile> out;
    const NodeRef root = makeRoot(items);
    // Without a positive category or an area to fill, there are no tiles.
    if (root->childCount() == 0 || size.width() <= 0 || size.height() <= 0)
        return out;
    const auto laid = Treemap::layout(root, size, 1, false);
    if (!laid)
        return out;
    for (const auto& child : laid->children) {
        const FileNode& file = *child->file;
        out.push_back({categoryOf(file), child->rect, file.displayName(), file.size()});
    }
    return out;
}

LiveCompositionTreemap::Opacities LiveCompositionTreemap::opacities(bool dark) {
    // Dark mode uses the stronger alphas for the tiles' gradient and outline.
    return dark ? Opacities{0.44, 0.30, 0.50} : Opacities{0.28, 0.16, 0.32};
}

LiveCompositionTreemap::Labels LiveCompositionTreemap::labelsFor(QSizeF size) {
    // Width at most 60 or height at most 30 shows no text; taller than 46 shows the size as well.
    // Example: 100 × 40 shows the name only.
    if (size.width() <= 60 || size.height() <= 30)
        return Labels::none;
    return size.height() > 46 ? Labels::nameAndSize : Labels::name;
}

std::vector<LiveCompositionTreemap::Label> LiveCompositionTreemap::labels(const Tile& tile) {
    std::vector<Label> out;
    const QRectF r = tile.rect;
    const Labels shown = labelsFor(r.size());
    if (shown == Labels::none)
        return out;
    // Inset 9 on the leading side as the layout places them, and a little on the trailing one.
    const qreal room = r.width() - 9 - 4;
    const QFont nameFont = SystemFont::make(13, QFont::DemiBold);
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(tile.name, Qt::ElideRight, room);
    // When the name is dropped, the size is dropped with it.
    if (name.isEmpty() || name == QStringLiteral("…"))
        return out; // a name cut to nothing says nothing
    out.push_back({name,
                   QRectF(r.left() + 9, r.top() + 7, nameMetrics.horizontalAdvance(name),
                          nameMetrics.height()),
                   nameFont});
    if (shown == Labels::nameAndSize) {
        const QFont sizeFont = SystemFont::make(11);
        const QFontMetricsF sizeMetrics(sizeFont);
        const QString bytes = Formatting::bytes(tile.bytes);
        // The size is shown only if it fits whole; it is never shortened.
        if (sizeMetrics.horizontalAdvance(bytes) <= room)
            out.push_back({bytes,
                           QRectF(r.left() + 9, r.top() + 26, sizeMetrics.horizontalAdvance(bytes),
                                  sizeMetrics.height()),
                           sizeFont});
    }
    return out;
}

std::vector<LiveCompositionTreemap::Label> LiveCompositionTreemap::shownLabels() const {
    std::vector<Label> out;
    if (showsPlaceholder())
        return out;
    // Labels are taken from the final layout at the present size, not from the positions a move
    // has reached.
    for (const Tile& tile : tiles(items_, QSizeF(size())))
        for (Label& label : labels(tile))
            out.push_back(std::move(label));
    return out;
}

void LiveCompositionTreemap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = Appearance::resolve(this);
    if (showsPlaceholder()) {
        p.setFont(TextStyle::callout());
        p.setPen(SystemColors::tertiaryLabel(scheme));
        const int lineHeight = QFontMetrics(p.font()).height();
        p.drawText(QRect(0, 0, width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop, L("识别中…"));
        return;
    }
    // During a move, each tile's rectangle is blended with its start before drawing.
    std::vector<Tile> shown = tiles(items_, QSizeF(size()));
    if (isAnimating()) {
        // Each tile moves from where its category was; a new one grows from its centre.
        for (Tile& tile : shown) {
            // A category with no old tile starts as an empty rectangle at its new centre.
            QRectF start(tile.rect.center(), QSizeF(0, 0));
            for (const Tile& old : from_)
                if (old.category == tile.category)
                    start = old.rect;
            const QRectF end = tile.rect;
            // Each edge is blended linearly by progress_, which is already eased. Example: a left
            // edge going from 0 to 100 at progress 0.5 sits at 50.
            auto mix = [this](qreal a, qreal b) { return a + (b - a) * progress_; };
            tile.rect =
                QRectF(QPointF(mix(start.left(), end.left()), mix(start.top(), end.top())),
                       QPointF(mix(start.right(), end.right()), mix(start.bottom(), end.bottom())));
        }
    }
    // draw computes its labels from the blended rectangle, so text moves with its tile.
    for (const Tile& tile : shown)
        draw(p, tile, scheme == ColorScheme::dark);
}

void LiveCompositionTreemap::draw(QPainter& p, const Tile& tile, bool dark) const {
    const QRectF r = tile.rect;
    if (!paintsTile(r.size()))
        return;
    const RgbColor rgb = tile.category.color();
    const Opacities o = opacities(dark);
    auto color = [&](qreal alpha) {
        return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(alpha));
    };
    // The corner radius is at most 6 and a fifth of the shorter side. Example: a 20 × 10 tile gets
    // 2.
    const qreal radius = std::min({6.0, r.width() / 5, r.height() / 5});
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    // The gradient runs from the top to the bottom of the tile.
    QLinearGradient gradient(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    gradient.setColorAt(0, color(o.top));
    gradient.setColorAt(1, color(o.bottom));
    p.fillPath(shape, gradient);
    p.setPen(QPen(color(o.outline), 0.75));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // Over the tile's gradient at its top, where the labels are, over the pane: there each
    // label still reads.
    const QColor under = Legibility::over(color(o.top), Palette::panel.resolve(dark));
    const QColor ink = Palette::ink.resolve(dark);
    bool first = true;
    for (const Label& label : labels(tile)) {
        QColor color = ink;
        if (!first)
            color.setAlphaF(0.75f); // the size under the name
        // Each label's colour is passed through Legibility::atLeast against the backdrop computed
        // above.
        color = Legibility::atLeast(color, under);
        first = false;
        p.setPen(color);
        p.setFont(label.font);
        // The label's box top is turned into a baseline by adding the font's ascent.
        p.drawText(QPointF(label.box.left(), label.box.top() + QFontMetricsF(label.font).ascent()),
                   label.text);
    }
}

} // namespace sorvek
