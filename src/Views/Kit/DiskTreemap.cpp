/*
 * An interactive treemap of a subject file node. rebuild lays out the tree for the widget's size,
 * and paintEvent draws a cached image of the tiles, then the selection and hover outlines, the
 * focus ring and a hover card. Icons of package leaves load in batches tied to the layout version,
 * and each finished batch bumps iconVersion_ so the cached image is painted again. Pointer, key
 * and context-menu input become signals (select, enter, preview, reveal, trash, expand) rather
 * than changes made here; the owner hands the selection back through setSelectedID. The hover card
 * fades in and out unless motion is reduced or the view has not appeared.
 */
#include "Views/Kit/DiskTreemap.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FileIcons.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/HighlightCanvas.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/Symbols.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Kit/TileRaster.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace sorvek {

namespace {

// Length of the hover card's fade in either direction.
constexpr int kCardFadeMilliseconds = 150;

// Calls `visit` on each leaf below `node` in drawing order, without recursion.
template <typename Visit> void forEachLeaf(TreemapNode* node, Visit visit) {
    if (!node)
        return;
    std::vector<TreemapNode*> stack{node};
    while (!stack.empty()) {
        TreemapNode* n = stack.back();
        stack.pop_back();
        if (n->children.empty()) {
            visit(n);
            continue;
        }
        // Children are pushed in reverse so the first child pops first, keeping drawing order with
        // an explicit stack.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

// Whole device pixels covering `size` logical pixels.
QSize pixelSize(QSizeF size, qreal scale) {
    // Rounds up so a fractional logical size still fits. A width of 100.3 at scale 1.5 is 150.45
    // device pixels, which becomes 151.
    return QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
}

// A folder the map opens when chosen; packages act like files.
bool isPlainFolder(const FileNode& node) {
    return node.isDirectory() && !node.isPackage();
}

} // namespace

DiskTreemap::DiskTreemap(NodeRef subject, QWidget* parent)
    : QWidget(parent), subject_(std::move(subject)) {
    // Tracking delivers moves with no button held, which hover and the card need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    cardFade_ = new QVariantAnimation(this);
    cardFade_->setDuration(kCardFadeMilliseconds);
    cardFade_->setEasingCurve(Motion::easeOut());
    // Each animation step stores the opacity paintEvent gives the card.
    connect(cardFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        cardOpacity_ = v.toReal();
        update();
    });
    // After a fade-out the kept card is dropped. After a fade-in fadingCard_ is already empty and
    // nothing changes.
    connect(cardFade_, &QVariantAnimation::finished, this, [this] {
        if (fadingCard_) {
            fadingCard_.reset();
            cardOpacity_ = 1;
            update();
        }
    });
    // If reduced motion turns on during a fade, the fade jumps to its end: the card is fully
    // opaque and any departing card is gone.
    Motion::watch(this, [this] {
        if (cardFade_->state() != QAbstractAnimation::Running || !Motion::reduceMotion())
            return;
        cardFade_->stop();
        fadingCard_.reset();
        cardOpacity_ = 1;
        update();
    });
    FileIcons::prepare();
}

DiskTreemap::~DiskTreemap() = default;

// Inputs

void DiskTreemap::setSubject(NodeRef subject) {
    // The same node under a new reference only replaces the reference; no relayout happens.
    if (subject.get() == subject_.get()) {
        subject_ = std::move(subject);
        return;
    }
    subject_ = std::move(subject);
    rebuild(size_);
}

void DiskTreemap::setActiveCategory(std::optional<StorageCategory> category) {
    // Categories are compared by index(), and a repaint happens only when presence or index
    // differs.
    const bool same = category.has_value() == activeCategory_.has_value() &&
                      (!category || category->index() == activeCategory_->index());
    activeCategory_ = category;
    if (!same)
        update();
}

void DiskTreemap::setSelectedID(const FileNode* id) {
    if (id == selectedID_)
        return;
    selectedID_ = id;
    update();
}

void DiskTreemap::setDim(DimPredicate dim) {
    dim_ = std::move(dim);
    // Predicates cannot be compared, so every set bumps dimToken_. The token is part of the
    // structure key, so the cached drawing is painted anew.
    ++dimToken_;
    update();
}

void DiskTreemap::setVersion(int version) {
    if (version == version_)
        return;
    // A new version relayouts even when the subject is unchanged.
    version_ = version;
    rebuild(size_);
}

void DiskTreemap::setPreviewHover(const FileNode* id) {
    if (id == previewHover_)
        return;
    // The card is captured before the change so cardChanged can tell whether it appeared or went
    // away.
    const auto before = tooltip();
    previewHover_ = id;
    cardChanged(before);
    update();
}

// Layout

NodeRef DiskTreemap::fileAt(QPointF point) const {
    TreemapNode* node = hit(layoutRoot_.get(), point);
    return node ? node->file : NodeRef();
}

void DiskTreemap::rebuild(QSizeF size) {
    size_ = size;
    const auto before = tooltip();
    // A side of 2 pixels or less gives no layout, and paintEvent then draws only the panel and
    // ring.
    if (subject_ && size.width() > 2 && size.height() > 2) {
        layoutRoot_ = Treemap::layout(subject_, size, kDepthLimit, true);
        // layoutVersion_ names this layout, so icon batches started from an older one stop.
        ++layoutVersion_;
    } else {
        layoutRoot_.reset();
    }
    // The drawing's key names the layout by address, and a new layout may be allocated where
    // an earlier one stood (two layouts in a row without a paint): always paint it anew.
    structureKey_.reset();
    // A hover kept across a new layout may name a node that is gone (moved to the Trash):
    // ask the new layout what is under the pointer instead.
    hovered_ = pointerInside_ ? fileAt(hoverPoint_) : NodeRef();
    cardChanged(before);
    loadIcons();
    update();
}

// Half-open rectangles: a point on a tile's right or bottom edge belongs to the tile beyond it.
TreemapNode* DiskTreemap::hit(TreemapNode* node, QPointF p) {
    auto contains = [&](const TreemapNode* n) {
        const QRectF& r = n->rect;
        return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
    };
    if (!node || !contains(node))
        return nullptr;
    // The deepest rectangle under the point; among overlapping siblings the earlier.
    for (;;) {
        TreemapNode* next = nullptr;
        for (const auto& child : node->children)
            if (contains(child.get())) {
                next = child.get();
                break;
            }
        if (!next)
            return node;
        node = next;
    }
}

TreemapNode* DiskTreemap::find(TreemapNode* node, const FileNode* id) {
    return const_cast<TreemapNode*>(HighlightCanvas::find(node, id));
}

void DiskTreemap::collectLeaves(TreemapNode* node, std::vector<TreemapNode*>& into) {
    forEachLeaf(node, [&](TreemapNode* leaf) {
        // Tiles under 2 pixels on a side are not targets for the arrow keys.
        if (leaf->rect.width() >= 2 && leaf->rect.height() >= 2)
            into.push_back(leaf);
    });
}

void DiskTreemap::collectIconPaths(TreemapNode* node, std::vector<std::string>& into) {
    forEachLeaf(node, [&](TreemapNode* leaf) {
        // Only packages whose tile has room for an icon load one; plain files and folders do not.
        if (leaf->iconSide > 0 && leaf->file->isPackage())
            into.push_back(leaf->file->path());
    });
}

// Icons

void DiskTreemap::loadIcons() {
    if (!layoutRoot_)
        return;
    std::vector<std::string> paths;
    collectIconPaths(layoutRoot_.get(), paths);
    if (paths.empty())
        return;
    loadIconBatch(layoutVersion_, std::move(paths), 0);
}

void DiskTreemap::loadIconBatch(int generation, std::vector<std::string> paths, size_t start) {
    // A newer layout cancels the batches of an older one.
    if (generation != layoutVersion_ || start >= paths.size())
        return;
    // Each call prefetches at most kIconBatch paths from start. Its callback repaints and then
    // starts the next batch at end, so batches run one after another rather than all at once.
    const size_t end = std::min(paths.size(), start + kIconBatch);
    std::vector<std::string> batch(paths.begin() + qsizetype(start),
                                   paths.begin() + qsizetype(end));
    // The whole path list moves into the callback, so the next batch slices from it without
    // another copy.
    FileIcons::prefetch(batch, this, [this, generation, paths = std::move(paths), end]() mutable {
        if (generation != layoutVersion_)
            return;
        ++iconVersion_;
        update();
        loadIconBatch(generation, std::move(paths), end);
    });
}

// Hover and card

std::optional<std::pair<NodeRef, QPointF>> DiskTreemap::resolvedHover() const {
    // The pointer's hover wins over the preview hover, and the subject itself never gets a card. A
    // preview hover places the card at its tile's centre.
    if (hovered_ && hovered_.get() != subject_.get())
        return std::make_pair(hovered_, hoverPoint_);
    if (previewHover_ && layoutRoot_)
        if (TreemapNode* n = find(layoutRoot_.get(), previewHover_);
            n && n->file.get() != subject_.get())
            return std::make_pair(n->file, n->rect.center());
    return std::nullopt;
}

std::optional<TreemapHoverCard> DiskTreemap::tooltip() const {
    auto hover = resolvedHover();
    if (!hover || !subject_)
        return std::nullopt;
    return TreemapHoverCard(*hover->first, *subject_, hover->second, size_);
}

void DiskTreemap::cardChanged(const std::optional<TreemapHoverCard>& before) {
    const auto after = tooltip();
    // Only a card that comes and goes on screen fades; a drawing made without ever showing
    // the view (a render) shows the card as it is, and so does reduced motion.
    if (!appeared_ || Motion::reduceMotion()) {
        cardFade_->stop();
        fadingCard_.reset();
        cardOpacity_ = 1;
        return;
    }
    // Appearing: the card fades in from 0.
    if (!before && after) {
        fadingCard_.reset();
        cardFade_->stop();
        cardFade_->setStartValue(0.0);
        cardFade_->setEndValue(1.0);
        cardFade_->start();
    } else if (before && !after) {
        fadingCard_ = before;
        cardFade_->stop();
        cardFade_->setStartValue(cardOpacity_);
        cardFade_->setEndValue(0.0);
        cardFade_->start();
    }
}

void DiskTreemap::setHovered(NodeRef node) {
    const auto before = tooltip();
    hovered_ = std::move(node);
    cardChanged(before);
    update();
}

void DiskTreemap::updateHover(QPointF point) {
    pointerInside_ = true;
    NodeRef candidate = fileAt(point);
    // Nodes are compared by identity; only a different node resets the hover point and the card.
    if (candidate.get() != hovered_.get()) {
        hoverPoint_ = point;
        setHovered(std::move(candidate));
        return;
    }
    // Same node: only the card moves.
    const auto before = tooltip();
    hoverPoint_ = point;
    const auto after = tooltip();
    // Only the union of the old and new card bounds is repainted, not the whole map.
    QRectF dirty;
    if (before)
        dirty |= before->paintBounds();
    if (after)
        dirty |= after->paintBounds();
    if (!dirty.isEmpty())
        update(dirty.toAlignedRect());
}

// Menu and keys

std::vector<DiskTreemap::MenuItem> DiskTreemap::contextMenuItems(const FileNode* node) const {
    // No node, or the subject itself, gives no items, and contextMenuEvent then shows no menu.
    if (!node || node == subject_.get())
        return {};
    if (node->isAggregate())
        return {{Lfn("查看这 %lld 项", {qlonglong(node->aggregatedCount())}),
                 MenuAction::expandAggregate},
                {L("在 Finder 中打开此文件夹"), MenuAction::revealAggregateFolder}};
    std::vector<MenuItem> items;
    const bool plainFolder = isPlainFolder(*node);
    // Folders that the map enters have no preview item; files and packages do.
    if (!plainFolder)
        items.push_back({L("快速预览"), MenuAction::preview});
    items.push_back({L("在 Finder 中显示"), MenuAction::reveal});
    if (plainFolder)
        items.push_back({L("进入此文件夹"), MenuAction::enter});
    items.push_back({L("移到废纸篓"), MenuAction::trash, true, true});
    return items;
}

void DiskTreemap::performMenuAction(MenuAction action, const NodeRef& node) {
    if (!node)
        return;
    switch (action) {
    case MenuAction::expandAggregate:
        emit onExpandAggregate(node);
        break;
    case MenuAction::revealAggregateFolder:
        emit onReveal(node);
        break;
    case MenuAction::preview:
        emit onPreview(node);
        break;
    case MenuAction::reveal:
        emit onReveal(node);
        break;
    case MenuAction::enter:
        emit onEnter(node);
        break;
    case MenuAction::trash:
        emit onTrash(node);
        break;
    }
}

// Arrow-key navigation among leaf tiles; it only emits onSelect and leaves the selection itself to
// the owner.
void DiskTreemap::moveSelection(Direction direction) {
    if (!layoutRoot_)
        return;
    std::vector<TreemapNode*> leaves;
    collectLeaves(layoutRoot_.get(), leaves);
    if (leaves.empty())
        return;

    TreemapNode* current = nullptr;
    if (selectedID_)
        for (TreemapNode* leaf : leaves)
            if (leaf->file.get() == selectedID_) {
                current = leaf;
                break;
            }

    if (current) {
        const QPointF c = current->rect.center();
        TreemapNode* best = nullptr;
        qreal bestScore = 0;
        for (TreemapNode* leaf : leaves) {
            if (leaf == current)
                continue;
            const qreal dx = leaf->rect.center().x() - c.x();
            const qreal dy = leaf->rect.center().y() - c.y();
            qreal ahead = 0, side = 0;
            switch (direction) {
            case Direction::up:
                ahead = -dy, side = dx;
                break;
            case Direction::down:
                ahead = dy, side = dx;
                break;
            case Direction::left:
                ahead = -dx, side = dy;
                break;
            case Direction::right:
                ahead = dx, side = dy;
                break;
            }
            // A candidate must lie more than half a pixel ahead in the arrow's direction. The
            // score is the distance ahead plus twice the sideways offset, and the lowest wins.
            // Moving right, a tile at (+40, 0) scores 40 and one at (+10, +20) scores 50, so the
            // first wins.
            if (ahead <= 0.5)
                continue;
            const qreal score = ahead + 2 * std::abs(side);
            if (!best || score < bestScore) {
                best = leaf;
                bestScore = score;
            }
        }
        if (best)
            emit onSelect(best->file);
        return;
    }

    // With no selection, or one not among the visible leaves, the leaf with the largest area is
    // selected first. leaves is non-empty here, so largest is set.
    TreemapNode* largest = nullptr;
    qreal largestArea = 0;
    for (TreemapNode* leaf : leaves) {
        const qreal area = leaf->rect.width() * leaf->rect.height();
        if (!largest || area > largestArea) {
            largest = leaf;
            largestArea = area;
        }
    }
    emit onSelect(largest->file);
}

DiskTreemap::KeyResult DiskTreemap::enterSelection() {
    if (!layoutRoot_ || !selectedID_)
        return KeyResult::ignored;
    TreemapNode* n = find(layoutRoot_.get(), selectedID_);
    // Enter does nothing on the subject. It expands aggregates and opens plain folders; for
    // anything else the event is ignored so it can pass to the parent.
    if (!n || n->file.get() == subject_.get())
        return KeyResult::ignored;
    if (n->file->isAggregate()) {
        emit onExpandAggregate(n->file);
        return KeyResult::handled;
    }
    if (isPlainFolder(*n->file)) {
        emit onEnter(n->file);
        return KeyResult::handled;
    }
    return KeyResult::ignored;
}

DiskTreemap::KeyResult DiskTreemap::previewSelection() {
    if (!layoutRoot_ || !selectedID_)
        return KeyResult::ignored;
    TreemapNode* n = find(layoutRoot_.get(), selectedID_);
    // Space previews files and packages only; aggregates and plain folders are left to the parent.
    if (!n || n->file->isAggregate() || isPlainFolder(*n->file))
        return KeyResult::ignored;
    emit onPreview(n->file);
    return KeyResult::handled;
}

void DiskTreemap::click(QPointF point) {
    setFocus(Qt::MouseFocusReason);
    NodeRef node = fileAt(point);
    if (!node || node.get() == subject_.get())
        return;
    if (node->isAggregate() || isPlainFolder(*node))
        DoubleClickGuard::clickMoved();
    // A click expands an aggregate, opens a plain folder and selects anything else; clicking the
    // subject or empty space does nothing.
    if (node->isAggregate())
        emit onExpandAggregate(node);
    else if (isPlainFolder(*node))
        emit onEnter(node);
    else
        emit onSelect(node);
}

// Events

void DiskTreemap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize relayouts for the new size.
    rebuild(QSizeF(size()));
}

