#include "Platform/TrayPresence.h"

#include <QDBusServiceWatcher>
#include <QGuiApplication>

namespace sorvek {

namespace {
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

TrayPresence::TrayPresence(const QDBusConnection& bus, QObject* parent) : QObject(parent) {
    if (bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(kWatcherService, bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayPresence::changed);
        QDBusConnection connection(bus);
        for (const char* signal :
             {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            connection.connect(kWatcherService, kWatcherPath, kWatcherService,
                               QString::fromLatin1(signal), this, SLOT(hostsChanged()));
    }
    // The X11 platform follows the tray selection once the tray window has been asked for (the
    // toolkit does so when asked whether a tray exists): it then hears a new tray's MANAGER
    // message and the end of the old tray's window, and says so on its native interface. That
    // interface is a QObject whose class is not public: its signal is joined by name.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface()))
        connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SIGNAL(changed()));
}

void TrayPresence::hostsChanged() {
    emit changed();
}

} // namespace sorvek
