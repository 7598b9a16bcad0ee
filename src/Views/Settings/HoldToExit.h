#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

namespace sorvek {

// When the Esc key went down for the running hold of the screen-wipe mode, and when it last
// came up, while it is not yet known whether a repeat's press follows that release.
struct HoldToExit {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> startedAt;
    std::optional<Clock::time_point> releasedAt;
    // The window system's time of that release: the press of a repeat carries the same.
    quint64 releaseTimestamp = 0;

    // Keeps the first press: the repeats of a held key do not restart the count.
    void begin(Clock::time_point at) {
        if (!startedAt)
            startedAt = at;
    }
    bool operator==(const HoldToExit&) const = default;
};

} // namespace sorvek
