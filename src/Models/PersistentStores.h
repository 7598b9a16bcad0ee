#pragma once

namespace sorvek::PersistentStores {

// Waits until every queued write of the stores and the preferences is on disk; called at quit
// so the last change is not lost.
void flushAll();

} // namespace sorvek::PersistentStores
