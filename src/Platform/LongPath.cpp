#include "Platform/LongPath.h"

#include "Platform/DirectoryListing.h"
#include "Platform/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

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

// The kernel's path of an open descriptor; nothing when it is PATH_MAX or longer.
std::optional<std::string> kernelPath(int fd) {
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string out(PATH_MAX, '\0');
    ssize_t n = ::readlink(link.c_str(), out.data(), out.size());
    if (n <= 0 || size_t(n) >= out.size() || out[0] != '/')
        return std::nullopt;
    out.resize(size_t(n));
    return out;
}

// The name under which the folder `parentFd` lists the object `child`. A mount point is
// listed with the inode of the folder it covers, so entries are compared by what they are.
std::optional<std::string> nameIn(int parentFd, const struct stat& child) {
    UniqueFd list(::openat(parentFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!list)
        return std::nullopt;
    std::vector<std::pair<std::string, bool>> candidates; // name, listed with the inode
    const bool listed = DirectoryListing::forEachEntry(list.get(), [&](const dirent64& entry) {
        if (entry.d_ino == child.st_ino)
            candidates.insert(candidates.begin(), {std::string(entry.d_name), true});
        else if (entry.d_type == DT_DIR || entry.d_type == DT_UNKNOWN)
            candidates.emplace_back(std::string(entry.d_name), false);
        return true;
    });
    if (!listed)
        return std::nullopt;
    for (const auto& [name, sameInode] : candidates) {
        struct stat st {};
        if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            st.st_dev == child.st_dev && st.st_ino == child.st_ino)
            return name;
    }
    return std::nullopt;
}

// The path as the kernel names the folder, asked in pieces where it is too long.
std::optional<std::string> namedPath(int folderFd) {
    if (auto path = kernelPath(folderFd))
        return path;
    struct stat here {};
    if (::fstat(folderFd, &here) != 0)
        return std::nullopt;
    std::vector<std::string> names; // innermost first
    UniqueFd current;
    int at = folderFd;
    std::string prefix = "/";
    for (;;) {
        UniqueFd parent(::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat up {};
        if (!parent || ::fstat(parent.get(), &up) != 0)
            return std::nullopt;
        if (up.st_dev == here.st_dev && up.st_ino == here.st_ino)
            break; // the root is its own parent
        auto name = nameIn(parent.get(), here);
        if (!name)
            return std::nullopt;
        names.push_back(std::move(*name));
        if (auto path = kernelPath(parent.get())) {
            prefix = std::move(*path);
            break;
        }
        current = std::move(parent);
        at = current.get();
        here = up;
    }
    std::string out = std::move(prefix);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (out.back() != '/')
            out.push_back('/');
        out += *it;
    }
    return out;
}

} // namespace

std::optional<std::string> LongPath::ofDescriptor(int folderFd) {
    // A folder on a mount this thread's namespace does not show (or one detached since) is
    // named from that mount's own root: such a name leads elsewhere, or nowhere.
    std::optional<std::string> path = namedPath(folderFd);
    struct stat held {
    }, named{};
    if (!path || ::fstat(folderFd, &held) != 0 || !LongPath::stat(*path, named, false) ||
        named.st_dev != held.st_dev || named.st_ino != held.st_ino)
        return std::nullopt;
    return path;
}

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
