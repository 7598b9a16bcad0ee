#pragma once

#include "Models/FileNode.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sorvek {

// What moving items to the Trash gives back once the Trash is emptied: the size of the files
// whose every link goes with them. A file linked twice inside one moved folder frees its size;
// one with a link that stays, in the scan or outside it, frees nothing. Items that move
// together (a cleanup, the ticked largest files) free the files whose links they share.
class FreedSpace {
public:
    // A file of the item with links in other items too: freed only where all of them go.
    struct Shared {
        uint32_t group = 0; // in the items' tree
        uint32_t links = 0; // of them in this item
        uint32_t linkCount = 0;
        int64_t size = 0;
    };
    // One item, measured among the others it may move with.
    struct Item {
        int64_t alone = 0;     // what it frees moved without the others
        int64_t keptFiles = 0; // its files with a link that no other item holds
        int64_t keptLinks = 0; // its names of those files (a file may lie in it twice)
        std::vector<Shared> shared;
    };
    using ItemRef = std::shared_ptr<const Item>;

    // The items (of one tree, none inside another) as any of them may move together. Null for
    // an item without a linked file: it frees its size (a followed link, nothing). Walks only
    // the folders that hold linked files; run with read access to the tree.
    static std::vector<ItemRef> measure(const std::vector<const FileNode*>& items);
    // What the node frees moved alone.
    static int64_t alone(const FileNode& node, const ItemRef& measured);

    // Files that items which moved together freed only together, by the items holding their
    // links: those items (places in `moved`, ascending) and the files' bytes.
    struct Together {
        std::vector<uint32_t> items;
        int64_t bytes = 0;
    };
    static std::vector<Together> together(const std::vector<ItemRef>& moved);

    // Items moving together.
    class Sum {
    public:
        // Adds an item; answers what it adds: what it frees alone and the files whose last
        // link it brings.
        int64_t add(const FileNode& node, const ItemRef& measured);
        // Adds an item whose move was measured apart: answers what that measure cannot see,
        // the files whose last link it brings.
        int64_t addMeasured(const ItemRef& measured);
        void addBytes(int64_t bytes) { bytes_ += bytes; }
        int64_t bytes() const { return bytes_; }
        // Files moved whose blocks stay: some link of theirs does not go.
        int64_t keptFiles() const;

    private:
        struct Seen {
            uint32_t links = 0;
            uint32_t linkCount = 0;
        };
        int64_t bytes_ = 0;
        int64_t kept_ = 0;
        std::unordered_map<uint32_t, Seen> shared_;
    };
};

} // namespace sorvek
