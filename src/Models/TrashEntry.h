#pragma once

#include <cstdint>
#include <optional>

namespace sorvek {

// The entry an item became in the Trash, read right after the move: what a permanent deletion
// may remove, links included.
struct TrashEntry {
    uint64_t device = 0;
    uint64_t inode = 0;
    std::optional<uint64_t> mountID;
    bool isDirectory = false;
    bool isSymlink = false;
    std::optional<int64_t> birthNs;  // when the file system records it
    std::optional<int64_t> changeNs; // a link cannot change in place: its ctime stays
    // What arrived, measured then: the blocks of its files (each once; a link counts nothing).
    // An item may have grown since the scan: this is what the move really took away.
    int64_t bytes = 0;
    // A file's length then: unlike its blocks, it changes only with what it holds.
    std::optional<int64_t> logicalSize;

    bool operator==(const TrashEntry&) const = default;
};

} // namespace sorvek
