#pragma once

#include "Models/AppUninstallPlan.h"
#include "Models/CleanupItem.h"
#include "Utilities/LocalText.h"

#include <QString>

#include <functional>
#include <optional>

namespace sorvek {

// One unit of a cleanup run: an item of a suggestion, or one leftover of an application item.
struct CleanupJob {
    QString groupTitle;
    CleanupItem item;
    std::optional<AppLeftover> leftover;
    // The receipt's name for what of the group moved, given how many of the items sent stayed;
    // none: the group's title.
    std::function<LocalText(int64_t stayed)> groupName = {};
};

} // namespace sorvek
