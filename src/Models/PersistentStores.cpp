#include "Models/PersistentStores.h"

#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/LargeFileBaselineStore.h"
#include "Models/Preferences.h"
#include "Models/RecentScansStore.h"
#include "Models/UsageHistoryStore.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/KeyedStateFile.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace sorvek::PersistentStores {

bool flushAll(std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const auto deadline = Clock::now() + bound;
    const std::function<bool(milliseconds)> flushes[] = {
        [](milliseconds left) { return RecentScansStore::flush(left); },
        [](milliseconds left) { return UsageHistoryStore::flush(left); },
        [](milliseconds left) { return CleanupHistoryStore::flush(left); },
        [](milliseconds left) { return CleanupExclusionsStore::flush(left); },
        [](milliseconds left) { return LargeFileBaselineStore::flush(left); },
        [](milliseconds left) { return Preferences::sync(left); },
        [](milliseconds left) { return windowFrames().flush(left); },
    };
    // Each store writes on its own queue: all start now, then each is waited for until the one
    // deadline, so a store stuck on a lock costs the others nothing.
    for (const auto& flush : flushes)
        flush(milliseconds(0));
    bool all = true;
    for (const auto& flush : flushes) {
        const auto left = std::max(
            std::chrono::duration_cast<milliseconds>(deadline - Clock::now()), milliseconds(0));
        all = flush(left) && all;
    }
    if (!all)
        std::fprintf(stderr, "Sorvek: not every change could be saved before quitting\n");
    return all;
}

KeyedStateFile& windowFrames() {
    // Never destroyed: quit must not wait for a write that hangs on a network disk.
    static auto* file = new KeyedStateFile("sorvek.windows.save");
    // The file of the current layout (tests and renders switch layouts).
    file->use(PlatformLayout::current()->configFolder() + "/window-state.json");
    return *file;
}

} // namespace sorvek::PersistentStores
