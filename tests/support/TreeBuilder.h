#pragma once

#include "Models/FileNode.h"
#include "Models/FileTree.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvek::test {

// Builds an in-memory tree the way a scan does (one arena, listed children, file ids 1, 2, ... in
// creation order), for tests that need a tree without a disk. finish() totals folder sizes and
// orders children largest first, equal sizes in the order added.
class TreeBuilder {
public:
    explicit TreeBuilder(std::string_view rootPath, std::string_view rootName = {});
    FileNode* root() const { return root_; }
    FileNode* folder(FileNode* parent, std::string_view name);
    FileNode* file(FileNode* parent, std::string_view name, int64_t size,
                   std::optional<Date> modified = std::nullopt);
    // Makes every folder named along `relative` ("a/b/c") below `from` (root when null).
    FileNode* folders(std::string_view relative, FileNode* from = nullptr);
    NodeRef finish();
    NodeRef ref(FileNode* node) const { return tree_->ref(node); }

private:
    FileNode* add(FileNode* parent, std::string_view name, bool isDirectory, int64_t size,
                  std::optional<Date> modified);
    std::shared_ptr<FileTree> tree_;
    FileTree::Arena* arena_;
    FileNode* root_;
    std::vector<FileNode*> created_; // in creation order: parents before their children
    std::vector<std::vector<FileNode*>> children_;
    std::unordered_map<const FileNode*, size_t> index_;
    uint64_t lastID_ = 1;
};

} // namespace sorvek::test
