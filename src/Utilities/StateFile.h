#pragma once

#include "Platform/FileOwner.h"
#include "Platform/LockFile.h"
#include "Utilities/Date.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sorvek::StateFile {

// The state files are small; anything larger is not ours and is treated as unreadable.
constexpr int64_t kMaxBytes = 16 * 1024 * 1024;

// `name` inside the application's data folder ($XDG_DATA_HOME/Sorvek) of the current layout.
std::string pathInDataFolder(std::string_view name);

// The whole file, when it is a readable regular file of at most `maxBytes`; nothing otherwise
// (missing, a folder, a device or pipe, too large, unreadable).
std::optional<QByteArray> read(const std::string& path, int64_t maxBytes = kMaxBytes);

// A state file as a store finds it before it may replace it.
template <typename T> struct Loaded {
    T value{};
    // False while something the store has not read stands at the path: a FIFO, a folder, a
    // device, an unreadable file that could not be moved aside, or a file a passing error kept
    // from being read. It is then left as it is.
    bool mayReplace = true;
    // A passing error (no descriptor or memory to spare, an I/O error) kept the file from being
    // read: it stays where it is and a later read may well succeed.
    bool passingError = false;
    // Nothing stood at the path (or the file was set aside).
    bool missing = false;
};

// What the file holds now, read without its lock (a write renames a whole new file into place,
// so a reader never sees half of one) and without setting anything aside or saying anything: T{}
// when nothing is there, nothing when it cannot be read or does not decode.
template <typename T, typename Decode>
std::optional<T> peek(const std::string& path, Decode decode, int64_t maxBytes = kMaxBytes);

// Moves a file the store cannot read aside, beside it as NAME.unreadable-DATE, so the next
// write does not destroy what the user had; says so on standard error. False when it stays.
bool setAside(const std::string& path);

// Keeps a copy of `bytes`, the file at `path` as it was read, beside it under the name
// setAside gives, unless a copy with exactly these bytes is already there; says so on
// standard error. For a file whose good records are kept while bad ones are dropped.
bool keepCopyAside(const std::string& path, const QByteArray& bytes);

// Reads `path` without blocking and decodes it with `decode` (QByteArray -> std::optional<T>,
// or (QByteArray, bool* dropped) when it can drop records it cannot read and keep the others).
// Missing: T{}. A regular file that is too large or does not decode, or that this user may not
// read, is set aside and reads as T{}; of one that lost records on the way a copy is kept
// aside, once (while no copy can be kept, the records read must not replace it, as after a
// passing error).
// A passing error leaves the file where it is, says so, and reads as T{} that must not replace
// it; so does anything at the path that is not a regular file.
template <typename T, typename Decode>
Loaded<T> load(const std::string& path, Decode decode, int64_t maxBytes = kMaxBytes);

// Replaces the file in one step (a reader never sees half a file): the bytes go to a new file
// beside it, which must be written whole and synced before it is renamed over the old one, so
// a full disk leaves the old file as it was. A link to a file is followed and its target
// replaced, save where a run with privileges the home's owner lacks would follow it to what
// that owner does not own (FileOwner::followEntry: EACCES). Every step is taken in the folder
// opened once (FileOwner::openFolder), never through the path again. The new file keeps the old
// one's owner, group and permissions (where the process may give it away: see FileOwner). False
// on any error, with errno set.
bool replaceFile(const std::string& path, const QByteArray& bytes);

// replaceFile, creating the folders above the file first (FileOwner::makeFolders). `*refused`
// tells a write a run as another user refused (FileOwner::openFolder, followEntry), and has said
// so, from any other failure.
bool writeAtomically(const std::string& path, const QByteArray& bytes, bool* refused = nullptr);

// How long a write waits for another process that is writing the same file.
constexpr std::chrono::milliseconds kLockPatience{2000};
// How soon a store tries again a write that could not be saved (a lock another process held too
// long, a full disk), so that the change lands without waiting for the next one.
constexpr std::chrono::milliseconds kRetryPause{3000};

// The exclusive lock on NAME.lock beside a state file, so processes sharing one home take turns
// to read the file, change it and write it back. Waits at most `patience` for another holder.
LockFile lock(const std::string& path, std::chrono::milliseconds patience = kLockPatience);

