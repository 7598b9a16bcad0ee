#include "support/StoppedLockHolder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvek::test {

StoppedLockHolder::StoppedLockHolder(const std::string& lockFile) {
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls: the parent has threads.
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        // Stopped until killed, whatever wakes it in between: in a suite's run the tests beside
        // this one share its process group, where a SIGCONT meant for another process, or the
        // SIGHUP and SIGCONT job control sends the stopped members of an orphaned group, lands.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGHUP, &ignore, nullptr);
        for (;;)
            ::kill(::getpid(), SIGSTOP);
    }
    if (pid_ < 0)
        return;
    int status = 0;
    while (::waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
    held_ = WIFSTOPPED(status);
    if (!held_)
        pid_ = -1; // ended already
}

StoppedLockHolder::~StoppedLockHolder() {
    release();
}

void StoppedLockHolder::release() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    held_ = false;
}

} // namespace sorvek::test
