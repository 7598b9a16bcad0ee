/*
 * Places every node of a tree, with its name and child arrays, in bump-pointer arenas that are
 * freed only all together, and finds a node's owning tree through the trailer on its nearest
 * absolute ancestor, following forward_ after adopt hands one tree's memory to another. putBack
 * reinserts removed nodes into spare-room child arrays. Hard-linked files are tracked in
 * partitioned link groups: settleLinks gives each group's size to its first in-tree link in path
 * order. measureHoldings works out what folders hold without counting, versioned by linksVersion_
 * so that claimHoldings and setHoldings keep exactly one current result for held to read.
 */
#include "Models/FileTree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace sorvek {

namespace {

// Upper bound on how far chunk sizes double: from 64 KiB they go 128, 256 and so on up to 4096
// KiB, then stay there.
constexpr size_t kMaxChunk = 4 * 1024 * 1024;

// Needs a power-of-two `a`; for example alignUp(37, 8) is 44 & ~7, which is 40.
size_t alignUp(size_t n, size_t a) {
    return (n + a - 1) & ~(a - 1);
}

} // namespace

// Only the chunks are freed; objects placed in them with placement new never get a destructor
// call.
FileTree::Arena::~Arena() {
    for (char* c : chunks_)
        std::free(c);
}

// Bumps cursor_ inside the current chunk. When the aligned block does not fit, the rest of that
// chunk is abandoned and a new one is taken. Its size is max(nextChunk_, bytes + align), so that
// after aligning malloc's pointer the block still fits. For example, with nextChunk_ at 64 KiB, a
// request of 100 KiB aligned to 8 gets a chunk of 100 KiB + 8, and nextChunk_ becomes 128 KiB.
// `align` must be a power of two.
void* FileTree::Arena::allocate(size_t bytes, size_t align) {
    auto p = reinterpret_cast<uintptr_t>(cursor_);
    // Before the first chunk cursor_ is null, so this is 0; the null test below catches that case
    // before the comparison matters.
    uintptr_t aligned = (p + align - 1) & ~(uintptr_t(align) - 1);
    if (cursor_ == nullptr || aligned + bytes > reinterpret_cast<uintptr_t>(end_)) {
        size_t size = std::max(nextChunk_, bytes + align);
        char* chunk = static_cast<char*>(std::malloc(size));
        if (!chunk)
            throw std::bad_alloc();
        chunks_.push_back(chunk);
        // Counts whole chunks, including space never handed out, so bytesAllocated reports
        // reserved memory.
        reserved_ += size;
        cursor_ = chunk;
        end_ = chunk + size;
        // The size doubles after every new chunk, including an oversized one made for a single
        // large request.
        nextChunk_ = std::min(nextChunk_ * 2, kMaxChunk);
        p = reinterpret_cast<uintptr_t>(cursor_);
        aligned = (p + align - 1) & ~(uintptr_t(align) - 1);
    }
    cursor_ = reinterpret_cast<char*>(aligned + bytes);
    return reinterpret_cast<void*>(aligned);
}

// Arenas are held by unique_ptr, so the returned reference stays valid while arenas_ grows.
FileTree::Arena& FileTree::newArena(size_t firstChunk) {
    std::lock_guard lock(mutex_);
    return newArenaLocked(firstChunk);
}

// Split from newArena so that roomyChildren, which already holds mutex_, can make an arena without
// locking again.
FileTree::Arena& FileTree::newArenaLocked(size_t firstChunk) {
    arenas_.push_back(std::make_unique<Arena>(firstChunk));
    return *arenas_.back();
}

namespace {

// A node is its fixed header followed directly by its name bytes, with no terminator.
size_t nodeBytes(size_t nameLen) {
    return sizeof(FileNode) + nameLen;
}

} // namespace

