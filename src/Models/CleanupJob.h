#pragma once

#include "Models/AppUninstallPlan.h"
#include "Models/CleanupItem.h"

#include <QString>

#include <optional>

namespace sorvek {

// One unit of a cleanup run: an item of a suggestion, or one leftover of an application item.
struct CleanupJob {
    QString groupTitle;
    CleanupItem item;
    std::optional<AppLeftover> leftover;
};

} // namespace sorvek
