/*
 * Shows the large-file rows inside a scroll area; callbacks supply each row's state and actions
 * and report the current selection. setFiles takes the nodes. layoutRows creates LargeFileRow
 * widgets, or reuses them keyed by node pointer, for the visible slice, or for every file when the
 * list does not scroll. refreshStates updates existing rows in place. Key handling works on
 * keysOn: the selection when it is listed, otherwise resting_, a ringed but unchosen row that rest
 * sets when focus arrives by keys. The viewport paints only the one-pixel dividers; each row
 * paints itself.
 */
#include "Views/Largest/LargeFileList.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusRingOverlay.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Kit/ListKeys.h"
#include "Views/Kit/Palette.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace sorvek {

LargeFileList::LargeFileList(bool scrolls, Callbacks callbacks, QWidget* parent)
    : QAbstractScrollArea(parent), scrolls_(scrolls), callbacks_(std::move(callbacks)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrolls_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // One wheel or arrow step on the scroll bar moves half a row plus its divider.
    verticalScrollBar()->setSingleStep(pitch() / 2);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, scrolls_ ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // Round the rows, over them, beside the scroll bar rather than under it.
    new FocusRingOverlay(this, viewport(), 6);
}

void LargeFileList::setFiles(std::vector<NodeRef> files) {
    // Nodes are compared by reference, in order, and lists of different lengths never match. An
    // identical list keeps every row widget and only updates their states.
    const bool same = std::equal(files.begin(), files.end(), files_.begin(), files_.end(),
                                 [](const NodeRef& a, const NodeRef& b) { return a == b; });
    if (same) {
        refreshStates();
        return;
    }
    files_ = std::move(files);
    // A resting node that is no longer listed is dropped, so the keys never rest on a row that
    // cannot exist.
    if (resting_ && !indexOf(resting_))
        resting_.reset();
    if (!scrolls_) {
        // A list that does not scroll sizes itself to all of its rows. For example, 4 files at a
        // pitch of 53 make it 212 high.
        setFixedHeight(int(files_.size()) * pitch());
        updateGeometry();
    }
    layoutRows();
}

void LargeFileList::refreshStates() {
    // A file chosen in the list takes the keys from the row they rested on.
    if (resting_ && listsSelection())
        resting_.reset();
    // Only rows that exist are updated; rows for files off screen take their state from stateAt
    // when layoutRows creates them.
    for (size_t i = 0; i < files_.size(); ++i)
        if (LargeFileRow* row = rowFor(files_[i].get()))
            row->setState(stateAt(i));
}

LargeFileRow::State LargeFileList::stateAt(size_t index) const {
    LargeFileRow::State state = callbacks_.stateOf(files_[index], int(index));
    // Whatever ringed value the callback returns is replaced: only the resting row can be ringed,
    // and only while FocusRing::shows allows it.
    state.ringed = resting_ && files_[index] == resting_ && FocusRing::shows(this);
    return state;
}

NodeRef LargeFileList::keysOn() const {
    // The selection takes precedence. The resting row counts only while the list has focus and
    // still lists it.
    if (listsSelection())
        return callbacks_.selection();
    if (resting_ && hasFocus() && indexOf(resting_))
        return resting_;
    return {};
}

void LargeFileList::rest(NodeRef node) {
    if (node == resting_)
        return;
    resting_ = std::move(node);
    refreshStates();
    // Only while the list has focus does keysOn report the resting node, so only then is the
    // change announced.
    if (hasFocus())
        ItemKeys::changed();
}

LargeFileRow* LargeFileList::rowFor(const FileNode* node) const {
    auto it = rows_.find(node);
    return it == rows_.end() ? nullptr : it->second;
}

std::vector<LargeFileRow*> LargeFileList::rows() const {
    std::vector<LargeFileRow*> out;
    for (const auto& [node, row] : rows_)
        out.push_back(row);
    // rows_ is unordered, so sorting by y gives the rows top first.
    std::sort(out.begin(), out.end(),
              [](LargeFileRow* a, LargeFileRow* b) { return a->y() < b->y(); });
    return out;
}

QSize LargeFileList::sizeHint() const {
    return {600, scrolls_ ? 400 : int(files_.size()) * pitch()};
}

