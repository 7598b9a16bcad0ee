#pragma once

#include "Models/CleanupItem.h"
#include "Models/CleanupTier.h"

#include <QString>
#include <QUuid>

#include <cstddef>
#include <string>
#include <vector>

namespace sorvek {

// The items one cleanup rule found, in the engine's order.
struct CleanupSuggestion {
    QUuid id;
    QString title;
    QString detail;
    QString symbol; // symbol name shown beside the title
    CleanupTier tier;
    std::vector<CleanupItem> items;

    // Sum of the items' sizes; computed, never stored.
    int64_t totalSize() const;
    // Up to `limit` distinct icon paths, in item order.
    std::vector<std::string> iconPaths(size_t limit) const;
};

} // namespace sorvek
