#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace sorvek::OsRelease {

// The system's PRETTY_NAME from /etc/os-release (else /usr/lib/os-release) under the current
// layout's system root; nothing when neither names one.
std::optional<QString> prettyName();

// The file's format: KEY=VALUE lines, values bare or in single or double quotes; in double
// quotes a backslash escapes ", \, $ and `. Empty values count as none.
std::optional<QString> parsePrettyName(std::string_view contents);

} // namespace sorvek::OsRelease
