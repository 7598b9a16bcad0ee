#pragma once

#include <functional>

class QAbstractButton;
class QEvent;

namespace sorvek {

// Space and Return (or Enter), which press a painted control that stands for a button: taken
// ahead of the window's shortcuts, and pressed once however long the key is held.
class PressKeys {
public:
    static bool isPress(const QEvent* event);
    // For an event filter: true when `event` was one of those keys (its shortcut override or
    // the press itself, which runs `press` unless it repeats).
    static bool handle(QEvent* event, const std::function<void()>& press);
    // Lets `button` take Space and Return only while it shows the keyboard's ring: with the
    // focus it got otherwise (a click, the first stop of a new window), the keys go on to its
    // parent as if it had none.
    static void onlyWithRing(QAbstractButton* button);
};

} // namespace sorvek