QSize LargeFileList::minimumSizeHint() const {
    return {200, scrolls_ ? pitch() : int(files_.size()) * pitch()};
}

void LargeFileList::layoutRows() {
    const int viewHeight = viewport()->height();
    const int rowHeight = LargeFileRow::rowHeight();
    // This is the same value as pitch().
    const int step = rowHeight + 1; // a row and its divider
    const int total = int(files_.size()) * step;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewHeight);
    // The range ends where the last row's bottom meets the viewport's bottom. A list that does not
    // scroll has range 0, so its offset stays 0.
    bar->setRange(0, scrolls_ ? std::max(total - viewHeight, 0) : 0);
    const int offset = scrolls_ ? bar->value() : 0;

    size_t first = 0, last = files_.size();
    if (scrolls_) {
        // The slice runs from the first row that reaches into the view to one past the last, with
        // last exclusive. For example, step 53, offset 100 and view height 300 give first 1 and
        // last min(n, 400/53 + 1) = 8, so rows 1 to 7.
        first = size_t(std::max(offset / step, 0));
        last = std::min(files_.size(), size_t((offset + viewHeight) / step + 1));
    }
    std::unordered_map<const FileNode*, LargeFileRow*> kept;
    for (size_t i = first; i < last; ++i) {
        const NodeRef& node = files_[i];
        LargeFileRow* row = nullptr;
        // A reused row is taken out of rows_. Whatever is left in rows_ after the loop is then
        // exactly the rows scrolled off or no longer listed.
        if (auto it = rows_.find(node.get()); it != rows_.end()) {
            row = it->second;
            rows_.erase(it);
            row->setState(stateAt(i));
        } else {
            row = new LargeFileRow(node, stateAt(i), callbacks_.actionsOf(node), viewport());
        }
        // The top is the index times the step, minus the offset, so a partly scrolled row can
        // start above 0.
        row->setGeometry(0, int(i) * step - offset, viewport()->width(), rowHeight);
        row->show();
        kept.emplace(node.get(), row);
    }
    for (auto& [node, row] : rows_)
        row->deleteLater();
    rows_ = std::move(kept);
    // The viewport is repainted so that the dividers follow the rows' new positions.
    viewport()->update();
}

std::optional<size_t> LargeFileList::indexOf(const NodeRef& node) const {
    if (!node)
        return std::nullopt;
    const auto it = std::find(files_.begin(), files_.end(), node);
    return it == files_.end() ? std::nullopt : std::optional(size_t(it - files_.begin()));
}

void LargeFileList::centreOn(const NodeRef& node) {
    const std::optional<size_t> index = indexOf(node);
    if (!scrolls_ || !index)
        return;
    // The target is the row's centre minus half the view; QScrollBar clamps it to its range. For
    // example, index 10, pitch 53, row height 52 and a view 300 high give 530 + 26 − 150 = 406.
    const int centre = int(*index) * pitch() + LargeFileRow::rowHeight() / 2;
    verticalScrollBar()->setValue(centre - viewport()->height() / 2);
}

void LargeFileList::keepInView(const NodeRef& node) {
    const std::optional<size_t> index = indexOf(node);
    if (!scrolls_ || !index)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = int(*index) * pitch();
    const int bottom = top + LargeFileRow::rowHeight();
    // A row above the view is scrolled to its top, and one below it to its bottom; a row already
    // whole in view leaves the value unchanged.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

bool LargeFileList::shows(const NodeRef& node) const {
    const std::optional<size_t> index = indexOf(node);
    if (!index)
        return false;
    if (!scrolls_)
        return true;
    const int top = int(*index) * pitch() - verticalScrollBar()->value();
    // A partly visible row counts as not shown, so Space or Return scrolls it into view first.
    return top >= 0 && top + LargeFileRow::rowHeight() <= viewport()->height();
}

void LargeFileList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutRows();
}

void LargeFileList::scrollContentsBy(int, int) {
    // dx and dy are ignored: row positions are worked out again from the scroll bar value.
    layoutRows();
}

