#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

namespace sorvek::JsonSettingsFormat {

// Settings files hold one flat JSON object, so a value keeps its type across a restart: the
// text "5" stays text, the number 5 a number, a list a list. They are a few dozen small values.
constexpr qint64 kMaxBytes = 1024 * 1024;

// Nothing when the file is not a JSON object of at most kMaxBytes; null values are left out.
std::optional<QVariantMap> decode(const QByteArray& json);
QByteArray encode(const QVariantMap& map);

} // namespace sorvek::JsonSettingsFormat
