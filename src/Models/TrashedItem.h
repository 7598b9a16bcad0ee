#pragma once

#include "Models/TrashRequest.h"

#include <QString>

namespace sorvek {

// An item a cleanup moved to the Trash whose place there is known (request.url).
struct TrashedItem {
    QString name;
    TrashRequest request;
};

} // namespace sorvek
