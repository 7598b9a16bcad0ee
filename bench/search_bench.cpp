// Search over a scanned-size tree: a common fragment across 1,000,000 nodes, and how soon a
// cancelled search lets go.
#include "Models/CancellationFlag.h"
#include "Models/FileTree.h"
#include "Models/TreeSearch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace sorvek;

namespace {

constexpr std::array<std::string_view, 16> kStems = {
    "report",  "IMG_",    "index", "readme", "node_modules", "Screenshot ", "build",  "main",
    "archive", "Invoice", "notes", "photo",  "résumé",       "项目",        "backup", "settings"};
constexpr std::array<std::string_view, 8> kExtensions = {".txt", ".jpg", ".js",  ".pdf",
                                                         ".md",  "",     ".zip", ".json"};

struct Built {
    std::shared_ptr<FileTree> tree;
    NodeRef root;
    size_t nodes = 0;
};

// Folders of 12 files and 3 subfolders, names from common stems, sizes varied.
Built build(size_t target) {
    Built b;
    b.tree = FileTree::create();
    auto& arena = b.tree->newArena();
    FileNode* root = b.tree->makeAbsolute(arena, "/bench", "bench", true, 0, 0, 1);
    std::deque<FileNode*> work{root};
    std::vector<FileNode*> kids;
    uint64_t id = 2;
    b.nodes = 1;
    std::string name;
    while (!work.empty() && b.nodes < target) {
        FileNode* dir = work.back();
        work.pop_back();
        kids.clear();
        for (int i = 0; i < 15 && b.nodes < target; ++i) {
            bool isDir = i < 3;
            name = std::string(kStems[(id * 7) % kStems.size()]) + std::to_string(id % 9973);
            if (!isDir)
                name += kExtensions[id % kExtensions.size()];
            int64_t size = isDir ? 0 : int64_t(512 * (1 + (id * 2654435761u) % 4096));
            FileNode* n = FileTree::makeChild(arena, dir, name, isDir, size, 0, id++);
            n->setParent(dir);
            kids.push_back(n);
            ++b.nodes;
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

const Built& tree() {
    static Built b = build(1'000'000);
    return b;
}

void BM_SearchCommonFragment(benchmark::State& state, const char* query) {
    const Built& b = tree();
    size_t hits = 0;
    for (auto _ : state) {
        auto found = TreeSearch::search(QString::fromUtf8(query), b.root, [] { return false; });
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["nodes"] = double(b.nodes);
    state.counters["hits"] = double(hits);
}

// Cancels a running search after it has walked for a while; reports how long it took to stop.
void BM_SearchCancelLatency(benchmark::State& state) {
    const Built& b = tree();
    double worstMs = 0;
    for (auto _ : state) {
        auto flag = CancellationFlag::make();
        std::atomic<bool> started{false};
        std::chrono::steady_clock::time_point returned;
        std::thread worker([&] {
            TreeSearch::search(QStringLiteral("re"), b.root, [&] {
                started = true;
                return flag->isCancelled();
            });
            returned = std::chrono::steady_clock::now();
        });
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto cancelled = std::chrono::steady_clock::now();
        flag->cancel();
        worker.join();
        double ms = std::chrono::duration<double, std::milli>(returned - cancelled).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_cancel_ms"] = worstMs;
}

} // namespace

BENCHMARK_CAPTURE(BM_SearchCommonFragment, re, "re")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchCommonFragment, scattered, "rdme")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchCommonFragment, unicode, "项")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchCommonFragment, none, "qzx")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCancelLatency)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
