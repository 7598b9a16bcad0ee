#include "Models/PersistentStores.h"

#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/LargeFileBaselineStore.h"
#include "Models/Preferences.h"
#include "Models/RecentScansStore.h"
#include "Models/UsageHistoryStore.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace sorvek::PersistentStores {

bool flushAll(std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    const auto left = [&] {
        return std::max(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
            std::chrono::milliseconds(0));
    };
    const std::function<bool()> flushes[] = {
        [&] { return RecentScansStore::flush(left()); },
        [&] { return UsageHistoryStore::flush(left()); },
        [&] { return CleanupHistoryStore::flush(left()); },
        [&] { return CleanupExclusionsStore::flush(left()); },
        [&] { return LargeFileBaselineStore::flush(); },
        [&] { return Preferences::sync(left()); },
    };
    bool all = true;
    for (const auto& flush : flushes)
        all = flush() && all;
    if (!all)
        std::fprintf(stderr, "Sorvek: not every change could be saved before quitting\n");
    return all;
}

} // namespace sorvek::PersistentStores
