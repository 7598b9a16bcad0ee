/*
 * Merges remembered scans with results held in memory into the rows of the recent list, and asks
 * the file system which paths still exist.
 */
#include "Views/Start/RecentEntry.h"

#include "Models/RecentScan.h"

#include <sys/stat.h>

#include <map>
#include <set>

namespace sorvek {

std::vector<RecentEntry> RecentEntry::merge(const std::vector<RecentScan>& recent,
                                            const std::vector<CachedResult>& cache) {
    std::map<std::string, const CachedResult*> byPath;
    for (const CachedResult& c : cache)
        byPath.try_emplace(c.url, &c); // the newer of two results for one path wins
    std::set<std::string> listed;
    std::vector<RecentEntry> entries;
    for (const RecentScan& r : recent) {
        listed.insert(r.path);
        RecentEntry e;
        e.id = e.path = r.path;
        e.fromRecentList = true;
        auto hit = byPath.find(r.path);
        if (hit != byPath.end()) {
            const CachedResult& c = *hit->second;
            e.cached = c;
            e.name = c.name;
            e.size = c.size;
            e.date = c.date;
            e.isVolume = c.isVolume;
        } else {
            e.name = r.name;
            e.size = r.size;
            e.date = r.date;
            // Without a held result, only the path "/" counts as a volume.
            e.isVolume = r.path == "/";
        }
        entries.push_back(std::move(e));
    }
    for (const CachedResult& c : cache) {
        // A held result whose path a recent scan already names was folded into that scan's row
        // above.
        if (listed.count(c.url))
            continue;
        RecentEntry e;
        e.id = e.path = c.url;
        e.name = c.name;
        e.size = c.size;
        e.date = c.date;
        e.isVolume = c.isVolume;
        e.cached = c;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<bool> RecentEntry::existing(const std::vector<std::string>& paths) {
    std::vector<bool> out;
    out.reserve(paths.size());
    for (const std::string& path : paths) {
        struct stat st;
        // Any stat failure, not only a missing file, counts as absent; the results keep the order
        // of paths.
        out.push_back(::stat(path.c_str(), &st) == 0);
    }
    return out;
}

} // namespace sorvek
