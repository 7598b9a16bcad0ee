#include "Views/Settings/ScreenWipeController.h"
#include "Views/Settings/ScreenWipeOverlay.h"
#include "Views/Settings/ScreenWipeState.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sorvek {
namespace {

using Clock = ScreenWipeController::Clock;
using namespace std::chrono_literals;

// The shared controller on a clock the test moves, left off after each test.
class ScreenWipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        now = Clock::time_point{} + 1h;
        controller().setClock([this] { return now; });
        controller().setIsActive([this] { return active; });
    }
    void TearDown() override {
        controller().dismiss();
        controller().setClock({});
        controller().setIsActive({});
        QCoreApplication::processEvents();
    }
    static ScreenWipeController& controller() { return ScreenWipeController::shared(); }

    // Delivered the way the platform delivers input: through the application's filters.
    static bool send(QEvent&& event) {
        QWidget* target =
            controller().windows().empty() ? nullptr : controller().windows().front().data();
        return QCoreApplication::sendEvent(target, &event) && event.isAccepted();
    }
    static QKeyEvent key(QEvent::Type type, int k, bool autoRepeat = false) {
        return QKeyEvent(type, k, Qt::NoModifier, QString(), autoRepeat);
    }
    // Esc at `at`, the window system's time of the event in ms.
    static bool escape(QEvent::Type type, bool autoRepeat, quint64 at) {
        QKeyEvent event = key(type, Qt::Key_Escape, autoRepeat);
        event.setTimestamp(at);
        return send(std::move(event));
    }
    static QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), button, held, Qt::NoModifier);
    }
    int activity() const { return controller().state()->activity(); }

    Clock::time_point now;
    bool active = true;
};

