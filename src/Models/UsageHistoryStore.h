#pragma once

#include "Models/UsageSnapshot.h"

#include <QByteArray>

#include <chrono>
#include <optional>
#include <vector>

namespace sorvek {

// Used-space snapshots of the volume the menu-bar popover shows: at most one per calendar
// day and 120 in all, oldest first, in "usage.json" in the data folder. The popover calls it on
// the main thread, so the file is read once and the calls answer from what the store holds
// with the changes still queued (CachedJsonStore); each write adds the change to the file as it
// is then and brings what another process recorded into what the store holds.
class UsageHistoryStore {
public:
    static constexpr size_t kLimit = 120;

    // Replaces the latest snapshot when it lies on `now`'s calendar day (local time), appends
    // one for `now`, keeps the newest 120 and writes them in the background (the same steps on
    // the file as it is then). Answers the snapshots in date order but for the new one, last.
    static std::vector<UsageSnapshot> record(int64_t usedBytes, Date now = dateNow());
    // `currentUsed` minus the snapshot nearest to a week before `now` among those at least a
    // day old (the older wins a tie); nothing when there is none.
    static std::optional<int64_t> weeklyDelta(int64_t currentUsed, Date now = dateNow());

    // Writes the snapshots not saved yet and waits, at most `bound`; true when none is left.
    static bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    // Forgets what the store holds after pending writes finish; the next call reads the file.
    static void resetForTesting();

    // The file's format; decode answers the file's order (the store sorts). `dropped` is set when
    // a record could not be read and was left out.
    static std::optional<std::vector<UsageSnapshot>> decode(const QByteArray& json,
                                                            bool* dropped = nullptr);
    static std::optional<QByteArray> encode(const std::vector<UsageSnapshot>& snapshots);
};

} // namespace sorvek
