#include "Models/CleanupHistoryStore.h"

#include "Utilities/CachedJsonStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sorvek {

namespace {

using HistoryStore = CachedJsonStore<CleanupHistory, CleanupHistoryStore>;

HistoryStore& historyStore() {
    // Never destroyed: quit must not wait for a write that hangs on a network disk.
    static auto* s = new HistoryStore("sorvek.cleanup.save", "cleanup.json");
    return *s;
}

// Wraps instead of trapping: the totals are display figures and callers pass real sizes.
int64_t wrappingAdd(int64_t a, int64_t b) {
    return int64_t(uint64_t(a) + uint64_t(b));
}

} // namespace

CleanupHistory CleanupHistoryStore::load() {
    return historyStore().load();
}

CleanupHistory CleanupHistoryStore::record(int64_t freed, Date now) {
    return historyStore().update([=](CleanupHistory& history) {
        history.totalFreedBytes = wrappingAdd(history.totalFreedBytes, freed);
        history.cleanupCount = wrappingAdd(history.cleanupCount, 1);
        history.lastCleanupDate = now;
    });
}

CleanupHistory CleanupHistoryStore::putBack(int64_t bytes) {
    return historyStore().update([=](CleanupHistory& history) {
        history.totalFreedBytes =
            std::max<int64_t>(history.totalFreedBytes - std::max<int64_t>(bytes, 0), 0);
    });
}

bool CleanupHistoryStore::flush(std::optional<std::chrono::milliseconds> bound) {
    return historyStore().flush(bound);
}

void CleanupHistoryStore::setFileOverride(std::optional<std::string> path) {
    historyStore().setFileOverride(std::move(path));
}

void CleanupHistoryStore::resetForTesting() {
    historyStore().reset();
}

std::optional<CleanupHistory> CleanupHistoryStore::decode(const QByteArray& json) {
    auto object = StateFile::jsonObject(json);
    if (!object)
        return std::nullopt;
    CleanupHistory history;
    // Each key is optional and may be null; present with another type spoils the file.
    const QJsonValue date = object->value(QLatin1String("lastCleanupDate"));
    if (!date.isUndefined() && !date.isNull()) {
        history.lastCleanupDate = StateFile::decodeDate(date);
        if (!history.lastCleanupDate)
            return std::nullopt;
    }
    for (auto [key, field] : {std::pair{"totalFreedBytes", &history.totalFreedBytes},
                              std::pair{"cleanupCount", &history.cleanupCount}}) {
        const QJsonValue value = object->value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        auto number = StateFile::decodeInt64(value);
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    return history;
}

std::optional<QByteArray> CleanupHistoryStore::encode(const CleanupHistory& history) {
    QJsonObject object;
    if (history.lastCleanupDate)
        object.insert(QLatin1String("lastCleanupDate"),
                      StateFile::encodeDate(*history.lastCleanupDate));
    object.insert(QLatin1String("totalFreedBytes"), qint64(history.totalFreedBytes));
    object.insert(QLatin1String("cleanupCount"), qint64(history.cleanupCount));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace sorvek
