#include "Models/CleanupSuggestion.h"

#include <algorithm>

namespace sorvek {

int64_t CleanupSuggestion::totalSize() const {
    int64_t total = 0;
    for (const auto& item : items)
        total += item.node ? item.node->size() : 0;
    return total;
}

std::vector<std::string> CleanupSuggestion::iconPaths(size_t limit) const {
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (out.size() >= limit)
            break;
        if (!item.iconPath)
            continue;
        if (std::find(out.begin(), out.end(), *item.iconPath) == out.end())
            out.push_back(*item.iconPath);
    }
    return out;
}

} // namespace sorvek
