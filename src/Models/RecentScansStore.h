#pragma once

#include "Models/RecentScan.h"

#include <QByteArray>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// The most recent scans, newest first, one per path, at most 10 after an add, kept in
// "recent.json" in the data folder. The file is read once; every change is written in the
// background, into the file as it is then, so another process's entries stay. Safe from any
// thread.
class RecentScansStore {
public:
    static constexpr size_t kLimit = 10;

    static std::vector<RecentScan> load();
    // Puts the scan first, dropping earlier entries of the same path, and keeps 10.
    static std::vector<RecentScan> add(const std::string& path, const QString& name, int64_t size,
                                       Date now = dateNow());
    static std::vector<RecentScan> remove(const std::string& path);
    // Removes the entries listed now; one another process adds meanwhile stays in the file.
    static void removeAll();

    // Waits until every change made so far is on disk (tests, quit).
    // Waits until the changes are on disk, at most `bound`; true when none is left unsaved.
    static bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    // When set, the store reads and writes exactly this file.
    static void setFileOverride(std::optional<std::string> path);
    // Forgets the cached list after pending writes finish; the next call reads the file again.
    static void resetForTesting();

    // The file's format. Entries whose path is not UTF-8 cannot be written as JSON text and
    // are left out of the file (they stay in the list for this session).
    static std::optional<std::vector<RecentScan>> decode(const QByteArray& json,
                                                         bool* dropped = nullptr);
    static std::optional<QByteArray> encode(const std::vector<RecentScan>& scans);
};

} // namespace sorvek
