#pragma once

#include "Utilities/SerialQueue.h"
#include "Utilities/StateFile.h"

#include <QByteArray>

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace sorvek {

// A small state file in the data folder with a cached value. The file is read once, on the
// first operation; every change is made to the cached value under the lock and then written
// whole, atomically, on the store's own serial queue, so the file follows the changes in
// order and callers never wait for the disk. A missing, unreadable or malformed file reads
// as `T{}`; an unreadable one is first moved aside, and anything the store could neither read
// nor move aside is never replaced (StateFile::load). Codec supplies `static std::optional<T>
// decode(const QByteArray&)` and `static std::optional<QByteArray> encode(const T&)`.
template <typename T, typename Codec> class CachedJsonStore {
public:
    CachedJsonStore(std::string queueLabel, std::string fileName)
        : fileName_(std::move(fileName)), queue_(std::move(queueLabel)) {}

    T load() {
        std::lock_guard lock(mutex_);
        return cached();
    }

    // Applies `change` to the cached value (read first when needed), saves, answers the result.
    template <typename Change> T update(Change&& change) {
        std::lock_guard lock(mutex_);
        T& value = cached();
        change(value);
        save(value);
        return value;
    }

    // Sets the value whatever the file held (once looked at, so nothing unread is replaced).
    T replace(T value) {
        std::lock_guard lock(mutex_);
        cached();
        current_ = std::move(value);
        save(*current_);
        return *current_;
    }

    void flush() { queue_.flush(); }

    // When set, the store reads and writes exactly this file.
    void setFileOverride(std::optional<std::string> path) {
        std::lock_guard lock(mutex_);
        override_ = std::move(path);
    }

    // Waits for pending writes and forgets the cached value, so the next operation reads the
    // file of the current layout again.
    void reset() {
        queue_.flush();
        std::lock_guard lock(mutex_);
        current_.reset();
    }

    std::string filePath() const {
        std::lock_guard lock(mutex_);
        return path();
    }

private:
    std::string path() const {
        return override_ ? *override_ : StateFile::pathInDataFolder(fileName_);
    }

    T& cached() {
        if (!current_) {
            StateFile::Loaded<T> loaded = StateFile::load<T>(path(), &Codec::decode);
            current_ = std::move(loaded.value);
            mayReplace_ = loaded.mayReplace;
        }
        return *current_;
    }

    // Called with the lock held, so the queued writes keep the order of the changes.
    void save(const T& value) {
        if (!mayReplace_)
            return;
        std::optional<QByteArray> bytes = Codec::encode(value);
        if (!bytes)
            return;
        queue_.async(
            [file = path(), data = std::move(*bytes)] { StateFile::writeAtomically(file, data); });
    }

    const std::string fileName_;
    mutable std::mutex mutex_;
    std::optional<T> current_;
    bool mayReplace_ = true;
    std::optional<std::string> override_;
    SerialQueue queue_;
};

} // namespace sorvek
