/*
 * Backs CleanupExclusionsStore's static calls with one process-wide CachedJsonStore over a sorted
 * set of paths. It also supplies the codec that store uses: decode reads a JSON array of strings
 * into the set, and encode writes the set back as compact JSON. Each change is handed to the store
 * as a function applied to the set, and each call returns what the store answers.
 */
#include "Models/CleanupExclusionsStore.h"

#include "Utilities/CachedJsonStore.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <iterator>
#include <memory>

namespace sorvek {

namespace {

using ExclusionsStore = CachedJsonStore<CleanupExclusionsStore::Paths, CleanupExclusionsStore>;

ExclusionsStore& exclusionsStore() {
    // Never destroyed: quit must not wait for a write that hangs on a network disk.
    static auto* s = new ExclusionsStore("sorvek.exclusions.save", "cleanup-exclusions.json");
    return *s;
}

} // namespace

CleanupExclusionsStore::Paths CleanupExclusionsStore::load() {
    return exclusionsStore().load();
}

CleanupExclusionsStore::Paths CleanupExclusionsStore::add(std::vector<std::string> paths) {
    // Shared, not copied, by the change the writer keeps until it is saved: tens of thousands of
    // paths are ignored at once.
    auto added = std::make_shared<const std::vector<std::string>>(std::move(paths));
    // The set ignores duplicates: adding {"/a", "/a", "/b"} to {"/b"} gives {"/a", "/b"}.
    return exclusionsStore().update(
        [added = std::move(added)](Paths& set) { set.insert(added->begin(), added->end()); });
}

CleanupExclusionsStore::Paths CleanupExclusionsStore::remove(const std::string& path) {
    // The path is captured by copy because the change outlives this call. Erasing a path that is
    // absent changes nothing.
    return exclusionsStore().update([=](Paths& set) { set.erase(path); });
}

CleanupExclusionsStore::Paths CleanupExclusionsStore::removeAll() {
    return exclusionsStore().clear();
}

bool CleanupExclusionsStore::flush(std::optional<std::chrono::milliseconds> bound) {
    return exclusionsStore().flush(bound);
}

void CleanupExclusionsStore::setFileOverride(std::optional<std::string> path) {
    exclusionsStore().setFileOverride(std::move(path));
}

void CleanupExclusionsStore::resetForTesting() {
    exclusionsStore().reset();
}

std::optional<CleanupExclusionsStore::Paths> CleanupExclusionsStore::decode(const QByteArray& json,
                                                                            bool* dropped) {
    // Text that is not JSON, or not an array, gives no set.
    auto array = StateFile::jsonArray(json);
    auto paths = array ? StateFile::decodeStrings(*array, dropped) : std::nullopt;
    if (!paths)
        return std::nullopt;
    // Strings are moved out of the decoded vector, not copied. Duplicates in the file collapse,
    // and any order in the file is re-sorted.
    return Paths(std::make_move_iterator(paths->begin()), std::make_move_iterator(paths->end()));
}

std::optional<QByteArray> CleanupExclusionsStore::encode(const Paths& paths) {
    QJsonArray array;
    for (const std::string& path : paths) {
        // A non-UTF-8 path is skipped, so the file may hold fewer paths than the set. Encoding
        // still always yields a value.
        if (StateFile::isValidUtf8(path))
            array.append(QString::fromStdString(path));
    }
    // Iterating the set writes the array in ascending byte order.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace sorvek
