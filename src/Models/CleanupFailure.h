#pragma once

#include "Utilities/LocalText.h"

#include <QString>
#include <QUuid>

#include <string>

namespace sorvek {

// One item that could not be moved to the Trash or deleted.
struct CleanupFailure {
    QUuid id;
    LocalText name; // an item's own name, or looked up for a summary entry
    // Absolute; inside the Trash for a deletion, or the original place of an item that left the
    // Trash; empty for a summary entry.
    std::string path;
    LocalText reason; // looked up when shown
};

} // namespace sorvek
