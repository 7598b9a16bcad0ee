#pragma once

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace sorvek::test {

// Stands in for the login manager on a private bus: owns its name and sends its sleep signal.
class FakeLoginManager {
public:
    explicit FakeLoginManager(PrivateBus& bus)
        : connection_(bus.connect(QStringLiteral("login1"))) {
        registered_ = connection_.registerService(kService);
    }
    ~FakeLoginManager() { connection_.unregisterService(kService); }
    FakeLoginManager(const FakeLoginManager&) = delete;
    FakeLoginManager& operator=(const FakeLoginManager&) = delete;

    bool ok() const { return registered_; }

    // Before sleeping (true) and after waking (false).
    void prepareForSleep(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        connection_.send(signal);
    }

    // Returns once what was sent before has reached `client`, whose receivers on this thread
    // then have it waiting in the event queue: one bus sends in order, and the answer to a ping
    // comes after it.
    bool reached(const QDBusConnection& client) {
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            kService, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        return client.call(ping, QDBus::Block).type() == QDBusMessage::ReplyMessage;
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.login1");
    QDBusConnection connection_;
    bool registered_ = false;
};

} // namespace sorvek::test
