// Cleanup analysis of a home-folder-like tree of 1,000,000 files; the target is under one
// second. The tree lives outside any real folder, so probes that look at the disk find nothing,
// as on a tree whose projects have no marker files. A second case analyses a real scan of five
// `cp -al` snapshots of a project of 200,000 files (1,000,000 links, every dependency folder
// and bytecode cache listed and measured together), made once in
// $SORVEK_SNAPSHOT_BENCH_DIR (default /tmp/sorvek-snapshots-bench).
#include "BenchTree.h"
#include "Cleanup/CleanupEngine.h"
#include "Models/FileTree.h"
#include "Scanner/DiskScanner.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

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

// snapshot-0/web: package.json, node_modules of `files` 90 % of the files in folders of 100,
// tools/__pycache__ the rest; snapshot-1 to 4 linked from it. Made once.
std::string snapshots(size_t files) {
    namespace fs = std::filesystem;
    const char* env = std::getenv("SORVEK_SNAPSHOT_BENCH_DIR");
    const std::string top = std::string(env ? env : "/tmp/sorvek-snapshots-bench") + "/" +
                            std::to_string(files) + "/home";
    if (fs::exists(top + "/backup/snapshot-4/web/package.json"))
        return top;
    fs::remove_all(top);
    const std::string first = top + "/backup/snapshot-0/web";
    fs::create_directories(first);
    std::ofstream(first + "/package.json") << "{}";
    for (size_t i = 0; i < files; ++i) {
        const std::string folder = i < files * 9 / 10
                                       ? first + "/node_modules/pkg-" + std::to_string(i / 100)
                                       : first + "/tools/__pycache__";
        if (i % 100 == 0 || i == files * 9 / 10)
            fs::create_directories(folder);
        std::ofstream(folder + "/f" + std::to_string(i) + ".js") << "x";
    }
    for (int s = 1; s < 5; ++s) {
        const std::string to = top + "/backup/snapshot-" + std::to_string(s) + "/web";
        for (const auto& entry : fs::recursive_directory_iterator(first)) {
            const fs::path at = fs::path(to) / fs::relative(entry.path(), first);
            if (entry.is_directory())
                fs::create_directories(at);
            else if (::link(entry.path().c_str(), at.c_str()) != 0)
                return {};
        }
    }
    return top;
}

void BM_CleanupAnalysisOfSnapshots(benchmark::State& state) {
    const std::string home = snapshots(size_t(state.range(0)));
    NodeRef root = home.empty() ? nullptr : DiskScanner(4).scan(home);
    if (!root) {
        state.SkipWithError("no snapshots to scan");
        return;
    }
    CleanupEngine::Options options;
    options.layout = std::make_shared<PlatformLayout>(
        PlatformLayout::underHome(home, home + "/../root"));
    options.excludeActiveGit = false;
    size_t items = 0;
    int64_t freed = 0;
    for (auto _ : state) {
        auto result = CleanupEngine::analyze(root, {}, options);
        items = 0;
        for (const CleanupSuggestion& suggestion : result)
            items += suggestion.items.size();
        freed = CleanupSuggestion::freedBytes(result);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["links"] = double(state.range(0) * 5);
    state.counters["items"] = double(items);
    state.counters["freedMB"] = double(freed) / 1e6;
}

} // namespace

BENCHMARK(BM_CleanupAnalysisOfSnapshots)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CleanupAnalysis)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
