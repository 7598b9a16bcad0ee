// Memory per node of a scanned tree, built with the scanner's allocation: one arena per
// worker, nodes and names inline, one child array per folder.
#include "BenchTree.h"
#include "Models/FileTree.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace sorvek;

namespace {

struct Built {
    std::shared_ptr<FileTree> tree;
    size_t nodes = 0;
    size_t nameBytes = 0;
};

// A home-folder-like shape: names of 6 to 24 bytes.
Built build(size_t target) {
    Built b;
    b.nodes = 1;
    b.tree = BenchTree::build(
                 "/bench", "bench", [&] { return b.nodes < target; },
                 [&](uint64_t id, bool isDir, BenchTree::Child& child) {
                     child.name = (isDir ? "folder-" : "file-") + std::to_string(id % 100000) +
                                  std::string(id % 13, 'x') + (isDir ? "" : ".txt");
                     child.size = isDir ? 0 : 4096;
                     child.mtime = 1'700'000'000'000'000'000;
                     b.nameBytes += child.name.size();
                     ++b.nodes;
                 })
                 .tree;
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
