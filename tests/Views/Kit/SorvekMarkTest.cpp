/*
 * Checks SorvekMark's tap gesture. A WipeTapGate counts taps spaced at most 1.2 s apart, and the
 * fifth tap in a series resets the gate and reports a wipe. The mark's tilt and scale follow the
 * current count unless motion is reduced. The widget tests drive real mouse events through a
 * fixture that injects a fake clock and advances it 200 ms per tap, so timing never depends on the
 * wall clock.
 */
#include "Views/Kit/SorvekMark.h"
#include "Views/Kit/Motion.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

using namespace std::chrono_literals;
using Clock = SorvekMark::Clock;

TEST(SorvekMarkTest, TapGateCountsQuickTaps) {
    // Gaps between taps in milliseconds, and the count / wipe after each tap.
    struct Case {
        const char* name;
        // Each gap is measured from the previous tap; the first gap of 0 puts the first tap at the
        // clock's epoch.
        std::vector<int> gaps;
        std::vector<int> counts;
        int wipes;
    } cases[] = {
        {"five quick taps open once", {0, 300, 300, 300, 300}, {1, 2, 3, 4, 0}, 1},
        {"a long gap restarts the count", {0, 300, 1300, 300, 300}, {1, 2, 1, 2, 3}, 0},
        {"exactly 1.2 s still counts", {0, 1200, 1200, 1200, 1200}, {1, 2, 3, 4, 0}, 1},
        {"just over 1.2 s does not", {0, 1201}, {1, 1}, 0},
        {"a sixth tap starts a new series", {0, 100, 100, 100, 100, 100}, {1, 2, 3, 4, 0, 1}, 1},
    };
    // Each case gets a fresh gate and clock, and t accumulates the gaps. In the long-gap case, the
    // 1300 ms gap restarts the count at 1, so the series only reaches 3 and no wipe fires.
    for (const auto& c : cases) {
        WipeTapGate gate;
        Clock::time_point t{};
        int wipes = 0;
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            t += std::chrono::milliseconds(c.gaps[i]);
            wipes += SorvekMark::registerTap(gate, t) ? 1 : 0;
            EXPECT_EQ(gate.taps, c.counts[i]) << c.name << " tap " << i;
        }
        EXPECT_EQ(wipes, c.wipes) << c.name;
    }
}

TEST(SorvekMarkTest, TiltAndScaleFollowTheCount) {
    // Tilt alternates sign and grows by one degree per tap, starting at 4. With reduced motion,
    // tilt is 0 and scale is 1. Otherwise scale grows 0.02 per tap, reaching 1.08 at four taps.
    const qreal tilts[] = {0, 4, -5, 6, -7};
    for (int taps = 0; taps <= 4; ++taps) {
        EXPECT_EQ(SorvekMark::pokeTilt(taps, false), tilts[taps]) << taps;
        EXPECT_EQ(SorvekMark::pokeTilt(taps, true), 0) << taps;
        EXPECT_DOUBLE_EQ(SorvekMark::tapScale(taps, false), 1 + 0.02 * taps);
        EXPECT_DOUBLE_EQ(SorvekMark::tapScale(taps, true), 1);
    }
    EXPECT_EQ(SorvekMark::rotations(true, true).plate, -8);
    EXPECT_EQ(SorvekMark::rotations(true, true).mosaic, 5);
    EXPECT_EQ(SorvekMark::rotations(true, false).plate, -2);
    EXPECT_EQ(SorvekMark::rotations(true, false).mosaic, 2);
}

class SorvekMarkWidgetTest : public ::testing::Test {
protected:
    // The mark is 112 px, so its centre is at 56,56, the default tap point. The parent is shown so
    // that mouse events are delivered.
    SorvekMarkWidgetTest() : mark(112, &parent) {
        parent.resize(400, 200);
        mark.move(200, 40);
        mark.setClock([this] { return now; });
        parent.show();
    }

    void tap(QPoint at = {56, 56}) {
        QTest::mouseClick(&mark, Qt::LeftButton, {}, at);
        // Advancing 200 ms per tap keeps every series well inside the 1.2 s window.
        now += 200ms;
    }

    QWidget parent;
    SorvekMark mark;
    Clock::time_point now{};
};

TEST_F(SorvekMarkWidgetTest, FifthQuickTapAsksForTheWipeOnce) {
    QSignalSpy wipe(&mark, &SorvekMark::wipeRequested);
    for (int i = 0; i < 4; ++i)
        tap();
    EXPECT_EQ(mark.gate().taps, 4);
    EXPECT_EQ(wipe.count(), 0);
    tap();
    EXPECT_EQ(wipe.count(), 1);
    // After the wipe, the gate equals a default-constructed one, with both the count and the last
    // tap time cleared.
    EXPECT_EQ(mark.gate(), WipeTapGate{});
}

// The second press of a fast pair arrives as a double-click event. It must still count, giving 2
// taps for the pair.
TEST_F(SorvekMarkWidgetTest, SecondClickOfADoubleClickCounts) {
    const QPoint at(56, 56);
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, at, mark.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&mark, &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(mark.gate().taps, 2);
}

TEST_F(SorvekMarkWidgetTest, OnlyTheRoundedSquareTakesTaps) {
    // The point 1,1 lies in the cut-away rounded corner, so a click there leaves the count at 0.
    EXPECT_FALSE(mark.hitsMark(QPointF(1, 1))); // outside the rounded corner
    EXPECT_TRUE(mark.hitsMark(QPointF(56, 56)));
    tap(QPoint(1, 1));
    EXPECT_EQ(mark.gate().taps, 0);
}

TEST_F(SorvekMarkWidgetTest, APauseSettlesTheMark) {
    // A 20 ms idle delay lets the wait below finish quickly.
    mark.setIdleDelay(20ms);
    for (int i = 0; i < 4; ++i)
        tap();
    EXPECT_EQ(mark.gate().taps, 4);
    // qWaitFor keeps processing events, so the idle timer can fire. The pause clears both the
    // count and the last tap time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mark.gate().taps == 0; }, 2000));
    EXPECT_FALSE(mark.gate().lastTap.has_value());
}

TEST_F(SorvekMarkWidgetTest, HoverFollowsTheShape) {
    QTest::mouseMove(&mark, QPoint(56, 56));
    EXPECT_TRUE(mark.isHovering());
    QTest::mouseMove(&mark, QPoint(1, 1));
    EXPECT_FALSE(mark.isHovering());
}

} // namespace
} // namespace sorvek
