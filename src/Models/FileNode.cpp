/*
 * Builds file nodes inside FileTree arenas and answers questions about them without storing a path
 * per node. A path is rebuilt by walking up_ links to the nearest absolute node and appending
 * names. Each NodeRef shares ownership of the whole tree, and made nodes keep any foreign trees
 * they point into alive through adopt or keepAlive. Classification by extension lowercases the
 * extension and checks fixed lists in order. removeFromParent edits the parent's child array and
 * the sizes of its ancestors in place.
 */
#include "Models/FileNode.h"

#include "Models/FileTree.h"
#include "Utilities/Formatting.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sorvek {

namespace {

// Marks absolute nodes made outside a scan, which have no device; device() reports nothing for
// them.
constexpr uint64_t kNoDevice = UINT64_MAX;

// A missing date is stored as the tree's no-date marker.
int64_t toNs(std::optional<Date> d) {
    return d ? unixNanoseconds(*d) : FileTree::kNoDate;
}

// A plain comparison: the extension has already been lowercased by extension().
bool isAsciiLowerEqual(std::string_view ext, std::string_view word) {
    return ext == word;
}

template <size_t N>
bool isOneOf(std::string_view ext, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), ext) != words.end();
}

constexpr std::array<std::string_view, 11> kPackageExtensions = {
    "app",           "appex",        "framework", "bundle",    "plugin",   "kext",
    "photoslibrary", "photolibrary", "fcpbundle", "tvlibrary", "aplibrary"};

constexpr std::array<std::string_view, 10> kImage = {"png",  "jpg",  "jpeg", "gif",  "heic",
                                                     "heif", "tiff", "bmp",  "webp", "svg"};
constexpr std::array<std::string_view, 10> kVideo = {"mp4", "mov", "avi",  "mkv", "wmv",
                                                     "flv", "m4v", "webm", "mpg", "mpeg"};
constexpr std::array<std::string_view, 8> kAudio = {"mp3", "wav", "aac",  "flac",
                                                    "m4a", "ogg", "aiff", "alac"};
constexpr std::array<std::string_view, 14> kDocument = {"pdf",   "doc",     "docx", "xls", "xlsx",
                                                        "ppt",   "pptx",    "txt",  "md",  "rtf",
                                                        "pages", "numbers", "key",  "csv"};
constexpr std::array<std::string_view, 19> kCode = {
    "swift", "c",  "cpp",  "h",   "m",    "py",  "js",   "ts",  "java", "go",
    "rs",    "rb", "json", "xml", "yaml", "yml", "html", "css", "sh"};
constexpr std::array<std::string_view, 10> kArchive = {"zip", "tar", "gz",  "bz2", "7z",
                                                       "rar", "dmg", "pkg", "xz",  "zst"};

// Trailing slashes are dropped first: "/a/b/" gives "b", and a path without a slash comes back
// whole.
std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

NodeRef FileNode::make(std::string_view path, std::string_view name, bool isDirectory, int64_t size,
                       const std::vector<NodeRef>& children, std::optional<Date> modificationDate,
                       uint64_t fileID) {
    auto tree = FileTree::create();
    // The arena is sized for the node, its name and path, fixed slack, and one pointer per child.
    size_t need = sizeof(FileNode) + name.size() + path.size() + 64 + children.size() * 8;
    auto& arena = tree->newArena(need);
    FileNode* node = tree->makeAbsolute(arena, path, name, isDirectory, size,
                                        toNs(modificationDate), fileID, kNoDevice);
    if (!children.empty()) {
        FileNode** array = FileTree::allocateChildren(arena, children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            FileNode* child = children[i].get();
            // A child from another tree makes this tree hold that tree, so the child's memory
            // lives as long as the new node.
            if (FileTree* owner = FileTree::owning(child); owner && owner != tree.get())
                tree->adopt(owner->shared_from_this());
            // setParent also clears kDetached, so parent() then reports the new node.
            child->setParent(node);
            array[i] = child;
        }
        node->setChildren(array, uint32_t(children.size()));
    }
    return tree->ref(node);
}

NodeRef FileNode::make(const NodeRef& directory, std::string_view name, bool isDirectory,
                       int64_t size, std::optional<Date> modificationDate, uint64_t fileID) {
    // The node lives in the folder's tree, in a fresh arena sized for the node and its name.
    FileTree* tree = FileTree::owning(directory.get());
    // Made in the folder's tree so its location record lives as long as it does.
    auto& arena = tree->newArena(sizeof(FileNode) + name.size() + 16);
    FileNode* node = FileTree::makeChild(arena, directory.get(), name, isDirectory, size,
                                         toNs(modificationDate), fileID);
    // kDetached hides up_ from parent() until the creator calls setParent. appendPath walks up_
    // regardless of the flag.
    node->flags_ |= kDetached;
    // An aliasing reference: it shares ownership of the folder's tree while pointing at the new
    // node.
    return refInTree(directory, node);
}

NodeRef FileNode::makeAggregate(const NodeRef& folder, std::string_view name, int64_t size,
                                int64_t aggregatedCount) {
    auto tree = FileTree::create();
    std::string path = folder->path();
    auto& arena = tree->newArena(sizeof(FileNode) + name.size() + path.size() + 64);
    // It is absolute, so appendPath stops at its own stored path (the folder's path) and never
    // follows up_.
    FileNode* node =
        tree->makeAbsolute(arena, path, name, false, size, FileTree::kNoDate, 0, kNoDevice);
    node->flags_ |= kAggregate;
    // fileID_ holds the count, and fileID() reports 0 for aggregates.
    node->fileID_ = uint64_t(aggregatedCount);
    node->up_ = folder.get();
    tree->keepAlive(folder); // the weak parent link must never dangle
    return tree->ref(node);
}