enum class Saved {
    written,
    // Not saved now (a full disk, a passing error reading the file, another process holding
    // the lock too long); a later try may be.
    failed,
    // Something the store may not replace stands at the path (or the path leads where this run
    // must not write: FileOwner::openFolder), or the value does not encode.
    leftAlone,
};

template <typename T> struct Modified {
    Saved saved = Saved::leftAlone;
    // What the file holds now that the change is applied (when written).
    T value{};
};

// Under the file's lock: reads the file as it is now (as `load` does), applies `change`
// (T&, bool missing -> void; missing when there was no file to read) to what it holds and writes
// the result with `encode` (const T& -> QByteArray or std::optional<QByteArray>). So a change
// another process made meanwhile is kept and only this change is added. A failed write leaves the
// old file and says so on standard error, once until a write of the file succeeds again; so does
// a lock another process holds too long. New files that writes killed halfway left beside the
// file are removed first. The file's folder is opened once (FileOwner::openFolder) and every step
// is taken in it. Nothing is done where the way to the file is refused.
template <typename T, typename Decode, typename Encode, typename Change>
Modified<T> modify(const std::string& path, Decode decode, Encode encode, Change change,
                   int64_t maxBytes = kMaxBytes);

// The document's top-level array or object; nothing for malformed JSON or the other kind.
std::optional<QJsonArray> jsonArray(const QByteArray& json);
std::optional<QJsonObject> jsonObject(const QByteArray& json);

// The records of a list are independent: one that is not an object or does not decode through
// `decode` (QJsonObject -> std::optional<T>) is dropped and the others are kept. Nothing when
// the list has records and not one of them decodes: that is not a list of ours.
// `dropped`, when given, is set when a record was dropped.
template <typename T, typename Decode>
std::optional<std::vector<T>> decodeObjects(const QJsonArray& array, Decode decode,
                                            bool* dropped = nullptr) {
    std::vector<T> out;
    out.reserve(size_t(array.size()));
    for (const QJsonValue& item : array) {
        std::optional<T> value = item.isObject() ? decode(item.toObject()) : std::nullopt;
        if (value)
            out.push_back(std::move(*value));
        else if (dropped)
            *dropped = true;
    }
    if (out.empty() && !array.isEmpty())
        return std::nullopt;
    return out;
}

// The strings of `array` as text (UTF-8 bytes), under the same rule: other elements are
// dropped; nothing when there are elements and none is a string.
std::optional<std::vector<std::string>> decodeStrings(const QJsonArray& array,
                                                      bool* dropped = nullptr);

// Dates count seconds from 2001-01-01 00:00:00 UTC as a floating-point JSON number.
double encodeDate(Date date);
// Any JSON number is a date; values beyond what a Date holds are pinned to its range.
std::optional<Date> decodeDate(const QJsonValue& value);

// An integer JSON number that fits a signed 64-bit value (3 and 3.0 alike); nothing for
// fractions, values out of range or other types.
std::optional<int64_t> decodeInt64(const QJsonValue& value);

// Text of a JSON string as UTF-8 bytes; nothing for other types.
std::optional<std::string> decodeString(const QJsonValue& value);

bool isValidUtf8(std::string_view bytes);
// Lossy: invalid sequences become U+FFFD. Only for text that never names a file again.
QString repairedText(std::string_view bytes);

