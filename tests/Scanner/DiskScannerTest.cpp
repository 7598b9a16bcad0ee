#include "Scanner/DiskScanner.h"

#include "Utilities/Formatting.h"
#include "support/DeepTree.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace sorvek {
namespace {

using test::TempDir;

// Everything a scan reported, kept in the order it arrived.
struct Recorder {
    std::mutex lock;
    std::vector<ScanProgress> snapshots;
    void attach(DiskScanner& scanner) {
        scanner.onProgress = [this](ScanProgress p) {
            std::lock_guard guard(lock);
            snapshots.push_back(std::move(p));
        };
    }
    size_t finals() {
        std::lock_guard guard(lock);
        return size_t(std::count_if(snapshots.begin(), snapshots.end(),
                                    [](const ScanProgress& p) { return p.isFinal; }));
    }
};

void frozenClock(DiskScanner& scanner) {
    auto t = DiskScanner::Clock::now();
    scanner.setClock([t] { return t; });
}

std::vector<const FileNode*> allNodes(const FileNode* root) {
    std::vector<const FileNode*> out, stack{root};
    while (!stack.empty()) {
        const FileNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (const FileNode* c : n->children())
            stack.push_back(c);
    }
    return out;
}

const FileNode* find(const NodeRef& root, std::string_view path) {
    for (const FileNode* n : allNodes(root.get()))
        if (n->path() == path)
            return n;
    return nullptr;
}

// One line per node, sorted, with what both listing paths must agree on.
std::vector<std::string> flatten(const NodeRef& root) {
    std::vector<std::string> lines;
    for (const FileNode* n : allNodes(root.get())) {
        std::ostringstream line;
        line << n->path() << " dir=" << n->isDirectory() << " size=" << n->size()
             << " id=" << n->fileID() << " mtime=" << n->modificationNanoseconds()
             << " link=" << n->isSymlink() << " linked=" << n->isLinked() << n->holdsLinks()
             << " children=" << n->childCount() << " dev=" << n->device().value_or(0);
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Sizes every folder must have: the sum of its children, largest first.
void expectTotalledAndOrdered(const NodeRef& root) {
    for (const FileNode* n : allNodes(root.get())) {
        if (!n->isDirectory())
            continue;
        int64_t sum = 0;
        int64_t previous = INT64_MAX;
        for (const FileNode* c : n->children()) {
            sum += c->size();
            EXPECT_LE(c->size(), previous) << n->path();
            previous = c->size();
            EXPECT_EQ(c->parent(), n) << c->path();
        }
        EXPECT_EQ(n->size(), sum) << n->path();
    }
}

// What du would count without the folders' own blocks: every non-folder, non-link entry's
// allocated blocks, each inode once.
int64_t allocatedOverUniqueInodes(const std::string& root) {
    static std::set<std::pair<dev_t, ino_t>>* seen;
    static int64_t* total;
    std::set<std::pair<dev_t, ino_t>> s;
    int64_t t = 0;
    seen = &s;
    total = &t;
    ::nftw(
        root.c_str(),
        [](const char*, const struct stat* st, int type, struct FTW*) {
            if (type == FTW_F && !S_ISLNK(st->st_mode) &&
                seen->insert({st->st_dev, st->st_ino}).second)
                *total += int64_t(st->st_blocks) * 512;
            return 0;
        },
        16, FTW_PHYS);
    return t;
}

void writeSparse(const std::string& path, off_t length, std::string_view head) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
    ASSERT_EQ(::ftruncate(fd, length), 0);
    ::close(fd);
}

// A small tree with a bit of everything the two listing paths must treat alike.
void makeMixedTree(const TempDir& dir) {
    dir.writeFile("a.txt", "hello");
    dir.writeFile("docs/page.bin", std::string(5000, 'p'));
    dir.writeFile("docs/empty", "");
    dir.writeFile("docs/deeper/notes.md", std::string(9000, 'n'));
    dir.writeFile(".config/settings.json", "{}");
    dir.writeFile(".profile", "export X=1");
    dir.makeDir("docs/nothing");
    writeSparse(dir / "docs/sparse.img", 50 << 20, std::string(4096, 's'));
    ::link((dir / "docs/page.bin").c_str(), (dir / "a-hardlink.bin").c_str());
    ::link((dir / "docs/page.bin").c_str(), (dir / "docs/deeper/again.bin").c_str());
    ::symlink("docs", (dir / "docs-link").c_str());
    ::mkfifo((dir / "docs/pipe").c_str(), 0644);
    dir.writeFile("raw-\xff\xfe-name", "bytes");
    dir.writeFile("line\nbreak", "nl");
}

NodeRef scanPath(const std::string& path, std::optional<int> concurrency = 2, bool bulk = true,
                 bool skipsHidden = false, bool follows = false) {
    DiskScanner scanner(concurrency, skipsHidden, follows, {}, {}, bulk);
    return scanner.scan(path);
}

TEST(DiskScannerTest, WorkerCounts) {
    struct Case {
        std::optional<int> requested;
        int processors;
        int expected;
    } cases[] = {
        {std::nullopt, 2, 4},
        {std::nullopt, 10, 10},
        {std::nullopt, 24, 16},
        {std::nullopt, 32, 16},
        {std::nullopt, 0, 4},
        {0, 8, 1},
        {-3, 8, 1},
        {32, 8, 32},
        {1, 64, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskScanner::workerCount(c.requested, c.processors), c.expected)
            << c.requested.value_or(-99) << " on " << c.processors;
    EXPECT_EQ(DiskScanner(0).concurrency(), 1);
    EXPECT_EQ(DiskScanner().discoveryThreshold(), 104857600);
}

TEST(DiskScannerTest, PseudoFileSystemsFromMountinfo) {
    const char* text =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "23 28 0:22 / /sys rw,relatime shared:7 - sysfs sysfs rw\n"
        "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "40 32 0:39 / /sys/fs/cgroup/unified rw master:3 shared:9 - cgroup2 cgroup2 rw\n"
        "41 28 0:45 / /mnt/with\\040space rw - tmpfs tmpfs rw\n"
        "42 28 0:46 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
        "broken line\n"
        "43 28 x:y / /bad rw - proc proc rw\n";
    auto devices = DiskScanner::pseudoFileSystemDevices(text);
    std::set<uint64_t> got(devices.begin(), devices.end());
    std::set<uint64_t> expected{makedev(0, 21), makedev(0, 22), makedev(0, 39), makedev(0, 46)};
    EXPECT_EQ(got, expected);

    struct stat proc;
    if (::stat("/proc/self", &proc) == 0) {
        EXPECT_TRUE(DiskScanner::pseudoFileSystemDevices().contains(proc.st_dev));
    }
}

TEST(DiskScannerTest, TotalsAreAllocatedBlocksOverUniqueInodes) {
    TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    makeMixedTree(dir);
    int64_t expected = allocatedOverUniqueInodes(dir.path());
    for (int workers : {1, 4}) {
        NodeRef root = scanPath(dir.path(), workers);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->size(), expected) << workers << " workers";
        EXPECT_EQ(root->path(), dir.path());
        expectTotalledAndOrdered(root);

        // The three names of one inode are in the tree; the first in path order carries it.
        struct stat page;
        ASSERT_EQ(::lstat((dir / "docs/page.bin").c_str(), &page), 0);
        std::map<std::string, int64_t> names;
        for (const FileNode* n : allNodes(root.get()))
            if (!n->isDirectory() && n->fileID() == page.st_ino)
                names[n->path()] = n->size();
        EXPECT_EQ(names, (std::map<std::string, int64_t>{
                             {dir / "a-hardlink.bin", int64_t(page.st_blocks) * 512},
                             {dir / "docs/deeper/again.bin", 0},
                             {dir / "docs/page.bin", 0}}));
        // Links are not followed: no node for the link, and the sparse file counts only its
        // allocated blocks.
        EXPECT_EQ(find(root, dir / "docs-link"), nullptr);
        struct stat sparse;
        ASSERT_EQ(::lstat((dir / "docs/sparse.img").c_str(), &sparse), 0);
        ASSERT_NE(find(root, dir / "docs/sparse.img"), nullptr);
        EXPECT_EQ(find(root, dir / "docs/sparse.img")->size(), int64_t(sparse.st_blocks) * 512);
        EXPECT_LT(find(root, dir / "docs/sparse.img")->size(), 50 << 20);
    }
}

// Every link of a file with several is listed; the first in path order carries the file's size
// and the others none, so the file counts once, in the same place whichever worker met which
// link first: scans at one, four and eight workers, each repeated, give the same tree. The
// tree's table knows each file's links and how many it has in all.
TEST(DiskScannerTest, EveryLinkIsListedAndTheFirstInPathOrderCarriesTheSize) {
    TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    const std::string twin = dir.writeFile("scanned/z/twin.bin", std::string(9000, 't'));
    dir.makeDir("scanned/a/b");
    dir.makeDir("scanned/m");
    ASSERT_EQ(::link(twin.c_str(), (dir / "scanned/a/b/twin.bin").c_str()), 0);
    ASSERT_EQ(::link(twin.c_str(), (dir / "scanned/m/twin.bin").c_str()), 0);
    const std::string out = dir.writeFile("scanned/out.bin", std::string(7000, 'o'));
    ASSERT_EQ(::link(out.c_str(), (dir / "outside.bin").c_str()), 0);
    dir.writeFile("scanned/single.bin", std::string(5000, 's'));
    // Snapshots: the same 12 files linked into 24 folders that the workers share out.
    for (int file = 0; file < 12; ++file) {
        const std::string name = "f" + std::to_string(file) + ".bin";
        const std::string first =
            dir.writeFile("scanned/snap/00/" + name, std::string(4096 * (file + 1), 'x'));
        for (int copy = 1; copy < 24; ++copy) {
            const std::string folder =
                dir / ("scanned/snap/" + std::string(copy < 10 ? "0" : "") + std::to_string(copy));
            ::mkdir(folder.c_str(), 0755);
            ASSERT_EQ(::link(first.c_str(), (folder + "/" + name).c_str()), 0);
        }
    }
    struct stat twinStat, outStat, firstStat;
    ASSERT_EQ(::lstat(twin.c_str(), &twinStat), 0);
    ASSERT_EQ(::lstat(out.c_str(), &outStat), 0);
    ASSERT_EQ(::lstat((dir / "scanned/snap/00/f3.bin").c_str(), &firstStat), 0);
    const int64_t expected = allocatedOverUniqueInodes(dir / "scanned");

    std::vector<std::string> reference;
    for (bool bulk : {true, false}) {
        for (int workers : {1, 4, 8, 8, 4, 8}) {
            SCOPED_TRACE(std::string(bulk ? "bulk" : "fallback") + ", " + std::to_string(workers) +
                         " workers");
            NodeRef root = scanPath(dir / "scanned", workers, bulk);
            ASSERT_TRUE(root);
            EXPECT_EQ(root->size(), expected);
            expectTotalledAndOrdered(root);
            std::vector<std::string> flat = flatten(root);
            if (reference.empty())
                reference = flat;
            EXPECT_EQ(flat, reference);

            // The twin's three links: the first in path order carries it.
            const FileNode* first = find(root, dir / "scanned/a/b/twin.bin");
            const FileNode* other = find(root, dir / "scanned/m/twin.bin");
            const FileNode* last = find(root, twin);
            ASSERT_TRUE(first && other && last);
            EXPECT_EQ(first->size(), int64_t(twinStat.st_blocks) * 512);
            EXPECT_EQ(other->size(), 0);
            EXPECT_EQ(last->size(), 0);
            const FileTree::LinkGroup* group = FileTree::linkGroupOf(*last);
            ASSERT_TRUE(group);
            EXPECT_EQ(group, FileTree::linkGroupOf(*first));
            EXPECT_EQ(group->carrier, first);
            EXPECT_EQ(group->count, 3u);
            EXPECT_EQ(group->linkCount, 3u);
            EXPECT_EQ(group->size, int64_t(twinStat.st_blocks) * 512);
            EXPECT_EQ(FileTree::fileBytes(*other), group->size);
            EXPECT_TRUE(find(root, dir / "scanned/a")->holdsLinks());
            EXPECT_TRUE(root->holdsLinks());

            // One link in the scan, one outside: it carries its size, and knows of the other.
            const FileNode* outNode = find(root, out);
            ASSERT_TRUE(outNode);
            EXPECT_EQ(outNode->size(), int64_t(outStat.st_blocks) * 512);
            ASSERT_TRUE(FileTree::linkGroupOf(*outNode));
            EXPECT_EQ(FileTree::linkGroupOf(*outNode)->count, 1u);
            EXPECT_EQ(FileTree::linkGroupOf(*outNode)->linkCount, 2u);

            const FileNode* single = find(root, dir / "scanned/single.bin");
            ASSERT_TRUE(single);
            EXPECT_FALSE(single->isLinked());
            EXPECT_FALSE(FileTree::linkGroupOf(*single));

            // The snapshots: the first snapshot carries every file.
            EXPECT_EQ(find(root, dir / "scanned/snap/00")->size(),
                      find(root, dir / "scanned/snap")->size());
            EXPECT_EQ(find(root, dir / "scanned/snap/00/f3.bin")->size(),
                      int64_t(firstStat.st_blocks) * 512);
            EXPECT_EQ(find(root, dir / "scanned/snap/17")->size(), 0);
            EXPECT_EQ(find(root, dir / "scanned/snap/17")->childCount(), 12u);
            // Every folder holds its files each once, as a walk of it alone finds them.
            for (const FileNode* n : allNodes(root.get())) {
                if (n->isDirectory()) {
                    EXPECT_EQ(FileTree::heldBytes(*n), allocatedOverUniqueInodes(n->path()))
                        << n->path();
                }
            }
        }
    }

    // A followed symbolic link to the twin adds nothing: the twin's own links count it.
    ASSERT_EQ(::symlink(twin.c_str(), (dir / "scanned/alias.bin").c_str()), 0);
    for (int workers : {1, 8}) {
        NodeRef root = scanPath(dir / "scanned", workers, false, false, true);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->size(), expected);
        ASSERT_TRUE(find(root, dir / "scanned/alias.bin"));
        EXPECT_EQ(find(root, dir / "scanned/alias.bin")->size(), 0);
        EXPECT_EQ(find(root, dir / "scanned/a/b/twin.bin")->size(),
                  int64_t(twinStat.st_blocks) * 512);
    }
}

// Backup snapshots made by links: every file of the first snapshot is in all five, and pairs of
// names of one file sit side by side, their kinds apart. The progress counts each file as soon as
// a worker meets one of its links: the walk's figures already hold every file once (none of
// them has a single link, so nothing else could), never more, and the figures the scan ends on
// are the tree's, by the links that carry the files, whichever link a worker met first.
TEST(DiskScannerTest, TheProgressCountsALinkedFileWhenItIsFirstMet) {
    TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    const char* kinds[] = {"png", "txt", "mp4", "zip", "bin"};
    for (int d = 0; d < 6; ++d) {
        for (int f = 0; f < 5; ++f) {
            const std::string rel =
                "/d" + std::to_string(d) + "/f" + std::to_string(f) + "." + kinds[f];
            const std::string first =
                dir.writeFile("backup/snap0" + rel, std::string(4096 * (1 + d * 5 + f), 'x'));
            for (int snap = 1; snap < 5; ++snap) {
                const std::string other = "backup/snap" + std::to_string(snap) + rel;
                dir.makeDir(std::filesystem::path(other).parent_path().string());
                ASSERT_EQ(::link(first.c_str(), (dir / other).c_str()), 0) << other;
            }
        }
    }
    // "k-a.txt" carries each pair.
    for (int k = 0; k < 16; ++k) {
        std::string a = "backup/pairs/" + std::to_string(k) + "-a.txt";
        std::string b = "backup/pairs/" + std::to_string(k) + "-b.png";
        if (k % 2) // made in either order, so the listing meets either first
            std::swap(a, b);
        const std::string made = dir.writeFile(a, std::string(4096 * (40 + k), 'p'));
        ASSERT_EQ(::link(made.c_str(), (dir / b).c_str()), 0);
    }
    // The largest file of all, under 16 names: "00.txt" carries it, the only text among scripts;
    // made neither first nor last, so a listing seldom meets it first.
    const std::string big = dir.writeFile("backup/big/07.py", std::string(4096 * 60, 'b'));
    for (const char* name : {"11.py", "00.txt", "01.py", "02.py", "03.py", "04.py", "05.py",
                             "06.py", "08.py", "09.py", "10.py", "12.py", "13.py", "14.py",
                             "15.py"})
        ASSERT_EQ(::link(big.c_str(), (dir / (std::string("backup/big/") + name)).c_str()), 0);
    ASSERT_EQ(::symlink("pairs/3-b.png", (dir / "backup/alias.png").c_str()), 0);
    const int64_t files = 30 + 16 + 1;
    const int64_t bytes = allocatedOverUniqueInodes(dir / "backup");
    struct stat largest;
    ASSERT_EQ(::lstat(big.c_str(), &largest), 0);

    std::optional<std::map<StorageCategory, int64_t>> reference;
    struct Run {
        int workers;
        bool bulk;
        bool follows;
    } runs[] = {{1, true, false}, {8, true, false}, {8, true, false},  {1, false, false},
                {8, false, false}, {1, false, true}, {8, false, true}};
    for (const Run& run : runs) {
        SCOPED_TRACE(std::to_string(run.workers) + " workers" + (run.bulk ? ", bulk" : "") +
                     (run.follows ? ", following links" : ""));
        DiskScanner scanner(run.workers, false, run.follows, {}, {}, run.bulk);
        auto t = DiskScanner::Clock::now();
        std::mutex clockLock;
        scanner.setClock([&] { // every folder recorded reports
            std::lock_guard guard(clockLock);
            return t += std::chrono::seconds(1);
        });
        scanner.setDiscoveryThreshold(int64_t(largest.st_blocks) * 512);
        Recorder recorder;
        recorder.attach(scanner);
        NodeRef root = scanner.scan(dir / "backup");
        ASSERT_TRUE(root);
        ASSERT_EQ(root->size(), bytes);

        int64_t mostWalked = 0;
        for (const ScanProgress& p : recorder.snapshots) {
            EXPECT_LE(p.files, files);
            EXPECT_LE(p.bytes, bytes);
            int64_t categorised = 0;
            for (const auto& [category, amount] : p.categoryBytes)
                categorised += amount;
            EXPECT_EQ(categorised, p.bytes);
            if (!p.isFinalizing && !p.isFinal) {
                mostWalked = std::max(mostWalked, p.files);
            } else { // the walk is over: nothing more to count
                EXPECT_EQ(p.files, files);
                EXPECT_EQ(p.bytes, bytes);
            }
        }
        EXPECT_EQ(mostWalked, files);

        ASSERT_EQ(recorder.finals(), 1u);
        const ScanProgress& last = recorder.snapshots.back();
        ASSERT_TRUE(last.isFinal);
        std::map<StorageCategory, int64_t> tree;
        for (const CategoryAmount& amount : StorageCategory::breakdown(*root))
            tree[amount.category] = amount.bytes;
        EXPECT_EQ(last.categoryBytes, tree);
        EXPECT_EQ(last.categoryBytes.count(StorageCategory::developer), 0u);
        if (reference)
            EXPECT_EQ(last.categoryBytes, *reference);
        else
            reference = last.categoryBytes;
        EXPECT_EQ(last.largestFileName, "00.txt");
        EXPECT_EQ(last.largestFileSize, int64_t(largest.st_blocks) * 512);
        ASSERT_EQ(last.discoveries.size(), 1u) << "the largest file, once";
        EXPECT_EQ(last.discoveries[0].size, int64_t(largest.st_blocks) * 512);
    }
}

TEST(DiskScannerTest, BulkAndFallbackGiveIdenticalTrees) {
    TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    makeMixedTree(dir);
    for (bool skipsHidden : {false, true}) {
        NodeRef bulk = scanPath(dir.path(), 1, true, skipsHidden);
        NodeRef fallback = scanPath(dir.path(), 3, false, skipsHidden);
        ASSERT_TRUE(bulk && fallback);
        EXPECT_EQ(flatten(bulk), flatten(fallback)) << "skipsHidden " << skipsHidden;
    }
}

TEST(DiskScannerTest, NamesAreKeptAsBytes) {
    TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    makeMixedTree(dir);
    for (bool bulk : {true, false}) {
        NodeRef root = scanPath(dir.path(), 2, bulk);
        ASSERT_TRUE(root);
        for (std::string name : {"raw-\xff\xfe-name", "line\nbreak"}) {
            const FileNode* node = find(root, dir / name);
            ASSERT_NE(node, nullptr) << "bulk " << bulk;
            EXPECT_EQ(node->name(), name);
            struct stat st;
            EXPECT_EQ(::lstat(node->path().c_str(), &st), 0);
            EXPECT_EQ(uint64_t(st.st_ino), node->fileID());
        }
    }
}

TEST(DiskScannerTest, SingleFileAndMissingRoots) {
    TempDir dir;
    std::string file = dir.writeFile("one.bin", std::string(6000, 'x'));
    struct stat st;
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    DiskScanner scanner(2);
    Recorder recorder;
    recorder.attach(scanner);
    NodeRef node = scanner.scan(file);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->isDirectory());
    EXPECT_EQ(node->size(), int64_t(st.st_blocks) * 512);
    EXPECT_EQ(node->name(), "one.bin");
    EXPECT_EQ(node->device(), uint64_t(st.st_dev));
    EXPECT_TRUE(recorder.snapshots.empty());

