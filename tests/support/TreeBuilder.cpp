/*
 * Builds a FileTree by hand in one arena: created_, children_ and index_ grow in step, index_[n]
 * being n's position in both vectors, and finish() turns the collected child lists into each
 * folder's child array and total size.
 */
#include "support/TreeBuilder.h"

namespace sorvek::test {

TreeBuilder::TreeBuilder(std::string_view rootPath, std::string_view rootName)
    : tree_(FileTree::create()), arena_(&tree_->newArena()) {
    if (rootName.empty()) {
        size_t slash = rootPath.rfind('/');
        // Without a given name, the root is named by its last component: /a/b gives b, while / and
        // a path without a slash keep the whole path.
        rootName = rootPath == "/" || slash == std::string_view::npos ? rootPath
                                                                      : rootPath.substr(slash + 1);
    }
    root_ = tree_->makeAbsolute(*arena_, rootPath, rootName, true, 0, FileTree::kNoDate, lastID_);
    index_[root_] = 0;
    created_.push_back(root_);
    children_.emplace_back();
}

FileNode* TreeBuilder::add(FileNode* parent, std::string_view name, bool isDirectory, int64_t size,
                           std::optional<Date> modified) {
    FileNode* node =
        FileTree::makeChild(*arena_, parent, name, isDirectory, size,
                            modified ? unixNanoseconds(*modified) : FileTree::kNoDate, ++lastID_);
    // at() throws for a parent that this builder did not make.
    children_[index_.at(parent)].push_back(node);
    index_[node] = created_.size();
    created_.push_back(node);
    children_.emplace_back();
    return node;
}

FileNode* TreeBuilder::folder(FileNode* parent, std::string_view name) {
    return add(parent, name, true, 0, std::nullopt);
}

FileNode* TreeBuilder::file(FileNode* parent, std::string_view name, int64_t size,
                            std::optional<Date> modified) {
    return add(parent, name, false, size, modified);
}

FileNode* TreeBuilder::folders(std::string_view relative, FileNode* from) {
    FileNode* at = from ? from : root_;
    while (!relative.empty()) {
        size_t slash = relative.find('/');
        std::string_view part = relative.substr(0, slash);
        FileNode* next = nullptr;
        // Only folders match, so a file of the same name does not stop a new folder from being
        // made; among duplicates, the last match wins.
        for (FileNode* child : children_[index_.at(at)])
            if (child->isDirectory() && child->name() == part)
                next = child;
        at = next ? next : folder(at, part);
        // A trailing slash ends the walk after the last name.
        relative =
            slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
    }
    return at;
}

NodeRef TreeBuilder::finish() {
    // Children come after their parents, so going backwards totals every folder after its
    // subfolders.
    for (size_t i = created_.size(); i-- > 0;) {
        FileNode* node = created_[i];
        const auto& kids = children_[i];
        if (!node->isDirectory())
            continue;
        FileNode** array = FileTree::allocateChildren(*arena_, kids.size());
        int64_t sum = 0;
        for (size_t k = 0; k < kids.size(); ++k) {
            array[k] = kids[k];
            // A folder kid's size is already its total: a folder holding a 10-byte file and a
            // subfolder with files of 3 and 4 becomes 17.
            sum += kids[k]->size();
        }
        node->setChildren(array, uint32_t(kids.size()));
        node->setSize(sum);
        node->sortChildrenBySize();
    }
    return tree_->ref(root_);
}

} // namespace sorvek::test
