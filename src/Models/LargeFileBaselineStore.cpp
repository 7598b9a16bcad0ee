#include "Models/LargeFileBaselineStore.h"

#include "Utilities/HeldRetry.h"
#include "Utilities/SerialQueue.h"
#include "Utilities/StateFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace sorvek {

namespace {

using Baseline = LargeFileBaselineStore::Baseline;
using Paths = std::vector<std::string>;
// A root's list in the file, or nothing when the file has none.
using Entry = std::optional<Paths>;

Entry entryOf(const Baseline& baseline, const std::string& root) {
    const auto it = baseline.find(root);
    return it == baseline.end() ? Entry() : Entry(it->second);
}

// A root's baseline that a write did not save.
struct Unsaved {
    Paths paths;
    // Once a write of it failed: what the file held for the root then. A later try stores `paths`
    // only while the file still holds that; another list there is another copy's newer one.
    std::optional<Entry> seen;
};

// The file is read and written on the store's own queue only. Never destroyed: quit must not
// wait for a write that hangs on a network disk.
struct BaselineFile {
    SerialQueue queue{"sorvek.largefiles.save"};
    std::mutex mutex; // guards `unsaved` for flush's look from another thread
    // Baselines of roots that a write did not save (a full disk, a lock held elsewhere, a file
    // that may not be replaced): saved with the next call, or by the next try a few seconds
    // later.
    std::map<std::string, Unsaved> unsaved;
    // The last write was left alone (the file may not be replaced): what is unsaved waits for
    // the next call rather than a flush.
    bool leftAlone = false;
    HeldRetry retry;
};

BaselineFile& baselineFile() {
    static auto* instance = new BaselineFile;
    return *instance;
}

std::string baselinePath() {
    return StateFile::pathInDataFolder("largefiles.json");
}

// The file is text, and paths here are only compared, never opened: a path that is not UTF-8 is
// kept and compared in its repaired form.
std::string asText(const std::string& path) {
    return StateFile::isValidUtf8(path) ? path : StateFile::repairedText(path).toStdString();
}

void writeUnsavedBaselines();

// On the queue: one try of what is kept, a few seconds from now.
void retryBaselines() {
    baselineFile().retry.schedule(baselineFile().queue, [] { writeUnsavedBaselines(); });
}

// On the queue: writes the file as it is now with what is unsaved and then `change` (Baseline&)
// applied; `stored`, when given, is the root and list `change` stores. What is not written stays
// unsaved, `stored` with it; after a failed write it is tried again a few seconds later.
template <typename Change>
StateFile::Saved writeBaselines(Change change, std::pair<std::string, Paths>* stored = nullptr) {
    std::map<std::string, Unsaved> unsaved;
    {
        std::lock_guard lock(baselineFile().mutex);
        unsaved = baselineFile().unsaved;
    }
    // What the file held for each root written as this write found it.
    std::optional<std::map<std::string, Entry>> found;
    const auto modified = StateFile::modify<Baseline>(
        baselinePath(), &LargeFileBaselineStore::decode, &LargeFileBaselineStore::encode,
        [&](Baseline& baseline, bool) {
            found.emplace();
            if (stored)
                found->emplace(stored->first, entryOf(baseline, stored->first));
            for (const auto& [root, held] : unsaved) {
                const Entry now = entryOf(baseline, root);
                found->emplace(root, now);
                if (!held.seen || now == *held.seen)
                    baseline[root] = held.paths;
            }
            change(baseline);
        });
    if (modified.saved == StateFile::Saved::written) {
        std::lock_guard lock(baselineFile().mutex);
        baselineFile().unsaved.clear(); // only the queue adds to it
        baselineFile().leftAlone = false;
        return modified.saved;
    }
    if (modified.saved == StateFile::Saved::failed && !found) {
        // The write did not get as far as the file (its lock was held elsewhere): what the file
        // holds now, read without the lock.
        if (const auto now =
                StateFile::peek<Baseline>(baselinePath(), &LargeFileBaselineStore::decode)) {
            found.emplace();
            if (stored)
                found->emplace(stored->first, entryOf(*now, stored->first));
            for (const auto& [root, held] : unsaved)
                found->emplace(root, entryOf(*now, root));
        }
    }
    {
        std::lock_guard lock(baselineFile().mutex);
        baselineFile().leftAlone = modified.saved == StateFile::Saved::leftAlone;
        std::map<std::string, Unsaved>& kept = baselineFile().unsaved;
        if (stored)
            kept[stored->first] = {std::move(stored->second), std::nullopt};
        // A change held from now on is weighed against the file as its first write found it.
        if (modified.saved == StateFile::Saved::failed && found) {
            for (auto& [root, held] : kept) {
                if (!held.seen)
                    held.seen = found->at(root);
            }
        }
    }
    if (modified.saved == StateFile::Saved::failed)
        retryBaselines();
    return modified.saved;
}

void writeUnsavedBaselines() {
    {
        std::lock_guard lock(baselineFile().mutex);
        if (baselineFile().unsaved.empty() || baselineFile().leftAlone)
            return;
    }
    writeBaselines([](Baseline&) {});
}

} // namespace

bool LargeFileBaselineStore::flush(std::optional<std::chrono::milliseconds> bound) {
    baselineFile().queue.async(writeUnsavedBaselines);
    if (!baselineFile().queue.flush(bound))
        return false;
    std::lock_guard lock(baselineFile().mutex);
    return baselineFile().unsaved.empty();
}

void LargeFileBaselineStore::resetForTesting() {
    baselineFile().queue.flush();
    std::lock_guard lock(baselineFile().mutex);
    baselineFile().unsaved.clear();
    baselineFile().leftAlone = false;
}

std::vector<std::string> LargeFileBaselineStore::newFiles(const std::string& root,
                                                          const std::vector<std::string>& current) {
    auto answer = std::make_shared<std::promise<std::vector<std::string>>>();
    std::future<std::vector<std::string>> added = answer->get_future();
    baselineFile().queue.async([root, current, answer] {
        std::pair<std::string, Paths> stored{asText(root), {}};
        Paths& currentText = stored.second;
        currentText.reserve(current.size());
        for (const std::string& path : current)
            currentText.push_back(asText(path));
        // Compared with and added to the file as it is now, so a baseline another process
        // stored for another root meanwhile stays.
        std::vector<std::string> fresh;
        writeBaselines(
            [&](Baseline& baseline) {
                auto previous = baseline.find(stored.first);
                if (previous != baseline.end()) {
                    const std::unordered_set<std::string> known(previous->second.begin(),
                                                                previous->second.end());
                    for (size_t i = 0; i < current.size(); ++i) {
                        if (!known.contains(currentText[i]))
                            fresh.push_back(current[i]);
                    }
                }
                baseline[stored.first] = currentText;
            },
            &stored);
        answer->set_value(std::move(fresh));
    });
    return added.get();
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
