/*
 * Checks that trashing and permanent deletion act only on the items that were snapshotted, even
 * while another thread keeps exchanging names under them with renameat2 RENAME_EXCHANGE. Each
 * round builds a fresh folder of paired items and records their inode numbers before any swapping
 * starts. It then runs TrashOperations inside a scope that owns a swapper thread, and afterwards
 * compares inode sets rather than names, because names no longer say which item is which. Swapper
 * exchanges sibling names within one folder, while FolderSwapper exchanges subfolders of a trashed
 * folder with folders outside it, starting only once inotify reports a deletion. Rounds stop at a
 * count or a time budget, whichever comes first.
 */
#include "Platform/UniqueFd.h"
#include "ViewModels/TrashOperations.h"
#include "support/TrashFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace sorvek;
using namespace sorvek::test;

// While the operations run, a helper thread keeps exchanging each selected item with an
// unselected one of the same kind under their names. Whatever the timing, only selected items
// may ever be moved or deleted.

namespace {

// Six pairs mean the indices 0 to 5; with index % 3 == 0, pairs 0 and 3 are folders and the other
// four pairs are files.
constexpr int kPairs = 6;
constexpr int kMaxRounds = 150;
// Caps the wall time of each race loop, so on a slow machine a test may finish fewer than
// kMaxRounds rounds.
constexpr auto kTimeBudget = std::chrono::seconds(4);

void makeItem(const std::string& path, int index) {
    // Each folder gets one file "inside" so it is not empty, and a later check can tell that a
    // surviving folder kept its contents.
    if (index % 3 == 0) { // every third pair is a pair of folders
        ::mkdir(path.c_str(), 0755);
        FILE* f = std::fopen((path + "/inside").c_str(), "wb");
        std::fputs("x", f);
        std::fclose(f);
    } else {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("x", f);
        std::fclose(f);
    }
}

std::string selected(int i) {
    return "s" + std::to_string(i);
}
std::string other(int i) {
    return "o" + std::to_string(i);
}

// Exchanges s<i> and o<i> in `folder` round and round until stopped.
class Swapper {
public:
    // The folder is opened as an O_PATH descriptor so that renameat2 resolves names relative to
    // it. fd_, stop_ and running_ are declared before thread_, so they are ready before the lambda
    // runs. The constructor spins until running_ is set after 4 * kPairs = 24 exchanges, which is
    // four full cycles, so the race is already under way when the caller starts.
    explicit Swapper(const std::string& folder)
        : fd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), thread_([this] {
              for (unsigned n = 0; !stop_.load(std::memory_order_relaxed); ++n) {
                  int i = int(n % kPairs);
                  ::renameat2(fd_.get(), selected(i).c_str(), fd_.get(), other(i).c_str(),
                              RENAME_EXCHANGE);
                  // The exchange result is ignored. After an odd number of swaps of pair i, the
                  // name s<i> points at the other inode.
                  if (n == 4 * kPairs)
                      running_ = true;
              }
          }) {
        while (!running_)
            std::this_thread::yield();
    }
    // The stop flag is set before the join, or the loop would never end. The pairs are left in
    // whatever parity they reached, which is why the tests compare inode numbers.
    ~Swapper() {
        stop_ = true;
        thread_.join();
    }

private:
    UniqueFd fd_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// Collects the inode of each direct entry of `folder`, not the folder's own inode.
std::set<uint64_t> inodesIn(const std::string& folder) {
    std::set<uint64_t> inodes;
    for (const auto& n : namesIn(folder))
        inodes.insert(identityOf(folder + "/" + n)->inode);
    return inodes;
}

} // namespace

