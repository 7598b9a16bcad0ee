/*
 * A scroll area for rows of one fixed pitch. A row's place is plain arithmetic on its index, the
 * pitch and the scroll bar's value, with no widget per row. The scroll range follows count × pitch
 * minus the viewport's height and is refreshed when the pitch, the count or the size changes. The
 * movement keys go through ListKeys::target with spans in whole pitches, then setCurrentRow and
 * keepInView. Return and Space call the subclass's activate.
 */
#include "Views/Kit/PitchedRowList.h"

#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FocusSpot.h"
#include "Views/Kit/ListKeys.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace sorvek {

PitchedRowList::PitchedRowList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
}

void PitchedRowList::setPitch(int pitch, int singleStep) {
    // The pitch stays at least 1, because rowAt and rowsIn divide by it.
    pitch_ = std::max(pitch, 1);
    verticalScrollBar()->setSingleStep(std::max(singleStep, 1));
    updateScroll();
}

void PitchedRowList::setRowCount(int count) {
    count_ = std::max(count, 0);
    // When the list shrinks, the current row moves to the new last row; with no rows it becomes
    // -1.
    if (current_ >= count_)
        current_ = count_ - 1;
    updateScroll();
    viewport()->update();
}

void PitchedRowList::updateScroll() {
    QScrollBar* bar = verticalScrollBar();
    // 100 rows of 30 px in a 300 px viewport give a range of 0 to 2700.
    bar->setRange(0, std::max(0, count_ * pitch_ - viewport()->height()));
    bar->setPageStep(viewport()->height());
}

void PitchedRowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScroll();
}

QRect PitchedRowList::rowRect(int index) const {
    return {0, index * pitch_ - verticalScrollBar()->value(), viewport()->width(), pitch_};
}

int PitchedRowList::rowAt(int y) const {
    const int at = y + verticalScrollBar()->value();
    // A negative position is rejected before dividing, because integer division rounds toward
    // zero: -10 / 30 would give row 0.
    return at >= 0 && at / pitch_ < count_ ? at / pitch_ : -1;
}

std::pair<int, int> PitchedRowList::rowsInView() const {
    return rowsIn(viewport()->rect());
}

std::pair<int, int> PitchedRowList::rowsIn(const QRect& area) const {
    const int offset = verticalScrollBar()->value();
    // A negative area top is read as the viewport's top.
    const int first = std::clamp((offset + std::max(area.top(), 0)) / pitch_, 0, count_);
    // The end is exclusive, and the +1 keeps a row cut off at the bottom. With pitch 30, offset 45
    // and an area from 0 to 299, the rows are [1, 12).
    const int last = std::clamp((offset + area.bottom() + 1) / pitch_ + 1, first, count_);
    return {first, last};
}

bool PitchedRowList::ringsCurrent() const {
    return current_ >= 0 && current_ < count_ && FocusRing::shows(this);
}

void PitchedRowList::setCurrentRow(int index) {
    // Any index is clamped to -1..count-1.
    index = count_ == 0 ? -1 : std::clamp(index, -1, count_ - 1);
    if (index == current_)
        return;
    current_ = index;
    viewport()->update();
}

void PitchedRowList::keepInView(int index) {
    if (index < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = index * pitch_;
    const int bottom = top + pitch_;
    // Scrolls only as far as needed: to the row's top when it is above the view, to its bottom
    // when it is below.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

bool PitchedRowList::event(QEvent* event) {
    // Its keys are the list's, before any shortcut of the window.
    if (ListKeys::claimsShortcut(event, count_ > 0))
        return true;
    return QAbstractScrollArea::event(event);
}

void PitchedRowList::keyPressEvent(QKeyEvent* event) {
    if (count_ == 0 || !ListKeys::takes(*event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (ListKeys::moves(*event)) {
        // A row ends where the next begins: Page Down stops at the last row shown whole.
        const int pitch = pitch_;
        const int to = ListKeys::target(
            *event, current_, count_,
            [pitch](int i) {
                return ListKeys::Span{i * pitch, (i + 1) * pitch};
            },
            viewport()->height());
        setCurrentRow(to);
        keepInView(current_);
        // The row picked shows the ring, also where a click gave the list the keys.
        FocusRing::keysMovedIn(this);
    } else if (ringsCurrent() && !event->isAutoRepeat()) {
        activate(current_);
    }
    event->accept();
}

void PitchedRowList::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        FocusSpot::keysComingHome(this);
    if (byKeys && current_ < 0 && count_ > 0)
        setCurrentRow((verticalScrollBar()->value() + pitch_ - 1) / pitch_);
    if (byKeys)
        keepInView(current_);
    QAbstractScrollArea::focusInEvent(event);
    // Repaints so the ring appears or disappears with the focus.
    viewport()->update();
}

void PitchedRowList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace sorvek
