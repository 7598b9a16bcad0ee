#include "support/PrivateBus.h"

#include "support/UpdateTestKit.h"

#include <QStandardPaths>

namespace sorvek::test {

PrivateBus::~PrivateBus() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

bool PrivateBus::start() {
    const QString program = QStandardPaths::findExecutable("dbus-daemon");
    if (program.isEmpty())
        return false;
    daemon_.start(program, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon_.waitForStarted() ||
        !waitUntil([&] { return daemon_.canReadLine() || daemon_.waitForReadyRead(50); }))
        return false;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
}

} // namespace sorvek::test
