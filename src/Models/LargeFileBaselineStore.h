#pragma once

#include <QByteArray>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// The large files each scan root had at its previous scan, in "largefiles.json" in the data
// folder, so a new scan can tell which large files are new.
class LargeFileBaselineStore {
public:
    // Scan root -> its large files at the last scan, in the order they were given.
    using Baseline = std::map<std::string, std::vector<std::string>>;

    // Stores `current` as the root's baseline and answers the paths of `current` the previous
    // baseline lacked, in `current`'s order; nothing on the first call for a root (nor while
    // another process holds the file's lock too long: the baseline is then kept and tried again
    // a few seconds later, and stored only while the file still holds for the root what it held
    // then, as a list another copy stored meanwhile is newer). The file is read and written on
    // the store's own queue while the caller, a pool thread, waits; overlapping calls are
    // serialised so none loses the other's entry.
    static std::vector<std::string> newFiles(const std::string& root,
                                             const std::vector<std::string>& current);

    // Writes the baselines a failed write kept in memory and waits for it, at most `bound`;
    // true when none is left (one the store may not write to its file stays). With a bound of
    // zero it only starts the write.
    static bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    // Waits for what is queued and forgets the baselines not saved.
    static void resetForTesting();

    // The file's format: an object from root to an array of paths. A root or path that cannot
    // be read is left out, with `dropped` set.
    static std::optional<Baseline> decode(const QByteArray& json, bool* dropped = nullptr);
    static std::optional<QByteArray> encode(const Baseline& baseline);
};

} // namespace sorvek