    EXPECT_FALSE(scanPath(dir / "missing"));
    ::symlink(dir.path().c_str(), (dir / "alias").c_str());
    EXPECT_FALSE(scanPath(dir / "alias")) << "a link root is not followed without the option";
    NodeRef followed = scanPath(dir / "alias", 2, true, false, true);
    ASSERT_TRUE(followed);
    EXPECT_TRUE(followed->isSymlink());
    EXPECT_TRUE(followed->isDirectory());
    EXPECT_EQ(followed->path(), dir / "alias");
}

TEST(DiskScannerTest, PathsLongerThanPathMaxAreCounted) {
    TempDir dir;
    std::string segment(250, 'd');
    test::makeChain(dir.path(), segment, 20, "deep.bin", std::string(8192, 'x'));
    dir.writeFile("top.bin", std::string(4096, 't'));
    for (bool bulk : {true, false}) {
        for (int budget : {-1, 0}) {
            DiskScanner scanner(2, false, false, {}, {}, bulk);
            if (budget >= 0)
                scanner.setOpenFolderBudget(budget); // every folder reopened by its path
            NodeRef root = scanner.scan(dir.path());
            ASSERT_TRUE(root);
            const FileNode* deepest = nullptr;
            for (const FileNode* n : allNodes(root.get()))
                if (n->name() == "deep.bin")
                    deepest = n;
            ASSERT_NE(deepest, nullptr) << "bulk " << bulk << " budget " << budget;
            EXPECT_GT(deepest->path().size(), size_t(PATH_MAX));
            EXPECT_GE(deepest->size(), 8192);
            EXPECT_EQ(root->size(), deepest->size() + find(root, dir / "top.bin")->size());
        }
    }
    test::removeTree(dir / segment);
}

