#pragma once

#include <chrono>
#include <optional>

namespace sorvek {

// When the Esc key went down for the running hold of the screen-wipe mode.
struct HoldToExit {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> startedAt;

    // Keeps the first press: the repeats of a held key do not restart the count.
    void begin(Clock::time_point at) {
        if (!startedAt)
            startedAt = at;
    }
    bool operator==(const HoldToExit&) const = default;
};

} // namespace sorvek
