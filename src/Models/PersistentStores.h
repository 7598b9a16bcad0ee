#pragma once

#include <chrono>

namespace sorvek::PersistentStores {

// How long quit waits for the state files.
constexpr std::chrono::milliseconds kQuitPatience{6000};

// Writes what every store and the preferences hold unsaved (also what a failed write kept) and
// waits until it is on disk, at most `bound` in all, so that quit never hangs on a stuck disk
// or another process's lock; true when everything is saved. Called at quit.
bool flushAll(std::chrono::milliseconds bound = kQuitPatience);

} // namespace sorvek::PersistentStores
