#pragma once

#include "Models/AppPurpose.h"
#include "Utilities/Date.h"

#include <optional>

namespace sorvek {

// An application's purpose and when it was last used, when the platform knows.
struct AppInfo {
    AppPurpose purpose;
    std::optional<Date> lastUsed;
};

} // namespace sorvek
