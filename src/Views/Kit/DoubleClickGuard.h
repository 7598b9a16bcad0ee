#pragma once

namespace sorvek {

// A click that moves to another folder rebuilds what lies under the pointer: the second press
// of a double-click would land on the new list and open one of its rows as well. Called where
// such a click acts, `clickMoved` lets the double-click that follows, and the release that ends
// it, reach no widget. A move made from the keys leaves the mouse alone.
class DoubleClickGuard {
public:
    static void clickMoved();
    // Starts noting the last input, so that a move made from the keys is told apart; once per
    // application, before the first input. The application's style does it.
    static void followInput();
};

} // namespace sorvek
