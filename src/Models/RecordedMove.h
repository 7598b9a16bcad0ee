#pragma once

#include "Models/TrashEntry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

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

    bool operator==(const RecordedMove&) const = default;
};

// Files a recorded cleanup freed only because several of its items went together: each has a
// link in every one of them and in nothing that stayed. Putting any of them back brings the
// files back. `moves` are the items' places in the list recorded with it.
struct FreedTogether {
    int64_t bytes = 0;
    std::vector<uint32_t> moves;

    bool operator==(const FreedTogether&) const = default;
};

// Values found by a move: the entry that arrived in the Trash and its place there. Holds the
// places by address (they must outlive the index), so that thousands of moves cost no copies.
template <typename T> class MoveIndex {
public:
    void add(const std::string& trashPath, const TrashEntry& arrived, T value) {
        entries_.push_back({arrived.device, arrived.inode, &trashPath, std::move(value)});
        sorted_ = false;
    }

    // The value of the first move added with this place and entry; none when there is none.
    const T* find(const std::string& trashPath, const TrashEntry& arrived) {
        if (!sorted_) {
            std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
            });
            sorted_ = true;
        }
        auto at = std::lower_bound(
            entries_.begin(), entries_.end(), std::tie(arrived.device, arrived.inode),
            [](const Entry& e, const auto& key) { return std::tie(e.device, e.inode) < key; });
        for (; at != entries_.end() && at->device == arrived.device && at->inode == arrived.inode;
             ++at)
            if (*at->trashPath == trashPath)
                return &at->value;
        return nullptr;
    }

private:
    struct Entry {
        uint64_t device;
        uint64_t inode;
        const std::string* trashPath;
        T value;
    };
    std::vector<Entry> entries_;
    bool sorted_ = true;
};

} // namespace sorvek
