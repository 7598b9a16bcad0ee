#pragma once

#include "Models/TrashEntry.h"

#include <string>

namespace sorvek {

// An item a recorded cleanup moved to the Trash, as the cleanup history keeps it: enough to
// tell, in this run or a later one, that it was put back where it came from (its bytes then
// leave the cleaned totals) or left the Trash otherwise (then it is no longer followed).
struct RecordedMove {
    std::string trashPath;    // its place in the Trash
    std::string originalPath; // where it came from, where a restore puts it back
    // The entry that arrived in the Trash (device, inode, kind, birth where the file system
    // records it) and its bytes: what the move added to the cleaned totals.
    TrashEntry arrived;

    // The same move: the same entry at the same place in the Trash.
    bool sameMove(const RecordedMove& other) const {
        return trashPath == other.trashPath && arrived.device == other.arrived.device &&
               arrived.inode == other.arrived.inode;
    }
    bool operator==(const RecordedMove&) const = default;
};

} // namespace sorvek
