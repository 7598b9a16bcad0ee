/*
 * Works out what moving a set of items would free, given files hard-linked across several places.
 * measure walks each item for linked nodes and groups them by file. A file whose links all lie in
 * one item stays in that item's size. Otherwise the item is charged only for its links, and the
 * file is recorded as kept or shared. together lists which sets of items free a shared file only
 * jointly. Sum adds items one at a time and counts each shared file once, when its last link
 * arrives.
 */
#include "Models/FreedSpace.h"

#include "Models/FileTree.h"

#include <algorithm>
#include <map>

namespace sorvek {

// For example, take a file with 3 links on disk: item 0 holds two links including the carrier, and
// item 1 holds one. Two items are touched, so item 0's alone loses the size and both items get a
// shared entry, with 2 and 1 links of 3. Had only item 0 been touched, with two of its three
// links, that file would count as kept.
std::vector<FreedSpace::ItemRef> FreedSpace::measure(const std::vector<const FileNode*>& items) {
    struct Hit {
        uint32_t group;
        uint32_t item;
        const FileNode* link;
    };
    std::vector<Hit> hits;
    const FileTree* tree = nullptr;
    std::vector<const FileNode*> pending;
    for (size_t i = 0; i < items.size(); ++i) {
        const FileNode* node = items[i];
        // A followed link moves alone: nothing behind it goes.
        if (!node || node->isSymlink() || !(node->isLinked() || node->holdsLinks()))
            continue;
        // Group places are looked up in the tree of the first item that has links, for every item.
        if (!tree)
            tree = FileTree::owning(node);
        pending.assign(1, node);
        while (!pending.empty()) {
            const FileNode* at = pending.back();
            pending.pop_back();
            if (at->isLinked()) {
                hits.push_back({at->linkGroup(), uint32_t(i), at});
                continue;
            }
            for (const FileNode* child : at->children())
                if (child->isLinked() || (child->holdsLinks() && !child->isSymlink()))
                    pending.push_back(child);
        }
    }
    std::vector<std::shared_ptr<Item>> made(items.size());
    // With no linked files, every item gets a null measure and alone falls back to the node's
    // size.
    if (!tree || hits.empty())
        return std::vector<ItemRef>(items.size());
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.group != b.group ? a.group < b.group : a.item < b.item;
    });
    for (size_t i = 0; i < hits.size();) {
        size_t end = i;
        size_t itemsTouched = 0;
        for (; end < hits.size() && hits[end].group == hits[i].group; ++end)
            if (end == i || hits[end].item != hits[end - 1].item)
                ++itemsTouched;
        const FileTree::LinkGroup* group = tree->linkGroup(hits[i].group);
        // An unknown group is skipped. One item touched with hits at least equal to linkCount
        // means the file goes wholly with it.
        if (!group || (itemsTouched == 1 && end - i >= group->linkCount)) {
            i = end; // every link inside one item: its size is the item's
            continue;
        }
        for (size_t at = i; at < end;) {
            const uint32_t index = hits[at].item;
            uint32_t links = 0;
            bool carries = false;
            for (; at < end && hits[at].item == index; ++at, ++links)
                carries = carries || hits[at].link == group->carrier;
            auto& item = made[index];
            if (!item) {
                item = std::make_shared<Item>();
                item->alone = items[index]->size();
            }
            // The tree counts the file where its carrier lies; the item frees it only with
            // the others.
            if (carries)
                item->alone -= group->size;
            if (itemsTouched == 1) {
                item->keptFiles += 1;
                item->keptLinks += links;
            }
            else
                item->shared.push_back({hits[i].group, links, group->linkCount, group->size});
        }
        i = end;
    }
    return {made.begin(), made.end()};
}

int64_t FreedSpace::alone(const FileNode& node, const ItemRef& measured) {
    if (measured)
        return measured->alone;
    return node.isSymlink() ? 0 : node.size();
}

// Groups the moved items' shared files by group and keeps those whose links together reach the
// disk's link count. Each such file's size is added to the sorted set of items that hold it. For
// the 2 + 1 of 3 example, the set {0, 1} gains the file's size.
std::vector<FreedSpace::Together> FreedSpace::together(const std::vector<ItemRef>& moved) {
    struct Hit {
        uint32_t group;
        uint32_t item;
        const Shared* file;
    };
    std::vector<Hit> hits;
    for (size_t i = 0; i < moved.size(); ++i)
        if (moved[i])
            for (const Shared& file : moved[i]->shared)
                hits.push_back({file.group, uint32_t(i), &file});
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.group != b.group ? a.group < b.group : a.item < b.item;
    });
    std::map<std::vector<uint32_t>, int64_t> sets;
    std::vector<uint32_t> items;
    for (size_t i = 0; i < hits.size();) {
        uint32_t links = 0;
        items.clear();
        size_t end = i;
        for (; end < hits.size() && hits[end].group == hits[i].group; ++end) {
            links += hits[end].file->links;
            items.push_back(hits[end].item);
        }
        // As Sum counts it: freed once its last link went.
        if (links >= hits[i].file->linkCount)
            sets[items] += hits[i].file->size;
        i = end;
    }
    std::vector<Together> out;
    out.reserve(sets.size());
    for (auto& [members, bytes] : sets)
        out.push_back({members, bytes});
    return out;
}

// Returns what this one item added: its own bytes plus any shared files it completed.
int64_t FreedSpace::Sum::add(const FileNode& node, const ItemRef& measured) {
    const int64_t own = alone(node, measured);
    bytes_ += own;
    return own + addMeasured(measured);
}

// A shared file adds its size only on the call that brings its links up to linkCount. For 3 links
// arriving as 2 and then 1, the second call adds it, and any later repeats add nothing.
int64_t FreedSpace::Sum::addMeasured(const ItemRef& measured) {
    if (!measured)
        return 0;
    int64_t added = 0;
    kept_ += measured->keptFiles;
    for (const Shared& file : measured->shared) {
        Seen& seen = shared_[file.group];
        const bool complete = seen.links >= file.linkCount;
        seen.links += file.links;
        seen.linkCount = file.linkCount;
        if (!complete && seen.links >= file.linkCount)
            added += file.size;
    }
    bytes_ += added;
    return added;
}

// Kept files are the items' own, plus every shared file whose links have not all arrived.
int64_t FreedSpace::Sum::keptFiles() const {
    int64_t kept = kept_;
    for (const auto& [group, seen] : shared_)
        kept += seen.links < seen.linkCount ? 1 : 0;
    return kept;
}

} // namespace sorvek
