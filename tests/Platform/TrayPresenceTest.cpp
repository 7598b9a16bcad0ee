#include "Platform/TrayPresence.h"

#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// A tray that starts, takes in a host, loses it and ends is told at each step, by the bus's
// own signals: the watcher's name taken and given up, its hosts registering and leaving.
TEST(TrayPresenceTest, ToldWhenTheTraysWatcherOrItsHostsComeAndGo) {
    test::PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    TrayPresence presence(bus.connect(QStringLiteral("client")));
    QSignalSpy changed(&presence, &TrayPresence::changed);
    QDBusConnection panel = bus.connect(QStringLiteral("panel"));
    auto told = [&](int times) {
        return QTest::qWaitFor([&] { return changed.count() >= times; }, 10000);
    };

    ASSERT_TRUE(panel.registerService(kWatcher));
    ASSERT_TRUE(told(1)) << "the watcher's start went unnoticed";

    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        const int before = int(changed.count());
        ASSERT_TRUE(panel.send(QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"),
                                                          kWatcher, QString::fromLatin1(signal))));
        EXPECT_TRUE(told(before + 1)) << signal << " went unnoticed";
    }

    const int before = int(changed.count());
    ASSERT_TRUE(panel.unregisterService(kWatcher));
    EXPECT_TRUE(told(before + 1)) << "the watcher's end went unnoticed";
}

} // namespace
} // namespace sorvek