TEST(ScreenWipeOverlay, DrawsTheProgressClampedAndNaNAsZero) {
    const struct {
        double given, drawn;
    } cases[] = {{0, 0},
                 {0.5, 0.5},
                 {1, 1},
                 {-0.3, 0},
                 {1.7, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {std::numeric_limits<double>::infinity(), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ScreenWipeOverlay::drawnProgress(c.given), c.drawn) << c.given;
}

TEST(ScreenWipeOverlay, ShowsTheWelcomeThenTheReminderThenTheRing) {
    auto state = std::make_shared<ScreenWipeState>();
    ScreenWipeOverlay overlay(state);
    EXPECT_EQ(overlay.shown(), ScreenWipeOverlay::Shown::welcome);
    state->setActivity(1);
    EXPECT_EQ(overlay.shown(), ScreenWipeOverlay::Shown::reminder);
    state->setProgress(0.2);
    EXPECT_EQ(overlay.shown(), ScreenWipeOverlay::Shown::ring);
    state->setProgress(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(overlay.shown(), ScreenWipeOverlay::Shown::reminder);
}

TEST_F(ScreenWipeTest, ShowTwiceMakesOneCoverPerScreenAndDismissTwiceIsHarmless) {
    const auto screens = QGuiApplication::screens().size();
    ASSERT_GT(screens, 0);
    controller().show();
    const auto first = controller().windows();
    controller().show();
    EXPECT_EQ(controller().windows().size(), size_t(screens));
    EXPECT_EQ(controller().windows(), first);
    EXPECT_TRUE(controller().cursorHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

    controller().dismiss();
    controller().dismiss();
    EXPECT_FALSE(controller().isUp());
    EXPECT_FALSE(controller().cursorHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // restored exactly once

    controller().show(); // hides it again, once
    EXPECT_TRUE(controller().cursorHidden());
    controller().dismiss();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScreenWipeTest, HoldingEscThroughAutoRepeatLeavesAfterTheFullHold) {
    controller().show();
    ASSERT_TRUE(send(key(QEvent::KeyPress, Qt::Key_Escape)));
    now += 500ms;
    // A held key repeats as release and press pairs; neither restarts nor ends the hold.
    send(key(QEvent::KeyRelease, Qt::Key_Escape, true));
    send(key(QEvent::KeyPress, Qt::Key_Escape, true));
    now += 500ms;
    send(key(QEvent::KeyRelease, Qt::Key_Escape, true));
    send(key(QEvent::KeyPress, Qt::Key_Escape, true));
    controller().tick();
    EXPECT_NEAR(controller().state()->progress(), 1.0 / 1.5, 1e-9);
    EXPECT_TRUE(controller().isUp());
    now += 500ms;
    controller().tick();
    EXPECT_FALSE(controller().isUp());
}

// A hold counts from the first press to the true release, whatever the repeats in between look
// like: X11 flags a repeat's release and press only where the press had come in when the
// release was read, else both come unflagged, the press with the release's own time. Each case
// holds Esc 1.0 s, then gives the events at that moment and 0.55 s later asks whether the
// 1.5 s hold has ended the mode (its progress then, its hold still running).
TEST_F(ScreenWipeTest, AHeldEscCountsFromTheFirstPressToTheTrueRelease) {
    constexpr quint64 t0 = 5000;
    struct Event {
        QEvent::Type type;
        bool autoRepeat;
        quint64 at;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        bool left;
        double progress; // while still up
        bool holding;
    };
    const Case cases[] = {
        {"a flagged repeat",
         {{QEvent::KeyRelease, true, t0 + 1000}, {QEvent::KeyPress, true, t0 + 1000}},
         true,
         0,
         false},
        {"an unflagged repeat",
         {{QEvent::KeyRelease, false, t0 + 1000}, {QEvent::KeyPress, false, t0 + 1000}},
         true,
         0,
         false},
        {"a release with no press", {{QEvent::KeyRelease, false, t0 + 1000}}, false, 0, false},
        {"a new press 30 ms after a release",
         {{QEvent::KeyRelease, false, t0 + 1000}, {QEvent::KeyPress, false, t0 + 1030}},
         false,
         0.55 / 1.5,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller().show();
        ASSERT_TRUE(escape(QEvent::KeyPress, false, t0));
        now += 1s;
        controller().tick();
        for (const Event& e : c.events)
            escape(e.type, e.autoRepeat, e.at);
        // Still up just after the events; a release is counted no further than itself.
        now += 40ms;
        controller().tick();
        EXPECT_TRUE(controller().isUp());
        now += 510ms;
        controller().tick();
        EXPECT_EQ(!controller().isUp(), c.left);
        if (controller().isUp()) {
            EXPECT_NEAR(controller().state()->progress(), c.progress, 1e-9);
            EXPECT_EQ(controller().hold().startedAt.has_value(), c.holding);
        }
        controller().dismiss();
    }
}

// A release just short of the hold, then the wait for a repeat's press: the time waited does not
// complete the hold.
TEST_F(ScreenWipeTest, TheWaitAfterAReleaseDoesNotCompleteTheHold) {
    controller().show();
    escape(QEvent::KeyPress, false, 100);
    now += 1450ms;
    escape(QEvent::KeyRelease, false, 1550);
    now += 60ms;
    controller().tick();
    EXPECT_TRUE(controller().isUp());
    EXPECT_NEAR(controller().state()->progress(), 1.45 / 1.5, 1e-9);
    now += ScreenWipeController::kRepeatGap;
    controller().tick();
    EXPECT_TRUE(controller().isUp());
    EXPECT_EQ(controller().state()->progress(), 0);
}

TEST_F(ScreenWipeTest, ReleasingEscEarlyDropsTheRingAndStays) {
    controller().show();
    send(key(QEvent::KeyPress, Qt::Key_Escape));
    now += 1s;
    controller().tick();
    EXPECT_GT(controller().state()->progress(), 0);
    send(key(QEvent::KeyRelease, Qt::Key_Escape));
    // Final once no repeat's press follows.
    now += ScreenWipeController::kRepeatGap;
    controller().tick();
    EXPECT_EQ(controller().state()->progress(), 0);
    EXPECT_FALSE(controller().hold().startedAt);
    now += 1s;
    controller().tick();
    EXPECT_TRUE(controller().isUp());

    // A new press starts a new count.
    send(key(QEvent::KeyPress, Qt::Key_Escape));
    now += 1400ms;
    controller().tick();
    EXPECT_TRUE(controller().isUp());
}

TEST_F(ScreenWipeTest, SwallowsAndCountsTheCoveredInputOnly) {
    controller().show();
    const struct {
        const char* what;
        std::function<bool()> deliver;
        bool swallowed;
    } cases[] = {
        {"letter", [] { return send(key(QEvent::KeyPress, Qt::Key_A)); }, true},
        {"letter up", [] { return send(key(QEvent::KeyRelease, Qt::Key_A)); }, true},
        {"left click",
         [] { return send(mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton)); },
         true},
        {"right up",
         [] { return send(mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton)); },
         true},
        {"middle down",
         [] { return send(mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton)); },
         true},
        {"move", [] { return send(mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton)); }, true},
        {"left drag", [] { return send(mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton)); },
         true},
        {"scroll",
         [] {
             return send(QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120),
                                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
         },
         true},
        {"right drag", [] { return send(mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton)); },
         false},
        {"shift alone", [] { return send(key(QEvent::KeyPress, Qt::Key_Shift)); }, false},
        {"middle up",
         [] { return send(mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton)); },
         false},
    };
    for (const auto& c : cases) {
        const int before = activity();
        const bool handled = c.deliver();
        EXPECT_EQ(activity() - before, c.swallowed ? 1 : 0) << c.what;
        if (c.swallowed) {
            EXPECT_TRUE(handled) << c.what;
        }
    }
    EXPECT_TRUE(controller().isUp());

    controller().dismiss();
    // Off: nothing is swallowed.
    QWidget plain;
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&plain, &letter);
    EXPECT_EQ(activity(), 8);
}