TEST(DiskScannerTest, DeepTreesFinaliseWithoutRecursion) {
    // A hundred thousand nested folders: on a journalled disk making and removing them takes
    // minutes, in memory about a second.
    std::string base = "/dev/shm/sorvek-deep-" + std::to_string(::getpid());
    if (::mkdir(base.c_str(), 0700) != 0)
        GTEST_SKIP() << "no writable /dev/shm for a very deep tree";
    test::RemoveTreeOnExit cleanup{base};
    constexpr int kDepth = 100000;
    test::makeChain(base, "d", kDepth, "leaf.bin", "leaf");
    DiskScanner scanner(2);
    NodeRef root = scanner.scan(base);
    ASSERT_TRUE(root);
    int levels = 0;
    const FileNode* at = root.get();
    while (at->childCount() == 1 && at->isDirectory()) {
        at = at->children()[0];
        ++levels;
    }
    EXPECT_EQ(levels, kDepth + 1);
    EXPECT_EQ(at->name(), "leaf.bin");
    EXPECT_EQ(root->size(), at->size());
    EXPECT_GT(root->size(), 0);
}

// A folder holds every distinct file below it, each once, whichever of its links carries the
// size: what a walk of that folder alone finds. Photos linked into four snapshots that come first
// in path order are held by photos/ too, which says how many of its files count elsewhere; the
// figures are the same at one and eight workers, scan after scan.
TEST(DiskScannerTest, AFolderHoldsItsFilesEachOnceWhereverTheyAreCounted) {
    TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "IMG_0" + std::to_string(i) + ".jpg";
        const std::string photo = dir.writeFile("home/photos/" + name, std::string(4096 * (i + 1), 'p'));
        for (int snap = 1; snap <= 4; ++snap) {
            const std::string folder = dir / ("home/backup/snap" + std::to_string(snap) + "/photos");
            std::filesystem::create_directories(folder);
            ASSERT_EQ(::link(photo.c_str(), (folder + "/" + name).c_str()), 0);
        }
    }
    dir.writeFile("home/backup/snap3/own.bin", std::string(8192, 'o'));
    const std::string film = dir.writeFile("home/Videos/film.mp4", std::string(65536, 'v'));
    dir.makeDir("home/Archive");
    ASSERT_EQ(::link(film.c_str(), (dir / "home/Archive/holiday-copy.mp4").c_str()), 0);
    dir.writeFile("home/Archive/notes.txt", std::string(100, 'n'));
    const int64_t photos = allocatedOverUniqueInodes(dir / "home/photos");
    const int64_t filmBytes = allocatedOverUniqueInodes(dir / "home/Videos");
    const int64_t own = allocatedOverUniqueInodes(dir / "home/backup/snap3") - photos;

    std::vector<std::string> reference;
    for (int workers : {1, 8, 1, 8}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        NodeRef root = scanPath(dir / "home", workers);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->size(), allocatedOverUniqueInodes(dir / "home"));
        std::vector<std::string> held;
        for (const FileNode* n : allNodes(root.get())) {
            if (!n->isDirectory())
                continue;
            EXPECT_EQ(FileTree::heldBytes(*n), allocatedOverUniqueInodes(n->path())) << n->path();
            const FileTree::Held h = FileTree::held(*n);
            held.push_back(n->path() + " " + std::to_string(h.bytes) + " " +
                           std::to_string(h.elsewhereBytes) + " " +
                           std::to_string(h.elsewhereFiles));
        }
        std::sort(held.begin(), held.end());
        if (reference.empty())
            reference = held;
        EXPECT_EQ(held, reference);

        const struct {
            const char* path;
            int64_t counted, elsewhereFiles;
        } cases[] = {
            {"home/photos", 0, 6},
            {"home/backup", allocatedOverUniqueInodes(dir / "home/backup"), 0},
            {"home/backup/snap1", photos, 0},
            {"home/backup/snap2/photos", 0, 6},
            {"home/backup/snap3", own, 6},
            {"home/Videos", 0, 1},
            {"home/Archive", allocatedOverUniqueInodes(dir / "home/Archive"), 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            const FileNode* folder = find(root, dir / c.path);
            ASSERT_TRUE(folder);
            const FileTree::Held h = FileTree::held(*folder);
            EXPECT_EQ(folder->size(), c.counted);
            EXPECT_EQ(h.elsewhereFiles, c.elsewhereFiles);
            EXPECT_EQ(h.elsewhereBytes, h.bytes - c.counted);
        }
        // A file counted at another link names it.
        const FileNode* inVideos = find(root, film);
        ASSERT_TRUE(inVideos);
        const FileTree::Held h = FileTree::held(*inVideos);
        EXPECT_EQ(inVideos->size(), 0);
        EXPECT_EQ(h.bytes, filmBytes);
        ASSERT_TRUE(h.countedAt);
        EXPECT_EQ(h.countedAt->path(), dir / "home/Archive/holiday-copy.mp4");
        EXPECT_FALSE(FileTree::held(*h.countedAt).countedAt);
    }
}

