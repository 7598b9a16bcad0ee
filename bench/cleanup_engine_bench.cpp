// Cleanup analysis of a home-folder-like tree of 1,000,000 files; the target is under one
// second. The tree lives outside any real folder, so probes that look at the disk find nothing,
// as on a tree whose projects have no marker files.
#include "Cleanup/CleanupEngine.h"
#include "Models/FileTree.h"

#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

struct Built {
    NodeRef root;
    size_t files = 0;
    size_t folders = 0;
};

// Folders of 12 files and 3 subfolders; every 40th folder takes a name that some rule tests.
Built build(size_t targetFiles) {
    static constexpr std::array<const char*, 10> kRuleNames = {
        "build", "target", "node_modules", "__pycache__", "Pods",
        "venv",  ".build", "DerivedData",  "Caches",      "Tool.app"};
    Built b;
    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    FileNode* root = tree->makeAbsolute(arena, "/nonexistent-bench/home", "home", true, 0, 0, 1);
    std::deque<FileNode*> work{root};
    std::vector<FileNode*> kids;
    uint64_t id = 2;
    std::string name;
    while (!work.empty() && b.files < targetFiles) {
        FileNode* dir = work.back();
        work.pop_back();
        kids.clear();
        for (int i = 0; i < 15 && b.files < targetFiles; ++i) {
            bool isDir = i < 3;
            if (isDir && id % 40 == 0)
                name = kRuleNames[(id / 40) % kRuleNames.size()];
            else
                name = (isDir ? "folder-" : "file-") + std::to_string(id % 100000) +
                       (isDir ? "" : ".txt");
            FileNode* n = FileTree::makeChild(arena, dir, name, isDir, isDir ? 0 : 4096,
                                              1'700'000'000'000'000'000, id++);
            n->setParent(dir);
            kids.push_back(n);
            if (isDir) {
                ++b.folders;
                work.push_front(n);
            } else {
                ++b.files;
            }
        }
        FileNode** array = FileTree::allocateChildren(arena, kids.size());
        std::copy(kids.begin(), kids.end(), array);
        dir->setChildren(array, uint32_t(kids.size()));
    }
    b.root = tree->ref(root);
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
