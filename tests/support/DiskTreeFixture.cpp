/*
 * Creates files and folders on disk below the fixture's root and records each one with the size
 * the test gives. From those records, build can make an in-memory FileTree of the same shape
 * without scanning. build gives the root ID 1 and creates a node per record with IDs from 2 in
 * sorted order. It then sums sizes up through the folders and gives every folder its children
 * sorted by size.
 */
#include "support/DiskTreeFixture.h"

#include "Models/FileTree.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvek::test {

namespace {

void makeFolders(const std::string& path) {
    // Each prefix ending before a slash is made, then the whole path. at starts at 1 so that a
    // leading slash alone is skipped, and errors for existing folders are ignored.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0755);
    }
}

} // namespace

void DiskTreeFixture::record(std::string_view relative, bool isDirectory, int64_t size) {
    std::string rel(relative);
    // Every enclosing folder is recorded as a folder of size 0 unless already recorded: "a/b/c"
    // adds "a" and "a/b". The entry itself then overwrites any earlier record.
    for (size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
        entries_.try_emplace(rel.substr(0, slash), Entry{true, 0});
    entries_[rel] = Entry{isDirectory, size};
}

void DiskTreeFixture::file(std::string_view relative, int64_t size, std::string_view contents) {
    std::string full = path(relative);
    makeFolders(full.substr(0, full.rfind('/')));
    int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + full);
    if (!contents.empty() && ::write(fd, contents.data(), contents.size()) < 0) {
        ::close(fd);
        throw std::runtime_error("cannot write " + full);
    }
    ::close(fd);
    // The recorded size is the argument, not the number of bytes written.
    record(relative, false, size);
}

void DiskTreeFixture::dir(std::string_view relative) {
    makeFolders(path(relative));
    record(relative, true, 0);
}

NodeRef DiskTreeFixture::build() const {
    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    std::string_view rootName(root_);
    // This keeps the last path component: "/tmp/x" gives "x". Without a slash, npos plus one wraps
    // to 0 and the whole name stays.
    rootName = rootName.substr(rootName.rfind('/') + 1);
    FileNode* root = tree->makeAbsolute(arena, root_, rootName, true, 0, FileTree::kNoDate, 1);

    std::map<std::string, FileNode*> nodes{{"", root}};
    std::map<FileNode*, std::vector<FileNode*>> children;
    uint64_t nextID = 2;
    for (const auto& [rel, entry] : entries_) { // parents sort before their children
        size_t slash = rel.rfind('/');
        std::string parentRel = slash == std::string::npos ? "" : rel.substr(0, slash);
        std::string name = slash == std::string::npos ? rel : rel.substr(slash + 1);
        // This lookup cannot miss, because record entered every parent and parents are visited
        // first.
        FileNode* parent = nodes.at(parentRel);
        FileNode* node = FileTree::makeChild(arena, parent, name, entry.isDirectory, entry.size,
                                             FileTree::kNoDate, nextID++);
        node->setParent(parent);
        nodes[rel] = node;
        children[parent].push_back(node);
    }
    // Deepest first, so each folder's size is complete before its parent adds it.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        FileNode* node = nodes.at(it->first);
        // Top-level entries have the root as parent, so the root ends with the sum of everything:
        // "a/x" of 10 and "a/y" of 5 make "a" and the root 15.
        if (node->parent())
            node->parent()->setSize(node->parent()->size() + node->size());
    }
    for (auto& [folder, list] : children) {
        FileNode** array = FileTree::allocateChildren(arena, list.size());
        std::copy(list.begin(), list.end(), array);
        folder->setChildren(array, uint32_t(list.size()));
        // Sorting happens only here, after every size is final; folders with no children never get
        // an array.
        folder->sortChildrenBySize();
    }
    return tree->ref(root);
}

} // namespace sorvek::test