TEST(DiskScannerTest, FollowedLinksAreListedOnce) {
    TempDir outside;
    outside.writeFile("shared/data.bin", std::string(4096, 'o'));
    outside.writeFile("target.bin", std::string(8192, 't'));
    TempDir dir;
    dir.writeFile("real/file.bin", std::string(4096, 'r'));
    ::symlink(dir.path().c_str(), (dir / "real/to-root").c_str());
    ::symlink("../real", (dir / "real/again").c_str());
    ::symlink((outside / "shared").c_str(), (dir / "shared-link").c_str());
    ::symlink((outside / "target.bin").c_str(), (dir / "file-link").c_str());
    ::symlink("missing", (dir / "dangling").c_str());
    ::symlink("self", (dir / "self").c_str());
    ::symlink("file-link", (dir / "chain").c_str());

    NodeRef plain = scanPath(dir.path(), 2, true);
    ASSERT_TRUE(plain);
    for (const FileNode* n : allNodes(plain.get()))
        EXPECT_FALSE(n->isSymlink()) << n->path();
    EXPECT_EQ(allNodes(plain.get()).size(), 3u); // root, real, real/file.bin

    NodeRef followed = scanPath(dir.path(), 2, true, false, true);
    ASSERT_TRUE(followed);
    std::set<std::string> paths;
    for (const FileNode* n : allNodes(followed.get()))
        paths.insert(n->path());
    // The links back into the tree lead to folders already claimed, so they are left out; of
    // the two links to one file, only the first claimed stays.
    EXPECT_EQ(paths.count(dir / "real/to-root"), 0u);
    EXPECT_EQ(paths.count(dir / "real/again"), 0u);
    EXPECT_EQ(paths.count(dir / "dangling"), 0u);
    EXPECT_EQ(paths.count(dir / "self"), 0u);
    EXPECT_EQ(paths.count(dir / "file-link") + paths.count(dir / "chain"), 1u);
    const FileNode* shared = find(followed, dir / "shared-link");
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isDirectory());
    EXPECT_TRUE(shared->isSymlink());
    const FileNode* inside = find(followed, dir / "shared-link/data.bin");
    ASSERT_NE(inside, nullptr) << "children are named under the link's path";
    struct stat target;
    ASSERT_EQ(::stat((outside / "target.bin").c_str(), &target), 0);
    const FileNode* linkedFile = find(followed, dir / "file-link");
    if (!linkedFile)
        linkedFile = find(followed, dir / "chain");
    ASSERT_NE(linkedFile, nullptr);
    EXPECT_TRUE(linkedFile->isSymlink());
    EXPECT_EQ(linkedFile->size(), int64_t(target.st_blocks) * 512);
}

TEST(DiskScannerTest, SkipsHiddenEntries) {
    TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    makeMixedTree(dir);
    for (bool bulk : {true, false}) {
        NodeRef root = scanPath(dir.path(), 2, bulk, true);
        ASSERT_TRUE(root);
        for (const FileNode* n : allNodes(root.get()))
            EXPECT_NE(n->name().front(), '.') << n->path();
        EXPECT_NE(find(root, dir / "a.txt"), nullptr);
        NodeRef all = scanPath(dir.path(), 2, bulk, false);
        EXPECT_NE(find(all, dir / ".config/settings.json"), nullptr);
    }
}

