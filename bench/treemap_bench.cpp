// Treemap layout of a folder with 1,000,000 children at 1200 × 800, depth 6, no labels (the
// scanner self-check's call). The 20 largest children are folders with subtrees of their own.
#include "Layout/Treemap.h"
#include "Models/FileTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

// Keeps the tree, and with it the nodes root points into; nodes counts every node made, the root
// included.
struct Built {
    std::shared_ptr<FileTree> tree;
    NodeRef root;
    size_t nodes = 0;
};

// Makes its nodes in one arena taken from the tree on construction and numbers them from a shared
// counter. The root is made outside it with id 1, so ids here start at 2.
class Builder {
public:
    explicit Builder(std::shared_ptr<FileTree> tree)
        : tree_(std::move(tree)), arena_(tree_->newArena()) {}

    // A folder of `files` files and `folders` subfolders, each of those the same one level down.
    int64_t fill(FileNode* dir, int depth, int files, int folders) {
        std::vector<FileNode*> kids;
        int64_t total = 0;
        for (int i = 0; i < files + folders; ++i) {
            // A child is a folder only below depth 6, and at depth 6 all 20 children are files. A
            // fill started at depth 2 therefore runs 1 + 4 + 16 + 64 + 256 = 341 times and makes
            // 6,820 nodes.
            bool isDir = i < folders && depth < 6;
            std::string name = (isDir ? "dir" : "file") + std::to_string(id_);
            // File sizes cycle with the id over 97 steps, from 4,096 to 397,312 bytes.
            FileNode* n = FileTree::makeChild(arena_, dir, name, isDir,
                                              isDir ? 0 : 4096 * int64_t(1 + id_ % 97),
                                              FileTree::kNoDate, id_);
            ++id_;
            n->setParent(dir);
            // A folder's size is the total of its subtree, known only once the recursive fill
            // returns.
            if (isDir)
                n->setSize(fill(n, depth + 1, files, folders));
            total += n->size();
            kids.push_back(n);
        }
        setChildren(dir, kids);
        return total;
    }

    FileNode* makeChild(FileNode* dir, const std::string& name, bool isDir, int64_t size) {
        FileNode* n = FileTree::makeChild(arena_, dir, name, isDir, size, FileTree::kNoDate, id_++);
        n->setParent(dir);
        return n;
    }

    // In the scanner's order (largest first) unless told otherwise.
    void setChildren(FileNode* dir, std::vector<FileNode*>& kids, bool scanOrder = true) {
        // The array is sized to the exact count, and only the array is sorted; the caller's vector
        // keeps its own order.
        FileNode** array = FileTree::allocateChildren(arena_, kids.size());
        std::copy(kids.begin(), kids.end(), array);
        dir->setChildren(array, uint32_t(kids.size()));
        if (scanOrder)
            dir->sortChildrenBySize();
    }

    // Read by build once the tree is made: id_ - 1 is the number of nodes, root included.
    uint64_t id_ = 2;

private:
    std::shared_ptr<FileTree> tree_;
    FileTree::Arena& arena_;
};

Built build(size_t children, bool scanOrder) {
    Built b;
    b.tree = FileTree::create();
    Builder builder(b.tree);
    FileNode* root =
        b.tree->makeAbsolute(b.tree->newArena(), "/bench", "bench", true, 0, FileTree::kNoDate, 1);
    std::vector<FileNode*> kids;
    kids.reserve(children);
    // Fixed seed: the same sizes and the same shuffle on every run.
    std::mt19937 random(1);
    int64_t total = 0;
    for (size_t i = 0; i < children; ++i) {
        bool isDir = i < 20;
        FileNode* n = builder.makeChild(root, "item" + std::to_string(i), isDir,
                                        isDir ? 0 : int64_t(1 + random() % 10'000'000));
        // The factor is applied after fill, so these folders report more than their children add
        // up to.
        if (isDir)
            n->setSize(builder.fill(n, 2, 16, 4) *
                       200); // about half the area, to show their insides
        total += n->size();
        kids.push_back(n);
    }
    builder.setChildren(root, kids);
    // setChildren sorted the array, but kids still holds the same pointers in creation order.
    // Shuffling kids and writing it over the array therefore gives a random order.
    if (!scanOrder) {
        std::shuffle(kids.begin(), kids.end(), random);
        std::copy(kids.begin(), kids.end(),
                  root->children().begin() == root->children().end()
                      ? nullptr
                      : const_cast<FileNode**>(root->children().data()));
    }
    root->setSize(total);
    b.nodes = size_t(builder.id_ - 1);
    b.root = b.tree->ref(root);
    return b;
}

void BM_TreemapLayout(benchmark::State& state) {
    // Both trees are built on the first call, before the timed loop, and reused by later runs.
    static Built sorted = build(1'000'000, true);
    static Built shuffled = build(1'000'000, false);
    const Built& b = state.range(0) ? sorted : shuffled;
    size_t rectangles = 0;
    for (auto _ : state) {
        auto root = Treemap::layout(b.root, {1200, 800}, 6, false);
        std::vector<const TreemapNode*> pending{root.get()};
        // The count is taken inside the timed loop, so the traversal is part of the time;
        // resetting it makes the counter show a single layout.
        rectangles = 0;
        while (!pending.empty()) {
            const TreemapNode* n = pending.back();
            pending.pop_back();
            ++rectangles;
            for (const auto& c : n->children)
                pending.push_back(c.get());
        }
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["nodes"] = double(b.nodes);
    state.counters["rectangles"] = double(rectangles);
}

} // namespace

BENCHMARK(BM_TreemapLayout)->ArgName("scan_order")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
