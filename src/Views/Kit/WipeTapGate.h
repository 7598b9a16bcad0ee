#pragma once

#include <chrono>
#include <optional>

namespace sorvek {

// The brand mark's count of quick taps towards the screen-wipe mode. Times come from the
// monotonic clock, so a change of the wall clock neither resets nor stretches a series.
struct WipeTapGate {
    using Clock = std::chrono::steady_clock;
    int taps = 0;
    std::optional<Clock::time_point> lastTap;
    bool operator==(const WipeTapGate&) const = default;
};

} // namespace sorvek
