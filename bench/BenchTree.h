#pragma once

#include "Models/FileTree.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// A tree built in memory the way the scanner allocates it: one arena, names inline, one child
// array per folder. Folders hold 12 files after 3 subfolders; ids count from 2 in creation
// order, the root being 1.
struct BenchTree {
    std::shared_ptr<FileTree> tree;
    NodeRef root;

    struct Child {
        std::string name;
        int64_t size = 0;
        int64_t mtime = 0;
    };

    // Makes children while `more()` holds; `describe(id, isDir, child)` fills in each one (the
    // same Child is handed over every time, so set every field you use).
    template <typename More, typename Describe>
    static BenchTree build(std::string_view rootPath, std::string_view rootName, More more,
                           Describe describe) {
        BenchTree b;
        b.tree = FileTree::create();
        auto& arena = b.tree->newArena();
        FileNode* root = b.tree->makeAbsolute(arena, rootPath, rootName, true, 0, 0, 1);
        std::deque<FileNode*> work{root};
        std::vector<FileNode*> kids;
        uint64_t id = 2;
        Child child;
        while (!work.empty() && more()) {
            FileNode* dir = work.back();
            work.pop_back();
            kids.clear();
            for (int i = 0; i < 15 && more(); ++i) {
                const bool isDir = i < 3;
                describe(id, isDir, child);
                FileNode* n = FileTree::makeChild(arena, dir, child.name, isDir, child.size,
                                                  child.mtime, id++);
                n->setParent(dir);
                kids.push_back(n);
                if (isDir)
                    work.push_front(n);
            }
            FileNode** array = FileTree::allocateChildren(arena, kids.size());
            std::copy(kids.begin(), kids.end(), array);
            dir->setChildren(array, uint32_t(kids.size()));
        }
        b.root = b.tree->ref(root);
        return b;
    }
};

} // namespace sorvek
