#pragma once

#include "Models/TrashEntry.h"
#include "Utilities/Date.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvek {

class FileNode;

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
    // When the scan that saw the item started (FileIdentity::clockNow()). Inode numbers are
    // reused: an item born at or after this instant is not the one the scan saw.
    std::optional<Date> scanStarted;
    // For an item in the Trash: the entry that arrived there, which the deletion compares with.
    std::optional<TrashEntry> arrived;

    // What removing the item gives back: what arrived in the Trash when that was measured, else
    // the scanned size. A link the scan followed carries the size of what it points to, but
    // only the link itself goes.
    int64_t freedBytes() const {
        if (arrived)
            return arrived->bytes;
        return isSymlink ? 0 : size;
    }

    // The snapshot of a scanned node: its path, kind, inode, device, size and date.
    static TrashRequest fromNode(const FileNode& node,
                                 std::optional<Date> scanStarted = std::nullopt);
};

} // namespace sorvek
