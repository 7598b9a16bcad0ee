#pragma once

#include "Models/FileNode.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvek {

// The arena that owns every node, name and child array of one tree. Nodes are freed with it,
// all at once. Each thread that builds nodes uses an Arena of its own.
class FileTree : public std::enable_shared_from_this<FileTree> {
public:
    class Arena {
    public:
        explicit Arena(size_t firstChunk = 64 * 1024) : nextChunk_(firstChunk) {}
        ~Arena();
        Arena(const Arena&) = delete;
        Arena& operator=(const Arena&) = delete;

        void* allocate(size_t bytes, size_t align = alignof(std::max_align_t));
        size_t bytesAllocated() const { return reserved_; }

    private:
        friend class FileTree;
        std::vector<char*> chunks_;
        char* cursor_ = nullptr;
        char* end_ = nullptr;
        size_t nextChunk_;
        size_t reserved_ = 0;
    };

    static std::shared_ptr<FileTree> create() { return std::shared_ptr<FileTree>(new FileTree()); }
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;

    // A new arena for one building thread; it belongs to the tree. Thread-safe.
    Arena& newArena(size_t firstChunk = 256 * 1024);

    FileNode* makeAbsolute(Arena& arena, std::string_view path, std::string_view name,
                           bool isDirectory, int64_t size, int64_t mtimeNs, uint64_t fileID,
                           uint64_t device = 0);
    // A node listed in `folder`; its path derives from the folder's.
    static FileNode* makeChild(Arena& arena, FileNode* folder, std::string_view name,
                               bool isDirectory, int64_t size, int64_t mtimeNs, uint64_t fileID);
    static FileNode** allocateChildren(Arena& arena, size_t count);
    // Puts a node that removeFromParent took out back among its former parent's children (before
    // the first smaller sibling) and adds its size to every ancestor again. Run inside the tree's
    // writer. False when the node is in the tree, or has no former parent. A folder that gets
    // items back gets a child array with room to spare, doubled when full: many put back into
    // one folder cost memory in proportion to their number.
    static bool putBack(FileNode& node);

    static constexpr int64_t kNoDate = INT64_MIN;

    // A file with several hard links, as the scan found it. Every link of it in the scan is a
    // node; the first of them in the tree, in path order, carries the file's size and the
    // others none, so the tree counts the file once, in the same place on every scan.
    struct LinkGroup {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = 0;       // the file's allocated size
        uint32_t linkCount = 0; // its links on the disk when scanned, in the scan or not
        uint32_t count = 0;     // its nodes: links[0, count)
        FileNode* const* links = nullptr;
        // The link that carries the size; null while none is in the tree.
        FileNode* carrier = nullptr;
    };
    // The table comes in parts, each made apart (the scan makes one a bucket of files): a
    // group's place is its part and its index there.
    static constexpr int kLinkPartShift = 24;
    static uint32_t linkGroupIndex(size_t part, size_t index) {
        return uint32_t(part << kLinkPartShift | index);
    }
    // Set once by the scan that built the tree, which marks each link with its group's place;
    // the groups' links lie in `links`, part by part.
    void setLinkGroups(std::vector<std::vector<LinkGroup>> groups,
                       std::vector<std::vector<FileNode*>> links) {
        linkGroups_ = std::move(groups);
        linkNodes_ = std::move(links);
    }
    const LinkGroup* linkGroup(uint32_t index) const {
        return const_cast<FileTree*>(this)->linkGroupAt(index);
    }
    static std::span<FileNode* const> links(const LinkGroup& group) {
        return {group.links, group.count};
    }
    // The group of a linked file, in the tree that owns it; null for any other node.
    static const LinkGroup* linkGroupOf(const FileNode& file);
    // What the file takes on the disk: for a linked file its group's size, whichever link
    // carries it; else the node's size.
    static int64_t fileBytes(const FileNode& node);
    // Path order, compared name by name from the top (one file's links are never above each
    // other): the order in which a group's links are offered its size.
    static bool precedes(const FileNode& a, const FileNode& b);
    // Whether the node hangs from its tree's root (no removed folder on the way up).
    static bool isInTree(const FileNode& node);
    // Adds the groups of the linked files in the subtree (folders without any left out, links
    // the scan followed never entered) to `out`, unsorted and possibly twice. Read access.
    static void collectLinkGroups(const FileNode& subtree, std::vector<uint32_t>& out);
    // After links left the tree or came back into it: each group's size goes to its first link
    // in the tree, the folders above follow, so the tree holds what a rescan would find. Links
    // out of the tree keep what they had, for a put-back. Run inside the tree's writer.
    void settleLinks(std::vector<uint32_t> groups);