TEST(TrashRace, MovesNeverTakeAnItemOutsideTheSelection) {
    TempHome home;
    const std::string files = home.trash() + "/files";
    const std::string info = home.trash() + "/info";
    auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    int rounds = 0, replaced = 0, trashed = 0;
    for (; rounds < kMaxRounds && std::chrono::steady_clock::now() < deadline; ++rounds) {
        std::string folder = home.dir().makeDir("data/r" + std::to_string(rounds));
        std::set<uint64_t> chosen, others;
        std::vector<std::string> paths;
        for (int i = 0; i < kPairs; ++i) {
            makeItem(folder + "/" + selected(i), i);
            makeItem(folder + "/" + other(i), i);
            // Identities are captured before any swapper runs, while each name still holds the
            // item it was made as.
            chosen.insert(identityOf(folder + "/" + selected(i))->inode);
            others.insert(identityOf(folder + "/" + other(i))->inode);
            paths.push_back(folder + "/" + selected(i));
        }
        // The snapshots are taken before Swapper exists, so each request describes the selected
        // item and not whatever is later swapped in under its name.
        Date start = scanStartAfter(paths);
        std::vector<TrashRequest> requests;
        for (const auto& p : paths)
            requests.push_back(snapshotOf(p, start));

        std::vector<TrashOutcome> outcomes;
        {
            // Leaving this scope joins the swapper thread, so the checks below see a still folder.
            Swapper swapper(folder);
            for (const auto& r : requests)
                outcomes.push_back(TrashOperations::trash(r));
        }
        for (const auto& o : outcomes) {
            ASSERT_NE(o.kind, TrashOutcome::failed) << o.reason.text().toStdString();
            ASSERT_NE(o.kind, TrashOutcome::missing);
            // Any outcome other than trashed here is the kind counted as refused for having been
            // replaced.
            if (o.kind == TrashOutcome::trashed) {
                ++trashed;
                ASSERT_TRUE(chosen.count(identityOf(*o.url)->inode)) << "moved an unselected item";
            } else {
                ++replaced;
            }
        }
        // Every unselected item is still in its folder; the Trash holds selected items only,
        // each with its record.
        std::set<uint64_t> left = inodesIn(folder);
        for (uint64_t inode : others)
            ASSERT_TRUE(left.count(inode)) << "an unselected item left its folder";
        for (uint64_t inode : inodesIn(files))
            ASSERT_FALSE(others.count(inode)) << "an unselected item is in the Trash";
        // Each entry in files must have a matching entry in info; equal counts check this.
        ASSERT_EQ(namesIn(files).size(), namesIn(info).size());
    }
    EXPECT_GT(trashed, 0);
    RecordProperty("rounds", rounds);
    RecordProperty("refusedAsReplaced", replaced);
}

