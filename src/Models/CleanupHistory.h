#pragma once

#include "Utilities/Date.h"

#include <cstdint>
#include <optional>

namespace sorvek {

// Lifetime totals of the recorded cleanups.
struct CleanupHistory {
    std::optional<Date> lastCleanupDate;
    int64_t totalFreedBytes = 0;
    int64_t cleanupCount = 0;

    bool operator==(const CleanupHistory&) const = default;
};

} // namespace sorvek
