/*
 * Serves a fake desktop settings portal on its own connection to a private bus. FakePortal holds
 * values keyed by (group, key) and answers Read under a mutex. PortalOnBus exports FakePortal's
 * slots and signals, claims the portal's service name, then moves the portal to a worker thread,
 * so a caller that blocks waiting for a reply still gets one. Changes are emitted on that thread.
 * Teardown runs in a fixed order: unregister, delete the portal on its own thread, then stop the
 * thread.
 */
#pragma once

#include "support/PrivateBus.h"

#include <QDBusContext>
#include <QDBusVariant>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <map>

namespace sorvek::test {

using Settings = std::map<std::pair<QString, QString>, QVariant>;

inline const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
inline const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
inline const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");

// Stands in for the desktop portal's settings on a private bus: Read answers as the real one
// does (the value wrapped in one variant more), an unknown setting is an error.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortal(Settings settings) : settings_(std::move(settings)) {
        qRegisterMetaType<QDBusVariant>(); // to relay its change signal
    }

public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        QMutexLocker lock(&mutex_);
        const auto it = settings_.find({group, key});
        if (it == settings_.end()) {
            // Through QDBusContext this error becomes the reply, and the empty value returned
            // below is not sent.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // The outer QDBusVariant is the method's return type; the inner one adds the extra
        // wrapping, so a reader unwraps twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(it->second)));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QMutex mutex_;
    Settings settings_;
};

// The portal on a thread of its own, so a reader that waits for its answers gets them.
class PortalOnBus {
public:
    PortalOnBus(PrivateBus& bus, Settings settings) : portal_(new FakePortal(std::move(settings))) {
        // The counter gives each instance a distinct connection name (portal-0, portal-1, …).
        static int made = 0;
        service_ = bus.connect(QStringLiteral("portal-%1").arg(made++));
        // The && skips claiming the service name when exporting the object fails; ok() is true
        // only if both succeed.
        registered_ = service_.registerObject(kPath, portal_,
                                              QDBusConnection::ExportAllSlots |
                                                  QDBusConnection::ExportAllSignals) &&
                      service_.registerService(kService);
        // The portal is moved only after registration, and from then on the bus delivers its calls
        // on thread_.
        portal_->moveToThread(&thread_);
        thread_.start();
    }
    ~PortalOnBus() {
        service_.unregisterService(kService);
        service_.unregisterObject(kPath);
        // The portal is deleted on its own thread while that thread still runs, and the destructor
        // waits for it; quitting first would leave this blocking call never answered.
        QMetaObject::invokeMethod(
            portal_, [p = portal_] { delete p; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool ok() const { return registered_; }
    void change(const QString& group, const QString& key, const QVariant& value) {
        // The portal lives on another thread, so the call is queued and the signal is emitted
        // there.
        QMetaObject::invokeMethod(portal_, [p = portal_, group, key, value] {
            emit p->SettingChanged(group, key, QDBusVariant(value));
        });
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
    QThread thread_;
    FakePortal* portal_;
    QDBusConnection service_{QString()};
    bool registered_ = false;
};

} // namespace sorvek::test
