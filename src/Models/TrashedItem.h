#pragma once

#include "Models/TrashRequest.h"
#include "Utilities/LocalText.h"

#include <QString>

#include <optional>
#include <string>

namespace sorvek {

// An item a cleanup moved to the Trash whose place there is known (request.url).
struct TrashedItem {
    QString name;
    TrashRequest request;
    // Set once a deletion found it gone from its place in the Trash (restored or removed by
    // someone else): why. Deleting it again cannot succeed, so it is not tried again.
    std::optional<LocalText> leftTrash;
    // Where it was before the move (absolute): where a restored item is found again.
    std::string originalPath;
};

} // namespace sorvek
