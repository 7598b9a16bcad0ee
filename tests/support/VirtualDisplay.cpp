/*
 * Runs a private Xvfb server, learns its display number from the server itself, waits until a
 * client can connect, and reads windows back through xwd. start() first reads the number Xvfb
 * writes to its standard output, then probes the display through Xlib loaded at run time; each
 * phase has its own 20 s limit. windowShot decodes xwd's dump, a header of big-endian words
 * followed by colour entries and pixel rows, into an RGB32 image.
 */
#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace sorvek::test {

namespace {

constexpr int kStartMs = 20'000;

QString xwd() {
    return QStandardPaths::findExecutable(QStringLiteral("xwd"));
}

QString xvfb() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

// Whether a client can connect to the display yet.
bool displayAnswers(const QString& display) {
    // libX11 is opened per probe and closed when `x` goes out of scope.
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

// Gives Xvfb 5 s to exit after SIGTERM.
VirtualDisplay::~VirtualDisplay() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        server_.waitForFinished(5000);
    }
}

bool VirtualDisplay::canShoot() {
    return !xwd().isEmpty();
}

bool VirtualDisplay::isInstalled() {
    return !xvfb().isEmpty();
}

std::string VirtualDisplay::report() const {
    QString out = QStringLiteral("Xvfb %1 %2")
                      .arg(name_.isEmpty() ? QStringLiteral("(no display)") : name_,
                           server_.state() == QProcess::NotRunning
                               ? QStringLiteral("has ended (exit code %1)").arg(server_.exitCode())
                               : QStringLiteral("is running"));
    QFile log(logDir_.filePath(QStringLiteral("xvfb.log")));
    if (log.open(QIODevice::ReadOnly))
        out += QStringLiteral(", its log:\n") + QString::fromLocal8Bit(log.readAll().right(4000));
    return out.toStdString();
}

bool VirtualDisplay::start() {
    // Its messages go to a file: a pipe nobody reads while the test waits could fill and stall it.
    server_.setStandardErrorFile(logDir_.filePath(QStringLiteral("xvfb.log")));
    // -noreset: the probe below is the server's first client, and a server that resets when
    // its last client leaves refuses the next one meanwhile.
    server_.start(xvfb(),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x900x24")});
    // With -displayfd 1, Xvfb picks a free display and writes its number and a newline to standard
    // output once it is ready.
    if (!server_.waitForStarted(10'000))
        return false;
    QDeadlineTimer deadline(kStartMs);
    QByteArray number;
    // Reads until that newline; output arriving in pieces, such as "4" then "2\n", still gives
    // ":42".
    while (!number.endsWith('\n')) {
        if (deadline.hasExpired() || server_.state() == QProcess::NotRunning)
            return false;
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // The probe phase gets a fresh 20 s rather than what the number phase left.
    deadline.setRemainingTime(kStartMs);
    while (!displayAnswers(name_)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QImage windowShot(quintptr window) {
    QProcess tool;
    // -silent keeps xwd from ringing the bell while it reads the window.
    tool.start(xwd(), {QStringLiteral("-id"), QString::number(window), QStringLiteral("-silent")});
    if (!tool.waitForFinished(20'000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return {};
    const QByteArray dump = tool.readAllStandardOutput();
    // The header: 25 big-endian words, then the window's name, then the colour map.
    constexpr int kWords = 25;
    if (dump.size() < kWords * 4)
        return {};
    auto word = [&](int i) {
        const auto* b = reinterpret_cast<const uchar*>(dump.constData()) + i * 4;
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
    };
    const quint32 headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                  bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    // Pixel rows start after the header (which includes the window name) and 12 bytes per colour
    // entry: header 100 with 256 colours starts at 100 + 3072 = 3172.
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    // The size check ensures every row, bytesPerLine by height, lies inside the dump before any
    // pixel is read.
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) ||
        dump.size() < start + qint64(bytesPerLine) * height)
        return {};
    QImage out(int(width), int(height), QImage::Format_RGB32);
    const int step = int(bitsPerPixel / 8);
    for (int y = 0; y < int(height); ++y) {
        const auto* line =
            reinterpret_cast<const uchar*>(dump.constData()) + start + qint64(bytesPerLine) * y;
        for (int x = 0; x < int(width); ++x) {
            const uchar* p = line + x * step;
            // Least significant byte first: blue, green, red; else red last but one.
            const QRgb rgb = byteOrder == 0 ? qRgb(p[2], p[1], p[0])
                                            : qRgb(p[step - 3], p[step - 2], p[step - 1]);
            out.setPixel(x, y, rgb);
        }
    }
    return out;
}

} // namespace sorvek::test
