/*
 * Posts a notification with two calls on the given bus. A blocking GetCapabilities call, bounded
 * by one second, tells whether the server reads bodies as markup and so whether the body must be
 * escaped. A Notify message is then sent without awaiting its reply. False when the bus is down,
 * the capabilities call fails or the message cannot be sent.
 */
#include "Platform/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace sorvek {

namespace {

const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kNotificationsInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kCapabilitiesTimeoutMs = 1000;

} // namespace

QString DesktopNotifications::bodyFor(const QString& body, bool serverReadsMarkup) {
    // For a markup server "a < b & c" becomes "a &lt; b &amp; c"; otherwise the body is passed
    // unchanged.
    return serverReadsMarkup ? body.toHtmlEscaped() : body;
}

bool DesktopNotifications::post(const QDBusConnection& bus, const QString& appName,
                                const QString& desktopEntry, const QString& title,
                                const QString& body) {
    if (!bus.isConnected())
        return false;
    QDBusConnection connection(bus);
    QDBusMessage capabilities =
        QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath,
                                       kNotificationsInterface, QStringLiteral("GetCapabilities"));
    QDBusReply<QStringList> caps =
        connection.call(capabilities, QDBus::Block, kCapabilitiesTimeoutMs);
    // No valid capabilities answer is taken as no server to notify.
    if (!caps.isValid())
        return false;
    const bool markup = caps.value().contains(QStringLiteral("body-markup"));

    QVariantMap hints;
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    QDBusMessage notify =
        QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath,
                                       kNotificationsInterface, QStringLiteral("Notify"));
    // Notify's arguments in the specification's order: application name, replaces-id 0 for a new
    // notification, no icon, summary, body, no actions, hints, and expire timeout -1 for the
    // server's default.
    notify << appName << quint32(0) << QString() << title << bodyFor(body, markup) << QStringList()
           << hints << qint32(-1);
    // No reply is awaited: the notification is fire-and-forget.
    return connection.send(notify);
}

} // namespace sorvek
