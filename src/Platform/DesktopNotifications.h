#pragma once

#include <QDBusConnection>
#include <QString>

namespace sorvek {

// Local notifications through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). Safe from any thread; keeps no state.
class DesktopNotifications {
public:
    // Shows a notification at once with a title and a body, both plain text: when the server
    // reads bodies as markup, the body is escaped. False when there is no bus or no server
    // took it; nothing is reported otherwise.
    static bool post(const QDBusConnection& bus, const QString& appName,
                     const QString& desktopEntry, const QString& title, const QString& body);

    // The body as the server will read it.
    static QString bodyFor(const QString& body, bool serverReadsMarkup);
};

} // namespace sorvek
