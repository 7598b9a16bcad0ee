#pragma once

#include "Utilities/Date.h"

#include <QString>

#include <optional>

namespace sorvek {

// What the inspector and the cleanup rows show beside an application bundle.
struct AppDetails {
    std::optional<QString> vendor;
    std::optional<QString> version;
    std::optional<Date> lastUsed;
    bool fromAppStore = false;

    bool isEmpty() const { return !vendor && !version && !lastUsed && !fromAppStore; }
};

} // namespace sorvek
