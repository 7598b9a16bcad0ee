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

// Replaces the file in one step (a reader never sees half a file), creating the folders
// above it. False on any error; callers ignore it.
bool writeAtomically(const std::string& path, const QByteArray& bytes);

// The document's top-level array or object; nothing for malformed JSON or the other kind.
std::optional<QJsonArray> jsonArray(const QByteArray& json);
std::optional<QJsonObject> jsonObject(const QByteArray& json);

// Every element of `array` through `decode` (QJsonObject -> std::optional<T>); nothing as soon
// as one element is not an object or does not decode.
template <typename T, typename Decode>
std::optional<std::vector<T>> decodeObjects(const QJsonArray& array, Decode decode) {
    std::vector<T> out;
    out.reserve(size_t(array.size()));
    for (const QJsonValue& item : array) {
        if (!item.isObject())
            return std::nullopt;
        std::optional<T> value = decode(item.toObject());
        if (!value)
            return std::nullopt;
        out.push_back(std::move(*value));
    }
    return out;
}

// Every element of `array` as text (UTF-8 bytes); nothing when one is not a string.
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

} // namespace sorvek::StateFile
