#include "Platform/ClockJumps.h"

#include "support/ClockSettings.h"
#include "support/FakeLoginManager.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace sorvek {
namespace {

// Waking from sleep tells; going to sleep does not: the clock moves while asleep. Only the bus
// is heard: others on the machine may set the time meanwhile, which would be told too.
TEST(ClockJumpsTest, AWakeFromSleepTellsOnceAndGoingToSleepNothing) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << "the private bus did not start";
    test::FakeLoginManager login(bus);
    ASSERT_TRUE(login.ok());
    const QDBusConnection client = bus.connect(QStringLiteral("client"));
    ClockJumps jumps(client, ClockJumps::TimeSettings::leftOut);
    QSignalSpy told(&jumps, &ClockJumps::jumped);

    login.prepareForSleep(true);
    ASSERT_TRUE(login.reached(client));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told.count(), 0);

    login.prepareForSleep(false);
    ASSERT_TRUE(test::waitUntil([&] { return told.count() > 0; }));
    ASSERT_TRUE(login.reached(client));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told.count(), 1);
}

// Setting the time tells, each time: the kernel cancels the timer on the wall clock, which is
// set again. The clock is set to what it reads (a few microseconds back), which needs the
// privilege to set it; no bus here, so the timer is the only source.
TEST(ClockJumpsTest, SettingTheTimeTellsEachTime) {
    ClockJumps jumps(QDBusConnection(QStringLiteral("no bus")));
    QSignalSpy told(&jumps, &ClockJumps::jumped);
    test::ClockSettings settings;
    bool others = false; // another program set the clock too: more may be told
    // A second apart at most, the second setting waits for the first's quiet time.
    for (int set = 1; set <= 2; ++set) {
        SCOPED_TRACE(set);
        others = settings.setSinceLastAsked() || others;
        timespec now{};
        ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
        if (::clock_settime(CLOCK_REALTIME, &now) != 0) {
            ASSERT_EQ(errno, EPERM) << std::strerror(errno);
            GTEST_SKIP() << "not permitted to set the time here (needs CAP_SYS_TIME)";
        }
        settings.setSinceLastAsked(); // this one
        ASSERT_TRUE(test::waitUntil([&] { return told.count() >= set; }))
            << "setting the time was not told";
    }
    // Each setting once: the timer set again is not readable until the next.
    QCoreApplication::processEvents();
    others = settings.setSinceLastAsked() || others;
    if (others)
        EXPECT_GE(told.count(), 2);
    else
        EXPECT_EQ(told.count(), 2);
}

// Sets the wall clock to what it reads; the error where that fails, 0 where it is set.
int setTheTime() {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::clock_settime(CLOCK_REALTIME, &now) != 0)
        return errno;
    return 0;
}

// Something may set the time many times a second for minutes, and every telling has each shown
// text said anew: the first setting is told at once, the rest of a burst no more than once every
// kSettingsApart, and the last of them always.
TEST(ClockJumpsTest, ABurstOfSettingsIsToldAtOnceThenOnceAfterItsLast) {
    ClockJumps jumps(QDBusConnection(QStringLiteral("no bus")));
    QSignalSpy told(&jumps, &ClockJumps::jumped);
    const int apartMs = int(ClockJumps::kSettingsApart.count());
    QElapsedTimer burst;
    burst.start();
    const int error = setTheTime();
    if (error == EPERM)
        GTEST_SKIP() << "not permitted to set the time here (needs CAP_SYS_TIME)";
    ASSERT_EQ(error, 0) << std::strerror(error);
    ASSERT_TRUE(test::waitUntil([&] { return told.count() > 0; })) << "the first was not told";

    // Each setting of the burst is there to be seen by the event loop before the next.
    for (int set = 0; set < 20; ++set) {
        ASSERT_EQ(setTheTime(), 0);
        QCoreApplication::processEvents();
    }
    test::ClockSettings settings; // from here on, only others set the clock
    const int duringTheBurst = int(told.count());
    const int allowed = 1 + int(burst.elapsed() / apartMs);
    EXPECT_LE(duringTheBurst, allowed) << "in " << burst.elapsed() << " ms";

    // The last setting is told, once.
    ASSERT_TRUE(test::waitUntil([&] { return told.count() > duringTheBurst; }, 10 * apartMs))
        << "the last setting was not told";
    // Nothing more while the clock is left alone. Where another program set it meanwhile, that
    // may be told, within kSettingsApart: the next quiet stretch is looked at instead.
    for (int stretch = 0; stretch < 10; ++stretch) {
        const int before = int(told.count());
        const bool toldAgain =
            test::waitUntil([&] { return told.count() > before; }, 2 * apartMs);
        if (!settings.setSinceLastAsked()) {
            EXPECT_FALSE(toldAgain) << "told again with the clock left alone";
            return;
        }
        QTest::qWait(2 * apartMs);
    }
    GTEST_SKIP() << "the clock was never left alone for " << 2 * apartMs << " ms";
}

} // namespace
} // namespace sorvek
