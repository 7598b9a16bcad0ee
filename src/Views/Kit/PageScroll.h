#pragma once

class QScrollArea;

namespace sorvek {

// A scroll area that holds a page or a long part of one. It is no stop of Tab: it would take
// the focus and show nothing of it (the wheel and the scroll bar scroll it). When the keyboard
// moves the focus to a control inside it, from outside it too, the control scrolls into view;
// Qt's own scroll area does that only for Tab between its children.
class PageScroll {
public:
    static void followKeyboard(QScrollArea& area);
};

} // namespace sorvek
