#pragma once

class QKeyEvent;

namespace sorvek {

// The keys that open the focused item's context menu: the Menu key and Shift+F10. Either asks
// the focused widget for its menu with a context-menu event of the keyboard's reason, placed
// where the widget says its current item is (`Qt::ImCursorRectangle`), as the window system
// does for the Menu key where it does so at all. A widget offers from the keys what a right
// click offers by answering that event for its current item.
class ContextMenuKeys {
public:
    static bool matches(const QKeyEvent& key);
    // Starts turning the keys into the request; once per application. The application's style
    // does it.
    static void follow();
};

} // namespace sorvek
