#include "Models/LargeFileBaselineStore.h"

#include "Utilities/StateFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>
#include <unordered_set>

namespace sorvek {

namespace {

struct Calls {
    std::mutex mutex;
    // Baselines of roots that a write did not save (a full disk): saved with the next call.
    LargeFileBaselineStore::Baseline unsaved;
};

// Never destroyed: the call runs on a pool, which may still be at work while the process exits.
Calls& calls() {
    static auto* instance = new Calls;
    return *instance;
}

// The file holds text, and paths here are only compared, never opened: a path that is not
// UTF-8 is kept and compared in its repaired form.
std::string asText(const std::string& path) {
    return StateFile::isValidUtf8(path) ? path : StateFile::repairedText(path).toStdString();
}

} // namespace

bool LargeFileBaselineStore::flush() {
    std::lock_guard lock(calls().mutex);
    auto& unsaved = calls().unsaved;
    if (unsaved.empty())
        return true;
    const auto modified =
        StateFile::modify<Baseline>(StateFile::pathInDataFolder("largefiles.json"), &decode,
                                    &encode, [&](Baseline& baseline, bool) {
                                        for (const auto& [root, paths] : unsaved)
                                            baseline[root] = paths;
                                    });
    if (modified.saved == StateFile::Saved::failed)
        return false;
    unsaved.clear();
    return true;
}

std::vector<std::string> LargeFileBaselineStore::newFiles(const std::string& root,
                                                          const std::vector<std::string>& current) {
    std::lock_guard lock(calls().mutex);
    auto& unsaved = calls().unsaved;
    const std::string key = asText(root);
    std::vector<std::string> currentText;
    currentText.reserve(current.size());
    for (const std::string& path : current)
        currentText.push_back(asText(path));

    // Compared with and added to the file as it is now, so a baseline another process stored
    // for another root meanwhile stays.
    std::vector<std::string> added;
    const auto modified =
        StateFile::modify<Baseline>(StateFile::pathInDataFolder("largefiles.json"), &decode,
                                    &encode, [&](Baseline& baseline, bool) {
                                        for (const auto& [unsavedRoot, paths] : unsaved)
                                            baseline[unsavedRoot] = paths;
                                        auto previous = baseline.find(key);
                                        if (previous != baseline.end()) {
                                            const std::unordered_set<std::string> known(
                                                previous->second.begin(), previous->second.end());
                                            for (size_t i = 0; i < current.size(); ++i) {
                                                if (!known.contains(currentText[i]))
                                                    added.push_back(current[i]);
                                            }
                                        }
                                        baseline[key] = currentText;
                                    });
    if (modified.saved == StateFile::Saved::failed)
        unsaved[key] = std::move(currentText);
    else
        unsaved.clear();
    return added;
}

std::optional<LargeFileBaselineStore::Baseline>
LargeFileBaselineStore::decode(const QByteArray& json, bool* dropped) {
    auto object = StateFile::jsonObject(json);
    if (!object)
        return std::nullopt;
    // Each root's list stands on its own: a root that cannot be read is dropped.
    Baseline baseline;
    for (auto it = object->begin(); it != object->end(); ++it) {
        auto paths = it.value().isArray() ? StateFile::decodeStrings(it.value().toArray(), dropped)
                                          : std::nullopt;
        if (paths)
            baseline[it.key().toStdString()] = std::move(*paths);
        else if (dropped)
            *dropped = true;
    }
    if (baseline.empty() && !object->isEmpty())
        return std::nullopt;
    return baseline;
}

std::optional<QByteArray> LargeFileBaselineStore::encode(const Baseline& baseline) {
    QJsonObject object;
    for (const auto& [root, paths] : baseline) {
        QJsonArray array;
        for (const std::string& path : paths)
            array.append(StateFile::repairedText(path));
        object.insert(StateFile::repairedText(root), array);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace sorvek
