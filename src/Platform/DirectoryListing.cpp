/*
 * Reads a folder's names with opendir and readdir, leaves out "." and "..", then sorts them by
 * byte value so callers get a stable order; a folder that cannot be opened yields nothing.
 */
#include "Platform/DirectoryListing.h"

#include <algorithm>
#include <dirent.h>
#include <string_view>

namespace sorvek {

std::optional<std::vector<std::string>> DirectoryListing::sortedNames(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sorvek
