#pragma once

#include <string>
#include <string_view>

namespace sorvek {

// An absolute path in its plain form, worked out from the text alone (links are not
// resolved): no empty, "." or ".." components and no trailing slash; "/" stays "/".
// A relative path keeps its leading ".." components.
std::string standardizedPath(std::string_view path);

} // namespace sorvek
