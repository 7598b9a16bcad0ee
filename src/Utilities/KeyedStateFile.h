#pragma once

#include "Utilities/HeldRetry.h"
#include "Utilities/SerialQueue.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sorvek {

// A settings file of independent keys (JsonSettingsFormat): the preferences, the windows' frames.
// Its values are read once and changed in memory at once; the file is written on the file's own
// queue, so no caller ever waits on the disk or on another process's lock. A write sets and
// removes only the keys changed here, under the file's lock, in the file as it is then, so
// another process sharing the file keeps its own keys; where there is no file, every value is
// written. A change a write could not save (a full disk, a lock held elsewhere too long) is kept
// and tried again a few seconds later (StateFile::kRetryPause) until it lands, or sooner by the
// next write or flush; it then sets its key only while the file still holds for it what it held
// when that first write failed, so a value another copy saved since is not overwritten with an
// older one but taken in. Something the store may not replace, or could not read for a passing
// error, is handled as StateFile::load says; a change the store may not write there stays
// unsaved. Safe from any thread.
class KeyedStateFile {
public:
    explicit KeyedStateFile(std::string queueLabel);

    // Uses the file at `path` from now on. When another file was in use, what is pending for it
    // is written first (waiting a few seconds at most) and its values are forgotten.
    void use(const std::string& path);
    bool inUse() const;
    std::string path() const;

    QVariant value(const QString& key);
    bool contains(const QString& key);
    // Sets each key to its value; an invalid value removes the key.
    void change(const QVariantMap& changes);

    // Writes what is not saved yet and waits for it, at most `bound`; true when everything is on
    // disk, false while a change is not (also where the file may not be replaced). With a bound
    // of zero it only starts the write.
    bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    // Waits for what is queued (at most `bound`), then forgets the values and every unsaved
    // change: the next use reads a file again.
    void close(std::optional<std::chrono::milliseconds> bound = std::nullopt);

private:
    struct Unsaved {
        QVariant value; // invalid: remove the key
        uint64_t revision = 0;
        // Once a write of this change failed: what the file held for the key then (invalid: no
        // key). Another value there later is another copy's newer one.
        std::optional<QVariant> seen;
    };

    QVariantMap& values(); // with the mutex held
    void write();          // on the queue

    mutable std::mutex mutex_;
    std::string path_;
    std::optional<QVariantMap> values_;
    // False when something the store may not replace stands at the path, or it may not write
    // there: the changes then stay unsaved.
    bool mayReplace_ = true;
    // False while the values stand for a file a passing error kept from being read.
    bool complete_ = true;
    std::map<QString, Unsaved> unsaved_;
    uint64_t revision_ = 0;
    bool writeQueued_ = false; // a write waits on the queue and has not started
    HeldRetry retry_;          // a try of what a failed write kept, due later

    // Last: destroyed first, it runs what is still queued while the rest is there.
    SerialQueue queue_;
};

} // namespace sorvek
