/*
 * Fills a buffer with read, or with pread at a given offset, repeating after short reads and EINTR
 * until the buffer is full, the file ends or an error stops it.
 */
#include "Platform/FileRead.h"

#include <cerrno>
#include <unistd.h>

namespace sorvek::FileRead {

size_t fill(int fd, char* buffer, size_t size, std::optional<int64_t> offset, int* error) {
    size_t got = 0;
    int failure = 0;
    while (got < size) {
        // Each pread asks at the offset plus the bytes already read, so a short read continues
        // where it stopped.
        const ssize_t n = offset ? ::pread(fd, buffer + got, size - got, off_t(*offset + got))
                                 : ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = errno;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    if (error)
        *error = failure;
    return got;
}

} // namespace sorvek::FileRead