// Layout is header, name, padding up to AbsoluteRecord's alignment, the record, then the path
// bytes. For example, if header plus a 5-byte name came to 53 bytes and the record needed
// 8-alignment, the trailer would start at 56. up_ keeps FileNode's default, so the node is a top
// of its own, and owning stops at it.
FileNode* FileTree::makeAbsolute(Arena& arena, std::string_view path, std::string_view name,
                                 bool isDirectory, int64_t size, int64_t mtimeNs, uint64_t fileID,
                                 uint64_t device) {
    // nameLen_ is 16-bit, so longer names are cut to 65535 bytes rather than wrapping the length.
    name = name.substr(0, UINT16_MAX);
    size_t trailerAt = alignUp(nodeBytes(name.size()), alignof(AbsoluteRecord));
    size_t total = trailerAt + sizeof(AbsoluteRecord) + path.size();
    auto* raw = static_cast<char*>(arena.allocate(total, alignof(FileNode)));
    auto* node = new (raw) FileNode();
    node->nameLen_ = uint16_t(name.size());
    std::memcpy(node->nameBytes(), name.data(), name.size());
    node->flags_ = FileNode::kAbsolute | (isDirectory ? FileNode::kDirectory : 0);
    node->size_ = size;
    node->mtimeNs_ = mtimeNs;
    node->fileID_ = fileID;
    auto* rec = reinterpret_cast<AbsoluteRecord*>(raw + trailerAt);
    // Lets owning() get from any node below this one back to this tree.
    rec->owner = this;
    rec->device = device;
    rec->pathLen = uint32_t(path.size());
    // The path is stored unterminated, and its length is taken from pathLen.
    std::memcpy(reinterpret_cast<char*>(rec + 1), path.data(), path.size());
    return node;
}

// Sets only the node's up_ link; the folder's child array, child count and sizes are left
// untouched.
FileNode* FileTree::makeChild(Arena& arena, FileNode* folder, std::string_view name,
                              bool isDirectory, int64_t size, int64_t mtimeNs, uint64_t fileID) {
    name = name.substr(0, UINT16_MAX);
    auto* raw = static_cast<char*>(arena.allocate(nodeBytes(name.size()), alignof(FileNode)));
    auto* node = new (raw) FileNode();
    node->nameLen_ = uint16_t(name.size());
    std::memcpy(node->nameBytes(), name.data(), name.size());
    node->flags_ = isDirectory ? FileNode::kDirectory : 0;
    node->up_ = folder;
    node->size_ = size;
    node->mtimeNs_ = mtimeNs;
    node->fileID_ = fileID;
    return node;
}

// An empty child list costs no arena memory and is represented by null.
FileNode** FileTree::allocateChildren(Arena& arena, size_t count) {
    if (count == 0)
        return nullptr;
    return static_cast<FileNode**>(arena.allocate(count * sizeof(FileNode*), alignof(FileNode*)));
}

// Reuses the recorded array while the folder still points at it and it has room for one more.
// Otherwise it makes a new array of max(2 × count, 4), capped at UINT32_MAX, and copies the
// children in. For example, 5 children give room for 10; the sixth putBack after that, at 10
// children, moves to 20. A record whose array the folder no longer uses is simply overwritten.
FileNode** FileTree::roomyChildren(FileNode& folder) {
    const uint32_t count = folder.childCount_;
    Roomy& roomy = roomy_[&folder];
    if (roomy.children == folder.children_ && roomy.capacity > count)
        return roomy.children;
    // Doubled, so that all the arrays one folder ever had add up to at most twice the last.
    const uint64_t capacity =
        std::min<uint64_t>(std::max<uint64_t>(2 * uint64_t(count), 4), UINT32_MAX);
    // Made on first need, and dropped by adopt so that an adopted tree stops adding to it.
    if (!roomyArena_)
        roomyArena_ = &newArenaLocked(16 * 1024);
    FileNode** children = allocateChildren(*roomyArena_, size_t(capacity));
    std::copy(folder.children_, folder.children_ + count, children);
    roomy = {children, uint32_t(capacity)};
    return children;
}