TEST(DiskScannerTest, BlockedPathsByPathAndByIdentity) {
    TempDir dir;
    dir.writeFile("Cloud/synced.bin", std::string(4096, 'c'));
    dir.writeFile("keep/file.bin", std::string(4096, 'k'));
    ::symlink("Cloud", (dir / "keep/alias").c_str());
    for (bool bulk : {true, false}) {
        DiskScanner scanner(2, false, true, {}, {dir / "Cloud/", dir / "Nowhere"}, bulk);
        NodeRef root = scanner.scan(dir.path());
        ASSERT_TRUE(root);
        EXPECT_EQ(find(root, dir / "Cloud"), nullptr);
        EXPECT_EQ(find(root, dir / "keep/alias"), nullptr) << "blocked by identity";
        EXPECT_NE(find(root, dir / "keep/file.bin"), nullptr);
    }
}

TEST(DiskScannerTest, SnapshotsOfAQuickScan) {
    TempDir dir;
    dir.writeFile("a.png", std::string(4096, 'a'));
    dir.writeFile("b.txt", std::string(5000, 'b'));
    dir.writeFile("sub/c.json", std::string(100, 'c'));
    dir.writeFile("sub/deeper/d.bin", std::string(20000, 'd'));
    dir.writeFile("sub/deeper/zero", "");
    int64_t expected = allocatedOverUniqueInodes(dir.path());

    DiskScanner scanner(2);
    frozenClock(scanner); // 0.08 s never passes: only the first recording reports
    Recorder recorder;
    recorder.attach(scanner);
    NodeRef root = scanner.scan(dir.path());
    ASSERT_TRUE(root);
    ASSERT_EQ(recorder.snapshots.size(), 2u);
    const ScanProgress& first = recorder.snapshots[0];
    EXPECT_FALSE(first.isFinal);
    EXPECT_FALSE(first.isFinalizing);
    const ScanProgress& last = recorder.snapshots[1];
    EXPECT_TRUE(last.isFinal);
    EXPECT_FALSE(last.isFinalizing);
    EXPECT_EQ(last.files, 5);
    EXPECT_EQ(last.folders, 2);
    EXPECT_EQ(last.bytes, expected);
    EXPECT_EQ(root->size(), expected);
    EXPECT_EQ(last.largestFileName, "d.bin");
    EXPECT_EQ(last.largestFileSize, find(root, dir / "sub/deeper/d.bin")->size());
    EXPECT_FALSE(last.path.empty());
    int64_t categorised = 0;
    for (const auto& [category, bytes] : last.categoryBytes) {
        EXPECT_GT(bytes, 0) << category.rawValue();
        categorised += bytes;
    }
    EXPECT_EQ(categorised, last.bytes);
    EXPECT_EQ(last.categoryBytes.count(StorageCategory::photos), 1u);
    EXPECT_EQ(last.unreadableDirectories, 0);
    EXPECT_TRUE(last.discoveries.empty());
}

TEST(DiskScannerTest, SnapshotsOfAnEmptyFolder) {
    TempDir dir;
    DiskScanner scanner(3);
    frozenClock(scanner);
    Recorder recorder;
    recorder.attach(scanner);
    NodeRef root = scanner.scan(dir.path());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size(), 0);
    EXPECT_EQ(root->childCount(), 0u);
    ASSERT_EQ(recorder.snapshots.size(), 2u);
    for (const auto& p : recorder.snapshots) {
        EXPECT_EQ(p.files, 0);
        EXPECT_EQ(p.folders, 0);
        EXPECT_EQ(p.bytes, 0);
        EXPECT_FALSE(p.largestFileName);
        EXPECT_TRUE(p.categoryBytes.empty());
        EXPECT_EQ(p.path, dir.path());
    }
    EXPECT_TRUE(recorder.snapshots[1].isFinal);
}

TEST(DiskScannerTest, CategoryBytesFollowFolderContext) {
    TempDir dir;
    dir.writeFile("proj/node_modules/pkg/index.json", std::string(4096, 'j'));
    dir.writeFile("Tool.app/Contents/stuff.zip", std::string(8192, 'z'));
    dir.writeFile("Tool.app/Contents/icon.png", std::string(4096, 'i'));
    dir.writeFile("pic.png", std::string(12288, 'p'));
    dir.writeFile("notes.txt", std::string(4096 * 4, 'n'));
    for (bool bulk : {true, false}) {
        DiskScanner scanner(2, false, false, {}, {}, bulk);
        Recorder recorder;
        recorder.attach(scanner);
        NodeRef root = scanner.scan(dir.path());
        ASSERT_TRUE(root);
        auto size = [&](std::string_view rel) {
            return find(root, dir / std::string(rel))->size();
        };
        std::map<StorageCategory, int64_t> expected{
            {StorageCategory::developer, size("proj/node_modules/pkg/index.json")},
            {StorageCategory::apps, size("Tool.app")}, // a package's kind decides everything in it
            {StorageCategory::photos, size("pic.png")},
            {StorageCategory::documents, size("notes.txt")},
        };
        ASSERT_GE(recorder.finals(), 1u);
        EXPECT_EQ(recorder.snapshots.back().categoryBytes, expected) << "bulk " << bulk;
    }
}

TEST(DiskScannerTest, KeepsTheEightNewestDiscoveries) {
    TempDir dir;
    std::string home = dir.path();
    Formatting::setHomePathForTesting(QString::fromStdString(home));
    // A chain, so one worker records the folders in order d1, d2, ... d11.
    std::string rel;
    for (int i = 1; i <= 11; ++i) {
        rel += (i > 1 ? "/d" : "d") + std::to_string(i);
        dir.writeFile(rel + "/big.bin", std::string(16384, 'b'));
        dir.writeFile(rel + "/small.bin", std::string(10, 's'));
    }
    DiskScanner scanner(1);
    scanner.setDiscoveryThreshold(16384);
    Recorder recorder;
    recorder.attach(scanner);
    ASSERT_TRUE(scanner.scan(dir.path()));
    Formatting::setHomePathForTesting(std::nullopt);
    const ScanProgress& last = recorder.snapshots.back();
    ASSERT_TRUE(last.isFinal);
    ASSERT_EQ(last.discoveries.size(), 8u);
    std::string expectedPath = "~";
    std::vector<std::string> chain;
    for (int i = 1; i <= 11; ++i) {
        expectedPath += "/d" + std::to_string(i);
        chain.push_back(expectedPath + "/big.bin");
    }
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(last.discoveries[k].path.toStdString(), chain[10 - k]) << k;
        EXPECT_EQ(last.discoveries[k].size, 16384);
        EXPECT_FALSE(last.discoveries[k].id.isNull());
    }
    EXPECT_NE(last.discoveries[0].id, last.discoveries[1].id);
}

TEST(DiskScannerTest, DiscoveryThresholdAndOneCandidatePerFolder) {
    TempDir dir;
    dir.writeFile("twins/first.bin", std::string(8192, '1'));
    dir.writeFile("twins/second.bin", std::string(8192, '2'));
    dir.writeFile("below/under.bin", std::string(4096, 'u'));
    dir.writeFile("empties/a", "");
    dir.writeFile("empties/b", "");
    struct Case {
        int64_t threshold;
        size_t discoveries;
    } cases[] = {{8192, 1}, {8193, 0}, {4096, 2}, {0, 3}};
    for (const auto& c : cases) {
        DiskScanner scanner(2);
        scanner.setDiscoveryThreshold(c.threshold);
        Recorder recorder;
        recorder.attach(scanner);
        ASSERT_TRUE(scanner.scan(dir.path()));
        // The empty files' folder has a largest file (size 0); only a zero threshold makes it
        // a discovery. The root holds no file of its own.
        EXPECT_EQ(recorder.snapshots.back().discoveries.size(), c.discoveries) << c.threshold;
    }
}

