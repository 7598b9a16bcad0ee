#pragma once

#include <QDBusConnection>
#include <QString>

namespace sorvek {

// Local notifications (cleanup finished, new large files). Stateless; post() is safe from any
// thread. Only a program running from its application folder, which has an identifier,
// notifies.
class Notifier {
public:
    // The desktop has no permission to ask for: this only tells whether the program would ask,
    // which it does when either notification preference is on and it has an identifier. The
    // caller passes the two preferences ("pref.notifyCleanupDone", "pref.largeFileAlert").
    static bool requestAuthorizationIfNeeded(bool notifyCleanupDone, bool largeFileAlert);

    // Shows a notification at once on the session bus; nothing without a bus or an identifier.
    static void post(const QString& title, const QString& body);
    // The same on a given bus; true when a notification server took it.
    static bool post(const QDBusConnection& bus, const QString& title, const QString& body);
};

} // namespace sorvek
