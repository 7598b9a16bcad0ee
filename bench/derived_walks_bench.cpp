// The model's two walks over a finished tree of 1,000,000 files: the 100 largest files (with
// and without a filter) and the bytes per storage category. The target for each is under
// 200 ms. The tree is built in memory the way a scan leaves it: sizes totalled, children
// largest first.
#include "Models/FileTree.h"
#include "Models/StorageCategory.h"
#include "ViewModels/SorvekModel.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

constexpr int64_t kNs = 1'000'000'000;
const Date kNow = dateFromUnixNanoseconds(1'750'000'000 * kNs);

struct Built {
    NodeRef root;
    size_t files = 0;
    size_t folders = 0;
};

// Folders of 12 files and 3 subfolders, breadth first. File sizes follow a long tail; names
// rotate through common kinds; every 50th folder is an application bundle and every 70th a
// dependency folder. Modification dates spread over two years.
Built build(size_t targetFiles) {
    static constexpr std::array<const char*, 10> kExtensions = {
        ".jpg", ".mp4", ".txt", ".swift", ".zip", ".pdf", ".dat", ".png", ".mov", ".log"};
    Built b;
    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    FileNode* root =
        tree->makeAbsolute(arena, "/nonexistent-bench/home", "home", true, 0, FileTree::kNoDate, 1);
    std::mt19937_64 rng(42);
    std::vector<std::vector<FileNode*>> children(1);
    std::string name;
    uint64_t id = 2;
    size_t at = 0;
    std::vector<FileNode*> queue{root};
    while (at < queue.size() && b.files < targetFiles) {
        FileNode* dir = queue[at];
        const size_t dirSlot = at++;
        for (int i = 0; i < 15 && b.files < targetFiles; ++i) {
            const bool isDir = i < 3;
            if (isDir) {
                name = id % 50 == 0   ? "Tool-" + std::to_string(id) + ".app"
                       : id % 70 == 0 ? "node_modules"
                                      : "folder-" + std::to_string(id);
            } else {
                name = "file-" + std::to_string(id) + kExtensions[id % kExtensions.size()];
            }
            // Mostly small, a few very large.
            const uint64_t r = rng();
            int64_t size = 0;
            if (!isDir) {
                size = 4096 * int64_t(1 + r % 256);
                if (r % 1000 == 0)
                    size *= 4096;
            }
            const int64_t mtime = unixNanoseconds(kNow) - int64_t(r % (730 * 86'400)) * kNs;
            FileNode* n = FileTree::makeChild(arena, dir, name, isDir, size, mtime, id++);
            children[dirSlot].push_back(n);
            if (isDir) {
                ++b.folders;
                queue.push_back(n);
                children.emplace_back();
            } else {
                ++b.files;
            }
        }
    }
    // Folders after their parents in `queue`: total and sort from the back.
    for (size_t i = queue.size(); i-- > 0;) {
        FileNode* dir = queue[i];
        const auto& kids = children[i];
        FileNode** array = FileTree::allocateChildren(arena, kids.size());
        int64_t sum = 0;
        for (size_t k = 0; k < kids.size(); ++k) {
            array[k] = kids[k];
            sum += kids[k]->size();
        }
        dir->setChildren(array, uint32_t(kids.size()));
        dir->setSize(sum);
        dir->sortChildrenBySize();
    }
    b.root = tree->ref(root);
    return b;
}

const Built& corpus() {
    static const Built b = build(1'000'000);
    return b;
}

void largest(benchmark::State& state, const LargeFileFilter& filter) {
    const Built& b = corpus();
    size_t found = 0;
    for (auto _ : state) {
        auto result = SorvekModel::largestFiles(b.root, SorvekModel::largestFilesLimit, filter,
                                                kNow, [] { return false; });
        found = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["files"] = double(b.files);
    state.counters["folders"] = double(b.folders);
    state.counters["found"] = double(found);
}

void BM_LargestFiles(benchmark::State& state) {
    largest(state, {});
}

// A category and an age: every folder gets its path context and nothing prunes by size
// until the list fills with photos.
void BM_LargestFilesPhotosUnmodifiedForAYear(benchmark::State& state) {
    LargeFileFilter filter;
    filter.category = StorageCategory::photos;
    filter.modified = LargeFileFilter::Modified::year;
    largest(state, filter);
}

// The rarest category: the list never fills, so every folder is entered.
void BM_LargestFilesArchivesOnly(benchmark::State& state) {
    LargeFileFilter filter;
    filter.category = StorageCategory::archives;
    filter.modified = LargeFileFilter::Modified::quarter;
    largest(state, filter);
}

void BM_CategoryBreakdown(benchmark::State& state) {
    const Built& b = corpus();
    size_t categories = 0;
    for (auto _ : state) {
        auto result = StorageCategory::breakdown(*b.root);
        categories = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["files"] = double(b.files);
    state.counters["categories"] = double(categories);
}

} // namespace

BENCHMARK(BM_LargestFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestFilesPhotosUnmodifiedForAYear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestFilesArchivesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CategoryBreakdown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
