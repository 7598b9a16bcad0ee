#include "ViewModels/TrashOperations.h"
#include "Platform/DirectoryRemover.h"
#include "Platform/LongPath.h"
#include "Platform/TrashDirectory.h"
#include "Platform/UniqueFd.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "support/CapturedLines.h"
#include "support/PrivateMounts.h"
#include "support/StoppedLockHolder.h"
#include "support/SystemCallFaults.h"
#include "support/TrashFixture.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace sorvek;
using namespace sorvek::test;

namespace {

constexpr int64_t kOneSecond = 1'000'000'000;

const char* name(IdentityCheck c) {
    switch (c) {
    case IdentityCheck::unchanged:
        return "unchanged";
    case IdentityCheck::missing:
        return "missing";
    case IdentityCheck::replaced:
        return "replaced";
    }
    return "?";
}

const char* name(TrashOutcome::Kind k) {
    switch (k) {
    case TrashOutcome::trashed:
        return "trashed";
    case TrashOutcome::failed:
        return "failed";
    case TrashOutcome::missing:
        return "missing";
    case TrashOutcome::replaced:
        return "replaced";
    }
    return "?";
}

std::string trashInfoOf(const TempHome& home, const std::string& trashName) {
    return readAll(home.trash() + "/info/" + trashName + ".trashinfo");
}

std::string lastComponent(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// "Path=" of a record.
std::string recordedPath(const std::string& info) {
    size_t at = info.find("\nPath=");
    if (at == std::string::npos)
        return {};
    at += 6;
    return info.substr(at, info.find('\n', at) - at);
}

void write(const std::string& path, std::string_view contents, bool append = false) {
    FILE* f = std::fopen(path.c_str(), append ? "ab" : "wb");
    ASSERT_TRUE(f) << path;
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
}

// Every entry below a folder (links not followed) with the contents of its files: what a
// refused move must leave exactly as it was.
std::vector<std::string> treeOf(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string line = entry.path().string().substr(folder.size());
        if (entry.is_regular_file() && !entry.is_symlink())
            line += "=" + readAll(entry.path().string());
        out.push_back(std::move(line));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// `count` nested folders named `name` below the folder `at`; answers the innermost, open. Made
// through descriptors, so the chain may be longer than one path can be.
UniqueFd nest(int at, const std::string& name, int count) {
    UniqueFd current(::openat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int i = 0; i < count && current; ++i) {
        ::mkdirat(current.get(), name.c_str(), 0755);
        current.reset(::openat(current.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return current;
}

std::string repeated(const std::string& name, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? "/" : "") + name;
    return out;
}

// Writes each of `names` under data/ (its name as content, or `content`) and moves it to the
// Trash; answers their snapshots, each naming its place there (none where a move failed).
std::vector<TrashRequest> trashedFiles(TempHome& home, std::initializer_list<const char*> names,
                                       const std::string& content = {}) {
    std::vector<TrashRequest> inTrash;
    for (const char* name : names) {
        const std::string item = home.dir().writeFile(
            std::string("data/") + name, content.empty() ? std::string(name) : content);
        TrashRequest r = snapshotOf(item, scanStartAfter({item}));
        const TrashOutcome moved = TrashOperations::trash(r);
        EXPECT_EQ(moved.kind, TrashOutcome::trashed) << name;
        if (moved.kind != TrashOutcome::trashed)
            return {};
        r.url = *moved.url;
        r.arrived = moved.arrived;
        inTrash.push_back(r);
    }
    return inTrash;
}

} // namespace

// The rules themselves, on made-up readings, including file systems without birth times.
TEST(TrashOperations, IdentityRules) {
    const Date start = dateFromUnixNanoseconds(1'700'000'000 * kOneSecond + 123'456'789);
    const int64_t before = unixNanoseconds(start) - kOneSecond;
    const int64_t after = unixNanoseconds(start) + 1000;

    TrashRequest file;
    file.url = "/x/f";
    file.fileID = 42;
    file.device = 7;
    file.size = 8192;
    file.modificationDate = dateFromUnixNanoseconds(before - kOneSecond);
    file.scanStarted = start;

    FileIdentity same;
    same.kind = FileIdentity::Kind::file;
    same.device = 7;
    same.inode = 42;
    same.allocatedSize = 8192;
    same.modificationNs = before - kOneSecond;
    same.changeNs = before - kOneSecond;
    same.birthNs = before - 2 * kOneSecond;

    auto with = [](FileIdentity id, const std::function<void(FileIdentity&)>& change) {
        change(id);
        return id;
    };
    auto request = [](TrashRequest r, const std::function<void(TrashRequest&)>& change) {
        change(r);
        return r;
    };
    auto edited = [&](FileIdentity& id) {
        id.allocatedSize = 16384;
        id.modificationNs = after;
        id.changeNs = after;
    };

    // A scanned link: the snapshot describes its target; the entry is the link itself.
    TrashRequest link = request(file, [](auto& r) { r.isSymlink = true; });
    FileIdentity linkEntry = with(same, [](auto& id) {
        id.kind = FileIdentity::Kind::symlink;
        id.inode = 99;
        id.allocatedSize = 0;
    });

    struct Case {
        const char* what;
        TrashRequest snapshot;
        std::optional<FileIdentity> now;
        IdentityCheck expected;
        std::optional<FileIdentity> linkTarget = std::nullopt;
    };
    const Case cases[] = {
        {"untouched", file, same, IdentityCheck::unchanged},
        {"nothing there", file, std::nullopt, IdentityCheck::missing},
        {"another inode", file, with(same, [](auto& id) { id.inode = 43; }),
         IdentityCheck::replaced},
        {"same inode on another device", file, with(same, [](auto& id) { id.device = 8; }),
         IdentityCheck::replaced},
        {"a folder now", file,
         with(same, [](auto& id) { id.kind = FileIdentity::Kind::directory; }),
         IdentityCheck::replaced},
        {"a link now", file, with(same, [](auto& id) { id.kind = FileIdentity::Kind::symlink; }),
         IdentityCheck::replaced},
        {"no longer a link", link, same, IdentityCheck::replaced},
        // Links: the link itself must predate the scan, and still lead to the scanned item.
        {"link to the scanned item", link, linkEntry, IdentityCheck::unchanged, same},
        {"link made after the scan started", link,
         with(linkEntry, [&](auto& id) { id.birthNs = after; }), IdentityCheck::replaced, same},
        {"link without birth time", link, with(linkEntry, [](auto& id) { id.birthNs.reset(); }),
         IdentityCheck::unchanged, same},
        {"dangling link", link, linkEntry, IdentityCheck::replaced, std::nullopt},
        {"link to another item", link, linkEntry, IdentityCheck::replaced,
         with(same, [](auto& id) { id.inode = 43; })},
        {"link to a folder now", link, linkEntry, IdentityCheck::replaced,
         with(same, [](auto& id) { id.kind = FileIdentity::Kind::directory; })},
        {"link to a file on another device", link, linkEntry, IdentityCheck::unchanged,
         with(same, [](auto& id) { id.device = 8; })},
        // Recorded as the link itself (leftovers are): judged on its own inode.
        {"link recorded as itself",
         request(link,
                 [](auto& r) {
                     r.fileID = 99;
                     r.size = 0;
                 }),
         linkEntry, IdentityCheck::unchanged, std::nullopt},
        {"link recorded as itself, inode reused by a new link",
         request(link,
                 [](auto& r) {
                     r.fileID = 99;
                     r.size = 0;
                 }),
         with(linkEntry, [&](auto& id) { id.birthNs = after; }), IdentityCheck::replaced,
         std::nullopt},
        // Same inode: the birth time tells an edit in place from a reused inode.
        {"edited in place", file, with(same, edited), IdentityCheck::unchanged},
        {"inode reused after the scan started", file,
         with(same, [&](auto& id) { id.birthNs = after; }), IdentityCheck::replaced},
        {"born the instant the scan started", file,
         with(same, [&](auto& id) { id.birthNs = unixNanoseconds(start); }),
         IdentityCheck::replaced},
        {"coarse birth stamp rounded below the start", file,
         with(same,
              [&](auto& id) { id.birthNs = (unixNanoseconds(start) / 10'000'000) * 10'000'000; }),
         IdentityCheck::replaced},
        // Without a birth time the change time can still vouch; otherwise only the scanned
        // size and date pass.
        {"no birth time, untouched since before the scan", file,
         with(same, [](auto& id) { id.birthNs.reset(); }), IdentityCheck::unchanged},
        {"no birth time, renamed since the scan", file,
         with(same,
              [&](auto& id) {
                  id.birthNs.reset();
                  id.changeNs = after;
              }),
         IdentityCheck::unchanged},
        {"no birth time, edited since the scan", file,
         with(same,
              [&](auto& id) {
                  edited(id);
                  id.birthNs.reset();
              }),
         IdentityCheck::replaced},
        {"no scan start, same size and date", request(file, [](auto& r) { r.scanStarted.reset(); }),
         same, IdentityCheck::unchanged},
        {"no scan start, edited", request(file, [](auto& r) { r.scanStarted.reset(); }),
         with(same, edited), IdentityCheck::replaced},
        {"no device recorded", request(file, [](auto& r) { r.device.reset(); }),
         with(same, [](auto& id) { id.device = 9; }), IdentityCheck::unchanged},
        // Without identifiers: folders pass, files keep size and date.
        {"folder without identifiers",
         request(file,
                 [](auto& r) {
                     r.fileID = 0;
                     r.isDirectory = true;
                 }),
         with(same,
              [&](auto& id) {
                  id.kind = FileIdentity::Kind::directory;
                  edited(id);
              }),
         IdentityCheck::unchanged},
        {"file without identifiers, other size", request(file, [](auto& r) { r.fileID = 0; }),
         with(same, [](auto& id) { id.allocatedSize = 4096; }), IdentityCheck::replaced},
        {"file without identifiers, a second off", request(file, [](auto& r) { r.fileID = 0; }),
         with(same, [](auto& id) { *id.modificationNs += kOneSecond; }), IdentityCheck::replaced},
        {"file without identifiers, no current date", request(file, [](auto& r) { r.fileID = 0; }),
         with(same, [](auto& id) { id.modificationNs.reset(); }), IdentityCheck::unchanged},
        {"no sizes at all against -1",
         request(file,
                 [](auto& r) {
                     r.fileID = 0;
                     r.size = -1;
                 }),
         with(same,
              [](auto& id) {
                  id.allocatedSize.reset();
                  id.logicalSize.reset();
              }),
         IdentityCheck::unchanged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name(TrashOperations::compare(c.snapshot, c.now, c.linkTarget)),
                  std::string(name(c.expected)))
            << c.what;
}

// The same rules on a real file system, through the move itself.
TEST(TrashOperations, ItemsChangedSinceTheScan) {
    TempHome home;
    const bool birthTimes = identityOf(home.data())->birthNs.has_value();
    auto file = [](const std::string& p) { write(p, "scanned"); };
    auto folder = [](const std::string& p) {
        ::mkdir(p.c_str(), 0755);
        write(p + "/inside", "x");
    };
    auto link = [](const std::string& p) { ::symlink("target", p.c_str()); };
    auto none = [](const std::string&) {};

    struct Case {
        const char* what;
        std::function<void(const std::string&)> make, change;
        IdentityCheck expected;
    };
    const Case cases[] = {
        {"untouched file", file, none, IdentityCheck::unchanged},
        {"deleted", file, [](auto& p) { ::unlink(p.c_str()); }, IdentityCheck::missing},
        {"recreated with a new inode", file,
         [](auto& p) {
             ::rename(p.c_str(), (p + ".old").c_str()); // keeps the old inode taken
             write(p, "scanned");
         },
         IdentityCheck::replaced},
        {"edited in place", file, [](auto& p) { write(p, std::string(20000, 'x'), true); },
         birthTimes ? IdentityCheck::unchanged : IdentityCheck::replaced},
        {"a folder where a file was", file,
         [](auto& p) {
             ::unlink(p.c_str());
             ::mkdir(p.c_str(), 0755);
         },
         IdentityCheck::replaced},
        {"a file where a folder was", folder,
         [](auto& p) {
             ::unlink((p + "/inside").c_str());
             ::rmdir(p.c_str());
             write(p, "x");
         },
         IdentityCheck::replaced},
        {"folder whose contents changed", folder, [](auto& p) { write(p + "/new", "n"); },
         birthTimes ? IdentityCheck::unchanged : IdentityCheck::replaced},
        {"untouched link", link, none, IdentityCheck::unchanged},
        {"link re-pointed", link,
         [](auto& p) {
             ::symlink("elsewhere", (p + ".new").c_str());
             ::rename((p + ".new").c_str(), p.c_str());
         },
         IdentityCheck::replaced},
        {"link's target recreated", link,
         [](auto& p) {
             std::string target = p.substr(0, p.rfind('/')) + "/target";
             ::rename(target.c_str(), (target + ".old").c_str());
             write(target, "the link's target");
         },
         IdentityCheck::replaced},
        {"a link where a file was", file,
         [](auto& p) {
             ::unlink(p.c_str());
             ::symlink("target", p.c_str());
         },
         IdentityCheck::replaced},
        {"a file where a link was", link,
         [](auto& p) {
             ::unlink(p.c_str());
             write(p, "x");
         },
         IdentityCheck::replaced},
        {"parent folder gone", file,
         [](auto& p) {
             std::string parent = p.substr(0, p.rfind('/'));
             ::rename(parent.c_str(), (parent + "-moved").c_str());
         },
         IdentityCheck::missing},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = home.dir().makeDir("data/case" + std::to_string(index++));
        std::string item = dir + "/item";
        write(dir + "/target", "the link's target");
        c.make(item);
        TrashRequest snapshot = snapshotOf(item, scanStartAfter({item}));
        c.change(item);
        auto before = identityOf(item);
        std::vector<std::string> trashBefore = namesIn(home.trash() + "/files");

        EXPECT_EQ(name(TrashOperations::verifyIdentity(snapshot)), std::string(name(c.expected)));
        TrashOutcome outcome = TrashOperations::trash(snapshot);
        if (c.expected == IdentityCheck::unchanged) {
            ASSERT_EQ(name(outcome.kind), std::string("trashed"));
            ASSERT_TRUE(outcome.url);
            EXPECT_FALSE(exists(item));
            auto moved = identityOf(*outcome.url);
            ASSERT_TRUE(moved);
            EXPECT_TRUE(moved->sameObject(*before));
        } else {
            EXPECT_EQ(name(outcome.kind),
                      std::string(c.expected == IdentityCheck::missing ? "missing" : "replaced"));
            // Nothing moved, nothing recorded; whatever stands there now stays.
            EXPECT_EQ(namesIn(home.trash() + "/files"), trashBefore);
            EXPECT_EQ(namesIn(home.trash() + "/info").size(), trashBefore.size());
            if (before) {
                auto after = identityOf(item);
                ASSERT_TRUE(after);
                EXPECT_TRUE(after->sameObject(*before));
            }
        }
        if (exists(dir)) {
            EXPECT_EQ(readAll(dir + "/target"), "the link's target");
        }
    }
}

TEST(TrashOperations, AReusedInodeIsReplaced) {
    TempHome home;
    std::string item = home.dir().writeFile("data/item", "first");
    TrashRequest snapshot = snapshotOf(item, scanStartAfter({item}));
    // ext4 hands out a freed inode again at once; other processes may take it first, so a
    // few more new files are tried.
    ::unlink(item.c_str());
    bool reused = false;
    for (int i = 0; i < 200 && !reused; ++i) {
        std::string candidate = home.data() + "/candidate" + std::to_string(i);
        write(candidate, "second");
        reused = identityOf(candidate)->inode == snapshot.fileID;
        if (reused)
            ::rename(candidate.c_str(), item.c_str());
    }
    if (!reused)
        GTEST_SKIP() << "this file system did not reuse the inode";
    EXPECT_EQ(TrashOperations::verifyIdentity(snapshot), IdentityCheck::replaced);
    EXPECT_EQ(TrashOperations::trash(snapshot).kind, TrashOutcome::replaced);
    EXPECT_EQ(readAll(item), "second");
}

// An item whose entry left the Trash counts as put back only where what stands at its original
// place is the object that arrived: its inode and, where the file system records births, its
// birth time. Another birth time is the inode handed to a new file since (made up here: the
// record keeps the birth time the move read, which is all the look compares).
TEST(TrashOperations, AnItemIsPutBackOnlyWhereTheObjectThatArrivedStandsAtItsPlace) {
    TempHome home;
    const std::vector<TrashRequest> moved = trashedFiles(home, {"item.txt"});
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_TRUE(moved[0].arrived);
    TrashedItem item;
    item.request = moved[0];
    item.originalPath = home.data() + "/item.txt";
    ASSERT_FALSE(exists(item.originalPath));
    EXPECT_EQ(TrashOperations::whereabouts(item), TrashOperations::Whereabouts::inTrash);
    // Put back as a restore puts it back: renamed to its original place.
    ASSERT_EQ(::rename(item.request.url.c_str(), item.originalPath.c_str()), 0);
    EXPECT_EQ(TrashOperations::whereabouts(item), TrashOperations::Whereabouts::restored);

    const std::optional<FileIdentity> standing = identityOf(item.originalPath);
    ASSERT_TRUE(standing);
    ASSERT_EQ(standing->inode, item.request.arrived->inode);
    if (!standing->birthNs || !item.request.arrived->birthNs)
        GTEST_SKIP() << "this file system records no birth times";
    struct Case {
        const char* what;
        std::function<void(TrashEntry&)> recorded;
    };
    const Case cases[] = {
        {"the inode reused by a file born later", [](TrashEntry& e) { *e.birthNs -= kOneSecond; }},
        {"the inode reused by a file born earlier", [](TrashEntry& e) { *e.birthNs += 1; }},
        {"another inode", [](TrashEntry& e) { e.inode += 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrashedItem other = item;
        c.recorded(*other.request.arrived);
        EXPECT_EQ(TrashOperations::whereabouts(other), TrashOperations::Whereabouts::gone);
    }
}

TEST(TrashOperations, AMovedItemIsRecordedWithItsOriginalPath) {
    TempHome home;
    std::string odd = "a b%\xFF\xE6\x96\x87.txt";
    std::string item = home.dir().writeFile("data/sub folder/" + odd, "contents");
    TrashRequest snapshot = snapshotOf(item, scanStartAfter({item}));
    TrashOutcome outcome = TrashOperations::trash(snapshot);
    ASSERT_EQ(outcome.kind, TrashOutcome::trashed);
    ASSERT_TRUE(outcome.url);
    EXPECT_EQ(*outcome.url, home.trash() + "/files/" + odd);
    EXPECT_EQ(readAll(*outcome.url), "contents");
    EXPECT_FALSE(exists(item));

    std::string info = trashInfoOf(home, odd);
    EXPECT_TRUE(info.starts_with("[Trash Info]\n"));
    EXPECT_EQ(recordedPath(info), TrashDirectory::encodePath(item));
    EXPECT_EQ(recordedPath(info).find(' '), std::string::npos);
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);

    // Bytes that are no UTF-8 go out the same way they came in.
    snapshot.url = *outcome.url;
    EXPECT_TRUE(TrashOperations::permanentlyDelete(snapshot).isDeleted());
    EXPECT_TRUE(namesIn(home.trash() + "/files").empty());
    EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
}

TEST(TrashOperations, NameCollisionsGetFreeNamesAndNeverReplaceAnything) {
    TempHome home;
    // An entry of files/ without a record (left by another program) also blocks its name.
    home.dir().writeFile("home/.local/share/Trash/files/same 2.txt", "orphan");
    std::vector<std::string> urls;
    for (int i = 0; i < 3; ++i) {
        std::string item =
            home.dir().writeFile("data/d" + std::to_string(i) + "/same.txt", std::to_string(i));
        TrashOutcome outcome = TrashOperations::trash(snapshotOf(item, scanStartAfter({item})));
        ASSERT_EQ(outcome.kind, TrashOutcome::trashed);
        urls.push_back(*outcome.url);
        EXPECT_EQ(readAll(*outcome.url), std::to_string(i));
        EXPECT_EQ(recordedPath(trashInfoOf(home, lastComponent(*outcome.url))),
                  TrashDirectory::encodePath(item));
    }
    EXPECT_EQ(lastComponent(urls[0]), "same.txt");
    EXPECT_EQ(lastComponent(urls[1]), "same 3.txt");
    EXPECT_EQ(lastComponent(urls[2]), "same 4.txt");
    EXPECT_EQ(readAll(home.trash() + "/files/same 2.txt"), "orphan");
    EXPECT_EQ(namesIn(home.trash() + "/info"),
              (std::vector<std::string>{"same 3.txt.trashinfo", "same 4.txt.trashinfo",
                                        "same.txt.trashinfo"}));
}

// A cleanup's items mostly share one name (__pycache__, node_modules, build): the names a move
// finds taken before it has a free one do not grow with how many of that name went before, in
// one batch or in the next one, where the Trash already holds them all.
TEST(TrashOperations, ItemsOfOneNameFindAFreeNameWithoutTryingEveryEarlierOne) {
    TempHome home;
    constexpr int kItems = 2000;
    std::vector<std::string> items;
    for (int i = 0; i < kItems + 3; ++i)
        items.push_back(home.dir().makeDir("data/p" + std::to_string(i) + "/__pycache__"));
    const Date start = scanStartAfter(items);
    int* counting = nullptr;
    TrashDirectory::setNameTakenForTesting([&](const std::string&) {
        if (counting)
            ++*counting;
    });
    struct Restore {
        ~Restore() { TrashDirectory::setNameTakenForTesting({}); }
    } restore;
    std::vector<int> taken(items.size(), 0);
    const auto moveAll = [&](size_t from, size_t to) {
        TrashOperations::MoveBatch batch;
        for (size_t i = from; i < to; ++i) {
            counting = &taken[i];
            const TrashOutcome moved = batch.trash(snapshotOf(items[i], start));
            counting = nullptr;
            ASSERT_EQ(name(moved.kind), std::string("trashed")) << i;
            EXPECT_EQ(recordedPath(trashInfoOf(home, lastComponent(*moved.url))), items[i]);
        }
    };
    moveAll(0, kItems);
    EXPECT_EQ(taken[0], 0);
    EXPECT_LE(taken[1], 1);
    EXPECT_LE(taken[kItems - 1], taken[1]);
    EXPECT_LE(*std::max_element(taken.begin() + 1, taken.begin() + kItems), taken[1]);

    // A later batch finds the name taken 2,000 times over: its first item of that name looks at
    // about twice the log of that, the next ones at no more than the 2nd item above.
    moveAll(kItems, kItems + 3);
    EXPECT_LE(taken[kItems], 2 * 11 + 2);
    EXPECT_LE(taken[kItems + 1], taken[1]);
    EXPECT_LE(taken[kItems + 2], taken[1]);

    // Every entry has its record under its own name, as the desktop's Trash lists them.
    std::vector<std::string> records;
    for (const std::string& entry : namesIn(home.trash() + "/files"))
        records.push_back(entry + ".trashinfo");
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records.size(), items.size());
    EXPECT_EQ(namesIn(home.trash() + "/info"), records);

    // Entries of files/ without a record (another program's) are skipped as quickly.
    for (int i = 2; i <= 301; ++i)
        home.dir().writeFile("home/.local/share/Trash/files/orphan " + std::to_string(i) + ".txt",
                             "orphan");
    home.dir().writeFile("home/.local/share/Trash/files/orphan.txt", "orphan");
    home.dir().writeFile("home/.local/share/Trash/info/orphan.txt.trashinfo", "[Trash Info]\n");
    const std::string item = home.dir().writeFile("data/orphan.txt", "mine");
    int orphans = 0;
    counting = &orphans;
    const TrashOutcome moved = TrashOperations::trash(snapshotOf(item, scanStartAfter({item})));
    counting = nullptr;
    ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
    EXPECT_EQ(readAll(*moved.url), "mine");
    EXPECT_EQ(recordedPath(trashInfoOf(home, lastComponent(*moved.url))), item);
    EXPECT_LE(orphans, 2 * 9 + 2);
}

TEST(TrashOperations, ALinkGoesToTheTrashAndIsDeletedAsItself) {
    TempHome home;
    std::string folder = home.dir().makeDir("data/real folder");
    std::string precious = home.dir().writeFile("data/real folder/precious.txt", "precious");
    // A scan that follows links records the target; an application's leftover the link itself.
    auto asLeftover = [](const std::string& path, Date start) {
        auto own = identityOf(path); // lstat, as an uninstall plan describes a leftover
        TrashRequest r;
        r.url = path;
        r.isSymlink = true;
        r.fileID = own->inode;
        r.device = own->device;
        r.size = *own->allocatedSize;
        r.modificationDate = dateFromUnixNanoseconds(*own->modificationNs);
        r.scanStarted = start;
        return r;
    };
    struct Case {
        const char* what;
        std::string target; // as written into the link
        std::string trashName;
        bool leftover;
    };
    const Case cases[] = {
        {"absolute link to a folder", folder, "shortcut", false},
        // Moved into the Trash it points nowhere; it is still deleted as itself.
        {"relative link to a file", "real folder/precious.txt", "relative", false},
        {"link left over by an application", folder, "leftover", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string link = home.data() + "/" + c.trashName;
        ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);
        Date start = scanStartAfter({link});
        TrashRequest snapshot = c.leftover ? asLeftover(link, start) : snapshotOf(link, start);
        ASSERT_TRUE(snapshot.isSymlink);

        TrashOutcome moved = TrashOperations::trash(snapshot);
        ASSERT_EQ(moved.kind, TrashOutcome::trashed);
        EXPECT_FALSE(exists(link));
        EXPECT_TRUE(identityOf(*moved.url)->isSymlink());
        EXPECT_EQ(readAll(precious), "precious");

        TrashRequest inTrash = snapshot;
        inTrash.url = *moved.url;
        inTrash.arrived = moved.arrived;
        PermanentDeletionOutcome deleted = TrashOperations::permanentlyDelete(inTrash);
        EXPECT_TRUE(deleted.isDeleted()) << deleted.reason.text().toStdString();
        EXPECT_FALSE(exists(*moved.url));
        EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
        EXPECT_EQ(readAll(precious), "precious");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"precious.txt"});
    }
}

TEST(TrashOperations, AFolderHoldingTheTrashCannotGoIntoIt) {
    TempHome home;
    std::string item = home.dir().writeFile("data/a.txt", "a");
    ASSERT_EQ(TrashOperations::trash(snapshotOf(item, scanStartAfter({item}))).kind,
              TrashOutcome::trashed); // the home Trash exists now
    std::string local = home.home() + "/.local";
    TrashOutcome outcome = TrashOperations::trash(snapshotOf(local, scanStartAfter({local})));
    EXPECT_EQ(outcome.kind, TrashOutcome::failed);
    EXPECT_EQ(outcome.reason, L("废纸篓位于这个文件夹之内，无法把它移到废纸篓。"));
    EXPECT_TRUE(exists(home.trash() + "/files/a.txt"));
    EXPECT_EQ(namesIn(home.trash() + "/info"), std::vector<std::string>{"a.txt.trashinfo"});
}

TEST(TrashOperations, AMoveOutOfAReadOnlyFolderFailsAndLeavesNoRecord) {
    TempHome home;
    std::string item = home.dir().writeFile("data/locked/a.txt", "a");
    giveToNobody(home.dir(), home.home());
    giveToNobody(home.dir(), home.data());
    ::chmod((home.data() + "/locked").c_str(), 0555);
    TrashRequest snapshot = snapshotOf(item, scanStartAfter({item}));

    std::string whyNot;
    auto answer = runUnprivileged(
        [&] {
            TrashOutcome outcome = TrashOperations::trash(snapshot);
            return std::string(name(outcome.kind)) + "|" + outcome.reason.text().toStdString();
        },
        &whyNot);
    if (!answer)
        GTEST_SKIP() << whyNot;
    EXPECT_EQ(*answer, "failed|" + L("没有权限移动或删除这个项目。").toStdString());
    EXPECT_EQ(readAll(item), "a");
    EXPECT_TRUE(namesIn(home.trash() + "/files").empty());
    EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
}

TEST(TrashOperations, PermanentDeletionRemovesExactlyTheGivenItems) {
    TempHome home;
    // Something the user trashed before, under the same name as one of ours.
    home.dir().writeFile("home/.local/share/Trash/files/report.pdf", "older");
    home.dir().writeFile("home/.local/share/Trash/info/report.pdf.trashinfo",
                         "[Trash Info]\nPath=/elsewhere/report.pdf\n");

    std::string file = home.dir().writeFile("data/report.pdf", "new report");
    std::string folder = home.dir().makeDir("data/build");
    home.dir().writeFile("data/build/obj/a.o", "a");
    home.dir().writeFile("data/build/obj/b.o", "b");
    std::string restored = home.dir().writeFile("data/restored.txt", "restore me");
    std::string swapped = home.dir().writeFile("data/swapped.txt", "swap me");
    std::string keepOut = home.dir().writeFile("data/untouched.txt", "not in the Trash");
    Date start = scanStartAfter({file, folder, restored, swapped, keepOut});

    std::vector<TrashRequest> inTrash;
    for (const auto& path : {file, folder, restored, swapped}) {
        TrashRequest r = snapshotOf(path, start);
        TrashOutcome outcome = TrashOperations::trash(r);
        ASSERT_EQ(outcome.kind, TrashOutcome::trashed) << path;
        r.url = *outcome.url;
        r.arrived = outcome.arrived;
        inTrash.push_back(r);
    }
    ASSERT_EQ(lastComponent(inTrash[0].url), "report 2.pdf");

    // The user restores one item and replaces another inside the Trash meanwhile.
    ASSERT_EQ(::rename(inTrash[2].url.c_str(), restored.c_str()), 0);
    ::unlink((home.trash() + "/info/restored.txt.trashinfo").c_str());
    ::unlink(inTrash[3].url.c_str());
    write(inTrash[3].url, "a different file");

    std::vector<PermanentDeletionOutcome> outcomes;
    for (const auto& r : inTrash)
        outcomes.push_back(TrashOperations::permanentlyDelete(r));
    EXPECT_TRUE(outcomes[0].isDeleted()) << outcomes[0].reason.text().toStdString();
    EXPECT_TRUE(outcomes[1].isDeleted()) << outcomes[1].reason.text().toStdString();
    EXPECT_FALSE(outcomes[2].isDeleted());
    EXPECT_EQ(outcomes[2].reason,
              L("项目已不在原废纸篓位置，可能已还原或移除；请在 Finder 中检查"));
    EXPECT_EQ(outcomes[3].kind, PermanentDeletionOutcome::replaced); // and left alone
    EXPECT_EQ(outcomes[3].reason, L("废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查"));

    EXPECT_EQ(namesIn(home.trash() + "/files"),
              (std::vector<std::string>{"report.pdf", "swapped.txt"}));
    EXPECT_EQ(namesIn(home.trash() + "/info"),
              (std::vector<std::string>{"report.pdf.trashinfo", "swapped.txt.trashinfo"}));
    EXPECT_EQ(readAll(home.trash() + "/files/report.pdf"), "older");
    EXPECT_EQ(readAll(inTrash[3].url), "a different file");
    EXPECT_EQ(readAll(restored), "restore me");
    EXPECT_EQ(readAll(keepOut), "not in the Trash");

    // Deleting again finds nothing; a path outside every Trash is refused outright.
    EXPECT_EQ(TrashOperations::permanentlyDelete(inTrash[0]).reason,
              L("项目已不在原废纸篓位置，可能已还原或移除；请在 Finder 中检查"));
    TrashRequest outside = snapshotOf(keepOut, start);
    EXPECT_EQ(TrashOperations::permanentlyDelete(outside).reason,
              L("这个项目不在废纸篓中，未永久删除。"));
    EXPECT_TRUE(exists(keepOut));
}

// The entry checked is the entry removed: one put at the item's Trash name after the check (the
// item itself taken away meanwhile) is kept there with its record, the item too.
TEST(TrashOperations, AnEntrySwappedInAfterTheCheckIsNotDeleted) {
    using Step = TrashOperations::DeletionStep;
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a file");
        TempHome home;
        const std::string item = home.data() + "/item";
        if (folder)
            home.dir().writeFile("data/item/a.o", std::string(20000, 'a'));
        else
            home.dir().writeFile("data/item", std::string(20000, 'i'));
        Date start = scanStartAfter({item});
        TrashRequest inTrash = snapshotOf(item, start);
        TrashOutcome moved = TrashOperations::trash(inTrash);
        ASSERT_EQ(moved.kind, TrashOutcome::trashed) << moved.reason.text().toStdString();
        inTrash.url = *moved.url;
        inTrash.arrived = moved.arrived;

        const std::string away = home.data() + "/away";
        bool swapped = false;
        TrashOperations::setBetweenDeletionStepsForTesting([&](Step step) {
            if (step != Step::recordFollowed || swapped)
                return;
            swapped = true;
            ASSERT_EQ(::rename(inTrash.url.c_str(), away.c_str()), 0);
            if (folder) {
                ASSERT_EQ(::mkdir(inTrash.url.c_str(), 0700), 0);
                write(inTrash.url + "/other.txt", "another folder");
            } else {
                write(inTrash.url, "another file");
            }
        });
        const PermanentDeletionOutcome outcome = TrashOperations::permanentlyDelete(inTrash);
        TrashOperations::setBetweenDeletionStepsForTesting({});
        ASSERT_TRUE(swapped) << "the deletion never reached its first step";
        EXPECT_FALSE(outcome.isDeleted());
        EXPECT_EQ(outcome.reason, L("废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查"));
        EXPECT_EQ(readAll(folder ? inTrash.url + "/other.txt" : inTrash.url),
                  folder ? "another folder" : "another file");
        EXPECT_EQ(namesIn(home.trash() + "/info"), std::vector<std::string>{"item.trashinfo"});
        EXPECT_EQ(readAll(folder ? away + "/a.o" : away), std::string(20000, folder ? 'a' : 'i'));
    }
}

// An item found back where it came from returns to the scanned tree only as the scan saw it:
// each row changes one thing the check compares and leaves the rest as the item was moved.
// Judged by what the move measured (the entry that arrived in the Trash) and, for an item
// without that, by the scan's figures, which cannot tell a folder's size: a folder returns only
// as measured.
TEST(TrashOperations, BackAsScannedComparesEachFigureOnItsOwn) {
    auto timeOf = [](const std::string& path) { return *identityOf(path)->modificationNs; };
    auto setTime = [](const std::string& path, int64_t ns) {
        const timespec times[2] = {{0, UTIME_OMIT}, {ns / kOneSecond, ns % kOneSecond}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    };
    struct Case {
        const char* what;
        bool folder;
        // Changes what stands at `path` now, or what was recorded of it (`item`).
        std::function<void(const std::string& path, TrashedItem& item)> change;
        bool asScanned;
    };
    const Case cases[] = {
        {"as it was moved", false, nullptr, true},
        {"as it was moved, a folder", true, nullptr, true},
        {"modification time alone", false,
         [&](const std::string& path, TrashedItem&) { setTime(path, timeOf(path) + kOneSecond); },
         false},
        {"size alone", false,
         [&](const std::string& path, TrashedItem&) {
             const int64_t time = timeOf(path);
             write(path, std::string(8192, '+'), true);
             setTime(path, time);
         },
         false},
        {"size alone, a folder", true,
         [&](const std::string& path, TrashedItem&) {
             const int64_t time = timeOf(path);
             write(path + "/arrived.bin", std::string(8192, '+'));
             setTime(path, time);
         },
         false},
        {"inode alone", false,
         [&](const std::string& path, TrashedItem&) {
             const int64_t time = timeOf(path);
             const std::string copy = path + ".copy";
             write(copy, readAll(path));
             setTime(copy, time);
             ASSERT_EQ(::rename(copy.c_str(), path.c_str()), 0);
         },
         false},
        {"kind", false,
         [](const std::string&, TrashedItem& item) {
             item.request.isDirectory = true;
             if (item.request.arrived)
                 item.request.arrived->isDirectory = true;
         },
         false},
        {"link", false,
         [](const std::string&, TrashedItem& item) { item.request.isSymlink = true; }, false},
    };
    for (const bool measured : {true, false})
        for (const Case& c : cases) {
            if (c.folder && !measured)
                continue;
            SCOPED_TRACE(std::string(c.what) + (measured ? ", as measured" : ", as scanned"));
            TempHome home;
            const std::string path =
                c.folder ? home.dir().makeDir("data/item")
                         : home.dir().writeFile("data/item.bin", std::string(5000, 'i'));
            std::vector<std::string> stamped{path};
            if (c.folder)
                stamped.push_back(
                    home.dir().writeFile("data/item/inside.bin", std::string(5000, 'i')));
            TrashedItem item;
            item.request = snapshotOf(path, scanStartAfter(stamped));
            const TrashOutcome moved = TrashOperations::trash(item.request);
            ASSERT_EQ(name(moved.kind), std::string("trashed"));
            item.originalPath = std::exchange(item.request.url, *moved.url);
            if (measured)
                item.request.arrived = moved.arrived;
            // Put back as a Trash tool restores it.
            ASSERT_EQ(::rename(item.request.url.c_str(), path.c_str()), 0);
            if (c.change)
                c.change(path, item);
            EXPECT_EQ(TrashOperations::backAsScanned(item), c.asScanned);
        }
}

// A batch opens each Trash once and keeps it while its folders stay where their paths say: a
// Trash changed between two items (removed, moved away, its files/ moved away, its info/ removed)
// is opened again, so the next item goes, record and all, where its path names, and a look and a
// deletion batch find it there.
TEST(TrashOperations, ABatchOpensTheTrashAgainWhereItChanged) {
    struct Case {
        const char* what;
        std::function<void(const std::string& trash)> change;
    };
    const Case cases[] = {
        {"the Trash removed", [](const std::string& t) { std::filesystem::remove_all(t); }},
        {"the Trash moved away",
         [](const std::string& t) { ASSERT_EQ(::rename(t.c_str(), (t + ".old").c_str()), 0); }},
        {"files/ moved away",
         [](const std::string& t) {
             ASSERT_EQ(::rename((t + "/files").c_str(), (t + "/files.old").c_str()), 0);
         }},
        {"info/ removed", [](const std::string& t) { std::filesystem::remove_all(t + "/info"); }},
        // Records would go on landing in the folder moved away, out of the Trash's sight.
        {"info/ moved away and made again",
         [](const std::string& t) {
             ASSERT_EQ(::rename((t + "/info").c_str(), (t + "/info.old").c_str()), 0);
             ASSERT_EQ(::mkdir((t + "/info").c_str(), 0700), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const std::string a = home.dir().writeFile("data/a.txt", "a");
        const std::string b = home.dir().writeFile("data/b.txt", "b");
        const Date start = scanStartAfter({a, b});
        TrashOperations::MoveBatch moves;
        ASSERT_EQ(name(moves.trash(snapshotOf(a, start)).kind), std::string("trashed"));
        c.change(home.trash());
        TrashRequest r = snapshotOf(b, start);
        const TrashOutcome moved = moves.trash(r);
        ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
        EXPECT_EQ(*moved.url, home.trash() + "/files/b.txt");
        EXPECT_EQ(readAll(*moved.url), "b");
        EXPECT_EQ(recordedPath(trashInfoOf(home, "b.txt")), b);

        // The same between two deletions of one batch: the second item's Trash is moved away
        // and made again, its item and record put there.
        const std::string c2 = home.dir().writeFile("data/c.txt", "c");
        TrashRequest inTrash = snapshotOf(c2, scanStartAfter({c2}));
        const TrashOutcome third = TrashOperations::trash(inTrash);
        ASSERT_EQ(name(third.kind), std::string("trashed"));
        inTrash.url = *third.url;
        inTrash.arrived = third.arrived;
        r.url = *moved.url;
        r.arrived = moved.arrived;
        TrashOperations::DeletionBatch deletions;
        TrashDirectories looks;
        EXPECT_TRUE(deletions.remove(r).isDeleted());
        TrashedItem item;
        item.request = inTrash;
        item.originalPath = c2;
        EXPECT_EQ(TrashOperations::whereabouts(item, looks), TrashOperations::Whereabouts::inTrash);
        const std::string old = home.trash() + ".before";
        ASSERT_EQ(::rename(home.trash().c_str(), old.c_str()), 0);
        home.dir().makeDir("home/.local/share/Trash/files");
        home.dir().makeDir("home/.local/share/Trash/info");
        ASSERT_EQ(::rename((old + "/files/c.txt").c_str(), inTrash.url.c_str()), 0);
        ASSERT_EQ(::rename((old + "/info/c.txt.trashinfo").c_str(),
                           (home.trash() + "/info/c.txt.trashinfo").c_str()),
                  0);
        EXPECT_EQ(TrashOperations::whereabouts(item, looks), TrashOperations::Whereabouts::inTrash);
        const PermanentDeletionOutcome deleted = deletions.remove(inTrash);
        EXPECT_TRUE(deleted.isDeleted()) << deleted.reason.text().toStdString();
        EXPECT_EQ(namesIn(home.trash() + "/files"), std::vector<std::string>());
        EXPECT_EQ(namesIn(home.trash() + "/info"), std::vector<std::string>());
    }
}

// A folder of the Trash removed between the move's look at the Trash and its rename (the record
// cannot be made, or the entry cannot land): the move goes once more, to the Trash made again
// where its path names, and the item still standing is not reported gone.
TEST(TrashOperations, AMoveWhoseTrashFolderVanishesBeforeTheRenameGoesOnceMore) {
    struct Case {
        const char* what;
        const char* removed;
    };
    const Case cases[] = {
        {"info/ removed", "/info"},
        {"files/ removed", "/files"},
        {"the Trash removed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const std::string first = home.dir().writeFile("data/first.txt", "first");
        const std::string item = home.dir().writeFile("data/item.txt", "item");
        const Date start = scanStartAfter({first, item});
        TrashOperations::MoveBatch moves;
        // The batch keeps the Trash open from the first item on.
        ASSERT_EQ(name(moves.trash(snapshotOf(first, start)).kind), std::string("trashed"));
        int removals = 0;
        TrashOperations::setBeforeMoveForTesting([&] {
            std::filesystem::remove_all(home.trash() + c.removed);
            ++removals;
        });
        const TrashOutcome moved = moves.trash(snapshotOf(item, start));
        TrashOperations::setBeforeMoveForTesting({});
        EXPECT_EQ(removals, 1);
        ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
        EXPECT_EQ(*moved.url, home.trash() + "/files/item.txt");
        EXPECT_EQ(readAll(*moved.url), "item");
        EXPECT_EQ(recordedPath(trashInfoOf(home, "item.txt")), item);
        EXPECT_FALSE(exists(item));
    }
}

// info/ replaced by a link between two items of a batch: the Trash is opened afresh, which
// refuses it, and the item stays where it is; nothing lands where the link leads.
TEST(TrashOperations, ABatchRefusesAnInfoFolderLinkedBetweenTwoItems) {
    TempHome home;
    const std::string a = home.dir().writeFile("data/a.txt", "a");
    const std::string b = home.dir().writeFile("data/b.txt", "b");
    const Date start = scanStartAfter({a, b});
    TrashOperations::MoveBatch moves;
    ASSERT_EQ(name(moves.trash(snapshotOf(a, start)).kind), std::string("trashed"));
    const std::string info = home.trash() + "/info";
    ASSERT_EQ(::rename(info.c_str(), (info + ".old").c_str()), 0);
    ASSERT_EQ(::symlink("info.old", info.c_str()), 0);

    const TrashOutcome refused = moves.trash(snapshotOf(b, start));
    EXPECT_EQ(name(refused.kind), std::string("failed"));
    EXPECT_EQ(refused.reason, TrashOperations::describeError(ENOTDIR));
    EXPECT_EQ(readAll(b), "b");
    EXPECT_EQ(namesIn(home.trash() + "/files"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(namesIn(info + ".old"), std::vector<std::string>{"a.txt.trashinfo"});
}

// files/ renamed away and made anew during a deletion of many items: the batch keeps the lock
// it holds on that Trash (waiting for it again would wait out the patience against itself),
// and each remaining item is looked for afresh where its path now leads: deleted there, or
// reported gone from the Trash at once.
TEST(TrashOperations, ADeletionBatchKeepsItsLockWhereFilesIsMadeAgain) {
    for (const bool entriesFollow : {false, true}) {
        SCOPED_TRACE(entriesFollow ? "the entries moved into the new files/"
                                   : "the entries left in the old files/");
        TempHome home;
        const std::vector<TrashRequest> inTrash = trashedFiles(home, {"a.txt", "b.txt", "c.txt"});
        ASSERT_EQ(inTrash.size(), 3u);
        const std::string files = home.trash() + "/files";
        // Asked only while a lock is waited for; a stop ends the wait there and then.
        int waits = 0;
        TrashOperations::DeletionBatch batch([&] {
            ++waits;
            return true;
        });
        EXPECT_TRUE(batch.remove(inTrash[0]).isDeleted());
        ASSERT_EQ(::rename(files.c_str(), (files + ".old").c_str()), 0);
        ASSERT_EQ(::mkdir(files.c_str(), 0700), 0);
        if (entriesFollow) {
            for (const char* item : {"b.txt", "c.txt"})
                ASSERT_EQ(::rename((files + ".old/" + item).c_str(), (files + "/" + item).c_str()),
                          0);
        }
        for (size_t i = 1; i < inTrash.size(); ++i) {
            const PermanentDeletionOutcome outcome = batch.remove(inTrash[i]);
            if (entriesFollow)
                EXPECT_TRUE(outcome.isDeleted()) << outcome.reason.text().toStdString();
            else
                EXPECT_EQ(outcome.kind, PermanentDeletionOutcome::missing)
                    << outcome.reason.text().toStdString();
        }
        EXPECT_EQ(waits, 0);
        EXPECT_EQ(namesIn(files), std::vector<std::string>());
        if (entriesFollow) {
            EXPECT_EQ(namesIn(home.trash() + "/info"), std::vector<std::string>());
        } else {
            EXPECT_EQ(namesIn(files + ".old"), (std::vector<std::string>{"b.txt", "c.txt"}));
            EXPECT_EQ(readAll(files + ".old/b.txt"), "b.txt");
        }
    }
}

// On a network home the deletion's lock may not be had (EBADF for a file not opened for writing,
// ENOLCK without a lock service): the deletion goes on, and says so.
TEST(TrashOperations, ADeletionWithoutALockGoesOnAndSaysSo) {
    for (const int lockError : {EBADF, ENOLCK}) {
        SCOPED_TRACE(std::strerror(lockError));
        TempHome home;
        const std::string item = home.dir().writeFile("data/report.txt", "contents");
        TrashRequest inTrash = snapshotOf(item, scanStartAfter({item}));
        const TrashOutcome moved = TrashOperations::trash(inTrash);
        ASSERT_EQ(moved.kind, TrashOutcome::trashed);
        inTrash.url = *moved.url;
        inTrash.arrived = moved.arrived;
        std::string whyNot;
        const auto said = runInChild(
            [&] {
                if (!failSystemCalls({{SYS_flock, lockError}}, &whyNot))
                    return std::string("-");
                bool deleted = false;
                const std::string said = standardErrorOf(
                    [&] { deleted = TrashOperations::permanentlyDelete(inTrash).isDeleted(); });
                return (deleted ? "deleted\n" : "kept\n") + said;
            },
            &whyNot);
        ASSERT_TRUE(said.has_value()) << whyNot;
        if (*said == "-")
            GTEST_SKIP() << whyNot;
        EXPECT_TRUE(said->starts_with("deleted\n")) << *said;
        EXPECT_NE(said->find("cannot lock " + home.trash() + "/.sorvek-deletion.lock"),
                  std::string::npos)
            << *said;
        EXPECT_TRUE(namesIn(home.trash() + "/files").empty());
        EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
    }
}

// Another copy stopped while it held a Trash's deletion lock: a batch waits for it once, then
// every item of that Trash fails at once, item and record kept; a stop ends the wait early.
// Once the holder is gone, the next batch deletes them.
TEST(TrashOperations, AStoppedHolderOfTheLockIsWaitedForOncePerBatch) {
    TempHome home;
    const std::vector<TrashRequest> inTrash =
        trashedFiles(home, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    ASSERT_EQ(inTrash.size(), 5u);
    const std::vector<std::string> files = namesIn(home.trash() + "/files");
    const std::vector<std::string> records = namesIn(home.trash() + "/info");
    ASSERT_EQ(files.size(), 5u);
    StoppedLockHolder holder(home.trash() + "/.sorvek-deletion.lock");
    ASSERT_TRUE(holder.held());
    TrashOperations::setDeletionLockPatienceForTesting(std::chrono::seconds(1));
    struct Restore {
        ~Restore() { TrashOperations::setDeletionLockPatienceForTesting(std::chrono::seconds(30)); }
    } restore;

    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    {
        TrashOperations::DeletionBatch batch;
        for (const TrashRequest& r : inTrash) {
            const PermanentDeletionOutcome outcome = batch.remove(r);
            EXPECT_EQ(outcome.kind, PermanentDeletionOutcome::failed);
            EXPECT_EQ(outcome.reason, TrashOperations::describeError(EBUSY));
        }
    }
    // One wait of a second, not one per item.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(namesIn(home.trash() + "/files"), files);
    EXPECT_EQ(namesIn(home.trash() + "/info"), records);

    TrashOperations::setDeletionLockPatienceForTesting(std::chrono::seconds(30));
    start = Clock::now();
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
    });
    EXPECT_EQ(TrashOperations::DeletionBatch([&] { return stop.load(); }).remove(inTrash[0]).kind,
              PermanentDeletionOutcome::failed);
    stopper.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(namesIn(home.trash() + "/files"), files);

    holder.release();
    TrashOperations::DeletionBatch batch;
    for (const TrashRequest& r : inTrash)
        EXPECT_TRUE(batch.remove(r).isDeleted());
    EXPECT_TRUE(namesIn(home.trash() + "/files").empty());
    EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
}

// A deletion killed half way left an item set aside under a private name: the next batch
// finishes it when it first looks into that Trash, and counts it deleted when its turn comes.
TEST(TrashOperations, ABatchFinishesWhatAKilledDeletionLeftAndCountsItsItem) {
    TempHome home;
    const std::vector<TrashRequest> inTrash =
        trashedFiles(home, {"first.txt", "second.txt"}, std::string(20000, 'x'));
    ASSERT_EQ(inTrash.size(), 2u);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DirectoryRemover::setAfterSetAsideForTesting(
            [](int, const std::string&) { ::raise(SIGKILL); });
        TrashOperations::permanentlyDelete(inTrash[1]);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_FALSE(exists(inTrash[1].url)); // set aside

    TrashOperations::DeletionBatch batch;
    const PermanentDeletionOutcome first = batch.remove(inTrash[0]);
    const PermanentDeletionOutcome second = batch.remove(inTrash[1]);
    EXPECT_TRUE(first.isDeleted()) << first.reason.text().toStdString();
    EXPECT_TRUE(second.isDeleted()) << second.reason.text().toStdString();
    EXPECT_TRUE(second.measured);
    EXPECT_GE(second.removedBytes, 20000);
    EXPECT_TRUE(namesIn(home.trash() + "/files").empty());
    EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
}

// Every entry at or below `path`, links not followed, that `owner` does not own.
std::vector<std::string> notOwnedBy(const std::string& path, uid_t owner) {
    std::vector<std::string> others;
    const auto check = [&](const std::string& entry) {
        struct stat st {};
        if (::lstat(entry.c_str(), &st) == 0 && st.st_uid != owner)
            others.push_back(entry + " uid " + std::to_string(st.st_uid));
    };
    check(path);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        check(it->path());
    return others;
}

// Why a superuser's run on another user's home, mounts and all, cannot be tried here; empty
// where it can.
std::string whyNoRunOnAnotherHome(const PrivateMounts& ns) {
    if (::geteuid() != 0)
        return "needs the superuser, to move into another user's home";
    if (!ns.ok())
        return "no private mount namespace here (needs CAP_SYS_ADMIN)";
    return {};
}

// Run as the superuser on a user's home (sudo -E, su without -), a move goes to that user's
// Trash as in the user's own run: the home Trash, or the top directory Trash of a mount that is
// theirs, and everything it makes there (folders, records) is theirs; the user's run and a
// deletion from the Trash use it afterwards. Where the run refuses, it says why and makes
// nothing.
TEST(TrashOperations, ARunAsTheSuperuserMovesIntoTheHomeOwnersTrashAsTheirs) {
    PrivateMounts ns;
    if (const std::string why = whyNoRunOnAnotherHome(ns); !why.empty())
        GTEST_SKIP() << why;
    const uid_t user = kUnprivilegedId;
    const std::string uid = std::to_string(user);
    const QString otherMount = L("以另一个用户的身份运行：这个项目所在的磁盘不属于主文件夹的所有"
                                 "者，那里也没有其废纸篓，因此未移动。");
    const QString openWay = L("以另一个用户的身份运行：其他用户可以改动通往主文件夹的路径，因此"
                              "不会移到那里的废纸篓。");
    struct Case {
        const char* what;
        bool onHomeMount;
        uid_t topOwner;          // of the mount's top directory
        bool sharedTrash;        // a sticky .Trash at the top
        bool openWay;            // a folder above the home anyone may write in
        std::string trashFolder; // relative to the top, or to the home for the home Trash
        QString reason;          // when refused
    };
    const Case cases[] = {
        {"the home's mount", true, 0, false, false, ".local/share/Trash", {}},
        {"a mount of the user's", false, user, false, false, ".Trash-" + uid, {}},
        {"the user's folder in a shared Trash", false, 0, true, false, ".Trash/" + uid, {}},
        {"a mount that is not the user's", false, 0, false, false, {}, otherMount},
        {"a way to the home others can change", true, 0, false, true, {}, openWay},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        giveToNobody(home.dir(), home.home());
        std::string top = home.data();
        if (!c.onHomeMount) {
            top = home.dir().makeDir("mnt" + std::to_string(index++));
            ASSERT_TRUE(ns.mountTmpfs(top));
        }
        if (c.openWay) {
            ASSERT_EQ(::chmod(home.dir().path().c_str(), 0777), 0);
        }
        const std::string item = top + "/sub/file.txt";
        TrashOutcome outcome;
        PermanentDeletionOutcome deleted;
        std::vector<std::string> topBefore, homeBefore, topAfter, others;
        std::string itemAfter;
        ns.run([&] {
            ::chown(top.c_str(), c.topOwner, c.topOwner);
            ::chmod(top.c_str(), 0755);
            if (c.sharedTrash) {
                ::mkdir((top + "/.Trash").c_str(), 0777);
                ::chmod((top + "/.Trash").c_str(), 01777);
            }
            ::mkdir((top + "/sub").c_str(), 0755);
            write(item, "the user's");
            ::chown((top + "/sub").c_str(), user, user);
            ::chown(item.c_str(), user, user);
            topBefore = namesIn(top);
            homeBefore = namesIn(home.home());
            TrashRequest r = snapshotOf(item, scanStartAfter({item}));
            outcome = TrashOperations::trash(r);
            if (outcome.url) {
                // Folders, the record and the item, before the deletion takes the last two.
                others = notOwnedBy(c.onHomeMount ? home.home() : top + "/" + c.trashFolder, user);
                r.url = *outcome.url;
                r.arrived = outcome.arrived;
                deleted = TrashOperations::permanentlyDelete(r);
            }
            topAfter = namesIn(top);
            itemAfter = readAll(item);
        });
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(name(outcome.kind), std::string("failed"));
            EXPECT_EQ(outcome.reason.text(), c.reason);
            EXPECT_EQ(itemAfter, "the user's");
            EXPECT_EQ(topAfter, topBefore);
            EXPECT_EQ(namesIn(home.home()), homeBefore);
        } else {
            const std::string trash = (c.onHomeMount ? home.home() : top) + "/" + c.trashFolder;
            ASSERT_EQ(name(outcome.kind), std::string("trashed"))
                << outcome.reason.text().toStdString();
            EXPECT_EQ(*outcome.url, trash + "/files/file.txt");
            EXPECT_TRUE(deleted.isDeleted()) << deleted.reason.text().toStdString();
            // The moved item's record was the user's too: the deletion removed it.
            std::vector<std::string> records{"unread"};
            ns.run([&] { records = namesIn(trash + "/info"); });
            EXPECT_EQ(records, std::vector<std::string>());
            EXPECT_EQ(others, std::vector<std::string>());
            EXPECT_EQ(std::count(topAfter.begin(), topAfter.end(), ".Trash-0"), 0);

            // The user's own run uses the Trash the superuser's made.
            const std::string theirs = top + "/sub/theirs.txt";
            ns.run([&] {
                write(theirs, "x");
                ::chown(theirs.c_str(), user, user);
            });
            // Forked from the namespace's thread, the child sees its mounts.
            std::string whyNot;
            std::optional<std::string> said;
            ns.run([&] {
                said = runUnprivileged(
                    [&] {
                        const TrashOutcome o =
                            TrashOperations::trash(snapshotOf(theirs, scanStartAfter({theirs})));
                        return o.url.value_or("not trashed: " + o.reason.text().toStdString());
                    },
                    &whyNot);
            });
            ASSERT_TRUE(said.has_value()) << whyNot;
            EXPECT_EQ(*said, trash + "/files/theirs.txt");
        }
        if (c.openWay)
            ::chmod(home.dir().path().c_str(), 0700);
        if (!c.onHomeMount)
            ns.unmount(top);
    }
}

// Made by the superuser's run, the home owner's Trash serves the owner's own run.
TEST(TrashOperations, ARunAsTheSuperuserLeavesTheHomeOwnerTheirTrash) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to move into another user's home";
    TempHome home;
    giveToNobody(home.dir(), home.home());
    const std::string mine = home.dir().writeFile("data/mine.txt", "root's");
    const TrashOutcome moved = TrashOperations::trash(snapshotOf(mine, scanStartAfter({mine})));
    EXPECT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
    EXPECT_EQ(notOwnedBy(home.home(), kUnprivilegedId),
              std::vector<std::string>{home.trash() + "/files/mine.txt uid 0"});

    const std::string theirs = home.dir().writeFile("data/theirs/report.txt", "nobody's");
    giveToNobody(home.dir(), home.data());
    std::string whyNot;
    const auto said = runUnprivileged(
        [&] {
            const TrashOutcome outcome =
                TrashOperations::trash(snapshotOf(theirs, scanStartAfter({theirs})));
            return std::string(outcome.kind == TrashOutcome::trashed ? "trashed" : "not trashed");
        },
        &whyNot);
    ASSERT_TRUE(said.has_value()) << whyNot;
    EXPECT_EQ(*said, "trashed");
    EXPECT_EQ(namesIn(home.trash() + "/files"),
              (std::vector<std::string>{"mine.txt", "report.txt"}));
}

// Run as the superuser on a user's home, a folder of the user's Trash that a link replaced is
// refused for one reason wherever it stands (the home Trash itself, its files/, a .Trash-UID on
// another mount), and said once on standard error, however many items it turns away.
TEST(TrashOperations, ARunAsTheSuperuserRefusesALinkedTrashFolderForOneReasonSaidOnce) {
    PrivateMounts ns;
    if (const std::string why = whyNoRunOnAnotherHome(ns); !why.empty())
        GTEST_SKIP() << why;
    const uid_t user = kUnprivilegedId;
    const std::string uid = std::to_string(user);
    const std::string notTheOwners = L("以另一个用户的身份运行：通往废纸篓的路径上有不属于主文件夹"
                                       "所有者的项目，因此未移动。")
                                         .toStdString();
    struct Case {
        const char* what;
        bool onHomeMount;
        std::string linked; // relative to the home, or to the mount's top directory
        bool toTheirFolder; // the link leads to a folder of the user's, else of the superuser's
    };
    const Case cases[] = {
        {"the home Trash", true, ".local/share/Trash", false},
        {"its files/, to a folder not theirs", true, ".local/share/Trash/files", false},
        {"its files/, to a folder of theirs", true, ".local/share/Trash/files", true},
        {".Trash-UID on a mount of the user's", false, ".Trash-" + uid, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        home.dir().makeDir("home/.local/share/Trash/info");
        home.dir().makeDir("home/theirs");
        giveToNobody(home.dir(), home.home());
        const std::string roots = home.dir().makeDir("roots");
        std::string top = home.home();
        std::string items = home.data();
        if (!c.onHomeMount) {
            top = home.dir().makeDir("mnt" + std::to_string(index++));
            ASSERT_TRUE(ns.mountTmpfs(top));
            items = top + "/sub";
        }
        const std::string linked = top + "/" + c.linked;
        std::vector<TrashRequest> requests;
        std::string whyNot;
        std::optional<std::string> said;
        ns.run([&] {
            ::chown(top.c_str(), user, user);
            ::mkdir(items.c_str(), 0755);
            std::string theirs = home.home() + "/theirs";
            if (!c.onHomeMount) {
                theirs = top + "/theirs";
                ::mkdir(theirs.c_str(), 0700);
                ::chown(theirs.c_str(), user, user);
            }
            std::filesystem::remove_all(linked);
            ::symlink((c.toTheirFolder ? theirs : roots).c_str(), linked.c_str());
            ::lchown(linked.c_str(), user, user);
            std::vector<std::string> paths;
            for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
                paths.push_back(items + "/" + name);
                write(paths.back(), name);
            }
            const Date start = scanStartAfter(paths);
            for (const std::string& path : paths)
                requests.push_back(snapshotOf(path, start));
            // A child of its own, so that nothing said before in this process hides the line.
            said = runInChild(
                [&] {
                    std::string reasons;
                    const std::string lines = standardErrorOf([&] {
                        TrashOperations::MoveBatch batch;
                        for (const TrashRequest& r : requests)
                            reasons += batch.trash(r).reason.text().toStdString() + "\n";
                    });
                    return reasons + "--\n" + lines;
                },
                &whyNot);
        });
        ASSERT_TRUE(said.has_value()) << whyNot;
        const std::string reasons = said->substr(0, said->find("--\n"));
        const std::string lines = said->substr(said->find("--\n") + 3);
        EXPECT_EQ(reasons, notTheOwners + "\n" + notTheOwners + "\n" + notTheOwners + "\n");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        EXPECT_NE(lines.find(linked), std::string::npos) << lines;
        ns.run([&] {
            for (const TrashRequest& r : requests)
                EXPECT_EQ(readAll(r.url), lastComponent(r.url));
        });
        if (!c.onHomeMount)
            ns.unmount(top);
    }
}

TEST(TrashOperations, OtherMountsUseTheirTopDirectoryTrash) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string uid = std::to_string(::getuid());
    struct Case {
        const char* what;
        std::function<void(const std::string& top)> prepare;
        std::string trashFolder; // relative to the top directory
    };
    const Case cases[] = {
        {"own folder", [](auto&) {}, ".Trash-" + uid},
        {"shared sticky folder",
         [](const std::string& top) {
             ::mkdir((top + "/.Trash").c_str(), 0777);
             ::chmod((top + "/.Trash").c_str(), 01777);
         },
         ".Trash/" + uid},
        {"shared folder without the sticky bit is not used",
         [](const std::string& top) { ::mkdir((top + "/.Trash").c_str(), 0777); }, ".Trash-" + uid},
        {"shared folder as a link is not used",
         [](const std::string& top) {
             ::mkdir((top + "/elsewhere").c_str(), 01777);
             ::chmod((top + "/elsewhere").c_str(), 01777);
             ::symlink("elsewhere", (top + "/.Trash").c_str());
         },
         ".Trash-" + uid},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string top = home.dir().makeDir("mnt" + std::to_string(index++));
        ASSERT_TRUE(ns.mountTmpfs(top));
        TrashOutcome outcome;
        PermanentDeletionOutcome deleted;
        std::string info, item = top + "/sub/file.txt";
        ns.run([&] {
            c.prepare(top);
            ::mkdir((top + "/sub").c_str(), 0755);
            write(item, "on tmpfs");
            TrashRequest r = snapshotOf(item, scanStartAfter({item}));
            outcome = TrashOperations::trash(r);
            if (outcome.url) {
                info = readAll(top + "/" + c.trashFolder + "/info/file.txt.trashinfo");
                r.url = *outcome.url;
                r.arrived = outcome.arrived;
                deleted = TrashOperations::permanentlyDelete(r);
            }
        });
        ASSERT_EQ(name(outcome.kind), std::string("trashed"))
            << outcome.reason.text().toStdString();
        EXPECT_EQ(*outcome.url, top + "/" + c.trashFolder + "/files/file.txt");
        EXPECT_EQ(recordedPath(info), "sub/file.txt"); // relative to the top directory
        EXPECT_TRUE(deleted.isDeleted()) << deleted.reason.text().toStdString();
        EXPECT_TRUE(namesIn(home.home()).empty()) << "nothing went to the home Trash";
        ns.unmount(top);
    }
}

TEST(TrashOperations, AMoveThatWouldCrossDevicesFails) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string top = home.dir().makeDir("mnt");
    ASSERT_TRUE(ns.mountTmpfs(top));
    std::string uid = std::to_string(::getuid());
    std::string trashFolder = top + "/.Trash-" + uid;
    TrashOutcome outcome;
    bool stillThere = false;
    // The only Trash at hand lies on yet another file system.
    ns.run([&] { ::mkdir(trashFolder.c_str(), 0700); });
    ASSERT_TRUE(ns.mountTmpfs(trashFolder));
    ns.run([&] {
        std::string item = top + "/big.iso";
        write(item, "data");
        outcome = TrashOperations::trash(snapshotOf(item, scanStartAfter({item})));
        stillThere = readAll(item) == "data";
    });
    EXPECT_EQ(outcome.kind, TrashOutcome::failed);
    EXPECT_EQ(outcome.reason,
              L("这个项目与它的废纸篓不在同一个磁盘上；移到那里需要复制，因此未移动。"));
    EXPECT_TRUE(stillThere);
    ns.unmount(trashFolder);
    ns.unmount(top);
}

TEST(TrashOperations, NothingMovesOnAReadOnlyFileSystem) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string top = home.dir().makeDir("mnt");
    ASSERT_TRUE(ns.mountTmpfs(top));
    std::string item = top + "/photo.jpg";
    TrashOutcome outcome;
    bool stillThere = false, remounted = false;
    ns.run([&] {
        write(item, "data");
        remounted = ::mount(nullptr, top.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        outcome = TrashOperations::trash(snapshotOf(item, scanStartAfter({item})));
        stillThere = readAll(item) == "data" && namesIn(top).size() == 1;
    });
    ns.unmount(top);
    if (!remounted)
        GTEST_SKIP() << "cannot remount read-only here";
    EXPECT_EQ(outcome.kind, TrashOutcome::failed);
    EXPECT_EQ(outcome.reason, L("这个项目所在的磁盘是只读的。"));
    EXPECT_TRUE(stillThere);
}

// A bind mount of a folder on the same file system has the same device number as everything
// around it: the mount ids must keep its source out of both the move and the deletion.
TEST(TrashOperations, AMountInsideAFolderKeepsItsSourceSafe) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string source = home.dir().makeDir("data/source");
    home.dir().writeFile("data/source/keep.txt", "keep");
    home.dir().writeFile("data/source/deeper/keep2.txt", "keep too");
    std::string victim = home.dir().makeDir("data/victim");
    home.dir().writeFile("data/victim/own.txt", "own");
    home.dir().makeDir("data/victim/sub/mnt");
    auto sourceKept = [&] {
        return readAll(source + "/keep.txt") == "keep" &&
               readAll(source + "/deeper/keep2.txt") == "keep too";
    };
    TrashRequest snapshot = snapshotOf(victim, scanStartAfter({victim}));

    // A folder with a mount point anywhere inside stays where it is, like a mount point.
    ASSERT_TRUE(ns.bindMount(source, victim + "/sub/mnt"));
    TrashOutcome refused;
    ns.run([&] { refused = TrashOperations::trash(snapshot); });
    EXPECT_EQ(name(refused.kind), std::string("failed"));
    EXPECT_EQ(refused.reason, L("这个文件夹中有挂载点，未移到废纸篓。"));
    EXPECT_TRUE(exists(victim + "/own.txt"));
    EXPECT_TRUE(namesIn(home.trash() + "/files").empty());
    EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
    ASSERT_TRUE(ns.unmount(victim + "/sub/mnt"));

    // Mounted after the move, inside the Trash: the deletion never enters it.
    TrashOutcome moved;
    ns.run([&] { moved = TrashOperations::trash(snapshot); });
    ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
    TrashRequest inTrash = snapshot;
    inTrash.url = *moved.url;
    inTrash.arrived = moved.arrived;
    ASSERT_TRUE(ns.bindMount(source, inTrash.url + "/sub/mnt"));
    PermanentDeletionOutcome deleted;
    bool mountedKept = false;
    ns.run([&] {
        deleted = TrashOperations::permanentlyDelete(inTrash);
        mountedKept = readAll(inTrash.url + "/sub/mnt/keep.txt") == "keep";
    });
    EXPECT_FALSE(deleted.isDeleted());
    EXPECT_EQ(deleted.reason, L("这个项目中有挂载点，未永久删除。"));
    EXPECT_TRUE(mountedKept);
    ASSERT_TRUE(ns.unmount(inTrash.url + "/sub/mnt"));
    EXPECT_TRUE(sourceKept());
    // Nothing of the item was removed either: it fails before it starts.
    EXPECT_EQ(readAll(inTrash.url + "/own.txt"), "own");
    EXPECT_TRUE(exists(home.trash() + "/info/victim.trashinfo"));
}

// A name of bytes that are all continuation bytes (255 of 0x80) must not be cut to nothing.
TEST(TrashOperations, ANameTheCutWouldEmptyStillGoesToTheTrash) {
    TempHome home;
    std::string item = home.data() + "/" + std::string(255, '\x80');
    write(item, "odd name");
    TrashRequest snapshot = snapshotOf(item, scanStartAfter({item}));
    TrashOutcome moved = TrashOperations::trash(snapshot);
    ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
    EXPECT_FALSE(exists(item));
    EXPECT_EQ(readAll(*moved.url), "odd name");
    std::string trashName = lastComponent(*moved.url);
    EXPECT_FALSE(trashName.empty());
    EXPECT_LE(trashName.size() + 10, size_t(NAME_MAX));
    EXPECT_EQ(recordedPath(trashInfoOf(home, trashName)), TrashDirectory::encodePath(item));

    TrashRequest inTrash = snapshot;
    inTrash.url = *moved.url;
    inTrash.arrived = moved.arrived;
    PermanentDeletionOutcome deleted = TrashOperations::permanentlyDelete(inTrash);
    EXPECT_TRUE(deleted.isDeleted()) << deleted.reason.text().toStdString();
    EXPECT_TRUE(namesIn(home.trash() + "/files").empty());
    EXPECT_TRUE(namesIn(home.trash() + "/info").empty());
}

// What lies in a Trash stays there: moving it again would give it a second record and strand
// the first, and moving the records would lose where everything came from.
TEST(TrashOperations, NothingInTheHomeTrashMovesToTheTrashAgain) {
    TempHome home;
    std::string file = home.dir().writeFile("data/a.txt", "a");
    home.dir().writeFile("data/nested/b.txt", "b");
    std::string folder = home.data() + "/nested";
    Date start = scanStartAfter({file, folder});
    ASSERT_EQ(TrashOperations::trash(snapshotOf(file, start)).kind, TrashOutcome::trashed);
    ASSERT_EQ(TrashOperations::trash(snapshotOf(folder, start)).kind, TrashOutcome::trashed);
    // The Trash reached through a link is the same Trash.
    std::string link = home.data() + "/shortcut";
    ASSERT_EQ(::symlink((home.trash() + "/files").c_str(), link.c_str()), 0);
    const std::vector<std::string> before = treeOf(home.trash());

    const std::string trash = home.trash();
    for (const std::string& path : {trash + "/files/a.txt", trash + "/files/nested/b.txt",
                                    trash + "/files/nested", trash + "/info/a.txt.trashinfo",
                                    trash + "/info", trash + "/files", trash, link + "/a.txt"}) {
        SCOPED_TRACE(path);
        TrashOutcome outcome = TrashOperations::trash(snapshotOf(path, scanStartAfter({path})));
        EXPECT_EQ(name(outcome.kind), std::string("failed"));
        EXPECT_EQ(outcome.reason, L("这个项目已在废纸篓中。"));
        EXPECT_EQ(treeOf(trash), before);
    }
}

TEST(TrashOperations, NothingInATopDirectoryTrashMovesToTheTrashAgain) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string top = home.dir().makeDir("mnt");
    ASSERT_TRUE(ns.mountTmpfs(top));
    const std::string own = top + "/.Trash-" + std::to_string(::getuid());
    struct Case {
        std::string path;
        bool refused;
    };
    std::vector<Case> cases{{own + "/files/x.txt", true},
                            {own + "/info/x.txt.trashinfo", true},
                            {own, true},
                            {top + "/.Trash-4242/files/y.txt", true}, // another user's
                            {top + "/.Trash/4242/files/z.txt", true}, // the shared one
                            // Only at the top of a mount is a folder of that name a Trash.
                            {top + "/sub/.Trash-4242/w.txt", false}};
    std::vector<std::string> outcomes;
    ns.run([&] {
        std::string item = top + "/x.txt";
        write(item, "x");
        ASSERT_EQ(TrashOperations::trash(snapshotOf(item, scanStartAfter({item}))).kind,
                  TrashOutcome::trashed);
        for (const char* folder : {"/.Trash-4242/files", "/.Trash/4242/files", "/sub/.Trash-4242"})
            std::filesystem::create_directories(top + folder);
        write(top + "/.Trash-4242/files/y.txt", "y");
        write(top + "/.Trash/4242/files/z.txt", "z");
        write(top + "/sub/.Trash-4242/w.txt", "w");
        for (const Case& c : cases) {
            TrashOutcome outcome =
                TrashOperations::trash(snapshotOf(c.path, scanStartAfter({c.path})));
            outcomes.push_back(std::string(name(outcome.kind)) + "|" +
                               outcome.reason.text().toStdString());
        }
    });
    ns.unmount(top);
    ASSERT_EQ(outcomes.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(outcomes[i], cases[i].refused
                                   ? "failed|" + L("这个项目已在废纸篓中。").toStdString()
                                   : std::string("trashed|"))
            << cases[i].path;
}

// A bind mount shows a Trash at another path: what lies in it is still in the Trash, and the
// records through it are still records.
TEST(TrashOperations, NothingInATrashReachedThroughABindMountMovesToTheTrashAgain) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string file = home.dir().writeFile("data/a.txt", "a");
    ASSERT_EQ(TrashOperations::trash(snapshotOf(file, scanStartAfter({file}))).kind,
              TrashOutcome::trashed);
    std::string top = home.dir().makeDir("mnt");
    ASSERT_TRUE(ns.mountTmpfs(top));
    const std::string volumeTrash = top + "/.Trash-" + std::to_string(::getuid());
    TrashOutcome onVolume;
    ns.run([&] {
        write(top + "/v.txt", "v");
        onVolume =
            TrashOperations::trash(snapshotOf(top + "/v.txt", scanStartAfter({top + "/v.txt"})));
    });
    ASSERT_EQ(name(onVolume.kind), std::string("trashed")) << onVolume.reason.text().toStdString();

    const std::string bt = home.dir().makeDir("home/bt"), bl = home.dir().makeDir("home/bl"),
                      bv = home.dir().makeDir("home/bv");
    ASSERT_TRUE(ns.bindMount(home.trash(), bt));            // the home Trash
    ASSERT_TRUE(ns.bindMount(home.home() + "/.local", bl)); // a folder above it
    ASSERT_TRUE(ns.bindMount(volumeTrash, bv));             // a volume's Trash
    const std::vector<std::string> paths = {bt + "/files/a.txt",
                                            bt + "/info/a.txt.trashinfo",
                                            bt + "/files",
                                            bt + "/info",
                                            bl + "/share/Trash/files/a.txt",
                                            bl + "/share/Trash/info/a.txt.trashinfo",
                                            bv + "/files/v.txt",
                                            bv + "/info/v.txt.trashinfo",
                                            bv + "/files"};
    std::vector<std::string> outcomes;
    bool unchanged = true;
    ns.run([&] {
        const auto homeBefore = treeOf(home.trash()), volumeBefore = treeOf(volumeTrash);
        for (const std::string& path : paths) {
            TrashOutcome outcome = TrashOperations::trash(snapshotOf(path, scanStartAfter({path})));
            outcomes.push_back(std::string(name(outcome.kind)) + "|" +
                               outcome.reason.text().toStdString());
            unchanged = unchanged && treeOf(home.trash()) == homeBefore &&
                        treeOf(volumeTrash) == volumeBefore && namesIn(bt).size() == 2 &&
                        namesIn(bv).size() == 2;
        }
    });
    for (const std::string& at : {bv, bl, bt})
        ns.unmount(at);
    ns.unmount(top);
    ASSERT_EQ(outcomes.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(outcomes[i], "failed|" + L("这个项目已在废纸篓中。").toStdString()) << paths[i];
    EXPECT_TRUE(unchanged) << "something in a Trash moved";
}

// With links followed, a file may be reachable only through a link to its folder: it moves
// from where it really is, and the record says that place.
// A batch reads the Trash folders once, and again when the mounts change: the Trash shown at
// another path by a mount made between two items is still the Trash.
TEST(TrashOperations, ABatchSeesAMountMadeBetweenTwoItems) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    const std::string a = home.dir().writeFile("data/a.txt", "a");
    const std::string view = home.dir().makeDir("data/view");
    // Made and used on the namespace's thread, whose mount table it reads.
    std::unique_ptr<TrashOperations::MoveBatch> batch;
    TrashOutcome first, second;
    ns.run([&] {
        batch = std::make_unique<TrashOperations::MoveBatch>();
        first = batch->trash(snapshotOf(a, scanStartAfter({a})));
    });
    ASSERT_EQ(name(first.kind), std::string("trashed"));
    ASSERT_TRUE(ns.bindMount(home.trash(), view));
    const std::string seen = view + "/files/a.txt";
    ns.run([&] {
        second = batch->trash(snapshotOf(seen, scanStartAfter({seen})));
        batch.reset();
    });
    EXPECT_EQ(name(second.kind), std::string("failed"));
    EXPECT_EQ(second.reason, L("这个项目已在废纸篓中。"));
    EXPECT_EQ(readAll(*first.url), "a");
    ns.unmount(view);
}

TEST(TrashOperations, AnItemBehindAFollowedFolderLinkMoves) {
    TempHome home;
    std::string real = home.dir().makeDir("outside/real");
    std::string file = home.dir().writeFile("outside/real/big.bin", std::string(20000, 'b'));
    ASSERT_EQ(::symlink(real.c_str(), (home.data() + "/L").c_str()), 0);
    TrashRequest snapshot = snapshotOf(home.data() + "/L/big.bin", scanStartAfter({file}));
    EXPECT_EQ(name(TrashOperations::verifyIdentity(snapshot)), std::string("unchanged"));

    TrashOutcome outcome = TrashOperations::trash(snapshot);
    ASSERT_EQ(name(outcome.kind), std::string("trashed")) << outcome.reason.text().toStdString();
    EXPECT_FALSE(exists(file));
    EXPECT_EQ(readAll(*outcome.url), std::string(20000, 'b'));
    EXPECT_EQ(recordedPath(trashInfoOf(home, "big.bin")), TrashDirectory::encodePath(file));
    EXPECT_TRUE(identityOf(home.data() + "/L")->isSymlink());
}

// A link can lead into a folder whose real path is longer than one system call takes. The
// record then still holds that real path, built folder by folder; where a folder on the way
// cannot be listed the path cannot be known, and the item does not move at all.
TEST(TrashOperations, ADeepItemIsRecordedWithItsRealPathOrNotMoved) {
    TempHome home;
    const std::string a(120, 'a'), b(120, 'b');
    std::string base = home.dir().makeDir("data/deep");
    // Deeper than one path can name: the temporary folder's own removal cannot take it.
    struct RemoveDeep {
        std::string path;
        ~RemoveDeep() {
            UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (auto id = fd ? FileIdentity::ofDescriptor(fd.get()) : std::nullopt)
                DirectoryRemover::removeContents(fd.get(), *id, nullptr);
        }
    } removeDeep{base};
    UniqueFd baseFd(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    UniqueFd outer = nest(baseFd.get(), a, 20); // its path still fits one call
    UniqueFd inner = nest(outer.get(), b, 20);  // its path does not
    ASSERT_TRUE(inner);
    ASSERT_EQ(::symlinkat(repeated(b, 20).c_str(), outer.get(), "next"), 0);
    ASSERT_EQ(::mkdirat(inner.get(), "sub", 0755), 0);
    UniqueFd sub(::openat(inner.get(), "sub", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string outerPath = base + "/" + repeated(a, 20);
    const std::string realFolder = outerPath + "/" + repeated(b, 20) + "/sub";
    ASSERT_GT(realFolder.size(), size_t(PATH_MAX));
    ASSERT_EQ(::symlink(outerPath.c_str(), (home.data() + "/L").c_str()), 0);
    for (const char* file : {"moves.bin", "stays.bin"}) {
        UniqueFd fd(::openat(sub.get(), file, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        ASSERT_EQ(::write(fd.get(), "deep", 4), 4);
    }
    const std::string scanned = home.data() + "/L/next/sub/";
    Date start = scanStartAfter({scanned + "moves.bin", scanned + "stays.bin"});

    TrashOutcome outcome = TrashOperations::trash(snapshotOf(scanned + "moves.bin", start));
    ASSERT_EQ(name(outcome.kind), std::string("trashed")) << outcome.reason.text().toStdString();
    EXPECT_EQ(recordedPath(trashInfoOf(home, "moves.bin")),
              TrashDirectory::encodePath(realFolder + "/moves.bin"));
    struct stat st {};
    EXPECT_FALSE(LongPath::stat(realFolder + "/moves.bin", st, false));

    // A folder on the way that another user may pass through but not list: they cannot name
    // what lies in it.
    giveToNobody(home.dir(), home.home());
    ASSERT_EQ(
        ::fchownat(sub.get(), "", test::kUnprivilegedId, test::kUnprivilegedId, AT_EMPTY_PATH), 0);
    ASSERT_EQ(::fchownat(sub.get(), "stays.bin", test::kUnprivilegedId, test::kUnprivilegedId, 0),
              0);
    TrashRequest snapshot = snapshotOf(scanned + "stays.bin", start);
    UniqueFd unlisted(::openat(inner.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::fchmod(unlisted.get(), 0311), 0);
    std::string whyNot;
    auto answer = runUnprivileged(
        [&] {
            TrashOutcome refused = TrashOperations::trash(snapshot);
            return std::string(name(refused.kind)) + "|" + refused.reason.text().toStdString();
        },
        &whyNot);
    ::fchmod(unlisted.get(), 0755);
    if (!answer)
        GTEST_SKIP() << whyNot;
    EXPECT_EQ(*answer, "failed|" + L("无法确定这个项目的完整位置，未移到废纸篓。").toStdString());
    EXPECT_TRUE(LongPath::stat(realFolder + "/stays.bin", st, false));
    EXPECT_EQ(namesIn(home.trash() + "/files"), std::vector<std::string>{"moves.bin"});
}

// A folder with something inside that this user cannot remove: what can go goes, and the
// outcome says how much that was and how much stays in the Trash.
TEST(TrashOperations, AFolderThatCannotGoWhollyIsReportedPartlyDeleted) {
    TempHome home;
    std::string folder = home.dir().makeDir("data/build");
    std::string one = home.dir().writeFile("data/build/one.o", std::string(20000, '1'));
    std::string two = home.dir().writeFile("data/build/deeper/two.o", std::string(40000, '2'));
    std::string kept = home.dir().writeFile("data/build/locked/kept.o", std::string(8000, 'k'));
    Date start = scanStartAfter({folder, one, two, kept});
    TrashRequest snapshot = snapshotOf(folder, start);
    const int64_t removable = *identityOf(one)->allocatedSize + *identityOf(two)->allocatedSize;
    snapshot.size = removable + *identityOf(kept)->allocatedSize; // as the scan sums it
    giveToNobody(home.dir(), home.home());
    giveToNobody(home.dir(), home.data());
    // Another owner's folder: its file cannot be taken out of it.
    ::lchown((folder + "/locked").c_str(), 0, 0);
    ::lchown(kept.c_str(), 0, 0);

    std::string whyNot;
    auto answer = runUnprivileged(
        [&] {
            TrashOutcome moved = TrashOperations::trash(snapshot);
            if (moved.kind != TrashOutcome::trashed)
                return "not moved: " + moved.reason.text().toStdString();
            TrashRequest inTrash = snapshot;
            inTrash.url = *moved.url;
            inTrash.arrived = moved.arrived;
            PermanentDeletionOutcome deleted = TrashOperations::permanentlyDelete(inTrash);
            return std::to_string(int(deleted.kind)) + "|" + std::to_string(deleted.removedBytes) +
                   "|" + deleted.reason.text().toStdString();
        },
        &whyNot);
    if (!answer)
        GTEST_SKIP() << whyNot;
    EXPECT_EQ(*answer,
              std::to_string(int(PermanentDeletionOutcome::partlyDeleted)) + "|" +
                  std::to_string(removable) + "|" +
                  Lf("只删除了一部分：已永久删除 %@，其余 %@ 仍在废纸篓中。%@",
                     {Formatting::bytes(removable), Formatting::bytes(snapshot.size - removable),
                      L("没有权限移动或删除这个项目。")})
                      .toStdString());
    EXPECT_EQ(treeOf(home.trash() + "/files"),
              (std::vector<std::string>{"/build", "/build/locked",
                                        "/build/locked/kept.o=" + std::string(8000, 'k')}));
    EXPECT_TRUE(exists(home.trash() + "/info/build.trashinfo"));
}

// A mount that lands on the folder while its deletion has set it aside under a private name
// keeps it from being put back. It must not be left there without a record: the record follows
// it, the outcome says where it is and how much of it is really left.
TEST(TrashOperations, AFolderThatCannotGetItsNameBackKeepsItsRecord) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string source = home.dir().makeDir("data/source");
    std::string folder = home.dir().makeDir("data/build");
    std::string one = home.dir().writeFile("data/build/one.o", std::string(20000, '1'));
    TrashRequest snapshot = snapshotOf(folder, scanStartAfter({folder, one}));
    TrashOutcome moved; // in the namespace that deletes: mount ids are per namespace
    ns.run([&] { moved = TrashOperations::trash(snapshot); });
    ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
    TrashRequest inTrash = snapshot;
    inTrash.url = *moved.url;
    inTrash.arrived = moved.arrived;
    const int64_t removable = *identityOf(*moved.url + "/one.o")->allocatedSize;

    PermanentDeletionOutcome deleted;
    std::string mountedAt;
    ns.run([&] {
        DirectoryRemover::setAfterSetAsideForTesting([&](int parent, const std::string&) {
            // A file inside the folder, once the folder itself has been set aside.
            auto folder = TrashDirectory::pathOf(parent);
            if (!mountedAt.empty() || !folder ||
                !folder->starts_with(home.trash() + "/files/.sorvek-"))
                return;
            mountedAt = *folder;
            ::mount(source.c_str(), mountedAt.c_str(), nullptr, MS_BIND, nullptr);
        });
        deleted = TrashOperations::permanentlyDelete(inTrash);
        DirectoryRemover::setAfterSetAsideForTesting({});
        if (!mountedAt.empty())
            ::umount2(mountedAt.c_str(), MNT_DETACH);
    });
    ASSERT_FALSE(mountedAt.empty()) << "the folder was never set aside: " << deleted.kind << " "
                                    << deleted.reason.text().toStdString();
    EXPECT_EQ(deleted.kind, PermanentDeletionOutcome::partlyDeleted)
        << deleted.reason.text().toStdString();
    EXPECT_EQ(deleted.removedBytes, removable);
    EXPECT_EQ(deleted.leftBytes, 0);
    // Every entry in files/ has its record, under the name it has now.
    std::vector<std::string> records;
    for (const std::string& entry : namesIn(home.trash() + "/files"))
        records.push_back(entry + ".trashinfo");
    EXPECT_EQ(namesIn(home.trash() + "/info"), records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(deleted.url, home.trash() + "/files/" + lastComponent(mountedAt));
    EXPECT_EQ(recordedPath(readAll(home.trash() + "/info/" + records[0])),
              TrashDirectory::encodePath(folder));
    EXPECT_TRUE(namesIn(source).empty());
}

// A deletion that fails puts the item back under its name only once its record holds that name
// again. Another writer that reserved the name meanwhile (its record made first, as every Trash
// writer does) keeps it; the item stays under the name it was set aside as, record and all.
TEST(TrashOperations, AFailedDeletionPutsBackOnlyUnderANameItsRecordHolds) {
    TempHome home;
    const std::string folder = home.dir().makeDir("data/build");
    const std::string one = home.dir().writeFile("data/build/one.o", std::string(20000, '1'));
    TrashRequest inTrash = snapshotOf(folder, scanStartAfter({folder, one}));
    const TrashOutcome moved = TrashOperations::trash(inTrash);
    ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
    inTrash.url = *moved.url;
    inTrash.arrived = moved.arrived;
    const std::string files = home.trash() + "/files", info = home.trash() + "/info";
    const std::string theirs = "[Trash Info]\nPath=/elsewhere/build\n"
                               "DeletionDate=2024-01-01T00:00:00\n";

    int setAside = 0;
    DirectoryRemover::setAfterSetAsideForTesting([&](int parent, const std::string& aside) {
        // The folder is set aside first, then the file inside it.
        if (++setAside != 2)
            return;
        // Another writer reserves the name the folder left...
        const int fd = ::open((info + "/build.trashinfo").c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)::write(fd, theirs.data(), theirs.size());
            ::close(fd);
        }
        // ...and the deletion fails: what is set aside inside is no longer what was listed.
        ::renameat(parent, aside.c_str(), AT_FDCWD, (home.dir() / "taken-away").c_str());
        ::close(::openat(parent, aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    });
    const PermanentDeletionOutcome deleted = TrashOperations::permanentlyDelete(inTrash);
    DirectoryRemover::setAfterSetAsideForTesting({});
    ASSERT_EQ(setAside, 2) << deleted.reason.text().toStdString();
    EXPECT_FALSE(deleted.isDeleted());

    const std::vector<std::string> left = namesIn(files);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0], "build") << "put back under a name another writer holds";
    EXPECT_EQ(deleted.url, files + "/" + left[0]);
    std::vector<std::string> records{"build.trashinfo", left[0] + ".trashinfo"};
    std::sort(records.begin(), records.end());
    EXPECT_EQ(namesIn(info), records);
    EXPECT_EQ(readAll(info + "/build.trashinfo"), theirs);
    EXPECT_EQ(recordedPath(readAll(info + "/" + left[0] + ".trashinfo")),
              TrashDirectory::encodePath(folder));
}

// A mount made between the move's checks and its rename comes along into the Trash. The move
// cannot be undone safely, so the outcome says so, and a deletion still never enters it.
TEST(TrashOperations, AMountArrivingDuringTheMoveIsReportedAndNeverDeleted) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    std::string source = home.dir().makeDir("data/source");
    home.dir().writeFile("data/source/keep.txt", "keep");
    std::string victim = home.dir().makeDir("data/victim");
    home.dir().makeDir("data/victim/mnt");
    TrashRequest snapshot = snapshotOf(victim, scanStartAfter({victim}));

    TrashOutcome moved;
    PermanentDeletionOutcome deleted;
    bool kept = false;
    ns.run([&] {
        TrashOperations::setBeforeMoveForTesting(
            [&] { ::mount(source.c_str(), (victim + "/mnt").c_str(), nullptr, MS_BIND, nullptr); });
        moved = TrashOperations::trash(snapshot);
        TrashOperations::setBeforeMoveForTesting({});
        if (moved.url) {
            TrashRequest inTrash = snapshot;
            inTrash.url = *moved.url;
            inTrash.arrived = moved.arrived;
            deleted = TrashOperations::permanentlyDelete(inTrash);
            kept = readAll(*moved.url + "/mnt/keep.txt") == "keep";
            ::umount2((*moved.url + "/mnt").c_str(), MNT_DETACH);
        }
    });
    ASSERT_EQ(name(moved.kind), std::string("trashed")) << moved.reason.text().toStdString();
    EXPECT_EQ(moved.note, L("移动时这个文件夹中出现了挂载点：它连同挂载点留在了废纸篓中，不会被永久"
                            "删除；清空废纸篓前请先卸载。"));
    EXPECT_FALSE(deleted.isDeleted());
    EXPECT_TRUE(kept);
    EXPECT_EQ(readAll(source + "/keep.txt"), "keep");
}

// A deletion killed between any two of its steps leaves no entry of files/ without a record,
// and the next deletion of the item finishes what it left, private names and all; the Trash's
// other items stay.
TEST(TrashOperations, ADeletionStoppedBetweenItsStepsIsFinishedByTheNext) {
    using Step = TrashOperations::DeletionStep;
    struct StopAt {
        const char* what;
        bool folder;
        std::optional<Step> step; // or else:
        int setAside;             // the n-th entry set aside (the item itself first)
    };
    const StopAt cases[] = {
        {"file, record followed", false, Step::recordFollowed, 0},
        {"file, set aside", false, std::nullopt, 1},
        {"file, removed", false, Step::removed, 0},
        {"folder, record followed", true, Step::recordFollowed, 0},
        {"folder, set aside", true, std::nullopt, 1},
        {"folder, a file inside set aside", true, std::nullopt, 2},
        {"folder, a subfolder inside set aside", true, std::nullopt, 5},
        {"folder, removed", true, Step::removed, 0},
    };
    for (const StopAt& at : cases) {
        SCOPED_TRACE(at.what);
        TempHome home;
        const std::string kept = home.dir().writeFile("data/kept.txt", "kept");
        std::string item = home.data() + "/item";
        if (at.folder) {
            home.dir().writeFile("data/item/a.o", std::string(20000, 'a'));
            home.dir().writeFile("data/item/sub/b.o", std::string(20000, 'b'));
            home.dir().writeFile("data/item/sub/c.o", std::string(20000, 'c'));
        } else {
            home.dir().writeFile("data/item", std::string(20000, 'i'));
        }
        Date start = scanStartAfter({item, kept});
        TrashRequest inTrash = snapshotOf(item, start);
        ASSERT_EQ(TrashOperations::trash(snapshotOf(kept, start)).kind, TrashOutcome::trashed);
        TrashOutcome moved = TrashOperations::trash(inTrash);
        ASSERT_EQ(moved.kind, TrashOutcome::trashed) << moved.reason.text().toStdString();
        inTrash.url = *moved.url;
        inTrash.arrived = moved.arrived;

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            DirectoryRemover::setAfterSetAsideForTesting([&](int, const std::string&) {
                if (++seen == at.setAside)
                    ::raise(SIGKILL);
            });
            TrashOperations::setBetweenDeletionStepsForTesting([&](Step step) {
                if (at.step == step)
                    ::raise(SIGKILL);
            });
            TrashOperations::permanentlyDelete(inTrash);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the deletion never reached that point";

        const std::string files = home.trash() + "/files", info = home.trash() + "/info";
        for (const std::string& entry : namesIn(files))
            EXPECT_TRUE(exists(info + "/" + entry + ".trashinfo")) << entry << " has no record";

        PermanentDeletionOutcome next = TrashOperations::permanentlyDelete(inTrash);
        EXPECT_EQ(next.kind, at.step == Step::removed ? PermanentDeletionOutcome::missing
                                                      : PermanentDeletionOutcome::deleted)
            << next.reason.text().toStdString();
        EXPECT_EQ(namesIn(files), std::vector<std::string>{"kept.txt"});
        EXPECT_EQ(namesIn(info), std::vector<std::string>{"kept.txt.trashinfo"});
        EXPECT_EQ(readAll(files + "/kept.txt"), "kept");
    }
}

// Where rename flags are refused, a move ended between its two steps (a file: linked into the
// Trash, its old name not yet dropped; a folder, or a file where links are refused: a placeholder
// made, the rename not yet done) leaves an extra entry and a record for an item still in place.
// The next move into that Trash or the next deletion takes out that entry and its record, never
// the item; what the user trashed and merely resembles such an entry stays, and so does the entry
// of a move still under way in another process.
TEST(TrashOperations, WhatAMoveEndedBetweenItsStepsLeftGoesAtTheNextMoveOrDeletion) {
    struct Case {
        const char* what;
        bool folder;
        bool hardLinks;
        bool nextIsMove; // else a deletion
    };
    std::vector<Case> cases;
    for (const bool nextIsMove : {true, false}) {
        cases.push_back({"a file, linked", false, true, nextIsMove});
        cases.push_back({"a file where links are refused", false, false, nextIsMove});
        cases.push_back({"a folder", true, true, nextIsMove});
    }
    const std::vector<SystemCallFault> noFlags = {{SYS_renameat2, EINVAL, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.nextIsMove ? ", then a move" : ", then a deletion"));
        TempHome home;
        const std::string files = home.trash() + "/files", info = home.trash() + "/info";
        const std::string earlier = home.dir().writeFile("data/earlier.txt", "earlier");
        TrashRequest earlierInTrash = snapshotOf(earlier, scanStartAfter({earlier}));
        const TrashOutcome earlierMoved = TrashOperations::trash(earlierInTrash);
        ASSERT_EQ(earlierMoved.kind, TrashOutcome::trashed);
        earlierInTrash.url = *earlierMoved.url;
        earlierInTrash.arrived = earlierMoved.arrived;

        // What the user trashed that looks like a leftover in one way or another; each record
        // names a place where an item stands again.
        const auto record = [&](const std::string& name, const std::string& path) {
            write(info + "/" + name + ".trashinfo", TrashDirectory::infoText(path, dateNow()));
        };
        const auto placeAgain = [&](const std::string& name, bool folder) {
            if (folder)
                home.dir().makeDir("data/" + name);
            else
                home.dir().writeFile("data/" + name, "new " + name);
            return home.data() + "/" + name;
        };
        // An empty file, and an empty folder, made within the clock tick they were trashed in.
        const auto sameTickAsRecord = [&](const std::string& name) {
            struct stat st {};
            ASSERT_EQ(::stat((info + "/" + name + ".trashinfo").c_str(), &st), 0);
            const struct timespec times[2] = {st.st_mtim, st.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, (files + "/" + name).c_str(), times, 0), 0);
        };
        write(files + "/empty.txt", "");
        record("empty.txt", placeAgain("empty.txt", false));
        sameTickAsRecord("empty.txt");
        ASSERT_EQ(::mkdir((files + "/empty-folder").c_str(), 0700), 0);
        record("empty-folder", placeAgain("empty-folder", true));
        sameTickAsRecord("empty-folder");
        // An empty file with only the owner's write permission, unchanged since long before it
        // was trashed.
        write(files + "/write-only.txt", "");
        ASSERT_EQ(::chmod((files + "/write-only.txt").c_str(), S_IWUSR), 0);
        const struct timespec longAgo[2] = {{::time(nullptr) - 3600, 0},
                                            {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (files + "/write-only.txt").c_str(), longAgo, 0), 0);
        record("write-only.txt", placeAgain("write-only.txt", false));
        // A file with another link elsewhere.
        const std::string elsewhere = home.dir().writeFile("data/elsewhere.txt", "linked");
        ASSERT_EQ(::link(elsewhere.c_str(), (files + "/linked.txt").c_str()), 0);
        record("linked.txt", placeAgain("linked.txt", false));
        // A record that names its own entry, a file with another link.
        const std::string self = home.dir().writeFile("data/self-link", "self");
        ASSERT_EQ(::link(self.c_str(), (files + "/self").c_str()), 0);
        record("self", files + "/self");
        // A move under way in another process: linked, its record locked.
        const std::string underWay = home.dir().writeFile("data/under-way.txt", "moving");
        ASSERT_EQ(::link(underWay.c_str(), (files + "/under-way.txt").c_str()), 0);
        record("under-way.txt", underWay);
        StoppedLockHolder mover(info + "/under-way.txt.trashinfo");
        ASSERT_TRUE(mover.held());

        // The move that ends between its steps.
        const std::string item = home.data() + "/item";
        if (c.folder) {
            home.dir().writeFile("data/item/a.txt", "a");
            home.dir().writeFile("data/item/sub/b.txt", "b");
        } else {
            home.dir().writeFile("data/item", "the item");
        }
        const std::vector<std::string> itemTree =
            c.folder ? treeOf(item) : std::vector<std::string>{};
        const auto itemBefore = identityOf(item);
        ASSERT_TRUE(itemBefore);
        const TrashRequest request = snapshotOf(item, scanStartAfter({item}));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::vector<SystemCallFault> faults = noFlags;
            if (!c.hardLinks)
                faults.push_back({SYS_linkat, EPERM});
            if (!failSystemCalls(faults, nullptr))
                ::_exit(3);
            TrashDirectory::setBetweenMoveStepsForTesting([] { ::raise(SIGKILL); });
            TrashOperations::trash(request);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
            GTEST_SKIP() << "no seccomp filter here";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the move never reached its second step";
        // What it left: an entry and a record, the item still in place.
        ASSERT_TRUE(exists(files + "/item"));
        ASSERT_TRUE(exists(info + "/item.trashinfo"));
        ASSERT_TRUE(exists(item));

        std::vector<std::string> leftInTrash = {"earlier.txt",   "empty-folder", "empty.txt",
                                                "linked.txt",    "self",         "under-way.txt",
                                                "write-only.txt"};
        if (c.nextIsMove) {
            const std::string next = home.dir().writeFile("data/next.txt", "next");
            const TrashRequest nextRequest = snapshotOf(next, scanStartAfter({next}));
            std::string whyNot;
            const auto moved = runInChild(
                [&] {
                    if (!failSystemCalls(noFlags, &whyNot))
                        return std::string("-");
                    return std::string(name(TrashOperations::trash(nextRequest).kind));
                },
                &whyNot);
            ASSERT_TRUE(moved.has_value()) << whyNot;
            ASSERT_EQ(*moved, "trashed");
            leftInTrash.push_back("next.txt");
        } else {
            const PermanentDeletionOutcome deleted =
                TrashOperations::DeletionBatch().remove(earlierInTrash);
            EXPECT_TRUE(deleted.isDeleted()) << deleted.reason.text().toStdString();
            leftInTrash.erase(leftInTrash.begin());
        }

        std::sort(leftInTrash.begin(), leftInTrash.end());
        std::vector<std::string> records;
        for (const std::string& entry : leftInTrash)
            records.push_back(entry + ".trashinfo");
        EXPECT_EQ(namesIn(files), leftInTrash);
        EXPECT_EQ(namesIn(info), records);
        // The item is untouched, in place and whole.
        const auto itemAfter = identityOf(item);
        ASSERT_TRUE(itemAfter);
        EXPECT_TRUE(itemAfter->sameObject(*itemBefore));
        if (c.folder) {
            EXPECT_EQ(treeOf(item), itemTree);
        } else {
            EXPECT_EQ(readAll(item), "the item");
            EXPECT_EQ(itemAfter->linkCount, 1u);
        }
        EXPECT_EQ(readAll(files + "/linked.txt"), "linked");
        EXPECT_EQ(readAll(files + "/self"), "self");
        EXPECT_EQ(readAll(underWay), "moving");
    }
}

// The same in the Trash at the top of another mount, whose records hold paths relative to it.
TEST(TrashOperations, WhatAMoveEndedBetweenItsStepsLeftOnAnotherMountGoesAtTheNextDeletion) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempHome home;
    const std::string top = home.dir().makeDir("mnt");
    ASSERT_TRUE(ns.mountTmpfs(top));
    const std::string trash = top + "/.Trash-" + std::to_string(::getuid());
    const std::string item = top + "/sub/item.txt", earlier = top + "/earlier.txt";
    std::optional<FileIdentity> before;
    int status = 0;
    std::string recorded;
    PermanentDeletionOutcome deleted;
    std::vector<std::string> files, records;
    ns.run([&] {
        ::mkdir((top + "/sub").c_str(), 0755);
        write(item, "the item");
        write(earlier, "earlier");
        before = identityOf(item);
        TrashRequest inTrash = snapshotOf(earlier, scanStartAfter({earlier, item}));
        const TrashOutcome moved = TrashOperations::trash(inTrash);
        if (!moved.url)
            return;
        inTrash.url = *moved.url;
        inTrash.arrived = moved.arrived;
        const TrashRequest request = snapshotOf(item, scanStartAfter({item}));
        const pid_t child = ::fork();
        if (child == 0) {
            if (!failSystemCalls({{SYS_renameat2, EINVAL, 4, 0}}, nullptr))
                ::_exit(3);
            TrashDirectory::setBetweenMoveStepsForTesting([] { ::raise(SIGKILL); });
            TrashOperations::trash(request);
            ::_exit(0);
        }
        ::waitpid(child, &status, 0);
        recorded = recordedPath(readAll(trash + "/info/item.txt.trashinfo"));
        deleted = TrashOperations::DeletionBatch().remove(inTrash);
        files = namesIn(trash + "/files");
        records = namesIn(trash + "/info");
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no seccomp filter here";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the move never reached its second step";
    EXPECT_EQ(recorded, "sub/item.txt");
    EXPECT_TRUE(deleted.isDeleted()) << deleted.reason.text().toStdString();
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(records.empty());
    ns.run([&] {
        const auto after = identityOf(item);
        EXPECT_TRUE(after && before && after->sameObject(*before));
        EXPECT_EQ(readAll(item), "the item");
    });
    ns.unmount(top);
}
