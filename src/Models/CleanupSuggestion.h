#pragma once

#include "Models/CleanupItem.h"
#include "Models/CleanupTier.h"
#include "Utilities/LocalText.h"

#include <QString>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sorvek {

// The items one cleanup rule found, in the engine's order.
struct CleanupSuggestion {
    QUuid id;
    LocalText title;
    LocalText detail;
    QString symbol; // symbol name shown beside the title
    CleanupTier tier;
    std::vector<CleanupItem> items;
    // For a title that counts its folders ("node_modules（%lld 个项目）"): that key, and the key
    // naming part of them (the count offered, then the count taken), both plural keys.
    const char* countedTitleKey = nullptr;
    const char* countedPartKey = nullptr;

    // What moving all its items frees; computed, never stored.
    int64_t totalSize() const;
    // What moving every item of these suggestions together frees.
    static int64_t freedBytes(const std::vector<CleanupSuggestion>& suggestions);
    // Up to `limit` distinct icon paths, in item order.
    std::vector<std::string> iconPaths(size_t limit) const;
    // What `taken` of the items are called (a receipt's row): the title when every item (or
    // none) was taken, else the part of it ("1 of 2 projects").
    LocalText titleForPart(int64_t taken) const;
    // titleForPart for later, without holding the items.
    std::function<LocalText(int64_t taken)> partNamer() const;
};

} // namespace sorvek
