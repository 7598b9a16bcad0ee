#include "Platform/LongPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

namespace sorvek {

namespace {

// The folder holding the last component, opened O_PATH when the path is too long for one call;
// `rest` becomes the remainder (shorter than PATH_MAX). AT_FDCWD when no piece is needed.
int openPrefix(const std::string& path, std::string& rest) {
    if (path.size() < PATH_MAX) {
        rest = path;
        return AT_FDCWD;
    }
    size_t pos = 0;
    int at = AT_FDCWD;
    if (path.front() == '/') {
        at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        pos = 1;
    }
    while (at >= 0 || at == AT_FDCWD) {
        std::string_view remaining(path.data() + pos, path.size() - pos);
        if (remaining.size() < PATH_MAX) {
            rest.assign(remaining);
            return at;
        }
        size_t cut = remaining.rfind('/', PATH_MAX - 1);
        if (cut == std::string_view::npos || cut == 0) {
            if (at >= 0)
                ::close(at);
            errno = ENAMETOOLONG;
            return -1;
        }
        int next = ::openat(at, std::string(remaining.substr(0, cut)).c_str(),
                            O_PATH | O_DIRECTORY | O_CLOEXEC);
        int saved = errno;
        if (at >= 0)
            ::close(at);
        errno = saved;
        at = next;
        pos += cut + 1;
    }
    return -1;
}

} // namespace

int LongPath::open(const std::string& path, int flags) {
    std::string rest;
    int at = openPrefix(path, rest);
    if (at == -1)
        return -1;
    int fd = ::openat(at, rest.c_str(), flags);
    int saved = errno;
    if (at >= 0)
        ::close(at);
    errno = saved;
    return fd;
}

bool LongPath::stat(const std::string& path, struct stat& st, bool follow) {
    std::string rest;
    int at = openPrefix(path, rest);
    if (at == -1)
        return false;
    int got = ::fstatat(at, rest.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW);
    int saved = errno;
    if (at >= 0)
        ::close(at);
    errno = saved;
    return got == 0;
}

} // namespace sorvek
