#pragma once

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include <cstring>

namespace sorvek::test {

// A figure of the process's status ("VmRSS:", "RssAnon:"), in kB; -1 where it cannot be read.
inline long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Memory the process holds that no file backs (RssAnon), in kB; -1 where it cannot be read.
inline long anonymousMemoryKb() {
    return statusKb("RssAnon:");
}

// Memory the allocator has handed out and not had back, in kB: what the program's objects hold,
// whatever free space the heaps keep around them.
inline long allocatorInUseKb() {
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

// The same in MB, to the byte.
inline double allocatorInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

} // namespace sorvek::test
