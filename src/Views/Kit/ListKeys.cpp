/*
 * Sorts key events into a list's keys and turns them into a new current row. moves and takes check
 * the key; claimsShortcut uses takes to win the window's shortcut, and target computes the new row
 * from the current index, the row count and a function giving each row's span. moveFocus joins
 * these for lists whose rows are focusable widgets: it finds the row holding the focus, measures
 * every row in window coordinates, sizes a page with pageHeight, and gives the focus to the chosen
 * row.
 */
#include "Views/Kit/ListKeys.h"

#include "Views/Kit/FocusRing.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace sorvek {

bool ListKeys::moves(const QKeyEvent& key) {
    // Any modifier other than the keypad flag rejects the key, so Shift+Down or Ctrl+End are left
    // to other handlers.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool ListKeys::takes(const QKeyEvent& key) {
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    default:
        return moves(key);
    }
}

bool ListKeys::claimsShortcut(QEvent* event, bool hasRows) {
    if (event->type() != QEvent::ShortcutOverride || !hasRows ||
        !takes(*static_cast<QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}

int ListKeys::target(const QKeyEvent& key, int current, int count,
                     const std::function<Span(int)>& span, int page) {
    if (count <= 0)
        return -1;
    const int last = count - 1;
    // An index outside 0..last counts as no current row, as -1 does.
    const bool none = current < 0 || current > last;
    switch (key.key()) {
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    case Qt::Key_Down:
        return none ? 0 : std::min(current + 1, last);
    case Qt::Key_Up:
        return none ? last : std::max(current - 1, 0);
    case Qt::Key_PageDown: {
        const int from = none ? 0 : current;
        // With rows 20 px tall, a page of 100 and current row 3 (top 60), the bottom is 160 and
        // the loop stops at row 7, whose bottom is exactly 160.
        const int bottom = span(from).top + page;
        int to = from;
        while (to < last && span(to + 1).bottom <= bottom)
            ++to;
        // A row taller than the page leaves `to` at `from`, so the max still moves one row down,
        // without going past the last.
        return none ? to : std::max(to, std::min(current + 1, last));
    }
    case Qt::Key_PageUp: {
        const int from = none ? last : current;
        // The mirror of Page Down: the first row whose top is still within a page above the
        // current row's bottom.
        const int top = span(from).bottom - page;
        int to = from;
        while (to > 0 && span(to - 1).top >= top)
            --to;
        return none ? to : std::min(to, std::max(current - 1, 0));
    }
    default:
        // Return, Enter and Space do not move the row; with no current row they give -1.
        return none ? -1 : current;
    }
}

int ListKeys::pageHeight(const QWidget* widget) {
    // Only a scroll area whose viewport holds the widget counts, not one the widget merely sits
    // beside, such as in a scroll bar.
    for (const QWidget* p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p);
            area && area->viewport()->isAncestorOf(widget))
            return area->viewport()->height();
    return widget ? widget->height() : 0;
}

bool ListKeys::moveFocus(const QKeyEvent& key, const std::vector<QWidget*>& rows, QWidget* from) {
    if (!moves(key) || rows.empty())
        return false;
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const QWidget* row) {
        return row == from || row->isAncestorOf(from);
    });
    if (at == rows.end())
        return false;
    const int current = int(at - rows.begin());
    // Spans are measured in the window's coordinates, so rows with different parents still
    // compare.
    QWidget* window = from->window();
    const int to = target(
        key, current, int(rows.size()),
        [&](int i) {
            const int top = rows[size_t(i)]->mapTo(window, QPoint(0, 0)).y();
            return Span{top, top + rows[size_t(i)]->height()};
        },
        pageHeight(rows[size_t(current)]));
    QWidget* row = rows[size_t(to)];
    // At either end target returns the current row, which already has the focus, so setFocus would
    // show nothing.
    if (row->hasFocus()) {
        // At an end: the row the keys stay on shows where they are.
        FocusRing::keysMovedIn(row);
        return true;
    }
    // As Tab moves the focus: with the ring, and a scroll area around brings the row into view.
    row->setFocus(to > current ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace sorvek