TEST(DiskScannerTest, CancellationAnswersNothingAndSendsNoFinalSnapshot) {
    TempDir dir;
    for (int i = 0; i < 30; ++i)
        dir.writeFile("f" + std::to_string(i) + "/x/file.bin", std::string(100, 'x'));

    {
        DiskScanner scanner(4);
        scanner.isCancelled = [] { return true; };
        Recorder recorder;
        recorder.attach(scanner);
        EXPECT_FALSE(scanner.scan(dir.path()));
        EXPECT_EQ(recorder.finals(), 0u);
    }
    for (int after : {1, 5, 40}) {
        DiskScanner scanner(4);
        std::atomic<int> polls{0};
        scanner.isCancelled = [&polls, after] { return ++polls > after; };
        Recorder recorder;
        recorder.attach(scanner);
        EXPECT_FALSE(scanner.scan(dir.path())) << after;
        EXPECT_EQ(recorder.finals(), 0u) << after;
    }
    // Raised from a progress report during finalisation.
    {
        DiskScanner scanner(2);
        auto t = DiskScanner::Clock::now();
        scanner.setClock([&t] { return t += std::chrono::seconds(1); }); // every check is due
        std::atomic<bool> cancelled{false};
        scanner.isCancelled = [&cancelled] { return cancelled.load(); };
        std::vector<ScanProgress> seen;
        std::mutex lock;
        scanner.onProgress = [&](ScanProgress p) {
            std::lock_guard guard(lock);
            if (p.isFinalizing)
                cancelled = true;
            seen.push_back(std::move(p));
        };
        EXPECT_FALSE(scanner.scan(dir.path()));
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen.back().isFinalizing);
        for (const auto& p : seen)
            EXPECT_FALSE(p.isFinal);
    }
}

TEST(DiskScannerTest, RunsAtMostItsWorkerCount) {
    TempDir dir;
    for (int i = 0; i < 50; ++i)
        dir.writeFile("f" + std::to_string(i) + "/a/b.bin", "x");
    DiskScanner scanner(3);
    std::mutex lock;
    std::set<std::thread::id> threads;
    auto caller = std::this_thread::get_id();
    scanner.isCancelled = [&] {
        std::lock_guard guard(lock);
        if (std::this_thread::get_id() != caller)
            threads.insert(std::this_thread::get_id());
        return false;
    };
    ASSERT_TRUE(scanner.scan(dir.path()));
    EXPECT_GE(threads.size(), 1u);
    EXPECT_LE(threads.size(), 3u);
}

TEST(DiskScannerTest, UnreadableSamplesPreferFoldersAGrantWouldOpen) {
    // Seven unreadable folders: five protected, then one that is not, then one protected.
    std::vector<std::string> samples;
    std::vector<bool> flags;
    bool order[] = {true, true, true, true, true, false, true};
    for (int i = 0; i < 7; ++i)
        DiskScanner::keepUnreadableSample(samples, flags, "/u" + std::to_string(i + 1), order[i]);
    EXPECT_EQ(samples, (std::vector<std::string>{"/u1", "/u2", "/u3", "/u4", "/u6"}));
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true, false}));

    // With no protected sample left, nothing more changes.
    std::vector<std::string> open{"/a", "/b", "/c", "/d", "/e"};
    std::vector<bool> none(5, false);
    DiskScanner::keepUnreadableSample(open, none, "/f", false);
    EXPECT_EQ(open.back(), "/e");
}

