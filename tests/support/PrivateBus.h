#pragma once

#include <QProcess>
#include <QString>

namespace sorvek::test {

// A session bus of the test's own (dbus-daemon), gone with the object.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon; false when dbus-daemon is missing or does not answer.
    bool start();
    // The address to connect to, once started.
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace sorvek::test
