#pragma once

#include "Utilities/Date.h"

#include <cstdint>

namespace sorvek {

// Used space of the shown volume at one moment.
struct UsageSnapshot {
    Date date;
    int64_t usedBytes = 0;

    bool operator==(const UsageSnapshot&) const = default;
};

} // namespace sorvek