// POSIX access ACL denying one user everything while the mode bits still allow it.
bool denyUserByAcl(const std::string& path, uint32_t uid) {
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    struct {
        uint32_t version = 2;
        Entry entries[5];
    } acl;
    acl.entries[0] = {0x01, 7, UINT32_MAX}; // owner rwx
    acl.entries[1] = {0x02, 0, uid};        // the named user: nothing
    acl.entries[2] = {0x04, 5, UINT32_MAX}; // group r-x
    acl.entries[3] = {0x10, 5, UINT32_MAX}; // mask r-x
    acl.entries[4] = {0x20, 5, UINT32_MAX}; // others r-x
    return ::setxattr(path.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
}

TEST(DiskScannerTest, UnreadableFoldersAreCountedAndClassified) {
    TempDir dir;
    dir.writeFile("open/file.bin", std::string(4096, 'o'));
    dir.writeFile("locked/secret.bin", "s");
    dir.writeFile("listonly/a.bin", "a");
    dir.writeFile("listonly/b.bin", "b");
    dir.writeFile("searchonly/c.bin", "c");
    dir.writeFile("acl/d.bin", "d");
    ::chmod((dir / "locked").c_str(), 0000);
    ::chmod((dir / "listonly").c_str(), 0444);
    ::chmod((dir / "searchonly").c_str(), 0111);
    bool acl = denyUserByAcl(dir / "acl", test::kUnprivilegedId);
    test::makeReachable(dir.path());

    auto scanAsUser = [&](bool bulk) {
        return [&, bulk] {
            DiskScanner scanner(2, false, false, {}, {}, bulk);
            Recorder recorder;
            recorder.attach(scanner);
            NodeRef root = scanner.scan(dir.path());
            if (!root || recorder.snapshots.empty())
                return std::string("no result");
            const ScanProgress& p = recorder.snapshots.back();
            std::ostringstream out;
            out << p.unreadableDirectories << " " << p.permissionDeniedDirectories << " "
                << p.systemProtectedDirectories;
            std::vector<std::string> samples = p.unreadableSamples;
            std::sort(samples.begin(), samples.end());
            for (const auto& s : samples)
                out << " " << s.substr(dir.path().size() + 1);
            const FileNode* listOnly = find(root, dir / "listonly");
            out << " | listonly " << (listOnly ? listOnly->childCount() : 99) << " "
                << (listOnly ? listOnly->size() : 99);
            out << " | open " << (find(root, dir / "open/file.bin") ? "yes" : "no");
            return out.str();
        };
    };
    std::string why;
    auto bulk = test::runUnprivileged(scanAsUser(true), &why);
    auto fallback = test::runUnprivileged(scanAsUser(false), &why);
    for (const char* name : {"locked", "listonly", "searchonly"})
        ::chmod((dir / name).c_str(), 0755);
    if (!bulk || !fallback)
        GTEST_SKIP() << why;

    // The list-only folder names its entries but no entry can be looked at: unreadable, not
    // empty. Folders whose bits forbid listing are system-protected; the one refused by an ACL
    // while its bits allow it is permission-denied.
    std::string expected =
        acl ? "4 1 3 acl listonly locked searchonly" : "3 0 3 listonly locked searchonly";
    expected += " | listonly 0 0 | open yes";
    EXPECT_EQ(*bulk, expected);
    EXPECT_EQ(*fallback, expected);
}

TEST(DiskScannerTest, UnreadableRootStillFinishes) {
    TempDir dir;
    std::string root = dir.makeDir("sealed");
    dir.writeFile("sealed/x", "x");
    ::chmod(root.c_str(), 0000);
    test::makeReachable(dir.path());
    std::string why;
    auto result = test::runUnprivileged(
        [&] {
            DiskScanner scanner(2);
            frozenClock(scanner);
            Recorder recorder;
            recorder.attach(scanner);
            NodeRef node = scanner.scan(root);
            std::ostringstream out;
            out << (node ? node->size() : -1) << " " << recorder.snapshots.size();
            for (const auto& p : recorder.snapshots)
                out << " [" << p.isFinalizing << p.isFinal << " " << p.path << " "
                    << p.unreadableDirectories << " "
                    << (p.unreadableSamples.empty() ? "-" : p.unreadableSamples[0]) << "]";
            return out.str();
        },
        &why);
    ::chmod(root.c_str(), 0755);
    if (!result)
        GTEST_SKIP() << why;
    EXPECT_EQ(*result, "0 2 [10 " + root + " 1 " + root + "] [01 " + root + " 1 " + root + "]");
}

// Mounts need a private mount namespace and the right to mount; without them the test skips.
TEST(DiskScannerTest, MountsInsideTheRoot) {
    TempDir dir;
    TempDir outside;
    dir.writeFile("files/a.bin", std::string(4096, 'a'));
    dir.makeDir("files/back");      // the root bound here again
    dir.makeDir("files/elsewhere"); // another folder bound here
    dir.makeDir("ram");             // a tmpfs
    dir.makeDir("proc");            // a proc file system
    outside.writeFile("b.bin", std::string(8192, 'b'));

    std::string why;
    auto result = test::runInChild(
        [&]() -> std::string {
            if (::unshare(CLONE_NEWNS) != 0)
                throw std::runtime_error(std::string("unshare: ") + std::strerror(errno));
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(dir.path().c_str(), (dir / "files/back").c_str(), nullptr, MS_BIND,
                        nullptr) != 0 ||
                ::mount(outside.path().c_str(), (dir / "files/elsewhere").c_str(), nullptr, MS_BIND,
                        nullptr) != 0 ||
                ::mount("sorvek", (dir / "ram").c_str(), "tmpfs", 0, "size=1m") != 0)
                throw std::runtime_error(std::string("mount: ") + std::strerror(errno));
            bool proc = ::mount("proc", (dir / "proc").c_str(), "proc", 0, nullptr) == 0;
            {
                int fd = ::open((dir / "ram/c.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                std::string data(4096, 'c');
                if (fd < 0 || ::write(fd, data.data(), data.size()) != ssize_t(data.size()))
                    throw std::runtime_error("cannot write to the tmpfs");
                ::close(fd);
            }
            struct stat ram, elsewhere;
            ::stat((dir / "ram").c_str(), &ram);
            ::stat(outside.path().c_str(), &elsewhere);
            std::ostringstream out;
            for (bool bulk : {true, false}) {
                NodeRef root = DiskScanner(2, false, false, {}, {}, bulk).scan(dir.path());
                if (!root)
                    return "no result";
                out << (find(root, dir / "files/back") ? "back listed" : "back once") << ", ";
                out << (find(root, dir / "proc") && proc ? "proc listed" : "proc left out") << ", ";
                const FileNode* c = find(root, dir / "ram/c.bin");
                out << "ram child on " << (c && c->device() == uint64_t(ram.st_dev) ? "tmpfs" : "?")
                    << ", ";
                const FileNode* b = find(root, dir / "files/elsewhere/b.bin");
                out << "bound child "
                    << (b && b->device() == uint64_t(elsewhere.st_dev) ? "ok" : "?") << "; ";
            }
            NodeRef blocked = DiskScanner(2, false, false, {uint64_t(ram.st_dev)}).scan(dir.path());
            out << (blocked && !find(blocked, dir / "ram") ? "blocked device left out" : "?")
                << ", ";
            NodeRef ramRoot =
                DiskScanner(2, false, false, {uint64_t(ram.st_dev)}).scan(dir / "ram");
            out << (ramRoot && ramRoot->childCount() == 1 ? "blocked root scanned" : "?");
            return out.str();
        },
        &why);
    if (!result)
        GTEST_SKIP() << why;
    std::string each = "back once, proc left out, ram child on tmpfs, bound child ok; ";
    EXPECT_EQ(*result, each + each + "blocked device left out, blocked root scanned");
}

// Every folder listed gets its own snapshot: the clock moves a second per reading.
void steppingClock(DiskScanner& scanner) {
    auto t = std::make_shared<DiskScanner::Clock::time_point>(DiskScanner::Clock::now());
    scanner.setClock([t] { return *t += std::chrono::seconds(1); });
}

std::vector<std::string> namesIn(const NodeRef& root) {
    std::vector<std::string> names;
    for (const FileNode* n : allNodes(root.get()))
        if (!n->isDirectory())
            names.emplace_back(n->name());
    std::sort(names.begin(), names.end());
    return names;
}

// Folders swapped while the scan runs: whether the waiting subfolder is reopened through its
// parent's descriptor, from the worker's last folder or from the root, nothing outside the
// root is counted and nothing but the folder that was listed is entered.
TEST(DiskScannerTest, FoldersSwappedDuringTheScanAreNeverLeft) {
    enum class Swap { ancestorForLink, siblingForFolder };
    for (Swap swap : {Swap::ancestorForLink, Swap::siblingForFolder}) {
        for (int budget : {-1, 0}) {
            for (bool bulk : {true, false}) {
                TempDir dir;
                TempDir outside;
                dir.writeFile("x/p/real-p.bin", std::string(4096, 'p'));
                dir.writeFile("x/q/real-q.bin", std::string(4096, 'q'));
                outside.writeFile("p/outside.bin", std::string(1 << 20, 'o'));
                outside.writeFile("q/outside.bin", std::string(1 << 20, 'o'));
                std::string trace = std::string(swap == Swap::ancestorForLink ? "link" : "folder") +
                                    " budget " + std::to_string(budget) + " bulk " +
                                    std::to_string(bulk);

                DiskScanner scanner(1, false, false, {}, {}, bulk);
                if (budget >= 0)
                    scanner.setOpenFolderBudget(budget);
                steppingClock(scanner);
                bool swapped = false;
                std::string listedFirst;
                int64_t unreadable = 0;
                scanner.onProgress = [&](ScanProgress p) {
                    unreadable = p.unreadableDirectories;
                    if (swapped || p.path.rfind(dir / "x/", 0) != 0)
                        return;
                    // One of p and q is listed, the other waits.
                    swapped = true;
                    listedFirst = p.path.substr(p.path.size() - 1);
                    if (swap == Swap::ancestorForLink) {
                        ::rename((dir / "x").c_str(), (dir / "x.moved").c_str());
                        ::symlink(outside.path().c_str(), (dir / "x").c_str());
                    } else {
                        std::string waiting = dir / (listedFirst == "p" ? "x/q" : "x/p");
                        ::rename(waiting.c_str(), (waiting + ".moved").c_str());
                        ::mkdir(waiting.c_str(), 0755);
                        int fd = ::open((waiting + "/impostor.bin").c_str(),
                                        O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                        std::string data(1 << 20, 'i');
                        EXPECT_EQ(::write(fd, data.data(), data.size()), ssize_t(data.size()));
                        ::close(fd);
                    }
                };
                NodeRef root = scanner.scan(dir.path());
                ASSERT_TRUE(root) << trace;
                ASSERT_TRUE(swapped) << trace;
                if (swap == Swap::ancestorForLink) {
                    // The folders moved inside the root: both are still counted, as themselves.
                    EXPECT_EQ(namesIn(root), (std::vector<std::string>{"real-p.bin", "real-q.bin"}))
                        << trace;
                    EXPECT_EQ(unreadable, 0) << trace;
                } else {
                    // The waiting folder is not the one listed any more: left out as unreadable.
                    EXPECT_EQ(namesIn(root),
                              std::vector<std::string>{"real-" + listedFirst + ".bin"})
                        << trace;
                    EXPECT_EQ(unreadable, 1) << trace;
                }
                EXPECT_LT(root->size(), 1 << 20) << trace;
            }
        }
    }
}

// A comb: every level holds a tooth (a folder with one file) beside the next level, so each
// level has a subfolder waiting while the scan goes deeper.
void makeComb(const std::string& base, int depth) {
    int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::mkdirat(at, "t", 0755), 0);
        int file = ::openat(at, "t/f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, "x", 1), 1);
        ::close(file);
        ASSERT_EQ(::mkdirat(at, "d", 0755), 0);
        int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        ASSERT_GE(next, 0);
        at = next;
    }
    ::close(at);
}

TEST(DiskScannerTest, CombsScanWhole) {
    TempDir dir;
    std::string base = dir.makeDir("comb");
    test::RemoveTreeOnExit cleanup{base};
    constexpr int kDepth = 1000;
    makeComb(base, kDepth);
    struct stat st;
    ASSERT_EQ(::stat((base + "/t/f").c_str(), &st), 0);
    for (int workers : {1, 3}) {
        for (bool bulk : {true, false}) {
            DiskScanner scanner(workers, false, false, {}, {}, bulk);
            scanner.setOpenFolderBudget(8);
            Recorder recorder;
            recorder.attach(scanner);
            NodeRef root = scanner.scan(base);
            ASSERT_TRUE(root);
            size_t files = 0;
            for (const FileNode* n : allNodes(root.get()))
                files += n->isDirectory() ? 0 : 1;
            EXPECT_EQ(files, size_t(kDepth)) << workers << " " << bulk;
            EXPECT_EQ(root->size(), int64_t(st.st_blocks) * 512 * kDepth);
            EXPECT_EQ(recorder.snapshots.back().unreadableDirectories, 0);
            expectTotalledAndOrdered(root);
        }
    }
}

// The numbers of the descriptors this process has open.
std::vector<int> openDescriptors() {
    std::vector<int> fds;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d)
        return fds;
    int own = ::dirfd(d);
    while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.' && std::atoi(e->d_name) != own)
            fds.push_back(std::atoi(e->d_name));
    ::closedir(d);
    return fds;
}

// Sets the open-file limit (soft and hard) so that exactly `spare` more descriptors fit.
bool leaveSpareDescriptors(int spare) {
    std::vector<int> open = openDescriptors();
    std::sort(open.begin(), open.end());
    rlim_t limit = 0;
    for (int free = 0; free < spare; ++limit)
        if (!std::binary_search(open.begin(), open.end(), int(limit)))
            ++free;
    struct rlimit r {
        limit, limit
    };
    return ::setrlimit(RLIMIT_NOFILE, &r) == 0;
}

// Running out of descriptors says nothing about the folders: a scan gives back what waiting
// work holds and completes, or fails; it never reports success with folders left out.
TEST(DiskScannerTest, RunningOutOfDescriptorsIsNeverAnUnreadableFolder) {
    TempDir dir;
    makeComb(dir.path(), 40); // every level keeps its folder open while the next is listed
    int64_t expected = allocatedOverUniqueInodes(dir.path());
    ASSERT_GT(expected, 0);
    std::string why;
    auto result = test::runInChild(
        [&]() -> std::string {
            std::ostringstream out;
            for (bool bulk : {true, false}) {
                DiskScanner scanner(1, false, false, {}, {}, bulk);
                scanner.setOpenFolderBudget(1000); // more than the limit allows
                Recorder recorder;
                recorder.attach(scanner);
                struct rlimit saved;
                ::getrlimit(RLIMIT_NOFILE, &saved);
                if (!leaveSpareDescriptors(8))
                    return "setrlimit failed";
                NodeRef root = scanner.scan(dir.path());
                ::setrlimit(RLIMIT_NOFILE, &saved);
                out << (root ? root->size() : -1) << " "
                    << (recorder.snapshots.empty()
                            ? -1
                            : recorder.snapshots.back().unreadableDirectories)
                    << "; ";
            }
            // Room for the root alone: nothing can be listed, so the scan fails.
            DiskScanner scanner(1);
            if (!leaveSpareDescriptors(1))
                return "setrlimit failed";
            NodeRef root = scanner.scan(dir.path());
            out << (root ? "answered" : "nothing") << " " << scanner.hasFailed();
            return out.str();
        },
        &why);
    ASSERT_TRUE(result) << why;
    std::string each = std::to_string(expected) + " 0; ";
    EXPECT_EQ(*result, each + each + "nothing 1");
}

// A file bound over other files carries the mounted file's identity at every mount point: it
// counts once, like a hard link.
TEST(DiskScannerTest, FilesMountedOverFilesCountOnce) {
    TempDir dir;
    TempDir outside;
    dir.writeFile("own.bin", std::string(8192, 'o'));
    dir.writeFile("a/over-own.bin", "");
    dir.writeFile("b/over-outside.bin", "");
    dir.writeFile("c/over-outside-again.bin", "");
    outside.writeFile("big.bin", std::string(65536, 'b'));
    struct stat own, big;
    ASSERT_EQ(::stat((dir / "own.bin").c_str(), &own), 0);
    ASSERT_EQ(::stat((outside / "big.bin").c_str(), &big), 0);
    std::string why;
    auto result = test::runInChild(
        [&]() -> std::string {
            if (::unshare(CLONE_NEWNS) != 0)
                throw std::runtime_error(std::string("unshare: ") + std::strerror(errno));
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount((dir / "own.bin").c_str(), (dir / "a/over-own.bin").c_str(), nullptr,
                        MS_BIND, nullptr) != 0 ||
                ::mount((outside / "big.bin").c_str(), (dir / "b/over-outside.bin").c_str(),
                        nullptr, MS_BIND, nullptr) != 0 ||
                ::mount((outside / "big.bin").c_str(), (dir / "c/over-outside-again.bin").c_str(),
                        nullptr, MS_BIND, nullptr) != 0)
                throw std::runtime_error(std::string("mount: ") + std::strerror(errno));
            std::ostringstream out;
            for (bool bulk : {true, false}) {
                NodeRef root = DiskScanner(2, false, false, {}, {}, bulk).scan(dir.path());
                out << (root ? root->size() : -1) << " ";
            }
            return out.str();
        },
        &why);
    if (!result)
        GTEST_SKIP() << why;
    std::string once = std::to_string(int64_t(own.st_blocks + big.st_blocks) * 512) + " ";
    EXPECT_EQ(*result, once + once);
}

