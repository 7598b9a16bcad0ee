#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

namespace sorvek::test {

namespace {

constexpr int kStartMs = 20'000;

QString xvfb() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

// Whether a client can connect to the display yet.
bool displayAnswers(const QString& display) {
    Xlib x;
    auto open = x.fn<XDisplay* (*)(const char*)>("XOpenDisplay");
    auto closeDisplay = x.fn<int (*)(XDisplay*)>("XCloseDisplay");
    if (!open || !closeDisplay)
        return true; // cannot tell: let the test go on
    XDisplay* d = open(display.toLocal8Bit().constData());
    if (!d)
        return false;
    closeDisplay(d);
    return true;
}

} // namespace

VirtualDisplay::~VirtualDisplay() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        server_.waitForFinished(5000);
    }
}

bool VirtualDisplay::isInstalled() {
    return !xvfb().isEmpty();
}

bool VirtualDisplay::start() {
    // -noreset: the probe below is the server's first client, and a server that resets when
    // its last client leaves refuses the next one meanwhile.
    server_.start(xvfb(),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x900x24")});
    if (!server_.waitForStarted(10'000))
        return false;
    QDeadlineTimer deadline(kStartMs);
    QByteArray number;
    while (!number.endsWith('\n')) {
        if (deadline.hasExpired() || server_.state() == QProcess::NotRunning)
            return false;
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    deadline.setRemainingTime(kStartMs);
    while (!displayAnswers(name_)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace sorvek::test
