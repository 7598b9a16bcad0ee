#pragma once

#include "Utilities/Date.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvek {

// Scan-time identity snapshot of an item to be moved to the Trash or deleted for good.
struct TrashRequest {
    std::string url; // absolute path (bytes); inside a TrashedItem, the item's place in the Trash
    bool isDirectory = false;
    uint64_t fileID = 0;
    int64_t size = 0;
    std::optional<Date> modificationDate;
    bool isSymlink = false;
    // Device of the item when the scan knew it; inode numbers are only unique per device.
    std::optional<uint64_t> device;
};

} // namespace sorvek