TEST(TrashRace, PermanentDeletionNeverRemovesAnotherTrashItem) {
    TempHome home;
    const std::string files = home.trash() + "/files";
    auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    int rounds = 0, deleted = 0, refused = 0;
    for (; rounds < kMaxRounds && std::chrono::steady_clock::now() < deadline; ++rounds) {
        // Both halves go to the Trash: ours from this cleanup, the others from before.
        std::string folder = home.dir().makeDir("data/r" + std::to_string(rounds));
        std::vector<std::string> paths;
        for (int i = 0; i < kPairs; ++i) {
            makeItem(folder + "/" + selected(i), i);
            makeItem(folder + "/" + other(i), i);
            paths.push_back(folder + "/" + selected(i));
            paths.push_back(folder + "/" + other(i));
        }
        Date start = scanStartAfter(paths);
        std::vector<TrashRequest> ours;
        std::set<uint64_t> others;
        for (size_t k = 0; k < paths.size(); ++k) {
            // Even k are the s<i> items and odd k the o<i> items, so "ours" and "others"
            // alternate.
            TrashRequest r = snapshotOf(paths[k], start);
            TrashOutcome o = TrashOperations::trash(r);
            ASSERT_EQ(o.kind, TrashOutcome::trashed);
            // The request is pointed at the trashed copy, so permanentlyDelete targets the item
            // inside the Trash.
            r.url = *o.url;
            r.arrived = o.arrived;
            if (k % 2 == 0)
                ours.push_back(r);
            else
                others.insert(r.fileID);
        }

        std::vector<PermanentDeletionOutcome> outcomes;
        {
            // This time the swapping happens inside the Trash's files folder, between our trashed
            // items and the ones from before.
            Swapper swapper(files);
            for (const auto& r : ours)
                outcomes.push_back(TrashOperations::permanentlyDelete(r));
        }
        for (const auto& o : outcomes)
            o.isDeleted() ? ++deleted : ++refused;
        std::set<uint64_t> left = inodesIn(files);
        for (uint64_t inode : others)
            ASSERT_TRUE(left.count(inode)) << "another Trash item was deleted";
        // Pairs 0 and 3 are folders. An item of "others" found under either name must still hold
        // its file "inside".
        for (int i = 0; i < kPairs; i += 3) { // the other folders kept their contents
            for (const auto& name : {selected(i), other(i)}) {
                auto id = identityOf(files + "/" + name);
                if (id && others.count(id->inode)) {
                    ASSERT_TRUE(exists(files + "/" + name + "/inside"));
                }
            }
        }
        // Clear this round's leftovers so that names stay the same next round.
        for (const auto& name : namesIn(files)) {
            std::string path = files + "/" + name;
            ::unlink((path + "/inside").c_str());
            ::rmdir(path.c_str());
            ::unlink(path.c_str());
        }
        for (const auto& name : namesIn(home.trash() + "/info"))
            ::unlink((home.trash() + "/info/" + name).c_str());
    }
    EXPECT_GT(deleted, 0);
    RecordProperty("rounds", rounds);
    RecordProperty("refused", refused);
}

