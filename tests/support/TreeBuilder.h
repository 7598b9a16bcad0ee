#pragma once

#include "Models/FileNode.h"
#include "Models/FileTree.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvek::test {

// Builds an in-memory tree the way a scan does (one arena, listed children), for tests that
// need a tree without a disk. Folder sizes are totalled and children ordered by finish().
class TreeBuilder {
public:
    explicit TreeBuilder(std::string_view rootPath, std::string_view rootName = {});
    FileNode* root() const { return root_; }
    FileNode* folder(FileNode* parent, std::string_view name);
    FileNode* file(FileNode* parent, std::string_view name, int64_t size);
    // Makes every folder named along `relative` ("a/b/c") below `from` (root when null).
    FileNode* folders(std::string_view relative, FileNode* from = nullptr);
    NodeRef finish();

private:
    FileNode* add(FileNode* parent, std::string_view name, bool isDirectory, int64_t size);
    std::shared_ptr<FileTree> tree_;
    FileTree::Arena* arena_;
    FileNode* root_;
    std::vector<FileNode*> created_; // in creation order: parents before their children
    std::vector<std::vector<FileNode*>> children_;
    std::unordered_map<const FileNode*, size_t> index_;
};

} // namespace sorvek::test
