#include "Platform/LockFile.h"

#include "Platform/FileOwner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace sorvek {

namespace {

// Once per lock file: a network home without a lock service would say it at every write.
void reportUnavailable(const std::string& shownPath, int error) {
    // Never destroyed: a store's queue may still take a lock while the process exits.
    static auto* mutex = new std::mutex;
    static auto* reported = new std::set<std::string>;
    std::lock_guard lock(*mutex);
    if (reported->insert(shownPath).second)
        std::fprintf(stderr, "Sorvek: cannot lock %s (%s); going on without the lock\n",
                     shownPath.c_str(), std::strerror(error));
}

// The lock file, made when missing. For writing where this user may; a lock file another
// user's run left unwritable is still opened for reading, which locks on a local disk.
UniqueFd open(int folderFd, const std::string& name) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 10; ++attempt) {
        UniqueFd fd(::openat(folderFd, name.c_str(), O_RDWR | kFlags));
        if (fd)
            return fd;
        if (errno == EACCES || errno == EPERM)
            return UniqueFd(::openat(folderFd, name.c_str(), O_RDONLY | kFlags));
        if (errno != ENOENT)
            return {};
        fd.reset(::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0600));
        if (fd) {
            FileOwner::followFolder(fd.get(), folderFd);
            return fd;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

LockFile::LockFile(int folderFd, const std::string& name, const std::string& shownPath,
                   std::optional<std::chrono::milliseconds> patience) {
    UniqueFd fd = open(folderFd, name);
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        reportUnavailable(shownPath, fd ? EINVAL : errno);
        return;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    using Clock = std::chrono::steady_clock;
    const auto deadline = patience ? Clock::now() + *patience : Clock::time_point::max();
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(fd.get(), patience ? LOCK_EX | LOCK_NB : LOCK_EX) == 0) {
            fd_ = std::move(fd);
            state_ = State::held;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            reportUnavailable(shownPath, errno);
            return;
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            state_ = State::busy;
            return;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

bool LockFile::isFile(int folderFd, const std::string& name) const {
    if (state_ == State::unavailable)
        return false;
    struct stat st {};
    return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_dev == device_ && st.st_ino == inode_;
}

} // namespace sorvek
