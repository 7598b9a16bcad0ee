/*
 * Keeps the recent scans list through a CachedJsonStore, with this file's decode() and encode() as
 * its format. add() and remove() hand the store an edit of the list and return the resulting list.
 * removeAll(), flush() and the test hooks pass straight through to the store.
 */
#include "Models/RecentScansStore.h"

#include "Utilities/CachedJsonStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sorvek {

namespace {

using RecentsStore = CachedJsonStore<std::vector<RecentScan>, RecentScansStore>;

RecentsStore& recentsStore() {
    // Never destroyed: quit must not wait for a write that hangs on a network disk.
    static auto* s = new RecentsStore("sorvek.recent.save", "recent.json");
    return *s;
}

void dropPath(std::vector<RecentScan>& scans, const std::string& path) {
    std::erase_if(scans, [&](const RecentScan& s) { return s.path == path; });
}

} // namespace

std::vector<RecentScan> RecentScansStore::load() {
    return recentsStore().load();
}

std::vector<RecentScan> RecentScansStore::add(const std::string& path, const QString& name,
                                              int64_t size, Date now) {
    // The edit captures path, name, size and now by copy, so it holds no reference to the caller's
    // arguments.
    return recentsStore().update([=](std::vector<RecentScan>& scans) {
        // Dropping first keeps one entry per path: re-adding a path moves it to the front with the
        // new size and date.
        dropPath(scans, path);
        scans.insert(scans.begin(), RecentScan{path, name, size, now});
        // Trace: ten entries plus the new one make eleven, and resize() drops the last, oldest
        // entry.
        if (scans.size() > kLimit)
            scans.resize(kLimit);
    });
}

std::vector<RecentScan> RecentScansStore::remove(const std::string& path) {
    return recentsStore().update([=](std::vector<RecentScan>& scans) { dropPath(scans, path); });
}

void RecentScansStore::removeAll() {
    recentsStore().clear();
}

bool RecentScansStore::flush(std::optional<std::chrono::milliseconds> bound) {
    return recentsStore().flush(bound);
}

void RecentScansStore::setFileOverride(std::optional<std::string> path) {
    recentsStore().setFileOverride(std::move(path));
}

void RecentScansStore::resetForTesting() {
    recentsStore().reset();
}

std::optional<std::vector<RecentScan>> RecentScansStore::decode(const QByteArray& json,
                                                                bool* dropped) {
    // Anything but a JSON array makes the whole file undecodable.
    auto array = StateFile::jsonArray(json);
    if (!array)
        return std::nullopt;
    return StateFile::decodeObjects<RecentScan>(
        *array,
        [](const QJsonObject& object) -> std::optional<RecentScan> {
            auto path = StateFile::decodeString(object.value(QLatin1String("path")));
            const QJsonValue name = object.value(QLatin1String("name"));
            auto size = StateFile::decodeInt64(object.value(QLatin1String("size")));
            auto date = StateFile::decodeDate(object.value(QLatin1String("date")));
            // An object without a string path, a string name, an integer size and a date yields
            // nothing for that entry.
            if (!path || !name.isString() || !size || !date)
                return std::nullopt;
            return RecentScan{std::move(*path), name.toString(), *size, *date};
        },
        dropped);
}

std::optional<QByteArray> RecentScansStore::encode(const std::vector<RecentScan>& scans) {
    QJsonArray array;
    for (const RecentScan& scan : scans) {
        // A path that is not valid UTF-8 is skipped here, so that entry is absent from the written
        // file.
        if (!StateFile::isValidUtf8(scan.path))
            continue;
        QJsonObject object;
        object.insert(QLatin1String("path"), QString::fromStdString(scan.path));
        object.insert(QLatin1String("name"), scan.name);
        object.insert(QLatin1String("size"), qint64(scan.size));
        object.insert(QLatin1String("date"), StateFile::encodeDate(scan.date));
        array.append(object);
    }
    // Compact output; this encoder always returns a value.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace sorvek
