#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sorvek::test {

// A session bus of the test's own (dbus-daemon), stopped at the end; ok() is false without
// dbus-daemon or when it does not answer. Given a folder of services (.service files), the bus
// starts a service when its name is called, as a desktop's session bus does.
class PrivateBus {
public:
    explicit PrivateBus(const QString& servicesFolder = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }
    // A connection of its own to the bus, under `name`; dropped with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir socketDir_; // outlives the daemon: declared first
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace sorvek::test