void DiskTreemap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appeared_ = true;
    // A view shown with no layout and a size other than the one last laid out is laid out now.
    if (!layoutRoot_ && size_ != QSizeF(size()))
        rebuild(QSizeF(size()));
    setFocus(Qt::OtherFocusReason);
}

void DiskTreemap::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    appeared_ = false;
}

void DiskTreemap::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    updateHover(event->position());
}

void DiskTreemap::mouseMoveEvent(QMouseEvent* event) {
    updateHover(event->position());
}

void DiskTreemap::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pointerInside_ = false;
    if (hovered_)
        setHovered(nullptr);
}

void DiskTreemap::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Only a left press arms a click; other buttons go to the base class.
    pressed_ = event->button() == Qt::LeftButton;
    if (!pressed_)
        QWidget::mousePressEvent(event);
}

// The second click of a quick pair arrives as a double-click: it is a click like the first.
void DiskTreemap::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void DiskTreemap::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press here and a release inside the widget, so dragging off before
    // release cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        this->click(event->position());
}

void DiskTreemap::contextMenuEvent(QContextMenuEvent* event) {
    NodeRef node;
    QPoint at = event->globalPos();
    // From the mouse, the node under the pointer gets the menu at the pointer. From the keys, the
    // selected tile gets it at the tile's centre.
    if (event->reason() == QContextMenuEvent::Mouse) {
        updateHover(event->pos());
        node = hovered_;
    } else if (TreemapNode* selected =
                   layoutRoot_ && selectedID_ ? find(layoutRoot_.get(), selectedID_) : nullptr) {
        // From the keys: the menu of the item the arrows moved to, over it.
        node = selected->file;
        at = mapToGlobal(selected->rect.center().toPoint());
    }
    const auto items = contextMenuItems(node.get());
    if (items.empty())
        return;
    QMenu menu(this);
    for (const MenuItem& item : items) {
        if (item.separatorBefore)
            menu.addSeparator();
        QAction* action = menu.addAction(item.title);
        // The action is stored as an int in the QAction's data and cast back once the menu returns
        // a choice.
        action->setData(int(item.action));
    }
    if (QAction* chosen = menu.exec(at))
        performMenuAction(MenuAction(chosen->data().toInt()), node);
}

