#include "Platform/ClockJumps.h"

#include "support/FakeLoginManager.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

// Waking from sleep tells; going to sleep does not: the clock moves while asleep.
TEST(ClockJumpsTest, AWakeFromSleepTellsOnceAndGoingToSleepNothing) {
    test::PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    test::FakeLoginManager login(bus);
    ASSERT_TRUE(login.ok());
    const QDBusConnection client = bus.connect(QStringLiteral("client"));
    ClockJumps jumps(client);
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

} // namespace
} // namespace sorvek
