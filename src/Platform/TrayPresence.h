#pragma once

#include <QDBusConnection>
#include <QObject>

namespace sorvek {

// Tells when a tray may have come or gone, from the desktop's own signals, so nothing has to
// poll: on the session bus, the StatusNotifierWatcher's name changing owner and its hosts
// registering or leaving; on X11, the tray selection of the screen changing owner (the
// MANAGER message of a new tray, the destruction of the old tray's window). Whether a tray is
// usable now is still asked of the toolkit when this fires.
class TrayPresence : public QObject {
    Q_OBJECT
public:
    // Watches `bus` (not connected: only X11) and, where the platform is X11, the tray
    // selection of the primary screen. Made on the main thread.
    explicit TrayPresence(const QDBusConnection& bus, QObject* parent = nullptr);

signals:
    void changed();

private slots:
    void hostsChanged();
};

} // namespace sorvek
