// Search over a scanned-size tree: a common fragment across 1,000,000 nodes, and how soon a
// cancelled search lets go.
#include "BenchTree.h"
#include "Models/CancellationFlag.h"
#include "Models/FileTree.h"
#include "Models/TreeSearch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace sorvek;

namespace {

// Stems are picked with (id·7) % 16. Because 7 and 16 share no factor, 16 consecutive ids use
// every stem once, including the non-ASCII ones.
constexpr std::array<std::string_view, 16> kStems = {
    "report",  "IMG_",    "index", "readme", "node_modules", "Screenshot ", "build",  "main",
    "archive", "Invoice", "notes", "photo",  "résumé",       "项目",        "backup", "settings"};
// The empty entry leaves one file in eight without an extension.
constexpr std::array<std::string_view, 8> kExtensions = {".txt", ".jpg", ".js",  ".pdf",
                                                         ".md",  "",     ".zip", ".json"};

struct Built {
    NodeRef root;
    // Counts the root plus every child made, which is why build starts it at 1.
    size_t nodes = 0;
};

// Names from common stems, sizes varied.
Built build(size_t target) {
    Built b;
    b.nodes = 1;
    b.root = BenchTree::build(
                 "/bench", "bench", [&] { return b.nodes < target; },
                 [&](uint64_t id, bool isDir, BenchTree::Child& child) {
                     child.name =
                         std::string(kStems[(id * 7) % kStems.size()]) + std::to_string(id % 9973);
                     if (!isDir)
                         child.name += kExtensions[id % kExtensions.size()];
                     // Sizes are multiples of 512 from 512 to 512 × 4096 = 2,097,152 bytes,
                     // computed in 64 bits because id is uint64_t.
                     child.size = isDir ? 0 : int64_t(512 * (1 + (id * 2654435761u) % 4096));
                     ++b.nodes;
                 })
                 .root;
    return b;
}

const Built& tree() {
    // A function-local static is built once, on the first call, and shared by every benchmark. The
    // benchmarks call tree() before their timed loops, so building is never timed.
    static Built b = build(1'000'000);
    return b;
}

void BM_SearchCommonFragment(benchmark::State& state, const char* query) {
    const Built& b = tree();
    size_t hits = 0;
    for (auto _ : state) {
        // The predicate always returns false, so the search is never cancelled and walks the whole
        // tree.
        auto found = TreeSearch::search(QString::fromUtf8(query), b.root, [] { return false; });
        hits = found.size();
        // Keeps the result from being optimised away.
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
        // The search's own predicate sets this, so the 20 ms delay starts only once the search is
        // actually polling.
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
        // The latency runs from the cancel request until search() returned on the worker.
        double ms = std::chrono::duration<double, std::milli>(returned - cancelled).count();
        worstMs = std::max(worstMs, ms);
        // With manual time, each iteration reports only this latency, not the 20 ms of searching
        // before it.
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_cancel_ms"] = worstMs;
}

} // namespace

// Each capture passes its query string to BM_SearchCommonFragment, and the label names the case in
// the output.
BENCHMARK_CAPTURE(BM_SearchCommonFragment, re, "re")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchCommonFragment, scattered, "rdme")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchCommonFragment, unicode, "项")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchCommonFragment, none, "qzx")->Unit(benchmark::kMillisecond);
// A fixed 20 iterations, so worst_cancel_ms is the maximum over twenty cancellations.
BENCHMARK(BM_SearchCancelLatency)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
