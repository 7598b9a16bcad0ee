/*
 * Tests TrashDirectory's pieces of the home Trash and of moves into it. Pure functions are checked
 * on their text: percent-encoded paths, the info record, and candidate names that must fit
 * NAME_MAX once .trashinfo is added. Then it checks that the home Trash is created private, which
 * paths count as entries it holds, and how show falls back when the desktop has no trash view.
 * Also checked: that a folder on a detached mount has no path. The last two tests run moves where
 * failSystemCalls makes renameat2 with flags fail with EINVAL, and optionally linkat with EPERM,
 * so the fallback moves run on any file system.
 */
#include "Platform/TrashDirectory.h"
#include "Platform/UniqueFd.h"
#include "support/PrivateMounts.h"
#include "support/SystemCallFaults.h"
#include "support/TrashFixture.h"
#include "support/Unprivileged.h"

#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <regex>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace sorvek;
using namespace sorvek::test;

// Only letters, digits, '-', '.', '_', '~' and '/' pass through; every other byte, '%' included
// and whether or not it is part of UTF-8, becomes %XX in upper-case hex. Example: "a b+c" becomes
// "a%20b%2Bc".
TEST(TrashDirectory, PathsArePercentEncodedExceptSlashesAndUnreservedBytes) {
    struct Case {
        std::string path, encoded;
    };
    const Case cases[] = {
        {"/home/u/report.pdf", "/home/u/report.pdf"},
        {"/home/u/a b+c.txt", "/home/u/a%20b%2Bc.txt"},
        {"/x/100%", "/x/100%25"},
        {"/x/~keep-._", "/x/~keep-._"},
        {"/x/\xE6\x96\x87", "/x/%E6%96%87"},          // UTF-8
        {"/x/bad\xFF\n", "/x/bad%FF%0A"},             // not UTF-8, and a line feed
        {"relative/name#1?", "relative/name%231%3F"}, // a top-directory record
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrashDirectory::encodePath(c.path), c.encoded) << c.path;
}

