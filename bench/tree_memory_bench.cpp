// Memory per node of a scanned tree, built with the scanner's allocation: one arena per
// worker, nodes and names inline, one child array per folder.
#include "Models/FileTree.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

struct Built {
    std::shared_ptr<FileTree> tree;
    size_t nodes = 0;
    size_t nameBytes = 0;
};

// A home-folder-like shape: folders of 12 files and 3 subfolders, names of 6 to 24 bytes.
Built build(size_t target) {
    Built b;
    b.tree = FileTree::create();
    auto& arena = b.tree->newArena();
    FileNode* root = b.tree->makeAbsolute(arena, "/bench", "bench", true, 0, 0, 1);
    std::deque<FileNode*> work{root};
    std::vector<FileNode*> kids;
    size_t id = 2;
    b.nodes = 1;
    std::string name;
    while (!work.empty() && b.nodes < target) {
        FileNode* dir = work.back();
        work.pop_back();
        kids.clear();
        for (int i = 0; i < 15 && b.nodes < target; ++i) {
            bool isDir = i < 3;
            name = (isDir ? "folder-" : "file-") + std::to_string(id % 100000) +
                   std::string(id % 13, 'x') + (isDir ? "" : ".txt");
            FileNode* n = FileTree::makeChild(arena, dir, name, isDir, isDir ? 0 : 4096,
                                              1'700'000'000'000'000'000, id++);
            n->setParent(dir);
            kids.push_back(n);
            b.nameBytes += name.size();
            ++b.nodes;
            if (isDir)
                work.push_front(n);
        }
        FileNode** array = FileTree::allocateChildren(arena, kids.size());
        std::copy(kids.begin(), kids.end(), array);
        dir->setChildren(array, uint32_t(kids.size()));
    }
    return b;
}

void BM_TreeBytesPerNode(benchmark::State& state) {
    Built b;
    for (auto _ : state) {
        b = build(size_t(state.range(0)));
        benchmark::DoNotOptimize(b.tree.get());
    }
    double total = double(b.tree->bytesAllocated());
    state.counters["nodes"] = double(b.nodes);
    state.counters["name_bytes_per_node"] = double(b.nameBytes) / double(b.nodes);
    state.counters["bytes_per_node_without_names"] =
        (total - double(b.nameBytes)) / double(b.nodes);
    state.counters["bytes_per_node_total"] = total / double(b.nodes);
}

} // namespace

BENCHMARK(BM_TreeBytesPerNode)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
