#include "Models/LargeFileBaselineStore.h"

#include "Utilities/StateFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>
#include <unordered_set>

namespace sorvek {

namespace {

std::mutex& fileLock() {
    static std::mutex lock;
    return lock;
}

// The file holds text, and paths here are only compared, never opened: a path that is not
// UTF-8 is kept and compared in its repaired form.
std::string asText(const std::string& path) {
    return StateFile::isValidUtf8(path) ? path : StateFile::repairedText(path).toStdString();
}

} // namespace

std::vector<std::string> LargeFileBaselineStore::newFiles(const std::string& root,
                                                          const std::vector<std::string>& current) {
    std::lock_guard lock(fileLock());
    const std::string file = StateFile::pathInDataFolder("largefiles.json");
    auto [baseline, mayReplace] = StateFile::load<Baseline>(file, &decode);

    const std::string key = asText(root);
    std::vector<std::string> currentText;
    currentText.reserve(current.size());
    for (const std::string& path : current)
        currentText.push_back(asText(path));

    std::vector<std::string> added;
    auto previous = baseline.find(key);
    if (previous != baseline.end()) {
        const std::unordered_set<std::string> known(previous->second.begin(),
                                                    previous->second.end());
        for (size_t i = 0; i < current.size(); ++i) {
            if (!known.contains(currentText[i]))
                added.push_back(current[i]);
        }
    }

    baseline[key] = std::move(currentText);
    if (auto bytes = mayReplace ? encode(baseline) : std::nullopt)
        StateFile::writeAtomically(file, *bytes);
    return added;
}

std::optional<LargeFileBaselineStore::Baseline>
LargeFileBaselineStore::decode(const QByteArray& json) {
    auto object = StateFile::jsonObject(json);
    if (!object)
        return std::nullopt;
    // Each root's list stands on its own: a root that cannot be read is dropped.
    Baseline baseline;
    for (auto it = object->begin(); it != object->end(); ++it) {
        auto paths =
            it.value().isArray() ? StateFile::decodeStrings(it.value().toArray()) : std::nullopt;
        if (paths)
            baseline[it.key().toStdString()] = std::move(*paths);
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
