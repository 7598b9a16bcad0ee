#include "Utilities/KeyedStateFile.h"

#include "Platform/JsonSettingsFormat.h"
#include "Utilities/StateFile.h"

#include <map>
#include <utility>
#include <vector>

namespace sorvek {

KeyedStateFile::KeyedStateFile(std::string queueLabel) : queue_(std::move(queueLabel)) {}

void KeyedStateFile::use(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (path == path_)
            return;
        if (path_.empty()) {
            path_ = path;
            return;
        }
    }
    close(StateFile::kLockPatience * 2);
    std::lock_guard lock(mutex_);
    path_ = path;
}

bool KeyedStateFile::inUse() const {
    std::lock_guard lock(mutex_);
    return !path_.empty();
}

std::string KeyedStateFile::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

QVariant KeyedStateFile::value(const QString& key) {
    std::lock_guard lock(mutex_);
    return values().value(key);
}

bool KeyedStateFile::contains(const QString& key) {
    std::lock_guard lock(mutex_);
    return values().contains(key);
}

void KeyedStateFile::change(const QVariantMap& changes) {
    std::lock_guard lock(mutex_);
    QVariantMap& map = values();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isValid())
            map.insert(it.key(), it.value());
        else
            map.remove(it.key());
        // Kept also where the file may not be replaced: the change is not saved, and a flush
        // says so.
        unsaved_[it.key()] = {it.value(), ++revision_, std::nullopt};
    }
    // One write waiting is enough: it carries every change made until it starts.
    if (mayReplace_ && !changes.isEmpty() && !writeQueued_) {
        writeQueued_ = true;
        queue_.async([this] { write(); });
    }
}

bool KeyedStateFile::flush(std::optional<std::chrono::milliseconds> bound) {
    {
        std::lock_guard lock(mutex_);
        if (!writeQueued_) {
            writeQueued_ = true;
            queue_.async([this] { write(); });
        }
    }
    if (!queue_.flush(bound))
        return false;
    std::lock_guard lock(mutex_);
    return unsaved_.empty();
}

void KeyedStateFile::close(std::optional<std::chrono::milliseconds> bound) {
    queue_.flush(bound);
    std::lock_guard lock(mutex_);
    path_.clear();
    values_.reset();
    mayReplace_ = true;
    complete_ = true;
    unsaved_.clear();
    writeQueued_ = false;
}

QVariantMap& KeyedStateFile::values() {
    // Read again after a passing error while nothing waits to be saved (a waiting change brings
    // the file's values along when it is written).
    if (!values_ || (!complete_ && unsaved_.empty())) {
        auto loaded = StateFile::load<QVariantMap>(path_, &JsonSettingsFormat::decode,
                                                   JsonSettingsFormat::kMaxBytes);
        values_ = std::move(loaded.value);
        mayReplace_ = loaded.mayReplace || loaded.passingError;
        complete_ = !loaded.passingError;
    }
    return *values_;
}

void KeyedStateFile::write() {
    std::string path;
    QVariantMap all;
    std::vector<std::pair<QString, Unsaved>> changes;
    {
        std::lock_guard lock(mutex_);
        writeQueued_ = false;
        if (unsaved_.empty() || !values_ || path_.empty() || !mayReplace_)
            return;
        path = path_;
        all = *values_;
        changes.assign(unsaved_.begin(), unsaved_.end());
    }
    // What the file held for each changed key as this write found it, and the keys where a held
    // change gives way to the value another copy saved since it was held.
    std::optional<std::map<QString, QVariant>> found;
    std::map<QString, QVariant> newer;
    auto modified = StateFile::modify<QVariantMap>(
        path, &JsonSettingsFormat::decode, &JsonSettingsFormat::encode,
        [&](QVariantMap& file, bool missing) {
            found.emplace();
            for (const auto& [key, change] : changes) {
                const QVariant now = file.value(key);
                found->emplace(key, now);
                if (!missing && change.seen && now != *change.seen)
                    newer.emplace(key, now);
            }
            if (missing) {
                file = all;
                return;
            }
            for (const auto& [key, change] : changes) {
                if (newer.contains(key))
                    continue;
                if (change.value.isValid())
                    file.insert(key, change.value);
                else
                    file.remove(key);
            }
        },
        JsonSettingsFormat::kMaxBytes);
    if (modified.saved == StateFile::Saved::failed && !found) {
        // The write did not get as far as the file (its lock was held elsewhere): what the file
        // holds now, read without the lock.
        if (const auto now = StateFile::peek<QVariantMap>(path, &JsonSettingsFormat::decode,
                                                          JsonSettingsFormat::kMaxBytes)) {
            found.emplace();
            for (const auto& [key, change] : changes)
                found->emplace(key, now->value(key));
        }
    }
    std::lock_guard lock(mutex_);
    if (path != path_)
        return;
    if (modified.saved == StateFile::Saved::failed) {
        // A change held from now on is weighed against the file as its first write found it.
        for (const auto& [key, change] : changes) {
            auto it = unsaved_.find(key);
            if (found && it != unsaved_.end() && it->second.revision == change.revision &&
                !it->second.seen)
                it->second.seen = found->at(key);
        }
        retry_.schedule(queue_, [this] { write(); });
        return;
    }
    if (modified.saved == StateFile::Saved::leftAlone) {
        // As when the first read found it so: the changes stay unsaved, none is written.
        mayReplace_ = false;
        return;
    }
    // A key changed again meanwhile waits for the write its change queued.
    for (const auto& [key, change] : changes) {
        auto it = unsaved_.find(key);
        if (it != unsaved_.end() && it->second.revision == change.revision)
            unsaved_.erase(it);
    }
    if (!complete_) {
        // The first read failed: the file as now written, with the changes made since.
        values_ = std::move(modified.value);
        for (const auto& [key, change] : unsaved_) {
            if (change.value.isValid())
                values_->insert(key, change.value);
            else
                values_->remove(key);
        }
        complete_ = true;
        return;
    }
    for (const auto& [key, value] : newer) {
        if (!values_ || unsaved_.contains(key))
            continue;
        if (value.isValid())
            values_->insert(key, value);
        else
            values_->remove(key);
    }
}

} // namespace sorvek