// Inserts before the first sibling strictly smaller than the node, so it goes after equal-sized
// ones. With sibling sizes 9, 5, 3 and a node of 5, the result is 9, 5, 5, 3. Only the array
// lookup runs under the tree's lock; the shifting and size updates rely on the caller being the
// tree's writer.
bool FileTree::putBack(FileNode& node) {
    FileNode* parent = node.formerParent();
    FileTree* tree = owning(parent);
    // count + 1 must still fit the 32-bit child count.
    if (!parent || !tree || parent->childCount_ == UINT32_MAX)
        return false;
    FileNode** children;
    {
        std::lock_guard lock(tree->mutex_);
        children = tree->roomyChildren(*parent);
    }
    const uint32_t count = parent->childCount_;
    FileNode** end = children + count;
    FileNode** at = std::find_if(
        children, end, [&](const FileNode* sibling) { return sibling->size_ < node.size_; });
    // roomyChildren guarantees capacity above count, so the slot at end is inside the array.
    std::move_backward(at, end, end + 1);
    *at = &node;
    parent->setChildren(children, count + 1);
    node.setParent(parent);
    // Starts at the parent itself and climbs to the root, so every ancestor regains the node's
    // size.
    for (FileNode* a = parent; a; a = a->parent())
        a->size_ += node.size_;
    return true;
}

// Repeats makeAbsolute's offset arithmetic; meaningful only for a node flagged absolute.
const FileTree::AbsoluteRecord* FileTree::absoluteRecord(const FileNode* node) {
    size_t at = alignUp(nodeBytes(node->nameLen_), alignof(AbsoluteRecord));
    return reinterpret_cast<const AbsoluteRecord*>(reinterpret_cast<const char*>(node) + at);
}

// Climbs raw up_ links to the first absolute node, then follows forward_ from tree to tree,
// locking each tree only while reading its forward_. Returns null when no absolute node lies
// above.
FileTree* FileTree::owning(const FileNode* node) {
    while (node && !node->isAbsolute())
        node = node->up_;
    if (!node)
        return nullptr;
    FileTree* tree = absoluteRecord(node)->owner;
    while (tree) {
        std::lock_guard lock(tree->mutex_);
        if (!tree->forward_)
            break;
        tree = tree->forward_.get();
    }
    return tree;
}

// Sums reserved chunk sizes across arenas, not the bytes actually handed out.
size_t FileTree::bytesAllocated() const {
    std::lock_guard lock(mutex_);
    size_t total = 0;
    for (const auto& a : arenas_)
        total += a->bytesAllocated();
    return total;
}

void FileTree::keepAlive(std::shared_ptr<const void> owner) {
    std::lock_guard lock(mutex_);
    keepAlive_.push_back(std::move(owner));
}

// Ignores null and self. It empties the other tree under the other's lock, then appends under this
// tree's lock, so the two locks are never held together. Setting forward_ makes owning() resolve
// the other tree's nodes here, and it also keeps this tree alive through the other.
// shared_from_this needs this tree to be owned by a shared_ptr, as create() arranges.
void FileTree::adopt(const std::shared_ptr<FileTree>& other) {
    if (!other || other.get() == this)
        return;
    std::vector<std::unique_ptr<Arena>> arenas;
    std::vector<std::shared_ptr<const void>> owners;
    std::vector<std::vector<LinkGroup>> groups;
    std::vector<std::vector<FileNode*>> links;
    {
        std::lock_guard lock(other->mutex_);
        arenas.swap(other->arenas_);
        owners.swap(other->keepAlive_);
        groups.swap(other->linkGroups_);
        links.swap(other->linkNodes_);
        // Its spare room now belongs to this tree, which makes its own.
        other->roomy_.clear();
        other->roomyArena_ = nullptr;
        other->forward_ = shared_from_this();
    }
    std::lock_guard lock(mutex_);
    for (auto& a : arenas)
        arenas_.push_back(std::move(a));
    for (auto& o : owners)
        keepAlive_.push_back(std::move(o));
    // Its linked files now find their groups in this tree's table, the parts after this one's.
    const size_t partBase = linkGroups_.size();
    for (auto& part : groups) {
        for (const LinkGroup& group : part)
            for (FileNode* link : FileTree::links(group))
                link->linkGroup_ += uint64_t(partBase) << kLinkPartShift;
        linkGroups_.push_back(std::move(part));
    }
    for (auto& part : links)
        linkNodes_.push_back(std::move(part));
    if (partBase < linkGroups_.size())
        ++linksVersion_; // its holdings are measured again with this tree's
}

