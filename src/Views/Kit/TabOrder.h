#pragma once

class QWidget;

namespace sorvek {

// Qt puts a widget made inside a shown window at the end of the window's Tab order, whatever
// its place on screen: a part built again (crumbs, cards, the lines of a card) would come last.
class TabOrder {
public:
    // Puts the stops inside `container`, in their present order, right after `anchor`, which
    // need not be a stop itself. Answers the last stop placed, or `anchor` when there is none.
    static QWidget* placeAfter(QWidget* anchor, QWidget* container);
};

} // namespace sorvek
