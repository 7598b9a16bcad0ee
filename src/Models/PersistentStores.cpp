#include "Models/PersistentStores.h"

#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/Preferences.h"
#include "Models/RecentScansStore.h"
#include "Models/UsageHistoryStore.h"

namespace sorvek::PersistentStores {

void flushAll() {
    RecentScansStore::flush();
    UsageHistoryStore::flush();
    CleanupHistoryStore::flush();
    CleanupExclusionsStore::flush();
    Preferences::sync();
}

} // namespace sorvek::PersistentStores