// Null for unlinked nodes, for nodes with no owning tree, and for group places the table does not
// contain.
const FileTree::LinkGroup* FileTree::linkGroupOf(const FileNode& file) {
    if (!file.isLinked())
        return nullptr;
    const FileTree* tree = owning(&file);
    return tree ? tree->linkGroup(file.linkGroup()) : nullptr;
}

int64_t FileTree::fileBytes(const FileNode& node) {
    const LinkGroup* group = linkGroupOf(node);
    return group ? group->size : node.size();
}

// Brings the deeper node up to the other's depth, then climbs both until they share a parent and
// compares the names there. For x/b/f against x/c, f is lifted to b, and "b" < "c", so f comes
// first. Nodes under different tops end with both parents null, and their tops' names decide.
bool FileTree::precedes(const FileNode& a, const FileNode& b) {
    auto depth = [](const FileNode* n) {
        size_t d = 0;
        for (; n->parent(); n = n->parent())
            ++d;
        return d;
    };
    const FileNode* x = &a;
    const FileNode* y = &b;
    size_t dx = depth(x), dy = depth(y);
    for (; dx > dy; --dx)
        x = x->parent();
    for (; dy > dx; --dy)
        y = y->parent();
    if (x == y) // one above the other: cannot be for links, the upper one first
        return depth(&a) < depth(&b);
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    if (x->name() != y->name())
        return x->name() < y->name();
    // Two nodes of one name in one folder: only a hand-made tree has them.
    return std::less<const FileNode*>()(&a, &b);
}

// A removed subtree's top keeps its former parent, while the real root has none.
bool FileTree::isInTree(const FileNode& node) {
    const FileNode* at = &node;
    while (at->parent())
        at = at->parent();
    return !at->formerParent();
}

// A linked start node yields only its own group. Otherwise an explicit stack walks only folders
// flagged as holding links, skipping symlinks, so deep trees need no recursion.
void FileTree::collectLinkGroups(const FileNode& subtree, std::vector<uint32_t>& out) {
    if (subtree.isLinked()) {
        out.push_back(subtree.linkGroup());
        return;
    }
    if (!subtree.holdsLinks() || subtree.isSymlink())
        return;
    std::vector<const FileNode*> pending{&subtree};
    while (!pending.empty()) {
        const FileNode* folder = pending.back();
        pending.pop_back();
        for (const FileNode* child : folder->children()) {
            if (child->isLinked())
                out.push_back(child->linkGroup());
            else if (child->holdsLinks() && !child->isSymlink())
                pending.push_back(child);
        }
    }
}

