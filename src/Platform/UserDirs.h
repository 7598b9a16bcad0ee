#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvek::UserDirs {

// The user's folder of a kind ("DOWNLOAD", "PICTURES", ...) from
// $XDG_CONFIG_HOME/user-dirs.dirs of the current layout; nothing when the file names none
// (or names the home folder itself, which disables the entry).
std::optional<std::string> lookup(std::string_view kind);

// The file's format: lines `XDG_<KIND>_DIR="$HOME/..."` or `XDG_<KIND>_DIR="/..."`, the last
// one winning; backslash escapes the next character; anything else is ignored.
std::optional<std::string> parse(std::string_view contents, std::string_view kind,
                                 const std::string& home);

} // namespace sorvek::UserDirs