QString FileNode::displayName() const {
    return Formatting::displayName(std::string_view(nameBytes(), nameLen_));
}

QString FileNode::displayPath() const {
    return Formatting::displayName(path());
}

std::optional<Date> FileNode::modificationDate() const {
    // The no-date marker becomes nothing rather than a date.
    if (mtimeNs_ == kNoDate)
        return std::nullopt;
    return dateFromUnixNanoseconds(mtimeNs_);
}

std::string_view FileNode::storedPath() const {
    // The path bytes directly follow the absolute record, and pathLen gives their length.
    const auto* rec = FileTree::absoluteRecord(this);
    return {reinterpret_cast<const char*>(rec + 1), rec->pathLen};
}

std::string FileNode::path() const {
    std::string out;
    appendPath(out);
    return out;
}

void FileNode::appendPath(std::string& out) const {
    // Collect the chain up to the nearest absolute node without recursion.
    const FileNode* chain[64];
    std::vector<const FileNode*> spill;
    size_t n = 0;
    const FileNode* at = this;
    while (at && !at->isAbsolute()) {
        if (n < 64)
            chain[n++] = at;
        else
            spill.push_back(at);
        at = at->up_;
    }
    size_t start = out.size();
    // With no absolute node above, the path starts empty and add supplies the leading slash.
    if (at)
        out.append(at->storedPath());
    auto add = [&](const FileNode* node) {
        // Example: "/" plus "a" gives "/a", while "/home" plus "a" gives "/home/a".
        if (out.size() == start || out.back() != '/')
            out.push_back('/');
        out.append(node->name());
    };
    for (auto it = spill.rbegin(); it != spill.rend(); ++it)
        add(*it);
    for (size_t i = n; i-- > 0;)
        add(chain[i]);
}

std::optional<uint64_t> FileNode::device() const {
    const FileNode* at = this;
    // The device comes from the nearest absolute node's record; a chain with no absolute node
    // gives nothing.
    while (at && !at->isAbsolute())
        at = at->up_;
    if (!at)
        return std::nullopt;
    uint64_t dev = FileTree::absoluteRecord(at)->device;
    if (dev == kNoDevice)
        return std::nullopt;
    return dev;
}

std::string FileNode::lowercaseExtension(std::string_view name) {
    std::string_view ext = extensionBytes(name);
    // Pure ASCII lowercases only A to Z; any other byte sends the extension through Qt's Unicode
    // lowercasing.
    bool ascii =
        std::all_of(ext.begin(), ext.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii) {
        std::string out(ext);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return out;
    }
    QString text = QString::fromUtf8(ext.data(), qsizetype(ext.size())).toLower();
    return text.toStdString();
}

std::string FileNode::extension() const {
    // An absolute node takes its extension from its stored path's last component, not from its
    // name.
    if (isAbsolute())
        return lowercaseExtension(lastComponent(storedPath()));
    return lowercaseExtension(name());
}

bool FileNode::isApp() const {
    return isDirectory() && extension() == "app";
}

bool FileNode::isPackage() const {
    return isDirectory() && isOneOf(extension(), kPackageExtensions);
}

FileNode::Category FileNode::category() const {
    if (isDirectory())
        return Category::folder;
    std::string e = extension();
    // The lists are checked in this order and the first match wins.
    if (isOneOf(e, kImage))
        return Category::image;
    if (isOneOf(e, kVideo))
        return Category::video;
    if (isOneOf(e, kAudio))
        return Category::audio;
    if (isOneOf(e, kDocument))
        return Category::document;
    if (isOneOf(e, kCode))
        return Category::code;
    if (isOneOf(e, kArchive))
        return Category::archive;
    // Only files reach here, so an "app" folder has already been classed as a folder.
    if (isAsciiLowerEqual(e, "app") || isAsciiLowerEqual(e, "ipa"))
        return Category::app;
    return Category::other;
}

void FileNode::sortChildrenBySize() {
    // The sort is stable and descending: equal sizes keep their current order.
    std::stable_sort(children_, children_ + childCount_,
                     [](const FileNode* a, const FileNode* b) { return a->size_ > b->size_; });
}

void FileNode::removeFromParent() {
    FileNode* p = parent();
    // A node with no parent, including a detached one, is left unchanged and unflagged.
    if (!p)
        return;
    FileNode** begin = p->children_;
    FileNode** end = begin + p->childCount_;
    FileNode** it = std::find(begin, end, this);
    if (it != end) {
        // The tail of the child array shifts left by one pointer.
        std::memmove(it, it + 1, size_t(end - it - 1) * sizeof(FileNode*));
        --p->childCount_;
        // The subtraction goes up through parent(), so it stops at the first detached or
        // parentless ancestor.
        for (FileNode* a = p; a; a = a->parent())
            a->size_ -= size_;
    }
    // Once flagged, parent() reports nothing while formerParent() and path building still use up_.
    flags_ |= kDetached;
}

RgbColor categoryColor(FileNode::Category category) {
    using C = FileNode::Category;
    switch (category) {
    case C::folder:
        return {0.40, 0.47, 0.62};
    case C::image:
        return {0.42, 0.68, 0.55};
    case C::video:
        return {0.78, 0.45, 0.45};
    case C::audio:
        return {0.82, 0.62, 0.38};
    case C::document:
        return {0.45, 0.58, 0.74};
    case C::code:
        return {0.56, 0.50, 0.72};
    case C::archive:
        return {0.66, 0.56, 0.46};
    case C::app:
        return {0.40, 0.64, 0.70};
    case C::other:
        return {0.55, 0.57, 0.60};
    }
    // Reached only by a value outside the enum; it returns the same colour as other.
    return {0.55, 0.57, 0.60};
}

} // namespace sorvek
