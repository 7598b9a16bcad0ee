#pragma once

#include "Utilities/Date.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

class FileNode;
class FileTree;

// A node held outside its tree: shares ownership of the whole tree, compares by address.
using NodeRef = std::shared_ptr<FileNode>;

// One file or folder of a scanned tree. Nodes live in a FileTree arena and are trivially
// destructible, so dropping a tree frees it flat however deep it is. A node stores no path:
// a listed node points at the folder that listed it (its shared folder record) and adds its
// name; only absolute nodes (scan roots, folders looked up by path, nodes made outside a
// scan) carry their own path. Names are the file system's raw bytes.
class FileNode {
public:
    enum class Category : uint8_t {
        folder,
        image,
        video,
        audio,
        document,
        code,
        archive,
        app,
        other
    };

    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    // Absolute location: a root or a node made outside a folder listing. The children become
    // this node's children and this node becomes their parent.
    static NodeRef make(std::string_view path, std::string_view name, bool isDirectory,
                        int64_t size, const std::vector<NodeRef>& children = {},
                        std::optional<Date> modificationDate = std::nullopt, uint64_t fileID = 0);

    // Listed location: a child of `directory` (the folder record shared by its siblings), made
    // in the same tree. Parent is left unset; the creator links it.
    static NodeRef make(const NodeRef& directory, std::string_view name, bool isDirectory,
                        int64_t size, std::optional<Date> modificationDate = std::nullopt,
                        uint64_t fileID = 0);

    // The synthetic node standing for the children the treemap folds together. It carries the
    // folder's path, but no file action may act on it (check isAggregate()).
    static NodeRef makeAggregate(const NodeRef& folder, std::string_view name, int64_t size,
                                 int64_t aggregatedCount);

    std::string_view name() const { return {nameBytes(), nameLen_}; }
    QString displayName() const; // lossy repair of invalid UTF-8, for display only

    bool isDirectory() const { return flags_ & kDirectory; }
    bool isSymlink() const { return flags_ & kSymlink; }
    bool isAggregate() const { return flags_ & kAggregate; }
    bool isAbsolute() const { return flags_ & kAbsolute; }
    // A file with several hard links: each of its links in the scan is a node, one of them
    // (its tree's links table says which) carries the file's size, the others none.
    bool isLinked() const { return (flags_ & kLinked) && !(flags_ & kDirectory); }
    // A folder with such a file somewhere below it: walks after links skip the others.
    bool holdsLinks() const { return (flags_ & kLinked) && (flags_ & kDirectory); }
    // A linked file's group in its tree's links table.
    uint32_t linkGroup() const { return isLinked() ? uint32_t(linkGroup_) : UINT32_MAX; }
    uint64_t fileID() const { return isAggregate() ? 0 : fileID_; }
    int64_t aggregatedCount() const { return isAggregate() ? int64_t(fileID_) : 0; }
    int64_t size() const { return size_; }
    std::optional<Date> modificationDate() const;
    bool hasModificationDate() const { return mtimeNs_ != kNoDate; }
    int64_t modificationNanoseconds() const { return mtimeNs_; }

    std::span<FileNode* const> children() const {
        return {isLinked() ? nullptr : children_, childCount_};
    }
    size_t childCount() const { return childCount_; }
    FileNode* parent() const { return (flags_ & kDetached) ? nullptr : up_; }
    // The parent a node had until removeFromParent took it out; none while it is in the tree.
    FileNode* formerParent() const { return (flags_ & kDetached) ? up_ : nullptr; }

    // Absolute path as bytes; a child of "/" gets one slash, never two.
    std::string path() const;
    void appendPath(std::string& out) const;
    QString displayPath() const;

    // Device the node lives on, when the scan recorded it (the nearest absolute ancestor's).
    std::optional<uint64_t> device() const;

    // The bytes after the name's last dot, as written; none when only dots come before it
    // (".profile", "..").
    static std::string_view extensionBytes(std::string_view name) {
        size_t lastDot = name.rfind('.');
        if (lastDot == std::string_view::npos)
            return {};
        size_t firstNonDot = name.find_first_not_of('.');
        if (firstNonDot == std::string_view::npos || firstNonDot >= lastDot)
            return {};
        return name.substr(lastDot + 1);
    }
    static std::string lowercaseExtension(std::string_view name);
    std::string extension() const; // lower-cased; from the stored path for absolute nodes
    bool isApp() const;
    bool isPackage() const;
    Category category() const;

    // Mutation, for the scanner (one writer per folder), finalisation and the tree's writer.
    void setSize(int64_t size) { size_ = size; }
    void setIsSymlink(bool value) { setFlag(kSymlink, value); }
    // A file: one of several links, in `group` of its tree's table. A folder: holds one below.
    void setLinkGroup(uint32_t group) { setFlag(kLinked, true), linkGroup_ = group; }
    void setHoldsLinks(bool value) { setFlag(kLinked, value); }
    void setParent(FileNode* parent) { up_ = parent, flags_ &= uint8_t(~kDetached); }
    void setChildren(FileNode** children, uint32_t count) {
        children_ = children, childCount_ = count;
    }
    // Largest first; equal sizes keep their order.
    void sortChildrenBySize();
    // Takes this node out of its parent's children, subtracts its size from every ancestor and
    // clears its parent. Run inside the tree's writer.
    void removeFromParent();

private:
    friend class FileTree;
    FileNode() = default;

    enum Flags : uint8_t {
        kDirectory = 1,
        kSymlink = 2,
        kAggregate = 4,
        kAbsolute = 8,
        kDetached = 16,
        kLinked = 32, // a linked file, or a folder holding one
    };
    static constexpr int64_t kNoDate = INT64_MIN;

    void setFlag(uint8_t flag, bool value) { flags_ = value ? (flags_ | flag) : (flags_ & ~flag); }
    const char* nameBytes() const { return reinterpret_cast<const char*>(this + 1); }
    char* nameBytes() { return reinterpret_cast<char*>(this + 1); }
    std::string_view storedPath() const;

    FileNode* up_ = nullptr; // the listing folder, or the parent of an absolute node
    union {
        FileNode** children_ = nullptr; // folders (and files that are not linked)
        uint64_t linkGroup_;            // linked files
    };
    int64_t size_ = 0;
    uint64_t fileID_ = 0; // aggregates keep their count here
    int64_t mtimeNs_ = kNoDate;
    uint32_t childCount_ = 0;
    uint16_t nameLen_ = 0;
    uint8_t flags_ = 0;
    uint8_t spare_ = 0;
    // Followed in memory by the name's bytes, then for absolute nodes by the device and path.
};

static_assert(sizeof(FileNode) == 48, "keep the node small: trees hold millions");

inline NodeRef refInTree(const NodeRef& anyInTree, FileNode* node) {
    return NodeRef(anyInTree, node);
}

// Colour of a display kind (sRGB, opaque).
struct RgbColor {
    double red, green, blue;
};
RgbColor categoryColor(FileNode::Category category);

} // namespace sorvek
