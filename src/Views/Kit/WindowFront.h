#pragma once

class QWidget;

namespace sorvek {

// Brings a top-level window to the user: shown, out of the minimised state (keeping a maximised
// or full-screen state it had), raised and given the keyboard focus.
class WindowFront {
public:
    static void bring(QWidget& window);
};

} // namespace sorvek
