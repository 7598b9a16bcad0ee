#pragma once

#include "Models/TrashRequest.h"
#include "Utilities/LocalText.h"

#include <QString>

#include <optional>

namespace sorvek {

// An item a cleanup moved to the Trash whose place there is known (request.url).
struct TrashedItem {
    QString name;
    TrashRequest request;
    // Set once a deletion found it gone from its place in the Trash (restored or removed by
    // someone else): why. Deleting it again cannot succeed, so it is not tried again.
    std::optional<LocalText> leftTrash;
};

} // namespace sorvek
