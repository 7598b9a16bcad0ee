#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sorvek::test {

// Tells whether the mount table of this process's namespace changed (by anyone on the machine:
// tests beside this one mount and unmount) since the last ask: the kernel flags an open
// mountinfo file once after each change, as it does for a program that watches it.
class MountChanges {
public:
    MountChanges() : fd_(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}
    ~MountChanges() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MountChanges(const MountChanges&) = delete;
    MountChanges& operator=(const MountChanges&) = delete;

    bool changedSinceLastAsked() {
        pollfd p{fd_, POLLPRI, 0};
        return fd_ >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR));
    }

private:
    int fd_;
};

} // namespace sorvek::test
