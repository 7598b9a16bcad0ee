#pragma once

class QWidget;

namespace sorvek {

// Which stop of Tab of a window holds the focus, by its place in the window's Tab order, and
// whether it shows the keyboard's ring: a window built again (in another language) gives the
// focus back to the same control.
struct FocusSpot {
    int stop = -1;
    bool keyboard = false;

    static FocusSpot of(const QWidget* window);
    // Gives the focus to the stop at the same place of `window`, when it has one.
    void restore(QWidget* window) const;
};

} // namespace sorvek
