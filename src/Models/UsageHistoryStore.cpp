/*
 * Keeps a daily history of used-space snapshots in a JSON file through one process-wide
 * CachedJsonStore. record merges a new sample into the cached list and queues the write.
 * weeklyDelta reads the cached list and compares current usage with the sample nearest a week
 * back. SortedSnapshots adapts this class's decode and encode to the store so the cache is always
 * in date order, which the same-day check and the tie rule in weeklyDelta depend on.
 */
#include "Models/UsageHistoryStore.h"

#include "Utilities/CachedJsonStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>

namespace sorvek {

namespace {

// Two samples share a day when their local dates match: 23:50 and 00:10 of the next day count as
// different days.
QDate localDay(Date d) {
    const int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(d.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
}

// A stable sort keeps samples with equal dates in their existing order.
void sortByDate(std::vector<UsageSnapshot>& snapshots) {
    std::stable_sort(
        snapshots.begin(), snapshots.end(),
        [](const UsageSnapshot& a, const UsageSnapshot& b) { return a.date < b.date; });
}

// Today's sample replaces an earlier one of the same day; the oldest go beyond the limit.
void addSnapshot(std::vector<UsageSnapshot>& snapshots, const UsageSnapshot& snapshot) {
    // Sorting first makes back() the newest sample. If that sample is at 08:00 today and a new one
    // arrives at 20:00, the 08:00 one is dropped; the new sample goes last whatever its date.
    sortByDate(snapshots);
    if (!snapshots.empty() && localDay(snapshots.back().date) == localDay(snapshot.date))
        snapshots.pop_back();
    snapshots.push_back(snapshot);
    // With 121 entries the first one is erased, leaving the newest 120 by position.
    if (snapshots.size() > UsageHistoryStore::kLimit)
        snapshots.erase(snapshots.begin(), snapshots.end() - ptrdiff_t(UsageHistoryStore::kLimit));
}

// The file's snapshots in date order.
struct SortedSnapshots {
    static std::optional<std::vector<UsageSnapshot>> decode(const QByteArray& json, bool* dropped) {
        auto snapshots = UsageHistoryStore::decode(json, dropped);
        // Sorted on load, so every cached list starts in date order.
        if (snapshots)
            sortByDate(*snapshots);
        return snapshots;
    }
    static std::optional<QByteArray> encode(const std::vector<UsageSnapshot>& snapshots) {
        return UsageHistoryStore::encode(snapshots);
    }
};

using UsageStore = CachedJsonStore<std::vector<UsageSnapshot>, SortedSnapshots>;

UsageStore& usageStore() {
    // Never destroyed: quit must not wait for a write that hangs on a network disk. Each write
    // brings in the snapshots another process sharing the home recorded.
    static auto* s = new UsageStore("sorvek.usage.save", "usage.json", true);
    return *s;
}

} // namespace

std::vector<UsageSnapshot> UsageHistoryStore::record(int64_t usedBytes, Date now) {
    const UsageSnapshot snapshot{now, usedBytes};
    // The change is captured by value, so the store can apply it again to the file's contents at
    // write time.
    return usageStore().update(
        [snapshot](std::vector<UsageSnapshot>& snapshots) { addSnapshot(snapshots, snapshot); });
}

std::optional<int64_t> UsageHistoryStore::weeklyDelta(int64_t currentUsed, Date now) {
    const std::vector<UsageSnapshot> snapshots = usageStore().load();
    // Exact nanoseconds, wide enough that stored dates anywhere in Date's range cannot overflow.
    using Wide = __int128;
    constexpr Wide kSecond = 1'000'000'000;
    const Wide nowNs = unixNanoseconds(now);
    // Samples newer than one day before now are ignored; one exactly a day old still counts.
    const Wide dayMark = nowNs - 86'400 * kSecond;
    const Wide weekMark = nowNs - 604'800 * kSecond;
    const UsageSnapshot* pick = nullptr;
    Wide pickDistance = 0;
    for (const UsageSnapshot& s : snapshots) {
        const Wide t = unixNanoseconds(s.date);
        if (t > dayMark)
            continue;
        // Absolute distance from a week back: samples 6 and 8 days old are both one day away.
        const Wide distance = t > weekMark ? t - weekMark : weekMark - t;
        // The strict comparison keeps the first sample seen at a given distance, which in date
        // order is the older one.
        if (!pick || distance < pickDistance) {
            pick = &s;
            pickDistance = distance;
        }
    }
    if (!pick)
        return std::nullopt;
    int64_t delta = 0;
    // If the subtraction would overflow int64_t, nothing is answered.
    if (__builtin_sub_overflow(currentUsed, pick->usedBytes, &delta))
        return std::nullopt; // only for byte counts no volume has
    return delta;
}

bool UsageHistoryStore::flush(std::optional<std::chrono::milliseconds> bound) {
    return usageStore().flush(bound);
}

void UsageHistoryStore::resetForTesting() {
    usageStore().reset();
}

std::optional<std::vector<UsageSnapshot>> UsageHistoryStore::decode(const QByteArray& json,
                                                                    bool* dropped) {
    // Input that is not a JSON array yields nothing at all, unlike a single bad record.
    auto array = StateFile::jsonArray(json);
    if (!array)
        return std::nullopt;
    return StateFile::decodeObjects<UsageSnapshot>(
        *array,
        [](const QJsonObject& object) -> std::optional<UsageSnapshot> {
            auto date = StateFile::decodeDate(object.value(QLatin1String("date")));
            auto used = StateFile::decodeInt64(object.value(QLatin1String("usedBytes")));
            // A record missing either field is left out, not the whole file.
            if (!date || !used)
                return std::nullopt;
            return UsageSnapshot{*date, *used};
        },
        dropped);
}

std::optional<QByteArray> UsageHistoryStore::encode(const std::vector<UsageSnapshot>& snapshots) {
    QJsonArray array;
    for (const UsageSnapshot& s : snapshots) {
        QJsonObject object;
        object.insert(QLatin1String("date"), StateFile::encodeDate(s.date));
        object.insert(QLatin1String("usedBytes"), qint64(s.usedBytes));
        array.append(object);
    }
    // Written as one compact array of {date, usedBytes} objects, the same shape decode reads.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace sorvek
