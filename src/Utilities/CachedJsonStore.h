#pragma once

#include "Utilities/HeldRetry.h"
#include "Utilities/SerialQueue.h"
#include "Utilities/StateFile.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvek {

// A small state file in the data folder with a cached value. The file is read once, on the
// first operation; every change is made to the cached value under the lock and kept as a
// change. On the store's own serial queue the changes not yet saved are then applied, under the
// file's lock, to what the file holds at that moment and written back atomically
// (StateFile::modify): the file follows the changes in order, callers never wait for the disk,
// and another process writing the same file loses nothing to this one. Where there is no file
// (any more), the whole cached value is written. A change that could not
// be saved (a full disk, a lock another process held too long) stays in memory and is tried again
// a few seconds later (StateFile::kRetryPause), until it lands, or sooner by the next change or a
// flush. A missing,
// unreadable or malformed file reads as `T{}`; an unreadable one is first moved aside, and
// anything the store could neither read nor move aside is never replaced (StateFile::load): the
// changes then stay unsaved, and a flush says so. A
// file a passing error kept from being read is left alone and read again later. Codec supplies
// `static std::optional<T> decode(const QByteArray&, bool* dropped)` and
// `static std::optional<QByteArray> encode(const T&)`.
template <typename T, typename Codec> class CachedJsonStore {
public:
    // With `followsFile`, each write also brings into the cached value what the file holds then
    // (another process's records), with the changes not saved yet applied on top.
    CachedJsonStore(std::string queueLabel, std::string fileName, bool followsFile = false)
        : fileName_(std::move(fileName)), followsFile_(followsFile), queue_(std::move(queueLabel)) {
    }

    T load() {
        std::lock_guard lock(mutex_);
        return cached();
    }

    // Applies `change` (T& -> void) to the cached value (read first when needed) and to the
    // file, answers the result.
    template <typename Change> T update(Change change) {
        std::lock_guard lock(mutex_);
        return applied(std::function<void(T&)>(std::move(change)));
    }

    // The same, answering only what `read` (const T& -> R) takes of the result.
    template <typename Change, typename Read> auto update(Change change, Read read) {
        std::lock_guard lock(mutex_);
        return read(appliedValue(std::function<void(T&)>(std::move(change))));
    }

    // What `read` (const T& -> R) takes of the cached value (read first when needed).
    template <typename Read> auto read(Read read) {
        std::lock_guard lock(mutex_);
        return read(std::as_const(cached()));
    }

    // Removes every entry the value holds now (T is a container). From the file only those go:
    // one another process added that this store has not seen (also while this change waited for
    // the file's lock) stays.
    T clear() {
        std::lock_guard lock(mutex_);
        // What the value holds now is handed to the change whole, not copied (tens of thousands
        // of entries, maybe): the value is left empty, as the change would leave it.
        auto seen = std::make_shared<const T>(std::exchange(cached(), T{}));
        return applied([seen = std::move(seen)](T& value) {
            std::erase_if(value, [&](const auto& entry) { return holds(*seen, entry); });
        });
    }

    // Waits until the changes are on disk, at most `bound`; one a full disk or another
    // process's lock kept in memory is tried again. True when none is left unsaved (a change the
    // store may not write to its file stays so). With a bound of zero it only starts the write.
    bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt) {
        queue_.async([this] { writePending(); });
        if (!queue_.flush(bound))
            return false;
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

    // When set, the store reads and writes exactly this file.
    void setFileOverride(std::optional<std::string> path) {
        std::lock_guard lock(mutex_);
        override_ = std::move(path);
    }

    // Waits for pending writes and forgets the cached value and any change not saved, so the
    // next operation reads the file of the current layout again.
    void reset() {
        queue_.flush();
        std::lock_guard lock(mutex_);
        current_.reset();
        pending_.clear();
        mayReplace_ = true;
        complete_ = true;
    }

    std::string filePath() const {
        std::lock_guard lock(mutex_);
        return path();
    }

private:
    // A sorted container is searched by its order: a clear of ten thousand entries is then not
    // a hundred million comparisons.
    template <typename Entry> static bool holds(const T& seen, const Entry& entry) {
        if constexpr (requires { seen.find(entry) != seen.end(); })
            return seen.find(entry) != seen.end();
        else
            return std::find(seen.begin(), seen.end(), entry) != seen.end();
    }

    std::string path() const {
        return override_ ? *override_ : StateFile::pathInDataFolder(fileName_);
    }

    // With the lock held. A value cached after a passing error is read again while no change
    // waits to be saved (a waiting one brings the file's value along when it is written).
    T& cached() {
        if (!current_ || (!complete_ && pending_.empty())) {
            StateFile::Loaded<T> loaded = StateFile::load<T>(path(), &Codec::decode);
            current_ = std::move(loaded.value);
            mayReplace_ = loaded.mayReplace || loaded.passingError;
            complete_ = !loaded.passingError;
        }
        return *current_;
    }

    // With the lock held: applies `change` to the cached value (read first when needed) and
    // saves it.
    T applied(std::function<void(T&)> change) { return appliedValue(std::move(change)); }
    const T& appliedValue(std::function<void(T&)> change) {
        T& value = cached();
        change(value);
        save(std::move(change));
        return value;
    }

    // Called with the lock held, so the changes keep their order. Where the file may not be
    // replaced the change is kept unsaved and nothing is written.
    void save(std::function<void(T&)> change) {
        pending_.push_back(std::move(change));
        if (mayReplace_)
            queue_.async([this] { writePending(); });
    }

    // On the queue: one write carries every change not yet saved.
    void writePending() {
        std::vector<std::function<void(T&)>> changes;
        std::optional<T> held; // the cached value with exactly these changes
        std::string file;
        {
            std::lock_guard lock(mutex_);
            if (!mayReplace_)
                return;
            changes = pending_;
            held = current_;
            file = path();
        }
        if (changes.empty() || !held)
            return;
        StateFile::Modified<T> modified =
            StateFile::modify<T>(file, &Codec::decode, &Codec::encode, [&](T& value, bool missing) {
                if (missing) {
                    value = std::move(*held);
                    return;
                }
                for (const auto& change : changes)
                    change(value);
            });
        std::lock_guard lock(mutex_);
        if (modified.saved == StateFile::Saved::failed) {
            retry_.schedule(queue_, [this] { writePending(); });
            return;
        }
        if (modified.saved == StateFile::Saved::leftAlone) {
            // As when the first read found it so: the changes stay unsaved, none is written.
            mayReplace_ = false;
            return;
        }
        pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(changes.size()));
        if (followsFile_ || !complete_) {
            // The file as now written (the first read failed, or it is followed), with the
            // changes made since.
            current_ = std::move(modified.value);
            for (const auto& change : pending_)
                change(*current_);
            complete_ = true;
        }
    }

    const std::string fileName_;
    const bool followsFile_;
    mutable std::mutex mutex_;
    std::optional<T> current_;
    // False when something the store may not replace stands at the path, or it may not write
    // there: the changes then stay unsaved.
    bool mayReplace_ = true;
    // False while the cached value stands for a file a passing error kept from being read.
    bool complete_ = true;
    std::vector<std::function<void(T&)>> pending_;
    std::optional<std::string> override_;
    HeldRetry retry_;
    // Last: destroyed first, it runs what is still queued while the rest is there.
    SerialQueue queue_;
};

} // namespace sorvek