bool LargeFileList::viewportEvent(QEvent* event) {
    // Returning true handles the viewport's paint here and skips the base class's forwarding to
    // paintEvent.
    if (event->type() == QEvent::Paint) {
        // The dividers under the rows, from the rows' inset to the right edge.
        QPainter painter(viewport());
        const QColor color = Palette::border.resolve(Appearance::resolve(this));
        // QRect::bottom is the row's last pixel, so bottom + 1 is the pixel between this row and
        // the next, which pitch leaves for the divider.
        for (const auto& [node, row] : rows_)
            painter.fillRect(QRect(LargeFileRow::kInset, row->geometry().bottom() + 1,
                                   viewport()->width() - LargeFileRow::kInset, 1),
                             color);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool LargeFileList::listsSelection() const {
    // A missing selection callback is treated as no selection.
    const NodeRef selected = callbacks_.selection ? callbacks_.selection() : NodeRef();
    return selected && std::any_of(files_.begin(), files_.end(),
                                   [&](const NodeRef& file) { return file == selected; });
}

void LargeFileList::contextMenuEvent(QContextMenuEvent* event) {
    // From the keys: the menu of the file they are on, over its row, as a right click on the row
    // opens it.
    const NodeRef selected = keysOn();
    // Right clicks are left to the rows, which open their own menu. A keyboard request with no
    // file under the keys is also ignored, so it passes on to the parent.
    if (event->reason() == QContextMenuEvent::Mouse || !selected) {
        event->ignore();
        return;
    }
    // Scrolling first makes sure a row widget exists for the file when the list scrolls, so the
    // menu opens over it.
    keepInView(selected);
    if (LargeFileRow* row = rowFor(selected.get()))
        row->popUpContextMenu(row->mapToGlobal(QPoint(LargeFileRow::kInset, row->height() / 2)));
}

void LargeFileList::focusInEvent(QFocusEvent* event) {
    // Brought in by the keys (Tab, Shift+Tab, a screen shown by them) with no listed file chosen:
    // the keys rest on the first row, so Space and Return act at once, and the choice the other
    // screens show stays. A click chooses its own row; the window's return, a closed menu or a
    // rebuild leave the keys where they were.
    const Qt::FocusReason reason = event->reason();
    // Returning to the list through FocusSpot counts as arriving by keys, just like Tab and
    // Shift+Tab.
    const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        FocusSpot::keysComingHome(this);
    QAbstractScrollArea::focusInEvent(event);
    // Otherwise the states are refreshed, which brings back the ring that focusOutEvent removed
    // from the resting row.
    if (byKeys && !files_.empty() && !listsSelection())
        rest(files_.front());
    else
        refreshStates();
}

void LargeFileList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Only the ring leaves with the keys. Nothing is asked of the rows' source: the keys also
    // leave while the window closes, when that may be gone already.
    if (LargeFileRow* row = resting_ ? rowFor(resting_.get()) : nullptr) {
        LargeFileRow::State state = row->state();
        state.ringed = false;
        row->setState(state);
    }
}

void LargeFileList::keyPressEvent(QKeyEvent* event) {
    if (ListKeys::moves(*event)) {
        // When the keys are on no file, ListKeys::target gets −1 as the start; a negative result
        // means no move.
        const std::optional<size_t> at = indexOf(keysOn());
        const int to = ListKeys::target(
            *event, at ? int(*at) : -1, int(files_.size()),
            [](int i) {
                // Each row's span is in content coordinates, so ListKeys can work out page moves
                // against the view's height.
                return ListKeys::Span{i * pitch(), i * pitch() + LargeFileRow::rowHeight()};
            },
            viewport()->height());
        if (to >= 0)
            callbacks_.makeCurrent(files_[size_t(to)]);
        // This runs after every movement key, whether or not the selection changed.
        FocusRing::keysMovedIn(this);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const NodeRef selected = keysOn()) {
            // Never on a file the user does not see: it comes into view, for the next press.
            if (!shows(selected))
                keepInView(selected);
            else if (event->key() == Qt::Key_Space)
                callbacks_.preview(selected);
            else
                callbacks_.toggle(selected);
            event->accept();
            return;
        }
        // With the keys on no file, Space and Return pass on to the parent.
        event->ignore();
        return;
    default:
        event->ignore();
        return;
    }
}

} // namespace sorvek
