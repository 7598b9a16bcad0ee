#pragma once

#include "Models/CleanupHistory.h"

#include <QByteArray>

#include <chrono>
#include <optional>
#include <string>

namespace sorvek {

// The cleanup totals in "cleanup.json" in the data folder: read once, every change added in
// the background to the totals the file holds then. Safe from any thread.
class CleanupHistoryStore {
public:
    static CleanupHistory load();
    // One finished cleanup that moved `freed` bytes to the Trash.
    static CleanupHistory record(int64_t freed, Date now = dateNow());
    // Items of a recorded cleanup found back where they came from: `bytes` were not cleaned
    // after all. The count and the date stay.
    static CleanupHistory putBack(int64_t bytes);

    // Waits until the changes are on disk, at most `bound`; true when none is left unsaved.
    static bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    static void setFileOverride(std::optional<std::string> path);
    static void resetForTesting();

    static std::optional<CleanupHistory> decode(const QByteArray& json);
    static std::optional<QByteArray> encode(const CleanupHistory& history);
};

} // namespace sorvek
