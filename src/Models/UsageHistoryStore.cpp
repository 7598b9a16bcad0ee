#include "Models/UsageHistoryStore.h"

#include "Utilities/SerialQueue.h"
#include "Utilities/StateFile.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace sorvek {

namespace {

constexpr const char* kFileName = "usage.json";

// Never destroyed: quit must not wait for a write that hangs on a network disk.
SerialQueue& saveQueue() {
    static auto* queue = new SerialQueue("sorvek.usage.save");
    return *queue;
}

// Snapshots recorded and not saved yet (a full disk): saved with the next one. Never destroyed:
// the queue may still write while the process exits.
struct Unsaved {
    std::mutex mutex;
    std::vector<UsageSnapshot> snapshots;
};

Unsaved& unsaved() {
    static auto* instance = new Unsaved;
    return *instance;
}

QDate localDay(Date d) {
    const int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(d.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
}

void sortByDate(std::vector<UsageSnapshot>& snapshots) {
    std::stable_sort(
        snapshots.begin(), snapshots.end(),
        [](const UsageSnapshot& a, const UsageSnapshot& b) { return a.date < b.date; });
}

// Today's sample replaces an earlier one of the same day; the oldest go beyond the limit.
void addSnapshot(std::vector<UsageSnapshot>& snapshots, const UsageSnapshot& snapshot) {
    if (!snapshots.empty() && localDay(snapshots.back().date) == localDay(snapshot.date))
        snapshots.pop_back();
    snapshots.push_back(snapshot);
    if (snapshots.size() > UsageHistoryStore::kLimit)
        snapshots.erase(snapshots.begin(), snapshots.end() - ptrdiff_t(UsageHistoryStore::kLimit));
}

StateFile::Loaded<std::vector<UsageSnapshot>> load() {
    // A write still queued would make this read the previous file.
    saveQueue().flush();
    auto loaded = StateFile::load<std::vector<UsageSnapshot>>(
        StateFile::pathInDataFolder(kFileName), &UsageHistoryStore::decode);
    sortByDate(loaded.value);
    std::lock_guard lock(unsaved().mutex);
    for (const UsageSnapshot& snapshot : unsaved().snapshots)
        addSnapshot(loaded.value, snapshot);
    return loaded;
}

// On the queue: adds what is not saved yet to the file as it is now.
void saveUnsaved() {
    std::vector<UsageSnapshot> snapshots;
    {
        std::lock_guard lock(unsaved().mutex);
        snapshots = unsaved().snapshots;
    }
    if (snapshots.empty())
        return;
    auto modified = StateFile::modify<std::vector<UsageSnapshot>>(
        StateFile::pathInDataFolder(kFileName), &UsageHistoryStore::decode,
        &UsageHistoryStore::encode, [&](std::vector<UsageSnapshot>& stored, bool) {
            sortByDate(stored);
            for (const UsageSnapshot& snapshot : snapshots)
                addSnapshot(stored, snapshot);
        });
    if (modified.saved == StateFile::Saved::failed)
        return;
    std::lock_guard lock(unsaved().mutex);
    auto& waiting = unsaved().snapshots;
    waiting.erase(waiting.begin(), waiting.begin() + ptrdiff_t(snapshots.size()));
}

} // namespace

std::vector<UsageSnapshot> UsageHistoryStore::record(int64_t usedBytes, Date now) {
    auto loaded = load();
    const UsageSnapshot snapshot{now, usedBytes};
    addSnapshot(loaded.value, snapshot);
    if (loaded.mayReplace || loaded.passingError) {
        {
            std::lock_guard lock(unsaved().mutex);
            unsaved().snapshots.push_back(snapshot);
        }
        saveQueue().async(saveUnsaved);
    }
    return loaded.value;
}

std::optional<int64_t> UsageHistoryStore::weeklyDelta(int64_t currentUsed, Date now) {
    const std::vector<UsageSnapshot> snapshots = load().value;
    // Exact nanoseconds, wide enough that stored dates anywhere in Date's range cannot overflow.
    using Wide = __int128;
    constexpr Wide kSecond = 1'000'000'000;
    const Wide nowNs = unixNanoseconds(now);
    const Wide dayMark = nowNs - 86'400 * kSecond;
    const Wide weekMark = nowNs - 604'800 * kSecond;
    const UsageSnapshot* pick = nullptr;
    Wide pickDistance = 0;
    for (const UsageSnapshot& s : snapshots) {
        const Wide t = unixNanoseconds(s.date);
        if (t > dayMark)
            continue;
        const Wide distance = t > weekMark ? t - weekMark : weekMark - t;
        if (!pick || distance < pickDistance) {
            pick = &s;
            pickDistance = distance;
        }
    }
    if (!pick)
        return std::nullopt;
    int64_t delta = 0;
    if (__builtin_sub_overflow(currentUsed, pick->usedBytes, &delta))
        return std::nullopt; // only for byte counts no volume has
    return delta;
}

bool UsageHistoryStore::flush(std::optional<std::chrono::milliseconds> bound) {
    // What a failed write kept is tried again, not only what is queued.
    saveQueue().async(saveUnsaved);
    if (!saveQueue().flush(bound))
        return false;
    std::lock_guard lock(unsaved().mutex);
    return unsaved().snapshots.empty();
}

std::optional<std::vector<UsageSnapshot>> UsageHistoryStore::decode(const QByteArray& json,
                                                                    bool* dropped) {
    auto array = StateFile::jsonArray(json);
    if (!array)
        return std::nullopt;
    return StateFile::decodeObjects<UsageSnapshot>(
        *array,
        [](const QJsonObject& object) -> std::optional<UsageSnapshot> {
            auto date = StateFile::decodeDate(object.value(QLatin1String("date")));
            auto used = StateFile::decodeInt64(object.value(QLatin1String("usedBytes")));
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
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace sorvek
