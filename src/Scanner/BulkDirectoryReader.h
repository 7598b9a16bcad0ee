#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace sorvek {

// Lists one open folder in bulk: all of its names with one getdents64 buffer, then one statx per
// entry relative to the folder's descriptor. Answers the whole folder or nothing: any doubt
// about an entry makes the caller list the folder the slow way instead.
class BulkDirectoryReader {
public:
    struct Entry {
        enum class Kind : uint32_t {
            file = 1,
            directory = 2,
            blockDevice = 3,
            characterDevice = 4,
            symlink = 5,
            socket = 6,
            fifo = 7,
        };
        std::string_view name; // raw bytes, into the listing's buffer
        Kind kind = Kind::file;
        uint64_t fileID = 0;
        uint64_t device = 0;
        int64_t modificationNs = INT64_MIN; // INT64_MIN: not reported
        int64_t allocatedSize = 0;          // 0 for folders and links
        uint32_t linkCount = 0;             // 0 for folders and links
        // A folder on another mount (a mount root, or another device than the listed folder's):
        // it needs a node of its own that knows its path and device.
        bool requiresDirectoryLookup = false;
        bool isHidden = false; // the name begins with "."
    };

    // Storage a caller keeps across folders, so a listing allocates nothing once warm.
    struct Listing {
        std::vector<char> buffer;
        std::vector<Entry> entries;
    };

    // Fills `out.entries` with every entry of the folder open at `dirfd`, in the file system's
    // order, or answers false. `folderDevice` is the folder's own device. `isCancelled` is
    // polled every 64 entries and after each batch; a cancelled read answers false. Symbolic
    // links come back as `symlink` without their facts (they are never sized or followed here).
    static bool read(int dirfd, uint64_t folderDevice, bool skipsHidden,
                     const std::function<bool()>& isCancelled, Listing& out);
};

} // namespace sorvek