void DiskTreemap::keyPressEvent(QKeyEvent* event) {
    // Keys with Ctrl, Alt or Meta are not handled here and go to the base class.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveSelection(Direction::up);
        return;
    case Qt::Key_Down:
        moveSelection(Direction::down);
        return;
    case Qt::Key_Left:
        moveSelection(Direction::left);
        return;
    case Qt::Key_Right:
        moveSelection(Direction::right);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ignoring lets the unhandled key pass on to the parent widget.
        if (enterSelection() == KeyResult::ignored)
            event->ignore();
        return;
    case Qt::Key_Space:
        if (previewSelection() == KeyResult::ignored)
            event->ignore();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Painting

ColorScheme DiskTreemap::colorScheme() const {
    return Appearance::resolve(this);
}

QImage DiskTreemap::renderStructure(qreal scale) const {
    // Sized in device pixels with the device pixel ratio set, so paintStructure draws in logical
    // coordinates.
    QImage img(pixelSize(size_, scale), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    paintStructure(img);
    return img;
}

void DiskTreemap::paintStructure(QImage& img) const {
    img.fill(Qt::transparent);
    // The panel behind the map goes into the drawing too: then all but its rounded top and
    // bottom edges are opaque and can be copied to the screen rather than blended.
    const QColor panel = Palette::panel.resolve(colorScheme());
    TileRaster(img).fill(QRectF(QPointF(0, 0), size_), kCornerRadius, panel, panel);
    if (!layoutRoot_)
        return;
    StructureCanvas(layoutRoot_.get(), activeCategory_, colorScheme() == ColorScheme::dark,
                    dimToken_, iconVersion_, dim_)
        .paint(img);
}

void DiskTreemap::ensureStructure(qreal scale) {
    const StructureCanvas::Key key{layoutRoot_.get(), activeCategory_,
                                   colorScheme() == ColorScheme::dark, dimToken_, iconVersion_};
    // The cached drawing is reused when the key and scale match and an image exists.
    if (structureKey_ && *structureKey_ == key && structureScale_ == scale && !structure_.isNull())
        return;
    // At the same pixel size and scale the buffer is painted over in place; otherwise a new image
    // is made.
    if (structure_.size() == pixelSize(size_, scale) && structureScale_ == scale)
        paintStructure(structure_); // same size: paint over the old pixels, no new allocation
    else
        structure_ = renderStructure(scale);
    ++structureRenders_;
    structureKey_ = key;
    structureScale_ = scale;
}

void DiskTreemap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme();
    // Without a layout, only the rounded panel and the focus ring are drawn.
    if (!layoutRoot_) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        p.fillPath(background, Palette::panel.resolve(scheme));
        FocusRing::paintFor(p, this, QRectF(rect()), kCornerRadius, Palette::panel.resolve(scheme));
        return;
    }

    const qreal scale = Symbols::deviceScale(p);
    ensureStructure(scale);
    // The opaque middle is copied; the bands with the rounded corners are blended.
    const qreal band = std::ceil(kCornerRadius);
    const qreal w = size_.width(), h = size_.height();
    if (h > 2 * band) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Source rectangles are in the image's device pixels, hence the multiplication by scale.
        p.drawImage(QRectF(0, band, w, h - 2 * band), structure_,
                    QRectF(0, band * scale, w * scale, (h - 2 * band) * scale));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QRectF(0, 0, w, band), structure_, QRectF(0, 0, w * scale, band * scale));
        p.drawImage(QRectF(0, h - band, w, band), structure_,
                    QRectF(0, (h - band) * scale, w * scale, band * scale));
    } else {
        // A map too short to have an opaque middle is blended whole.
        p.drawImage(QRectF(QPointF(0, 0), size_), structure_);
    }

    // The pointer's hover is outlined if there is one, else the preview hover.
    const FileNode* hoverID = hovered_ ? hovered_.get() : previewHover_;
    // With the ring, outlines keep inside it and its hairline: a selected tile at the edge
    // shows its own line apart from the ring.
    const qreal ringRoom = FocusRing::kWidth + 3;
    const QRectF within = FocusRing::shows(this)
                              ? QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom)
                              : QRectF();
    HighlightCanvas(layoutRoot_.get(), selectedID_, hoverID)
        .paint(p, SystemColors::accent(scheme), within);
    // The ring lies on tiles of any colour: its hairline of the window's colour keeps it apart.
    FocusRing::paintFor(p, this, QRectF(rect()), kCornerRadius, Palette::panel.resolve(scheme));

    std::optional<TreemapHoverCard> card = tooltip();
    // When no live card exists, a card that is fading out is drawn instead.
    if (!card)
        card = fadingCard_;
    if (!card)
        return;
    QImage icon;
    if (const auto& path = card->content().iconPath) {
        icon = FileIcons::cached(*path);
        // Each icon path is requested only once. The callback just repaints, and the next paint
        // reads the cache again.
        if (icon.isNull() && cardIconRequested_ != *path) {
            cardIconRequested_ = *path;
            FileIcons::icon(*path, this, [this](LoadedIcon) { update(); });
        }
    }
    p.setOpacity(cardOpacity_);
    card->paint(p, scheme, icon);
}

} // namespace sorvek
