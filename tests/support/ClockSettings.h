#pragma once

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace sorvek::test {

// Tells whether the wall clock was set (by anyone on the machine) since the last ask: a timer on
// it that the kernel cancels then.
class ClockSettings {
public:
    ClockSettings() : fd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) { arm(); }
    ~ClockSettings() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ClockSettings(const ClockSettings&) = delete;
    ClockSettings& operator=(const ClockSettings&) = delete;

    bool setSinceLastAsked() {
        uint64_t expirations = 0;
        if (::read(fd_, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
            arm();
            return true;
        }
        return false;
    }

private:
    void arm() {
        itimerspec never{};
        never.it_value.tv_sec = std::numeric_limits<int32_t>::max();
        ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr);
    }
    int fd_;
};

} // namespace sorvek::test
