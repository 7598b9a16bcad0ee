#pragma once

#include <chrono>

namespace sorvek {
class KeyedStateFile;
}

namespace sorvek::PersistentStores {

// How long quit waits for the state files.
constexpr std::chrono::milliseconds kQuitPatience{6000};

// Writes what every store, the preferences and the windows' frames hold unsaved (also what a
// failed write kept) and waits until it is on disk, at most `bound` for all of them together:
// every store starts writing at once on its own queue, so quit never hangs on a stuck disk or
// another process's lock; true when everything is saved. Called once at quit.
bool flushAll(std::chrono::milliseconds bound = kQuitPatience);

// The settings file of the windows' frames (window-state.json in the configuration folder of
// the current layout), apart from the preferences; WindowGeometry keeps its keys there.
KeyedStateFile& windowFrames();

} // namespace sorvek::PersistentStores