TEST(DiskScannerTest, RootsLongerThanPathMaxAreScanned) {
    TempDir dir;
    std::string segment(250, 'r');
    test::RemoveTreeOnExit cleanup{dir / segment};
    test::makeChain(dir.path(), segment, 20, "deep.bin", std::string(8192, 'x'));
    std::string deepest = dir.path();
    for (int i = 0; i < 20; ++i)
        deepest += "/" + segment;
    ASSERT_GT(deepest.size(), size_t(PATH_MAX));
    std::string parent = deepest.substr(0, deepest.rfind('/'));
    for (bool bulk : {true, false}) {
        for (const std::string& root : {deepest, parent}) {
            NodeRef node = DiskScanner(2, false, false, {}, {}, bulk).scan(root);
            ASSERT_TRUE(node) << bulk;
            EXPECT_EQ(node->path(), root);
            EXPECT_GE(node->size(), 8192);
            EXPECT_EQ(namesIn(node), std::vector<std::string>{"deep.bin"});
        }
    }
}

// A folder whose names can be read but that cannot be entered: unreadable on both listing
// paths, also when it is empty or holds only links (nothing else would have to look inside).
TEST(DiskScannerTest, FoldersThatCannotBeEnteredAreUnreadableOnBothPaths) {
    TempDir dir;
    dir.makeDir("empty");
    dir.makeDir("links");
    ::symlink("/", (dir / "links/to-root").c_str());
    dir.writeFile("open/file.bin", "f");
    for (const char* name : {"empty", "links"})
        ::chmod((dir / name).c_str(), 0444);
    test::makeReachable(dir.path());
    auto scanAsUser = [&](bool bulk) {
        return [&, bulk] {
            DiskScanner scanner(2, false, false, {}, {}, bulk);
            Recorder recorder;
            recorder.attach(scanner);
            NodeRef root = scanner.scan(dir.path());
            if (!root || recorder.snapshots.empty())
                return std::string("no result");
            std::vector<std::string> samples = recorder.snapshots.back().unreadableSamples;
            std::sort(samples.begin(), samples.end());
            std::ostringstream out;
            out << recorder.snapshots.back().unreadableDirectories;
            for (const auto& sample : samples)
                out << " " << sample.substr(dir.path().size() + 1);
            return out.str();
        };
    };
    std::string why;
    auto bulk = test::runUnprivileged(scanAsUser(true), &why);
    auto fallback = test::runUnprivileged(scanAsUser(false), &why);
    for (const char* name : {"empty", "links"})
        ::chmod((dir / name).c_str(), 0755);
    if (!bulk || !fallback)
        GTEST_SKIP() << why;
    EXPECT_EQ(*bulk, "2 empty links");
    EXPECT_EQ(*fallback, "2 empty links");
}

} // namespace
} // namespace sorvek
