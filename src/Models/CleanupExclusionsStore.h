#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorvek {

// The paths the user chose to leave out of the cleanup suggestions, in
// "cleanup-exclusions.json" in the data folder: read once, every change made in the background
// to the set the file holds then. Safe from any thread.
class CleanupExclusionsStore {
public:
    // Ordered by bytes, which for UTF-8 is code-point order: the order the file keeps.
    using Paths = std::set<std::string>;

    static Paths load();
    static Paths add(std::vector<std::string> paths);
    static Paths remove(const std::string& path);
    // Removes the paths held now; one another process adds meanwhile stays in the file.
    static Paths removeAll();

    // Waits until the changes are on disk, at most `bound`; true when none is left unsaved.
    static bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    static void setFileOverride(std::optional<std::string> path);
    static void resetForTesting();

    // The file's format: an array of strings, ascending. Paths that are not UTF-8 cannot be
    // written as JSON text and are left out of the file (they stay ignored for this session).
    static std::optional<Paths> decode(const QByteArray& json, bool* dropped = nullptr);
    static std::optional<QByteArray> encode(const Paths& paths);
};

} // namespace sorvek
