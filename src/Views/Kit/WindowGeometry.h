#pragma once

#include <QString>

#include <chrono>
#include <optional>

class QSplitter;
class QWidget;

namespace sorvek {

// Remembers where a window was, and how its splitters divide it, by name, in a settings file of
// its own (window-state.json in the configuration folder: PersistentStores::windowFrames), apart
// from the preferences. Read once; written on its own queue (KeyedStateFile), so closing a window
// never waits on the disk; flushed at quit with the stores.
class WindowGeometry {
public:
    // Restores the geometry saved under `name`; false (and `window` untouched) when none was
    // saved or it cannot be applied.
    static bool restore(QWidget& window, const QString& name);
    // Saves the window's current geometry under `name`.
    static void save(const QWidget& window, const QString& name);
    static bool has(const QString& name);
    // The same for the panes of a splitter: false (and `splitter` untouched) when none was saved
    // or it cannot be applied.
    static bool restoreSplitter(QSplitter& splitter, const QString& name);
    static void saveSplitter(const QSplitter& splitter, const QString& name);
    static bool hasSplitter(const QString& name);
    static void remove(const QString& name);
    // Writes what is pending and waits for it, at most `bound`; true when it is on disk.
    static bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    static QString filePath();
};

} // namespace sorvek
