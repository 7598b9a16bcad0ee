/*
 * Starts a dbus-daemon of the test's own and keeps the address it prints, which is all that ok()
 * and connect() rely on. Without a services folder the daemon runs with its stock session rules,
 * listening in the temporary folder. With one, it is given a written bus.conf that also names that
 * folder as its service folder. Any step that fails returns early and leaves address_ empty. Each
 * named connection is recorded so the destructor can drop it before stopping the daemon.
 */
#include "support/PrivateBus.h"

#include "support/UpdateTestKit.h"

#include <QFile>
#include <QStandardPaths>

namespace sorvek::test {

namespace {

// The session bus's rules, with the services of `folder` and listening in `socketDir`.
QByteArray configWithServices(const QString& socketDir, const QString& folder) {
    // Allows every send, eavesdropping and owning any name. The paths are escaped so that a path
    // holding & or < still gives valid XML.
    return (QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:dir=%1</listen>\n"
                           "  <servicedir>%2</servicedir>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n")
                .arg(socketDir.toHtmlEscaped(), folder.toHtmlEscaped()))
        .toUtf8();
}

} // namespace

PrivateBus::PrivateBus(const QString& servicesFolder) {
    const QString program = QStandardPaths::findExecutable("dbus-daemon");
    if (program.isEmpty())
        return;
    // The socket lives in the test's own folder, so nothing stays behind in /tmp.
    if (!socketDir_.isValid())
        return;
    // --print-address=1 makes the daemon write its address on standard output, read below.
    // --nofork keeps it as this QProcess's own child, so terminate() and kill() reach it.
    QStringList arguments{"--nofork", "--nopidfile", "--print-address=1"};
    if (servicesFolder.isEmpty()) {
        arguments << "--session"
                  << "--address=unix:dir=" + socketDir_.path();
    } else {
        QFile config(socketDir_.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly) ||
            config.write(configWithServices(socketDir_.path(), servicesFolder)) < 0)
            return;
        config.close();
        arguments << "--config-file=" + config.fileName();
    }
    daemon_.start(program, arguments);
    // Each try waits up to 50 ms for the daemon's first line of output.
    if (!daemon_.waitForStarted() ||
        !waitUntil([&] { return daemon_.canReadLine() || daemon_.waitForReadyRead(50); }))
        return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    // Connections go first so that none is left pointing at a bus that is gone.
    for (const QString& name : names_)
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        // Asked to end, the daemon removes its socket; killed, it could not.
        daemon_.terminate();
        // Allows five seconds for a clean exit before killing it. Either way the process is
        // reaped.
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    // The name is recorded even if the connection fails, so the destructor still disconnects it.
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

} // namespace sorvek::test
