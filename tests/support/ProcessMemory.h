#pragma once

#include <QByteArray>
#include <QFile>

#include <malloc.h>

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

// Memory the allocator has handed out and not had back, in kB: what the program's objects hold,
// whatever free space the heaps keep around them.
inline long allocatorInUseKb() {
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

} // namespace sorvek::test