    // What a folder holds where some files below it are counted at a link outside it: every
    // distinct file below it, each once whichever of its links lie there, and how many of them
    // are counted elsewhere. Kept beside the tree, for those folders only.
    struct Holding {
        int64_t bytes = 0;
        int64_t elsewhereFiles = 0;
    };
    using Holdings = std::unordered_map<const FileNode*, Holding>;
    // Measures the holdings of the tree as it stands: the same on every scan, whichever worker
    // met which link first. Costs the links times their depth, whatever the tree's size. Read
    // access.
    Holdings measureHoldings() const;
    // The links' state the holdings follow: settleLinks moves it on.
    uint64_t linksVersion() const;
    // Whether holdings for the links' present state are neither kept nor being measured; true
    // once per state, for the one who will measure them.
    bool claimHoldings(uint64_t& version);
    // Keeps holdings measured for `version`, unless the links changed since.
    void setHoldings(Holdings holdings, uint64_t version);

    // What a node holds, beside what it counts.
    struct Held {
        int64_t bytes = 0;          // its files, each once: a file's own size for a linked one
        int64_t elsewhereBytes = 0; // of them, what is counted at a link outside it
        int64_t elsewhereFiles = 0;
        // For a file counted at another link: that link; null otherwise.
        const FileNode* countedAt = nullptr;
    };
    static Held held(const FileNode& node);
    static int64_t heldBytes(const FileNode& node) { return held(node).bytes; }

    // The tree that owns a node's memory (following adoptions).
    static FileTree* owning(const FileNode* node);

    NodeRef ref(FileNode* node) { return NodeRef(shared_from_this(), node); }

    size_t bytesAllocated() const;
    // Keeps another owner alive as long as this tree (e.g. the tree a node's parent lives in).
    void keepAlive(std::shared_ptr<const void> owner);
    // Takes over the memory of another tree whose nodes become part of this one. Handles into
    // the other tree stay valid: it keeps this tree alive from then on.
    void adopt(const std::shared_ptr<FileTree>& other);

    // Trailer of an absolute node, 8-aligned after its name.
    struct AbsoluteRecord {
        FileTree* owner;
        uint64_t device;
        uint32_t pathLen;
        // path bytes follow
    };
    static const AbsoluteRecord* absoluteRecord(const FileNode* node);

private:
    FileTree() = default;
    LinkGroup* linkGroupAt(uint32_t index) {
        const size_t part = index >> kLinkPartShift;
        const size_t at = index & ((1u << kLinkPartShift) - 1);
        return part < linkGroups_.size() && at < linkGroups_[part].size() ? &linkGroups_[part][at]
                                                                          : nullptr;
    }
    // With mutex_ held.
    Arena& newArenaLocked(size_t firstChunk);
    // A child array of `folder` with room for at least one more child, its children copied in
    // (the folder keeps using its own until it is full). With mutex_ held.
    FileNode** roomyChildren(FileNode& folder);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Arena>> arenas_;
    // The arrays putBack made, by folder, and how many children each has room for: valid while
    // the folder still uses that array.
    struct Roomy {
        FileNode** children = nullptr;
        uint32_t capacity = 0;
    };
    std::unordered_map<const FileNode*, Roomy> roomy_;
    Arena* roomyArena_ = nullptr; // where they are made
    std::vector<std::shared_ptr<const void>> keepAlive_;
    std::shared_ptr<FileTree> forward_; // set once adopted by another tree
    std::vector<std::vector<LinkGroup>> linkGroups_;
    std::vector<std::vector<FileNode*>> linkNodes_; // what the groups' links point into
    std::shared_ptr<const Holdings> holdings_;
    uint64_t linksVersion_ = 0;
    uint64_t holdingsVersion_ = UINT64_MAX;        // what holdings_ was measured for
    uint64_t holdingsClaimed_ = UINT64_MAX;        // being measured for
};

} // namespace sorvek