// TZ is forced to UTC around infoText so the DeletionDate is predictable. It is put back, or unset
// if it was unset, before checking. The output keeps whole seconds: 08.5 gives 08.
TEST(TrashDirectory, InfoTextHasTheFormatsFields) {
    const char* savedTz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    std::string saved = savedTz ? savedTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    Date date = dateFromUnixNanoseconds(1'093'991'528'500'000'000); // 2004-08-31 22:32:08.5 UTC
    std::string text = TrashDirectory::infoText("/home/u/a b", date);
    if (savedTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(text, "[Trash Info]\nPath=/home/u/a%20b\nDeletionDate=2004-08-31T22:32:08\n");
}

// Attempt 1 keeps the name; later attempts insert " N" before the last extension. A leading dot
// alone is no extension (".bashrc 3"), and only the final suffix counts ("archive.tar 2.gz").
TEST(TrashDirectory, CandidateNamesNumberBeforeTheExtensionAndFitTheRecordName) {
    struct Case {
        std::string name;
        int attempt;
        std::string expected;
    };
    const Case cases[] = {
        {"report.pdf", 1, "report.pdf"},
        {"report.pdf", 2, "report 2.pdf"},
        {".bashrc", 3, ".bashrc 3"},
        {"archive.tar.gz", 2, "archive.tar 2.gz"},
        {"no-extension", 12, "no-extension 12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrashDirectory::candidateName(c.name, c.attempt), c.expected);

    // NAME.trashinfo must still be a valid file name, and a cut never splits a character.
    std::string longName;
    // 100 three-byte characters plus ".txt" make 304 bytes, more than NAME_MAX allows, so the name
    // must be cut.
    for (int i = 0; i < 100; ++i)
        longName += "\xE6\x96\x87"; // 300 bytes
    longName += ".txt";
    for (int attempt : {1, 2, 1000}) {
        std::string candidate = TrashDirectory::candidateName(longName, attempt);
        // The 10 spare bytes are the length of ".trashinfo", so the record's file name fits as
        // well.
        EXPECT_LE(candidate.size() + 10, size_t(NAME_MAX));
        // Invalid UTF-8 is replaced when decoded, so a name cut mid-character would not survive
        // the round trip unchanged.
        EXPECT_TRUE(QString::fromUtf8(candidate.data(), qsizetype(candidate.size())).toUtf8() ==
                    QByteArray::fromStdString(candidate))
            << "cut inside a character at attempt " << attempt;
        if (attempt > 1) {
            // Even after the cut, the number and the extension stay at the end of the name.
            EXPECT_TRUE(candidate.ends_with(" " + std::to_string(attempt) + ".txt"));
        }
    }
}

// Names that are not UTF-8 are cut by bytes; a cut never leaves nothing of the name.
TEST(TrashDirectory, CandidateNamesOfStrayBytesAreNeverEmpty) {
    // 0x80 and 0xBF are only continuation bytes and 0xF0 is a lead byte with no continuation, so
    // no character boundary exists to back up to. At least 200 bytes must survive.
    const std::string strays(255, '\x80');
    const std::string strayStem = std::string(300, '\xBF') + ".txt";
    const std::string leadsOnly(255, '\xF0');
    for (const std::string& name : {strays, strayStem, leadsOnly}) {
        for (int attempt : {1, 2, 1000}) {
            std::string candidate = TrashDirectory::candidateName(name, attempt);
            SCOPED_TRACE(testing::Message()
                         << "first byte " << int(uint8_t(name[0])) << ", attempt " << attempt);
            EXPECT_GE(candidate.size(), 200u);
            EXPECT_LE(candidate.size() + 10, size_t(NAME_MAX));
            if (attempt > 1) {
                EXPECT_NE(candidate.find(" " + std::to_string(attempt)), std::string::npos);
            }
        }
    }
}

// forItem on an item in the home data folder picks the home Trash and creates it, with files and
// info, each with mode 0700.
TEST(TrashDirectory, HomeTrashIsMadePrivateOnFirstUse) {
    TempHome home;
    std::string item = home.dir().writeFile("data/a.txt", "a");
    UniqueFd parent(::open(home.data().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    auto id = identityOf(item);
    ASSERT_TRUE(id);
    int error = 0;
    auto trash = TrashDirectory::forItem(parent.get(), *id, &error);
    ASSERT_TRUE(trash) << error;
    EXPECT_TRUE(trash->isHome());
    EXPECT_EQ(trash->filesPath(), home.trash() + "/files");
    for (const char* sub : {"", "/files", "/info"}) {
        struct stat st {};
        ASSERT_EQ(::stat((home.trash() + sub).c_str(), &st), 0) << sub;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }
}

// holding accepts only a path naming an entry directly inside this user's home files folder; a
// trailing slash is tolerated and the entry need not exist. Every other path gets EINVAL,
// including the info folder, files itself, a path below an entry, another user's top-directory
// Trash, relative paths and the empty path.
TEST(TrashDirectory, OnlyEntriesDirectlyInThisUsersTrashFilesAreHeld) {
    TempHome home;
    std::string uid = std::to_string(::getuid());
    std::string other = std::to_string(::getuid() + 1);
    home.dir().writeFile("home/.local/share/Trash/files/x", "x");
    home.dir().writeFile("home/.local/share/Trash/info/x.trashinfo", "");
    // Look-alikes in a folder that is no mount point.
    home.dir().writeFile("data/.Trash-" + uid + "/files/x", "x");
    home.dir().writeFile("data/.Trash/" + uid + "/files/x", "x");

    struct Case {
        std::string path;
        int error; // 0: held
    };
    const Case cases[] = {
        {home.trash() + "/files/x", 0},
        {home.trash() + "/files/x/", 0},
        {home.trash() + "/files/missing", 0}, // held; the caller finds it missing
        {home.trash() + "/info/x.trashinfo", EINVAL},
        {home.trash() + "/files", EINVAL},
        {home.trash() + "/files/..", EINVAL},
        {home.trash() + "/files/x/inner", EINVAL},
        {home.data() + "/.Trash-" + uid + "/files/x", EINVAL},
        {home.data() + "/.Trash/" + uid + "/files/x", EINVAL},
        {"/.Trash-" + other + "/files/x", EINVAL},
        {"relative/Trash/files/x", EINVAL},
        {"", EINVAL},
    };
    for (const auto& c : cases) {
        std::string name;
        int error = 0;
        // The entry's name in files goes to name; this test looks only at which Trash is returned.
        auto trash = TrashDirectory::holding(c.path, &name, &error);
        EXPECT_EQ(bool(trash), c.error == 0) << c.path;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.path;
        } else if (trash) {
            EXPECT_EQ(trash->filesPath(), home.trash() + "/files") << c.path;
        }
    }
}

TEST(TrashDirectory, ShowOpensTheTrashViewElseTheFilesFolder) {
    TempHome home;
    for (bool desktopHasTrashView : {true, false}) {
        std::vector<QUrl> opened;
        bool shown = TrashDirectory::show([&](const QUrl& url) {
            opened.push_back(url);
            return desktopHasTrashView || url.scheme() == "file";
        });
        EXPECT_TRUE(shown);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front(), QUrl("trash:///"));
        if (desktopHasTrashView) {
            EXPECT_EQ(opened.size(), 1u);
        } else {
            ASSERT_EQ(opened.size(), 2u);
            EXPECT_EQ(opened[1].toLocalFile().toStdString(), home.trash() + "/files");
            EXPECT_TRUE(exists(home.trash() + "/files"));
        }
    }
}

// A folder on a mount this thread does not show (here: detached while held open) is named by
// the kernel from that mount's own root. That name leads elsewhere or nowhere: there is none.
TEST(TrashDirectory, AFolderOnAMountNotShownHereHasNoPath) {
    // PrivateMounts needs CAP_SYS_ADMIN; the tmpfs is mounted at `at`, and run executes the lambda
    // where that mount is seen.
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempDir dir;
    const std::string at = dir.makeDir("mounted");
    ASSERT_TRUE(ns.mountTmpfs(at));
    std::optional<std::string> shown, detached;
    ns.run([&] {
        ::mkdir((at + "/Trash").c_str(), 0700);
        UniqueFd fd(::open((at + "/Trash").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        // The first pathOf comes before the mount is detached, so its answer is the path as this
        // thread sees it.
        shown = TrashDirectory::pathOf(fd.get());
        ::umount2(at.c_str(), MNT_DETACH);
        detached = TrashDirectory::pathOf(fd.get());
    });
    EXPECT_EQ(shown, at + "/Trash");
    EXPECT_EQ(detached, std::nullopt);
}

// Where the file system refuses rename flags (the network file system answers EINVAL), another
// writer (another machine, another tool) may put an entry at the name at any moment. A writer
// that comes just after any look is modelled by a look that sees nothing there: the move still
// never replaces what stands at the name, takes a free name whole, and leaves nothing of its own
// behind; with hard links refused as well, and whatever the kinds.
TEST(TrashDirectory, WithoutRenameFlagsAMoveNeverReplacesWhatAnotherWriterPutThere) {
    // fullFolder holds one file so it is not empty: rename may replace an empty folder with a
    // folder, but never a full one. A link points to a name that does not exist.
    enum class Kind { none, file, folder, fullFolder, link };
    const auto make = [](TempDir& dir, const std::string& path, Kind kind) {
        switch (kind) {
        case Kind::none:
            break;
        case Kind::file:
            dir.writeFile(path, "file at " + path);
            break;
        case Kind::folder:
            dir.makeDir(path);
            break;
        case Kind::fullFolder:
            dir.writeFile(path + "/inside", "inside " + path);
            break;
        case Kind::link:
            // A failed ASSERT returns only from this lambda, leaving that case without its entry.
            ASSERT_EQ(::symlink("elsewhere", (dir / path).c_str()), 0);
            break;
        }
    };
    struct Case {
        std::string what;
        Kind source;
        Kind target;
    };
    std::vector<Case> cases;
    // Three sources times five targets give 15 cases; the whole set runs twice, the second time
    // with linkat refused.
    for (const auto& [what, source] : {std::pair{"a file", Kind::file},
                                       {"a folder", Kind::fullFolder},
                                       {"a link", Kind::link}}) {
        for (const auto& [onto, target] : {std::pair{"a free name", Kind::none},
                                           {"a file", Kind::file},
                                           {"an empty folder", Kind::folder},
                                           {"a folder", Kind::fullFolder},
                                           {"a link", Kind::link}})
            cases.push_back({std::string(what) + " onto " + onto, source, target});
    }
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "no hard links");
        TempDir dir;
        // Identities taken before the move let the checks tell whether what arrived is the source
        // or the entry that was there.
        std::vector<std::pair<std::optional<FileIdentity>, std::optional<FileIdentity>>> before;
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string at = "case" + std::to_string(i);
            dir.makeDir(at + "/from");
            dir.makeDir(at + "/to");
            make(dir, at + "/from/item", cases[i].source);
            make(dir, at + "/to/item", cases[i].target);
            before.emplace_back(FileIdentity::of(AT_FDCWD, (dir / (at + "/from/item")).c_str()),
                                FileIdentity::of(AT_FDCWD, (dir / (at + "/to/item")).c_str()));
        }
        std::string whyNot;
        const auto answers = runInChild(
            [&] {
                // renameat2 fails with EINVAL as where flags are refused, and no-follow stats
                // answer ENOENT.
                std::vector<SystemCallFault> faults = {
                    {SYS_renameat2, EINVAL, 4, 0},
                    {SYS_newfstatat, ENOENT, 3, 0, AT_SYMLINK_NOFOLLOW},
                };
                if (!hardLinks)
                    faults.push_back({SYS_linkat, EPERM});
                if (!failSystemCalls(faults, &whyNot))
                    return std::string("-");
                std::string out;
                for (size_t i = 0; i < cases.size(); ++i) {
                    const std::string at = dir / ("case" + std::to_string(i));
                    UniqueFd from(::open((at + "/from").c_str(), O_RDONLY | O_DIRECTORY));
                    UniqueFd to(::open((at + "/to").c_str(), O_RDONLY | O_DIRECTORY));
                    const int rc =
                        TrashDirectory::renameNoReplace(from.get(), "item", to.get(), "item");
                    // errno is read right after the failed call; each case adds its code and a
                    // space, in case order.
                    out += std::to_string(rc == 0 ? 0 : errno) + " ";
                }
                return out;
            },
            &whyNot);
        // No value means the child's work failed; "-" means the faults could not be set up, and
        // whyNot says why.
        ASSERT_TRUE(answers.has_value()) << whyNot;
        if (*answers == "-")
            GTEST_SKIP() << whyNot;
        std::istringstream errors(*answers);
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string at = dir / ("case" + std::to_string(i));
            SCOPED_TRACE(cases[i].what);
            int error = -1;
            errors >> error;
            const auto& [source, target] = before[i];
            ASSERT_TRUE(source);
            const auto arrived = identityOf(at + "/to/item");
            ASSERT_TRUE(arrived);
            // With a free name the source must arrive whole and leave from empty.
            if (!target) {
                EXPECT_EQ(error, 0) << std::strerror(error);
                EXPECT_TRUE(arrived->sameObject(*source));
                EXPECT_TRUE(namesIn(at + "/from").empty());
            } else {
                EXPECT_EQ(error, EEXIST) << std::strerror(error);
                EXPECT_TRUE(arrived->sameObject(*target)) << "replaced";
                const auto stayed = identityOf(at + "/from/item");
                EXPECT_TRUE(stayed && stayed->sameObject(*source));
                EXPECT_EQ(namesIn(at + "/from"), std::vector<std::string>{"item"});
            }
            // Only "item" is in to, so the move left no temporary name behind.
            EXPECT_EQ(namesIn(at + "/to"), std::vector<std::string>{"item"});
            if (cases[i].source == Kind::fullFolder && !target) {
                EXPECT_EQ(namesIn(at + "/to/item"), std::vector<std::string>{"inside"});
            }
            // A full target folder must keep its file and that file's content.
            if (cases[i].target == Kind::fullFolder) {
                EXPECT_EQ(readAll(at + "/to/item/inside"),
                          "inside " + ("case" + std::to_string(i)) + "/to/item");
            }
        }
    }
}

// A clearing of what interrupted moves left (a deletion's, on another thread) may look at the
// Trash just when a move without rename flags has taken the new name and not yet left the old
// one: that entry is no leftover, and the move ends whole, record and all.
TEST(TrashDirectory, AClearingLeavesTheEntryOfAMoveUnderWay) {
    // Three cases: a file moved with hard links, a file where links are refused, and a folder.
    struct Case {
        const char* what;
        bool folder;
        bool hardLinks;
    };
    const Case cases[] = {
        {"a file, linked", false, true},
        {"a file where links are refused", false, false},
        {"a folder", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const std::string item = home.data() + "/item";
        if (c.folder)
            home.dir().writeFile("data/item/inside", "inside");
        else
            home.dir().writeFile("data/item", "the item");
        const auto before = identityOf(item);
        ASSERT_TRUE(before);
        std::string whyNot;
        const auto answer = runInChild(
            [&] {
                // Only rename flags fail here, and links in the second case, so moveIn takes its
                // fallback steps.
                std::vector<SystemCallFault> faults = {{SYS_renameat2, EINVAL, 4, 0}};
                if (!c.hardLinks)
                    faults.push_back({SYS_linkat, EPERM});
                if (!failSystemCalls(faults, &whyNot))
                    return std::string("-");
                UniqueFd parent(::open(home.data().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
                int error = 0;
                auto trash = TrashDirectory::forItem(parent.get(), *before, &error);
                if (!trash)
                    return "no Trash: " + std::string(std::strerror(error));
                int cleared = -1;
                // The hook runs between the move's steps. It finds the Trash through holding on
                // the new entry and stores how many leftovers clearInterruptedMoves removed.
                TrashDirectory::setBetweenMoveStepsForTesting([&] {
                    std::string name;
                    if (auto held =
                            TrashDirectory::holding(trash->filesPath() + "/item", &name, nullptr))
                        cleared = held->clearInterruptedMoves();
                });
                const auto moved = trash->moveIn(parent.get(), "item", item, &error);
                return (moved ? *moved : "failed: " + std::string(std::strerror(error))) + " " +
                       std::to_string(cleared);
            },
            &whyNot);
        ASSERT_TRUE(answer.has_value()) << whyNot;
        if (*answer == "-")
            GTEST_SKIP() << whyNot;
        // "item 0" means the move took the name "item" and the clearing removed nothing. A count
        // of -1 would mean the hook never ran.
        EXPECT_EQ(*answer, "item 0");
        EXPECT_FALSE(exists(item));
        const auto arrived = identityOf(home.trash() + "/files/item");
        ASSERT_TRUE(arrived);
        EXPECT_TRUE(arrived->sameObject(*before));
        // The record exists too, so the move ended whole after the clearing.
        EXPECT_TRUE(exists(home.trash() + "/info/item.trashinfo"));
        if (c.folder) {
            EXPECT_EQ(readAll(home.trash() + "/files/item/inside"), "inside");
        } else {
            EXPECT_EQ(readAll(home.trash() + "/files/item"), "the item");
        }
    }
}
