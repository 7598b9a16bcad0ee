#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// The entries of one folder, by name.
class DirectoryListing {
public:
    // Every name but "." and "..", sorted by bytes (the folder's own order is arbitrary);
    // nothing when the folder cannot be listed.
    static std::optional<std::vector<std::string>> sortedNames(const std::string& folder);
};

} // namespace sorvek
