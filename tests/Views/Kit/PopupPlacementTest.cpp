/*
 * Checks PopupPlacement::place. It puts a popup of a given size beside an anchor rectangle on the
 * requested side, offset by a gap. When that side lacks room it flips to the opposite side, and it
 * shifts the popup along the edge so it stays inside the given area.
 */
#include "Views/Kit/PopupPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

// Gives gtest a readable form for QRect in failure messages; it sits in Qt's namespace so
// argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace sorvek {
namespace {

using Side = PopupPlacement::Side;

TEST(PopupPlacementTest, OnTheSideAskedForWhenItFitsElseFlippedAndAlwaysOnTheScreen) {
    const QRect area(0, 30, 1000, 700); // a panel above
    const QSize size(200, 100);
    struct Case {
        const char* what;
        QRect anchor;
        Side side;
        QRect expected;
    } cases[] = {
        {"above, room", {400, 500, 40, 20}, Side::above, {320, 396, 200, 100}},
        {"above, at the top: below", {400, 40, 40, 20}, Side::above, {320, 64, 200, 100}},
        {"below, room", {400, 40, 40, 20}, Side::below, {320, 60, 200, 100}},
        {"below, at the bottom: above", {400, 700, 40, 20}, Side::below, {320, 600, 200, 100}},
        {"below, left edge: moved in", {0, 40, 20, 20}, Side::below, {0, 60, 200, 100}},
        {"trailing, room", {100, 300, 40, 20}, Side::trailing, {146, 260, 200, 100}},
        {"trailing, right edge: leading", {900, 300, 40, 20}, Side::trailing, {694, 260, 200, 100}},
        {"trailing, near the top: moved down",
         {100, 35, 40, 20},
         Side::trailing,
         {146, 30, 200, 100}},
    };
    for (const Case& c : cases) {
        // Each side gets a different gap so the expected rectangles show the gap being applied.
        // Above with room: y = 500 − 4 − 100 = 396, and x centres the popup on the anchor, 400 +
        // 20 − 100 = 320. Trailing at the right edge flips leading: x = 900 − 6 − 200 = 694.
        // Trailing near the top centres at 35 + 10 − 50 = −5, which is clamped to the area top of
        // 30.
        const int gap = c.side == Side::trailing ? 6 : c.side == Side::above ? 4 : 0;
        const QRect r = PopupPlacement::place(size, c.anchor, c.side, gap, area);
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_TRUE(area.contains(r)) << c.what;
    }
    // Taller than the screen: its top stays on it.
    EXPECT_EQ(PopupPlacement::place({200, 900}, {400, 300, 40, 20}, Side::above, 4, area).top(),
              30);
}

} // namespace
} // namespace sorvek
