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

    // `count` projects under `rootPath`, each a folder "projectN" holding a source file and a
    // "__pycache__" folder of one compiled file: a cleanup analysis of it suggests `count`
    // caches on one card. Folder sizes are totalled, as a scan totals them.
    static BenchTree pycacheProjects(std::string_view rootPath, size_t count) {
        BenchTree b;
        b.tree = FileTree::create();
        auto& arena = b.tree->newArena();
        const size_t slash = rootPath.rfind('/');
        FileNode* root = b.tree->makeAbsolute(arena, rootPath, rootPath.substr(slash + 1), true, 0,
                                              FileTree::kNoDate, 1);
        uint64_t id = 2;
        auto give = [&](FileNode* folder, std::vector<FileNode*> kids) {
            FileNode** array = FileTree::allocateChildren(arena, kids.size());
            int64_t sum = 0;
            for (size_t k = 0; k < kids.size(); ++k) {
                array[k] = kids[k];
                sum += kids[k]->size();
            }
            folder->setChildren(array, uint32_t(kids.size()));
            folder->setSize(sum);
            folder->sortChildrenBySize();
        };
        std::vector<FileNode*> projects;
        projects.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            FileNode* project = FileTree::makeChild(arena, root, "project" + std::to_string(i),
                                                    true, 0, FileTree::kNoDate, id++);
            FileNode* source = FileTree::makeChild(arena, project, "main.py", false, 4096,
                                                   FileTree::kNoDate, id++);
            FileNode* cache = FileTree::makeChild(arena, project, "__pycache__", true, 0,
                                                  FileTree::kNoDate, id++);
            FileNode* compiled =
                FileTree::makeChild(arena, cache, "main.cpython-311.pyc", false,
                                    int64_t(4096 * (1 + i % 50)), FileTree::kNoDate, id++);
            give(cache, {compiled});
            give(project, {source, cache});
            projects.push_back(project);
        }
        give(root, std::move(projects));
        b.root = b.tree->ref(root);
        return b;
    }
};

} // namespace sorvek