TEST_F(ScreenWipeTest, AnEarlyLossOfFocusIsRecheckedOnce) {
    controller().show();
    active = false;
    now += 150ms;
    controller().safetyExit(ScreenWipeController::SafetyEvent::resignedActive);
    controller().safetyExit(ScreenWipeController::SafetyEvent::resignedActive);
    EXPECT_TRUE(controller().isUp());
    EXPECT_TRUE(controller().recheckPending());
    ASSERT_TRUE(QTest::qWaitFor([] { return !controller().recheckPending(); }, 5000));
    EXPECT_FALSE(controller().isUp()); // still inactive at the recheck

    controller().show();
    active = false;
    controller().safetyExit(ScreenWipeController::SafetyEvent::resignedActive);
    active = true; // back in front before the recheck
    ASSERT_TRUE(QTest::qWaitFor([] { return !controller().recheckPending(); }, 5000));
    EXPECT_TRUE(controller().isUp());
}

// On a starved main thread building the covers can take longer than the grace: the flicker
// that follows entering is still within it.
TEST_F(ScreenWipeTest, TheGraceCountsFromTheCoversBeingUpNotFromTheCallOfShow) {
    // Every cover shown costs the clock 1 s, as a slow window system would.
    struct SlowCovers : QObject {
        Clock::time_point* now;
        explicit SlowCovers(Clock::time_point* n) : now(n) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->property("sorvekCover").toBool())
                *now += 1s;
            return false;
        }
    } slow(&now);
    qApp->installEventFilter(&slow);
    const Clock::time_point called = now;
    controller().show();
    qApp->removeEventFilter(&slow);
    ASSERT_TRUE(controller().isUp());
    ASSERT_GE(now - called, 1s); // show() took longer than the 0.6 s grace

    active = false;
    now += 150ms;
    controller().safetyExit(ScreenWipeController::SafetyEvent::resignedActive);
    EXPECT_TRUE(controller().isUp());
    EXPECT_TRUE(controller().recheckPending());
    active = true;
    ASSERT_TRUE(QTest::qWaitFor([] { return !controller().recheckPending(); }, 5000));
    EXPECT_TRUE(controller().isUp());

    now += 600ms; // 0.75 s after the covers went up: a real loss of focus
    controller().safetyExit(ScreenWipeController::SafetyEvent::resignedActive);
    EXPECT_FALSE(controller().isUp());
}

TEST_F(ScreenWipeTest, LaterLossOfFocusAndOtherSafetyEventsLeaveAtOnce) {
    using E = ScreenWipeController::SafetyEvent;
    for (E event : {E::resignedActive, E::screensChanged, E::willTerminate, E::willSleep,
                    E::screensDidSleep, E::sessionResignedActive}) {
        controller().show();
        now += 600ms;
        controller().safetyExit(event);
        EXPECT_FALSE(controller().isUp()) << int(event);
        EXPECT_FALSE(controller().cursorHidden());
    }
    // Off: ignored.
    controller().safetyExit(E::screensChanged);
    controller().beginHold();
    EXPECT_FALSE(controller().hold().startedAt);
}

} // namespace
} // namespace sorvek
