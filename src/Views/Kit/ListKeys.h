#pragma once

#include <functional>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

namespace sorvek {

// The keys that move the current row of a list as Linux lists do: Up and Down by a row, Home
// and End to the first and the last row, Page Up and Page Down by what the list shows at once.
class ListKeys {
public:
    // Where a row lies, every row of a list measured in the same frame.
    struct Span {
        int top = 0;
        int bottom = 0;
    };

    // Whether `key` is one of them, without modifiers (the keypad's aside).
    static bool moves(const QKeyEvent& key);
    // A list's keys: those that move, and Return, Enter and Space, which act on the current row.
    static bool takes(const QKeyEvent& key);
    // For a list's event(): takes the window's shortcut of one of its keys while it has rows,
    // so the key reaches the list. True when `event` was such a shortcut.
    static bool claimsShortcut(QEvent* event, bool hasRows);
    // The row `key` makes current among `count` rows from `current` (-1: none; the keys that go
    // down then start above the first row, those that go up below the last). A page is `page`
    // pixels: Page Down goes to the last row shown whole with the current one at the top, Page
    // Up to the first shown whole with it at the bottom, and each moves at least one row.
    // -1 when there are no rows.
    static int target(const QKeyEvent& key, int current, int count,
                      const std::function<Span(int)>& span, int page);
    // The height `widget` is shown in at once: the view of the nearest scroll area it lies in,
    // else its own.
    static int pageHeight(const QWidget* widget);
    // For a list whose rows each take the focus: gives it to the row `key` goes to from `from`
    // (one of `rows`, or inside one), with the ring, which then scrolls into view. True when
    // `key` was one of the list's keys (taken, also where it moved nothing).
    static bool moveFocus(const QKeyEvent& key, const std::vector<QWidget*>& rows, QWidget* from);
};

} // namespace sorvek
