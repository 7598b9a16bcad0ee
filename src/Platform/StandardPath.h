#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// The pieces of a path between its slashes, without empty ones and "."; ".." is kept for the
// caller to judge.
std::vector<std::string_view> pathComponents(std::string_view path);

// An absolute path in its plain form, worked out from the text alone (links are not
// resolved): no empty, "." or ".." components and no trailing slash; "/" stays "/".
// A relative path keeps its leading ".." components.
std::string standardizedPath(std::string_view path);

// The path with every link, "." and ".." resolved against the file system; nothing when some
// component does not exist or cannot be looked up.
std::optional<std::string> canonicalPath(const std::string& path);

// Where a path leads when its last component is a symbolic link: the canonical path of what
// the link leads to (the path as given when that cannot be worked out); any other path as
// given. A folder named through a link is then looked at, and kept, where it really is.
std::string throughLastLink(const std::string& path);

} // namespace sorvek
