#pragma once

#include <QRect>

class QWidget;

namespace sorvek {

// Where a popup goes beside the control that opened it, kept on the screen: on the side asked
// for when it fits the screen's available area, else on the opposite side, and in any case
// moved inside that area. Global coordinates throughout.
class PopupPlacement {
public:
    enum class Side { above, below, trailing };

    // A popup of `size` on `side` of `anchor`, `gap` apart, centred along it, inside `area`.
    static QRect place(QSize size, const QRect& anchor, Side side, int gap, const QRect& area);
    // Moves `popup` (at its size hint) beside `anchor`, on the screen that shows the anchor.
    static void placeBeside(QWidget& popup, const QWidget& anchor, Side side, int gap);
    // The available area of the screen that shows `point` (the primary screen's when none does).
    static QRect availableArea(const QPoint& point);
};

} // namespace sorvek
