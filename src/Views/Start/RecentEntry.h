#pragma once

#include "Utilities/Date.h"
#include "ViewModels/CachedResult.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

struct RecentScan;

// One row of the start page's recent list: a remembered scan, a result still held in memory,
// or both for the same path.
struct RecentEntry {
    std::string id; // the path
    QString name;
    std::string path;
    int64_t size = 0;
    Date date;
    bool isVolume = false;
    std::optional<CachedResult> cached;
    bool exists = true;
    bool fromRecentList = false; // false: only the cache holds it

    // Recent scans in their order (a held result for the same path lends its figures), then
    // the held results no recent scan names. `exists` starts true: the file system is asked
    // apart, off the main thread.
    static std::vector<RecentEntry> merge(const std::vector<RecentScan>& recent,
                                          const std::vector<CachedResult>& cache);
    // Whether something is at each path (run on a background thread: a dead mount may hang).
    static std::vector<bool> existing(const std::vector<std::string>& paths);
};

} // namespace sorvek