// Sorts and dedupes the indices, then for each group picks the in-tree link earliest in path
// order. It zeroes every other in-tree link and gives the whole size to that first link. give
// pushes only the difference up the ancestors. For example, if carrier A (100) was removed, B goes
// from 0 to 100 and its ancestors gain 100, while A keeps 100 for a putBack. Unknown indices are
// skipped, and carrier becomes null when no link is in the tree.
void FileTree::settleLinks(std::vector<uint32_t> groups) {
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    auto give = [](FileNode* link, int64_t size) {
        const int64_t delta = size - link->size_;
        if (delta == 0)
            return;
        link->size_ = size;
        for (FileNode* a = link->parent(); a; a = a->parent())
            a->size_ += delta;
    };
    for (uint32_t index : groups) {
        LinkGroup* found = linkGroupAt(index);
        if (!found)
            continue;
        LinkGroup& group = *found;
        FileNode* first = nullptr;
        for (FileNode* link : links(group))
            if (isInTree(*link) && (!first || precedes(*link, *first)))
                first = link;
        for (FileNode* link : links(group))
            if (link != first && isInTree(*link))
                give(link, 0);
        if (first)
            give(first, group.size);
        group.carrier = first;
    }
    // Bumping the version makes claimHoldings offer a new measurement and makes setHoldings reject
    // any result measured before this call.
    std::lock_guard lock(mutex_);
    ++linksVersion_;
}

FileTree::Holdings FileTree::measureHoldings() const {
    // A file counted at one link is held, uncounted, by every folder with another of its links
    // and none of the counted one. With a file's links in path order, the folders that hold its
    // first link are the ones that count it, and those holding link k but not link k-1 stop at
    // the meeting point of the two: each link after the first adds the file to its own folder
    // and takes it off where it meets the link before it. Summed bottom-up, every folder gets
    // the files it holds uncounted, each once.
    struct Sum {
        int64_t bytes = 0;
        int64_t files = 0;
        uint32_t depth = 0;
    };
    std::unordered_map<const FileNode*, Sum> sums;
    std::vector<std::vector<const FileNode*>> byDepth;
    // A folder's first touch records it in byDepth at its depth, so the bottom-up pass visits each
    // folder exactly once.
    auto add = [&](const FileNode* folder, uint32_t depth, int64_t bytes, int64_t files) {
        auto [at, made] = sums.try_emplace(folder, Sum{0, 0, depth});
        if (made) {
            if (byDepth.size() <= depth)
                byDepth.resize(depth + 1);
            byDepth[depth].push_back(folder);
        }
        at->second.bytes += bytes;
        at->second.files += files;
    };
    // Each link's way from the top down to it, end to end in one buffer.
    std::vector<const FileNode*> ways;
    // at is the offset in ways; length counts the nodes from the top down to the link, both
    // included.
    struct Way {
        size_t at;
        uint32_t length;
    };
    std::vector<Way> inTree;
    std::vector<const FileNode*> up;
    for (const auto& part : linkGroups_) {
        for (const LinkGroup& group : part) {
            // A group with fewer than two nodes has no other link to be held at.
            if (group.count < 2)
                continue;
            ways.clear();
            inTree.clear();
            for (const FileNode* link : links(group)) {
                up.clear();
                for (const FileNode* at = link; at; at = at->parent())
                    up.push_back(at);
                if (up.back()->formerParent())
                    continue; // out of the tree
                inTree.push_back({ways.size(), uint32_t(up.size())});
                // up runs from the link to the top, so it is reversed to store the path top-first.
                ways.insert(ways.end(), up.rbegin(), up.rend());
            }
            if (inTree.size() < 2)
                continue;
            // Where two ways part; both end in a file, never in an ancestor of the other.
            auto parting = [&](const Way& a, const Way& b) {
                const uint32_t shorter = std::min(a.length, b.length);
                uint32_t i = 0;
                while (i < shorter && ways[a.at + i] == ways[b.at + i])
                    ++i;
                return i;
            };
            // Orders ways in the same path order as precedes, so k - 1 is the link just before k.
            std::sort(inTree.begin(), inTree.end(), [&](const Way& a, const Way& b) {
                const uint32_t i = parting(a, b);
                if (i == a.length || i == b.length)
                    return a.length < b.length;
                const FileNode* x = ways[a.at + i];
                const FileNode* y = ways[b.at + i];
                if (x->name() != y->name())
                    return x->name() < y->name();
                return std::less<const FileNode*>()(x, y);
            });
            // ways[way.at + way.length - 2] is the link's own folder. For x/a/f followed by x/b/g,
            // meet is 1: b gets +size and +1, x gets -size and -1. In the bottom-up pass b's +1
            // cancels at x, since x already counts the file through f.
            for (size_t k = 1; k < inTree.size(); ++k) {
                const Way& way = inTree[k];
                const uint32_t meet = parting(inTree[k - 1], way);
                if (meet + 1 >= way.length)
                    continue; // one folder holds both
                add(ways[way.at + way.length - 2], way.length - 2, group.size, 1);
                if (meet > 0) // else under another top: held all the way up
                    add(ways[way.at + meet - 1], meet - 1, -group.size, -1);
            }
        }
    }
    // Runs from the deepest level to depth 1, each folder passing its net to its parent. Folders
    // whose file total nets to zero pass nothing up.
    for (uint32_t depth = uint32_t(byDepth.size()); depth-- > 1;) {
        for (const FileNode* folder : byDepth[depth]) {
            const Sum sum = sums[folder];
            if (sum.files != 0 && folder->parent())
                add(folder->parent(), depth - 1, sum.bytes, sum.files);
        }
    }
    // Keeps only folders with a positive uncounted file count; their bytes are counted size plus
    // uncounted size.
    Holdings holdings;
    for (const auto& [folder, sum] : sums)
        if (sum.files > 0)
            holdings.emplace(folder, Holding{folder->size() + sum.bytes, sum.files});
    return holdings;
}

