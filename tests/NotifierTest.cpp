/*
 * Runs a fake notification server on a private D-Bus and checks what Notifier::post sends to it.
 * The fixture exports the server from its own thread under the standard notification service name
 * and sets the main AppFolder. Each test then posts through a separate "client" connection and
 * polls what the server recorded. The tests cover body escaping chosen by the server's
 * capabilities, the desktop-entry hint, posting from a worker thread, and failure when there is no
 * bus or no server.
 */
#include "Notifier.h"
#include "BuildSettings.h"
#include "UpdateChecker.h"

#include "Platform/AppFolder.h"

#include "support/PrivateBus.h"
#include "support/UpdateTestKit.h"

#include <QDBusConnection>
#include <QMutex>
#include <QThread>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <thread>

namespace sorvek {
namespace {

// One recorded Notify call; every argument is kept except the icon.
struct Received {
    QString appName;
    uint replacesId = 0;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
};

// A notification server that records what it is sent; lives on its own thread so that the
// test's blocking calls can be answered.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The D-Bus slots run on the server thread while the test thread sets capabilities and reads
    // results, so every access takes mutex_.
    void setCapabilities(const QStringList& capabilities) {
        QMutexLocker lock(&mutex_);
        capabilities_ = capabilities;
    }

    // Returns a copy made under the lock, so the caller can keep it while further calls arrive.
    std::vector<Received> received() {
        QMutexLocker lock(&mutex_);
        return received_;
    }

public slots:
    QStringList GetCapabilities() {
        QMutexLocker lock(&mutex_);
        return capabilities_;
    }
    // Returns the count of calls so far as the notification id, so the first is 1.
    uint Notify(const QString& appName, uint replacesId, const QString& /*icon*/,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        QMutexLocker lock(&mutex_);
        received_.push_back({appName, replacesId, summary, body, actions, hints, timeout});
        return uint(received_.size());
    }

private:
    QMutex mutex_;
    QStringList capabilities_;
    std::vector<Received> received_;
};

class NotifierTest : public ::testing::Test {
protected:
    test::PrivateBus privateBus;
    QString address;
    QThread serverThread;
    FakeNotificationServer* server = nullptr;

    // Skips before anything is created, so TearDown then has no connections or thread to undo.
    void SetUp() override {
        if (!privateBus.ok())
            GTEST_SKIP() << "dbus-daemon is not installed; no private bus for the fake server";
        address = privateBus.address();

        // Made before its thread starts: the start is what the thread sanitizer sees.
        server = new FakeNotificationServer;
        server->setCapabilities({"body", "body-markup"});
        server->moveToThread(&serverThread);
        serverThread.start();
        // A named connection of its own keeps the server a separate bus peer from "client". The
        // name lets TearDown, and the test where the server leaves the bus, disconnect it.
        QDBusConnection bus = QDBusConnection::connectToBus(address, "fake-server");
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerObject("/org/freedesktop/Notifications", server,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService("org.freedesktop.Notifications"));
        // This identifier is what the tests expect in the desktop-entry hint.
        AppFolder::setMain(
            AppFolder{"/opt/Sorvek", QString("app.sorvek.Sorvek"), QString("1.0"), {}});
    }

    // Both connections are closed and the thread has finished before the server is deleted, so no
    // slot can run on a deleted object.
    void TearDown() override {
        AppFolder::setMain(std::nullopt);
        QDBusConnection::disconnectFromBus("fake-server");
        QDBusConnection::disconnectFromBus("client");
        serverThread.quit();
        serverThread.wait();
        delete server;
    }

    // Opening a connection that already exists under the same name returns the existing one, so
    // repeated calls share one client.
    QDBusConnection client() { return QDBusConnection::connectToBus(address, "client"); }

    // Polls for up to 5000 ms, then returns whatever has arrived. A timeout shows up as a size
    // mismatch in the caller.
    std::vector<Received> waitForNotifications(size_t count) {
        test::waitUntil([&] { return server->received().size() >= count; }, 5000);
        return server->received();
    }
};

// When the server lists body-markup, markup characters in the body are expected to be escaped;
// with only "body", the text is sent unchanged. One server serves both cases, so n counts calls in
// total.
TEST_F(NotifierTest, PostsPlainTextNotifications) {
    struct Case {
        QStringList capabilities;
        QString body;
        QString delivered;
    } cases[] = {
        {{"body", "body-markup"}, "<b>big.iso</b> & more", "&lt;b&gt;big.iso&lt;/b&gt; &amp; more"},
        {{"body"}, "<b>big.iso</b> & more", "<b>big.iso</b> & more"},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        server->setCapabilities(c.capabilities);
        EXPECT_TRUE(Notifier::post(client(), "清理完成", c.body));
        auto received = waitForNotifications(++n);
        ASSERT_EQ(received.size(), n);
        const Received& r = received.back();
        EXPECT_EQ(r.appName, "Sorvek");
        EXPECT_EQ(r.summary, "清理完成");
        EXPECT_EQ(r.body, c.delivered);
        EXPECT_EQ(r.replacesId, 0u);
        EXPECT_TRUE(r.actions.isEmpty());
        EXPECT_EQ(r.hints.value("desktop-entry").toString(), "app.sorvek.Sorvek");
        EXPECT_EQ(r.timeout, -1);
    }
}

TEST_F(NotifierTest, PostsFromAnyThread) {
    bool posted = false;
    // A plain std::thread with no Qt event loop; join() comes before posted is read.
    std::thread worker([&] { posted = Notifier::post(client(), "发现新的大文件", "a.iso"); });
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(waitForNotifications(1).size(), 1u);
}

TEST_F(NotifierTest, AnOrdinaryBuildNotifiesUnderItsBuiltIdentifier) {
    // Clearing the app folder makes the hint fall back on the identifier built into BuildSettings.
    AppFolder::setMain(std::nullopt); // not run from an application folder
    EXPECT_TRUE(Notifier::requestAuthorizationIfNeeded(true, false));
    EXPECT_TRUE(Notifier::post(client(), "清理完成", "b"));
    auto received = waitForNotifications(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].hints.value("desktop-entry").toString(),
              QString::fromUtf8(BuildSettings::bundleId));
    EXPECT_EQ(UpdateChecker::currentVersion(), QString::fromUtf8(BuildSettings::version));
    EXPECT_NE(UpdateChecker::currentVersion(), "0.0.0");
}

TEST_F(NotifierTest, NothingWithoutBusOrServer) {
    // The two calls differ only in their arguments and are expected to disagree; this test checks
    // only that outcome.
    EXPECT_TRUE(Notifier::requestAuthorizationIfNeeded(false, true));
    EXPECT_FALSE(Notifier::requestAuthorizationIfNeeded(false, false));
    // A named connection that was never opened counts as no bus.
    EXPECT_FALSE(Notifier::post(QDBusConnection("not-connected"), "t", "b"));

    // With the service name gone from the bus, a post through a working client must fail, and
    // nothing is recorded.
    QDBusConnection::disconnectFromBus("fake-server"); // the server leaves the bus
    EXPECT_FALSE(Notifier::post(client(), "t", "b"));
    EXPECT_TRUE(server->received().empty());
}

} // namespace
} // namespace sorvek

#include "NotifierTest.moc"
