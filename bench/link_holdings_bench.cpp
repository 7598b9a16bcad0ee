// What folders hold uncounted where files are linked into backup snapshots: the measure a scan
// runs as it finishes, and again off the window's thread after links left the tree or came back.
// Five snapshots of 200,000 files (1,000,000 links), each snapshot 40 folders of 50 folders of
// 100 files, every file linked into all five; the first snapshot carries every size.
#include "Models/FileTree.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace sorvek;

namespace {

// Keeps the tree alive through its shared pointer for the whole benchmark; links is the number of
// link nodes, snapshots × files.
struct Snapshots {
    std::shared_ptr<FileTree> tree;
    NodeRef root;
    size_t links = 0;
};

// Builds snapshots × files file nodes. For 200,000 files there are 2,000 folders of 100, making
// (2,000 + 49) / 50 = 40 groups of 50 per snapshot; for 20,000 files there are 200 folders in 4
// groups.
Snapshots build(int snapshots, int files) {
    constexpr int kPerFolder = 100, kFoldersPerTop = 50;
    Snapshots s;
    s.tree = FileTree::create();
    FileTree::Arena& arena = s.tree->newArena();
    FileNode* root = s.tree->makeAbsolute(arena, "/backup", "backup", true, 0, FileTree::kNoDate, 1);
    uint64_t id = 2;
    // Called only once a folder's children are complete, bottom-up, so each folder's size sums
    // sizes already set below it and the root ends with every snapshot's total.
    auto give = [&](FileNode* folder, const std::vector<FileNode*>& kids) {
        FileNode** array = FileTree::allocateChildren(arena, kids.size());
        int64_t sum = 0;
        for (size_t k = 0; k < kids.size(); ++k) {
            array[k] = kids[k];
            kids[k]->setParent(folder);
            sum += kids[k]->size();
        }
        folder->setChildren(array, uint32_t(kids.size()));
        folder->setSize(sum);
        folder->setHoldsLinks(true);
    };
    const int folders = files / kPerFolder;
    // Indexed by file number f × 100 + k; each entry collects one node per snapshot in snapshot
    // order, so entry [0] is the snapshot-0 node.
    std::vector<std::vector<FileNode*>> linksOf(static_cast<size_t>(files));
    std::vector<FileNode*> snaps;
    for (int snap = 0; snap < snapshots; ++snap) {
        FileNode* top = FileTree::makeChild(arena, root, "snap" + std::to_string(snap), true, 0,
                                            FileTree::kNoDate, id++);
        std::vector<FileNode*> groupsOfTop;
        for (int g = 0; g < (folders + kFoldersPerTop - 1) / kFoldersPerTop; ++g) {
            FileNode* group = FileTree::makeChild(arena, top, "g" + std::to_string(g), true, 0,
                                                  FileTree::kNoDate, id++);
            std::vector<FileNode*> inGroup;
            for (int f = g * kFoldersPerTop; f < std::min(folders, (g + 1) * kFoldersPerTop); ++f) {
                FileNode* folder = FileTree::makeChild(arena, group, "d" + std::to_string(f), true,
                                                       0, FileTree::kNoDate, id++);
                std::vector<FileNode*> kids;
                for (int k = 0; k < kPerFolder; ++k) {
                    const int file = f * kPerFolder + k;
                    FileNode* n = FileTree::makeChild(arena, folder, "f" + std::to_string(k), false,
                                                      snap == 0 ? 4096 : 0, FileTree::kNoDate,
                                                      id++);
                    kids.push_back(n);
                    linksOf[size_t(file)].push_back(n);
                }
                give(folder, kids);
                inGroup.push_back(folder);
            }
            give(group, inGroup);
            groupsOfTop.push_back(group);
        }
        give(top, groupsOfTop);
        snaps.push_back(top);
    }
    give(root, snaps);
    std::vector<std::vector<FileTree::LinkGroup>> groups(1);
    std::vector<std::vector<FileNode*>> nodes(1);
    // Every group keeps a raw pointer into this buffer, so reserving all files × snapshots slots
    // up front stops push_back from reallocating and leaving earlier groups' pointers dangling.
    nodes[0].reserve(size_t(files) * size_t(snapshots));
    for (int file = 0; file < files; ++file) {
        FileTree::LinkGroup group;
        group.size = 4096;
        group.linkCount = uint32_t(snapshots);
        group.count = uint32_t(snapshots);
        // Points at the slot where this file's first link is about to be pushed.
        group.links = nodes[0].data() + nodes[0].size();
        group.carrier = linksOf[size_t(file)][0];
        for (FileNode* link : linksOf[size_t(file)]) {
            // groups[0].size() is the index this group gets when it is pushed after the loop.
            link->setLinkGroup(FileTree::linkGroupIndex(0, groups[0].size()));
            nodes[0].push_back(link);
        }
        groups[0].push_back(group);
    }
    s.links = nodes[0].size();
    s.tree->setLinkGroups(std::move(groups), std::move(nodes));
    s.root = s.tree->ref(root);
    return s;
}

void BM_LinkHoldings(benchmark::State& state) {
    // The tree is built outside the timed loop, so only measureHoldings is timed.
    const Snapshots s = build(int(state.range(0)), int(state.range(1)));
    size_t folders = 0;
    for (auto _ : state) {
        FileTree::Holdings holdings = s.tree->measureHoldings();
        folders = holdings.size();
        benchmark::DoNotOptimize(holdings);
    }
    // Reports the folder count from the last timed iteration.
    state.counters["links"] = double(s.links);
    state.counters["folders_holding_uncounted"] = double(folders);
}

} // namespace

// The first argument is the snapshot count and the second the file count; five fixed iterations
// keep the run short at a million links.
BENCHMARK(BM_LinkHoldings)
    ->Args({5, 200'000})
    ->Args({5, 20'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_MAIN();
