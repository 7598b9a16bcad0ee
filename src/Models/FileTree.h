#pragma once

#include "Models/FileNode.h"

#include <cstddef>
#include <memory>
#include <mutex>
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
};

} // namespace sorvek
