// Cleanup analysis of a home-folder-like tree of 1,000,000 files; the target is under one
// second. The tree lives outside any real folder, so probes that look at the disk find nothing,
// as on a tree whose projects have no marker files.
#include "BenchTree.h"
#include "Cleanup/CleanupEngine.h"
#include "Models/FileTree.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

struct Built {
    NodeRef root;
    size_t files = 0;
    size_t folders = 0;
};

// Every 40th folder takes a name that some rule tests.
Built build(size_t targetFiles) {
    static constexpr std::array<const char*, 10> kRuleNames = {
        "build", "target", "node_modules", "__pycache__", "Pods",
        "venv",  ".build", "DerivedData",  "Caches",      "Tool.app"};
    Built b;
    b.root = BenchTree::build(
                 "/nonexistent-bench/home", "home", [&] { return b.files < targetFiles; },
                 [&](uint64_t id, bool isDir, BenchTree::Child& child) {
                     if (isDir && id % 40 == 0)
                         child.name = kRuleNames[(id / 40) % kRuleNames.size()];
                     else
                         child.name = (isDir ? "folder-" : "file-") + std::to_string(id % 100000) +
                                      (isDir ? "" : ".txt");
                     child.size = isDir ? 0 : 4096;
                     child.mtime = 1'700'000'000'000'000'000;
                     ++(isDir ? b.folders : b.files);
                 })
                 .root;
    return b;
}

void BM_CleanupAnalysis(benchmark::State& state) {
    Built b = build(size_t(state.range(0)));
    CleanupEngine::Options options;
    options.layout = std::make_shared<PlatformLayout>(
        PlatformLayout::underHome("/nonexistent-bench/home", "/nonexistent-bench/root"));
    size_t suggestions = 0;
    for (auto _ : state) {
        auto result = CleanupEngine::analyze(b.root, {}, options);
        suggestions = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["files"] = double(b.files);
    state.counters["folders"] = double(b.folders);
    state.counters["suggestions"] = double(suggestions);
}

} // namespace

BENCHMARK(BM_CleanupAnalysis)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
