#pragma once

#include <QByteArray>
#include <QFile>

namespace sorvek::test {

// Memory the process holds that no file backs (RssAnon), in kB; -1 where it cannot be read.
inline long anonymousMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace sorvek::test
