#include "support/PrivateBus.h"

#include "support/UpdateTestKit.h"

#include <QStandardPaths>

namespace sorvek::test {

PrivateBus::PrivateBus() {
    const QString program = QStandardPaths::findExecutable("dbus-daemon");
    if (program.isEmpty())
        return;
    // The socket lives in the test's own folder, so nothing stays behind in /tmp.
    if (!socketDir_.isValid())
        return;
    daemon_.start(program, {"--session", "--nofork", "--nopidfile", "--print-address=1",
                            "--address=unix:dir=" + socketDir_.path()});
    if (!daemon_.waitForStarted() ||
        !waitUntil([&] { return daemon_.canReadLine() || daemon_.waitForReadyRead(50); }))
        return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : names_)
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        // Asked to end, the daemon removes its socket; killed, it could not.
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

} // namespace sorvek::test