uint64_t FileTree::linksVersion() const {
    std::lock_guard lock(mutex_);
    return linksVersion_;
}

// A tree without link groups is marked current immediately, so it is never claimed. Otherwise the
// result is true once per version, for the first caller, until setHoldings records that version.
bool FileTree::claimHoldings(uint64_t& version) {
    std::lock_guard lock(mutex_);
    version = linksVersion_;
    if (linkGroups_.empty()) // nothing to hold uncounted
        holdingsVersion_ = version;
    if (holdingsVersion_ == version || holdingsClaimed_ == version)
        return false;
    holdingsClaimed_ = version;
    return true;
}

// The shared map is built before locking. Readers copy holdings_ under the lock, so a replaced map
// lives on while anyone still reads it.
void FileTree::setHoldings(Holdings holdings, uint64_t version) {
    auto kept = std::make_shared<const Holdings>(std::move(holdings));
    std::lock_guard lock(mutex_);
    if (version != linksVersion_)
        return;
    holdings_ = std::move(kept);
    holdingsVersion_ = version;
}

// A linked file reports its group size only when another link carries it and that size exceeds its
// own. A folder consults the last stored holdings, whether or not they are current; unlisted
// folders report just their own size.
FileTree::Held FileTree::held(const FileNode& node) {
    Held out;
    out.bytes = node.size();
    if (node.isAggregate() || node.isSymlink())
        return out;
    if (node.isLinked()) {
        const LinkGroup* group = linkGroupOf(node);
        if (group && group->size > node.size() && group->carrier && group->carrier != &node) {
            out = {group->size, group->size - node.size(), 1, group->carrier};
        }
        return out;
    }
    if (!node.holdsLinks())
        return out;
    FileTree* tree = owning(&node);
    if (!tree)
        return out;
    std::shared_ptr<const Holdings> holdings;
    {
        std::lock_guard lock(tree->mutex_);
        holdings = tree->holdings_;
    }
    if (!holdings)
        return out;
    const auto found = holdings->find(&node);
    // What it counts may have grown since the holdings were measured (a link that carried
    // elsewhere went): never less than that.
    if (found != holdings->end() && found->second.bytes > node.size())
        out = {found->second.bytes, found->second.bytes - node.size(),
               found->second.elsewhereFiles, nullptr};
    return out;
}

} // namespace sorvek
