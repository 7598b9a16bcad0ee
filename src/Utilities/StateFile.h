#pragma once

#include "Utilities/Date.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    // device, or an unreadable file that could not be moved aside. It is then left as it is.
    bool mayReplace = true;
};

// Moves a file the store cannot read aside, beside it as NAME.unreadable-DATE, so the next
// write does not destroy what the user had; says so on standard error. False when it stays.
bool setAside(const std::string& path);

// Reads `path` without blocking and decodes it with `decode` (QByteArray ->
// std::optional<T>). Missing: T{}. A regular file that is unreadable, too large or does not
// decode is set aside and reads as T{}. Anything else at the path is left alone, named on
// standard error, and reads as T{} that must not replace it.
template <typename T, typename Decode>
Loaded<T> load(const std::string& path, Decode decode, int64_t maxBytes = kMaxBytes);

// Replaces the file in one step (a reader never sees half a file), creating the folders
// above it. False on any error; callers ignore it.
bool writeAtomically(const std::string& path, const QByteArray& bytes);

// The document's top-level array or object; nothing for malformed JSON or the other kind.
std::optional<QJsonArray> jsonArray(const QByteArray& json);
std::optional<QJsonObject> jsonObject(const QByteArray& json);

// The records of a list are independent: one that is not an object or does not decode through
// `decode` (QJsonObject -> std::optional<T>) is dropped and the others are kept. Nothing when
// the list has records and not one of them decodes: that is not a list of ours.
template <typename T, typename Decode>
std::optional<std::vector<T>> decodeObjects(const QJsonArray& array, Decode decode) {
    std::vector<T> out;
    out.reserve(size_t(array.size()));
    for (const QJsonValue& item : array) {
        if (!item.isObject())
            continue;
        if (std::optional<T> value = decode(item.toObject()))
            out.push_back(std::move(*value));
    }
    if (out.empty() && !array.isEmpty())
        return std::nullopt;
    return out;
}

// The strings of `array` as text (UTF-8 bytes), under the same rule: other elements are
// dropped; nothing when there are elements and none is a string.
std::optional<std::vector<std::string>> decodeStrings(const QJsonArray& array);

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
enum class Found { missing, read, unreadable, foreign };
// The bytes when `read`; `unreadable` is a regular file that could not be read whole.
Found find(const std::string& path, int64_t maxBytes, QByteArray& bytes);
// Says once per path that something other than a regular file stands there.
void reportForeign(const std::string& path);
} // namespace detail

template <typename T, typename Decode>
Loaded<T> load(const std::string& path, Decode decode, int64_t maxBytes) {
    QByteArray bytes;
    switch (detail::find(path, maxBytes, bytes)) {
    case detail::Found::missing:
        return {};
    case detail::Found::foreign:
        detail::reportForeign(path);
        return {T{}, false};
    case detail::Found::read:
        if (std::optional<T> value = decode(bytes))
            return {std::move(*value), true};
        break;
    case detail::Found::unreadable:
        break;
    }
    return {T{}, setAside(path)};
}

} // namespace sorvek::StateFile