namespace {

// All inodes at or below `top` (nothing when it is gone).
std::set<uint64_t> inodesBelow(const std::string& top) {
    // Walks the tree depth first with an explicit stack. An entry that vanishes mid-walk yields no
    // identity and is skipped.
    std::set<uint64_t> inodes;
    std::vector<std::string> pending{top};
    while (!pending.empty()) {
        std::string at = std::move(pending.back());
        pending.pop_back();
        auto id = identityOf(at);
        if (!id)
            continue;
        inodes.insert(id->inode);
        if (id->isDirectory())
            for (const auto& n : namesIn(at))
                pending.push_back(at + "/" + n);
    }
    return inodes;
}

// Exchanges the subfolder d<i> of a trashed folder with the folder o<i> elsewhere, round and
// round, from the moment the deletion first removes something inside a d<i>: by then the
// trashed folder itself has been listed, so whatever is swapped in is not part of the item.
class FolderSwapper {
public:
    // Watches each d<i> for IN_DELETE on a non-blocking inotify descriptor. The thread is started
    // in the body, after every member is set.
    FolderSwapper(const std::string& inside, const std::string& outside, int count)
        : in_(::open(inside.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
          out_(::open(outside.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
          watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (int i = 0; i < count; ++i)
            ::inotify_add_watch(watch_.get(), (inside + "/d" + std::to_string(i)).c_str(),
                                IN_DELETE);
        thread_ = std::thread([this, count] {
            alignas(struct inotify_event) char events[4096];
            // With IN_NONBLOCK, read returns -1 until an event arrives, so no exchange happens
            // before the deletion first removes something inside a d<i>.
            while (!stop_.load(std::memory_order_relaxed) &&
                   ::read(watch_.get(), events, sizeof events) <= 0)
                std::this_thread::yield();
            for (unsigned n = 0; !stop_.load(std::memory_order_relaxed); ++n) {
                int i = int(n % unsigned(count));
                std::string d = "d" + std::to_string(i), o = "o" + std::to_string(i);
                // This is a cross-directory exchange; it fails once d<i> has been removed, and
                // only successful exchanges are counted.
                if (::renameat2(in_.get(), d.c_str(), out_.get(), o.c_str(), RENAME_EXCHANGE) == 0)
                    ++swaps_;
            }
        });
    }
    ~FolderSwapper() {
        stop_ = true;
        thread_.join();
    }
    int swaps() const { return swaps_; }

private:
    UniqueFd in_, out_, watch_;
    std::atomic<bool> stop_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

} // namespace

TEST(TrashRace, EmptyingATrashedFolderNeverRemovesAFolderSwappedIn) {
    constexpr int kFolders = 4;
    constexpr int kRounds = 300;
    TempHome home;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    int rounds = 0, deleted = 0, refused = 0, raced = 0;
    for (; rounds < kRounds && std::chrono::steady_clock::now() < deadline; ++rounds) {
        const std::string round = "data/r" + std::to_string(rounds);
        std::string item = home.dir().makeDir(round + "/build");
        std::string outside = home.dir().makeDir(round + "/outside");
        for (int i = 0; i < kFolders; ++i) {
            const std::string d = "/d" + std::to_string(i), o = "/o" + std::to_string(i);
            // Twelve files plus a nested one per subfolder give the deletion enough work inside
            // each d<i> for the swapper to land an exchange.
            for (int f = 0; f < 12; ++f)
                home.dir().writeFile(round + "/build" + d + "/f" + std::to_string(f), "ours");
            home.dir().writeFile(round + "/build" + d + "/deeper/g", "ours");
            // Every other outside folder is empty: those are the ones a last rmdir could take.
            if (i % 2 == 0) {
                home.dir().writeFile(round + "/outside" + o + "/keep", "theirs");
                home.dir().writeFile(round + "/outside" + o + "/deeper/keep", "theirs");
            } else {
                home.dir().makeDir(round + "/outside" + o);
            }
        }
        TrashRequest r = snapshotOf(item, scanStartAfter({item}));
        TrashOutcome moved = TrashOperations::trash(r);
        ASSERT_EQ(moved.kind, TrashOutcome::trashed) << moved.reason.text().toStdString();
        r.url = *moved.url;
        r.arrived = moved.arrived;
        // The item's own inodes are recorded after the move, at its place in the Trash.
        const std::set<uint64_t> ours = inodesBelow(r.url);
        std::set<uint64_t> theirs = inodesBelow(outside);
        // The outside folder itself is never exchanged, only its children, so only what lies below
        // it must survive.
        theirs.erase(identityOf(outside)->inode);

        PermanentDeletionOutcome outcome;
        {
            // The swapper is built after the move, so its watches sit on the d<i> folders under
            // r.url.
            FolderSwapper swapper(r.url, outside, kFolders);
            outcome = TrashOperations::permanentlyDelete(r);
            if (swapper.swaps() > 0)
                ++raced;
        }
        // After the exchanges, parts of either side may sit under the round folder or at the
        // trashed path, so both trees are searched.
        std::set<uint64_t> left = inodesBelow(home.dir() / round);
        for (uint64_t inode : inodesBelow(r.url))
            left.insert(inode);
        for (uint64_t inode : theirs)
            ASSERT_TRUE(left.count(inode)) << "removed something from outside the trashed folder";
        // A deletion reported as done must leave none of the item behind, including parts that
        // were swapped out to the outside folder.
        if (outcome.isDeleted()) {
            ++deleted;
            for (uint64_t inode : ours)
                ASSERT_FALSE(left.count(inode)) << "said deleted while part of it is left";
        } else {
            ++refused;
            EXPECT_FALSE(outcome.reason.isEmpty());
        }
    }
    RecordProperty("rounds", rounds);
    RecordProperty("deleted", deleted);
    RecordProperty("refused", refused);
    RecordProperty("raced", raced);
    // Fails if no round ever saw an exchange land while a deletion was running.
    EXPECT_GT(raced, 0) << "no exchange ever landed during a deletion";
}