namespace detail {
// A state file's folder, opened once (FileOwner::openFolder) so that every step of a read or a
// write is taken in the folder that was checked, never through the path resolved again.
struct Place {
    std::string path;
    std::string name; // in `folder`
    std::optional<FileOwner::Folder> folder;
    // The way to the folder leads where this run must not write (said once).
    bool refused = false;
    // Why the folder could not be opened.
    int error = 0;
};
// `create`: the missing folders are made.
Place open(const std::string& path, bool create);

enum class Found { missing, read, unreadable, foreign, unavailable, refused };
// The bytes when `read`. `unreadable`: a regular file too large or that this user may not
// read; `unavailable`: a passing error, with `error` set to it; `refused`: it leads where this
// run must not go (said once).
Found find(const std::string& path, int64_t maxBytes, QByteArray& bytes, int& error);
Found find(const Place& place, int64_t maxBytes, QByteArray& bytes, int& error);
// Says once per path that something other than a regular file stands there.
void reportForeign(const std::string& path);
void reportPassingError(const std::string& path, int error);
void reportBusy(const std::string& path);
// The run may change the file at all: the way to it is not refused.
bool mayChange(const Place& place);
// A write of `path` succeeded: its next failure is said again.
void reportSaved(const std::string& path);
LockFile lock(const Place& place, std::chrono::milliseconds patience);
// Removes the new files of writes to the file that were killed before they ended (with the lock
// held, so no other write of the file is under way).
void removeStaleTemporaries(const Place& place);
bool setAside(const Place& place);
bool keepCopyAside(const Place& place, const QByteArray& bytes);
bool replaceFile(const Place& place, const QByteArray& bytes);
// Writes `bytes` in place of the file; says on standard error when that fails.
bool save(const Place& place, const QByteArray& bytes);

template <typename T, typename Decode>
std::optional<T> decode(Decode& decode, const QByteArray& bytes, bool& dropped) {
    if constexpr (std::is_invocable_v<Decode&, const QByteArray&, bool*>)
        return decode(bytes, &dropped);
    else
        return decode(bytes);
}

template <typename T, typename Decode>
Loaded<T> load(const Place& place, Decode decode, int64_t maxBytes) {
    QByteArray bytes;
    int error = 0;
    switch (find(place, maxBytes, bytes, error)) {
    case Found::missing:
        return {T{}, true, false, true};
    case Found::foreign:
        reportForeign(place.path);
        return {T{}, false};
    case Found::refused:
        return {T{}, false};
    case Found::unavailable:
        reportPassingError(place.path, error);
        return {T{}, false, true};
    case Found::read: {
        bool dropped = false;
        if (std::optional<T> value = detail::decode<T>(decode, bytes, dropped)) {
            // What the records that were dropped held is not destroyed before a copy is kept:
            // until then the file is left alone, as after a passing error.
            if (dropped && !keepCopyAside(place, bytes))
                return {std::move(*value), false, true};
            return {std::move(*value), true};
        }
        break;
    }
    case Found::unreadable:
        break;
    }
    const bool setAsideNow = setAside(place);
    return {T{}, setAsideNow, false, setAsideNow};
}
} // namespace detail

template <typename T, typename Decode>
Loaded<T> load(const std::string& path, Decode decode, int64_t maxBytes) {
    return detail::load<T>(detail::open(path, false), decode, maxBytes);
}

template <typename T, typename Decode>
std::optional<T> peek(const std::string& path, Decode decode, int64_t maxBytes) {
    QByteArray bytes;
    int error = 0;
    switch (detail::find(path, maxBytes, bytes, error)) {
    case detail::Found::missing:
        return T{};
    case detail::Found::read: {
        bool dropped = false;
        return detail::decode<T>(decode, bytes, dropped);
    }
    case detail::Found::unreadable:
    case detail::Found::foreign:
    case detail::Found::unavailable:
    case detail::Found::refused:
        break;
    }
    return std::nullopt;
}

template <typename T, typename Decode, typename Encode, typename Change>
Modified<T> modify(const std::string& path, Decode decode, Encode encode, Change change,
                   int64_t maxBytes) {
    const detail::Place place = detail::open(path, true);
    if (!detail::mayChange(place))
        return {Saved::leftAlone, {}};
    const LockFile held = detail::lock(place, kLockPatience);
    if (held.state() == LockFile::State::busy) {
        detail::reportBusy(path);
        return {Saved::failed, {}};
    }
    detail::removeStaleTemporaries(place);
    Loaded<T> loaded = detail::load<T>(place, decode, maxBytes);
    if (!loaded.mayReplace)
        return {loaded.passingError ? Saved::failed : Saved::leftAlone, {}};
    change(loaded.value, loaded.missing);
    const std::optional<QByteArray> bytes = encode(std::as_const(loaded.value));
    if (!bytes)
        return {Saved::leftAlone, {}};
    if (!detail::save(place, *bytes))
        return {Saved::failed, {}};
    detail::reportSaved(path);
    return {Saved::written, std::move(loaded.value)};
}

} // namespace sorvek::StateFile
