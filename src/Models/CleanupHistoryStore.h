#pragma once

#include "Models/CleanupHistory.h"
#include "Models/RecordedMove.h"

#include <QByteArray>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// The cleanup totals in "cleanup.json" in the data folder, with the items the recorded
// cleanups moved to the Trash that may still come back: read once, every change added in the
// background to what the file holds then. Safe from any thread.
class CleanupHistoryStore {
public:
    // The items followed: the newest this many, within kMaxMovesFileBytes of the file as
    // written (paths percent-encoded), so that its first read stays a small part of a launch.
    // An older one put back stays in the totals.
    static constexpr size_t kMaxMoves = 10'000;
    static constexpr size_t kMaxMovesFileBytes = 1024 * 1024;

    static CleanupHistory load();
    // One finished cleanup that moved `freed` bytes to the Trash; `moves` are its items whose
    // place there is known, `together` what of `freed` they gave back only together.
    static CleanupHistory record(int64_t freed, Date now = dateNow(),
                                 std::vector<RecordedMove> moves = {},
                                 std::vector<FreedTogether> together = {});
    // Recorded items found back where they came from: they were not cleaned after all. Those
    // still followed leave the list and their bytes the totals, with the files they had freed
    // only together with others (one another copy of the program took out already counts no
    // more). The count and the date stay.
    static CleanupHistory putBack(std::vector<RecordedMove> found);
    // Recorded items that left the Trash otherwise (deleted for good, emptied): no longer
    // followed; the totals stay.
    static void forget(std::vector<RecordedMove> gone);
    // The items followed, oldest first.
    static std::vector<RecordedMove> moves();
    static bool hasMoves();

    // Waits until the changes are on disk, at most `bound`; true when none is left unsaved.
    static bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    static void setFileOverride(std::optional<std::string> path);
    static void resetForTesting();

    // The totals of a file as every build reads them: other keys are ignored.
    static std::optional<CleanupHistory> decode(const QByteArray& json);
    static std::optional<QByteArray> encode(const CleanupHistory& history);
};

} // namespace sorvek
