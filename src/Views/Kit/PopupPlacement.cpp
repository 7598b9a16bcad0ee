/*
 * Places a popup on a requested side of an anchor rectangle. It centres the popup along that side,
 * switches to the opposite side when only that one fits the area, then clamps the result inside
 * the area. placeBeside applies this to real widgets, using the anchor's global rectangle and the
 * available area of the screen under the anchor's centre.
 */
#include "Views/Kit/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sorvek {

QRect PopupPlacement::place(QSize size, const QRect& anchor, Side side, int gap,
                            const QRect& area) {
    QRect r(QPoint(0, 0), size);
    switch (side) {
    case Side::above:
    case Side::below: {
        r.moveLeft(anchor.left() + anchor.width() / 2 - size.width() / 2);
        const int above = anchor.top() - gap - size.height();
        const int below = anchor.bottom() + 1 + gap;
        const bool fitsAbove = above >= area.top();
        const bool fitsBelow = below + size.height() - 1 <= area.bottom();
        // When above is asked for, the popup goes above if it fits there or if below does not fit
        // either. When below is asked for, it goes above only if below does not fit and above
        // does.
        const bool useAbove =
            side == Side::above ? fitsAbove || !fitsBelow : !fitsBelow && fitsAbove;
        r.moveTop(useAbove ? above : below);
        break;
    }
    case Side::trailing: {
        r.moveTop(anchor.top() + anchor.height() / 2 - size.height() / 2);
        const int after = anchor.right() + 1 + gap;
        const int before = anchor.left() - gap - size.width();
        const bool fitsAfter = after + size.width() - 1 <= area.right();
        // The popup goes before the anchor only when it does not fit after it and does fit before
        // it.
        r.moveLeft(fitsAfter || before < area.left() ? after : before);
        break;
    }
    }
    // Larger than the area: its top-left corner stays on screen.
    r.moveLeft(
        std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    // The max keeps the clamp bounds valid for a popup taller than the area. In a 100 px tall area
    // starting at 0, a 150 px popup gets top 0.
    r.moveTop(
        std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    return r;
}

void PopupPlacement::placeBeside(QWidget& popup, const QWidget& anchor, Side side, int gap) {
    popup.adjustSize();
    const QRect at(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    popup.move(place(popup.size(), at, side, gap, availableArea(at.center())).topLeft());
}

QRect PopupPlacement::availableArea(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a 1×1 rectangle at the point is used.
    return screen ? screen->availableGeometry() : QRect(point, QSize(1, 1));
}

} // namespace sorvek
