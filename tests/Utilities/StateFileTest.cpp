#include "Utilities/StateFile.h"

#include "Platform/PlatformLayout.h"

#include "support/CapturedLines.h"
#include "support/SystemCallFaults.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvek {
namespace {

QJsonValue jsonNumber(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(StateFileTest, ReadsOnlyRegularFilesWithinTheCap) {
    test::TempDir tmp;
    const std::string file = tmp.writeFile("a.json", "[1,2]");
    const std::string folder = tmp.makeDir("folder.json");
    const std::string fifo = tmp / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = tmp.writeFile("big.json", std::string(2000, ' '));

    EXPECT_EQ(StateFile::read(file), QByteArray("[1,2]"));
    EXPECT_EQ(StateFile::read(tmp / "missing.json"), std::nullopt);
    EXPECT_EQ(StateFile::read(folder), std::nullopt);
    EXPECT_EQ(StateFile::read(fifo), std::nullopt); // and does not block
    EXPECT_EQ(StateFile::read(big, 1999), std::nullopt);
    EXPECT_TRUE(StateFile::read(big, 2000).has_value());
}

TEST(StateFileTest, WritesAtomicallyCreatingFolders) {
    test::TempDir tmp;
    const std::string file = tmp / "a/b/state.json";
    EXPECT_TRUE(StateFile::writeAtomically(file, "[]"));
    EXPECT_EQ(StateFile::read(file), QByteArray("[]"));
    EXPECT_TRUE(StateFile::writeAtomically(file, "[1]"));
    EXPECT_EQ(StateFile::read(file), QByteArray("[1]"));

    // A folder in the file's place, or a file in a folder's place, fails without harm.
    const std::string folder = tmp.makeDir("taken.json");
    EXPECT_FALSE(StateFile::writeAtomically(folder, "[]"));
    tmp.writeFile("plain", "x");
    EXPECT_FALSE(StateFile::writeAtomically(tmp / "plain/state.json", "[]"));
}

// The new file takes the old one's place whole: its permissions stay, a link to it stays a link,
// and a write that fails leaves nothing of its own beside the file.
TEST(StateFileTest, ReplacingKeepsPermissionsAndLinksAndLeavesNothingBehind) {
    test::TempDir tmp;
    const std::string file = tmp.writeFile("private.json", "[0]");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(StateFile::writeAtomically(file, "[1]"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string link = tmp / "link.json";
    ASSERT_EQ(::symlink("private.json", link.c_str()), 0);
    EXPECT_TRUE(StateFile::writeAtomically(link, "[2]"));
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(StateFile::read(file), QByteArray("[2]"));

    const std::string folder = tmp.makeDir("taken.json");
    EXPECT_FALSE(StateFile::writeAtomically(folder, "[]"));
    EXPECT_EQ(QDir(QString::fromStdString(tmp.path()))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"link.json", "private.json", "taken.json"}));
}

TEST(StateFileTest, DatesCountSecondsFrom2001) {
    EXPECT_EQ(StateFile::encodeDate(dateFromUnixSeconds(978307200.0)), 0.0);
    EXPECT_EQ(StateFile::encodeDate(dateFromUnixSeconds(978307200.0 + 86400.0)), 86400.0);
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("0")), dateFromUnixSeconds(978307200.0));
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("-978307200")), dateFromUnixSeconds(0));
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("1.5")), dateFromUnixSeconds(978307201.5));
    // Far outside what a Date holds: pinned, not undefined.
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("1e300")), Date::max());
    EXPECT_EQ(StateFile::decodeDate(jsonNumber("-1e300")), Date::min());
    EXPECT_EQ(StateFile::decodeDate(QJsonValue("0")), std::nullopt);
    EXPECT_EQ(StateFile::decodeDate(QJsonValue(true)), std::nullopt);
}

TEST(StateFileTest, IntegersMustBeWholeAndFit) {
    struct Case {
        const char* json;
        std::optional<int64_t> value;
    } cases[] = {
        {"3", 3},
        {"3.0", 3},
        {"-7", -7},
        {"1e3", 1000},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"1e19", std::nullopt},
        {"2.5", std::nullopt},
        {"\"5\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateFile::decodeInt64(jsonNumber(c.json)), c.value) << c.json;
}

TEST(StateFileTest, RecognisesUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"/home/me", true},
        {"/home/caf\xc3\xa9", true},
        {"\xf0\x9f\x98\x80", true},
        {"/caf\xe9", false},         // Latin-1
        {"\xc3", false},             // cut short
        {"\xed\xa0\x80", false},     // a UTF-16 surrogate
        {"\xc0\xaf", false},         // overlong "/"
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateFile::isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

// A list of numbers, as the stores keep lists of records: one that is no number is dropped.
std::optional<std::vector<int>> decodeNumbers(const QByteArray& json, bool* dropped) {
    const auto array = StateFile::jsonArray(json);
    if (!array)
        return std::nullopt;
    std::vector<int> numbers;
    for (const QJsonValue& value : *array) {
        if (value.isDouble())
            numbers.push_back(value.toInt());
        else
            *dropped = true;
    }
    return numbers;
}

QByteArray encodeNumbers(const std::vector<int>& numbers) {
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

StateFile::Saved addNumber(const std::string& path, int number) {
    return StateFile::modify<std::vector<int>>(
               path, &decodeNumbers, &encodeNumbers,
               [&](std::vector<int>& numbers, bool) { numbers.push_back(number); })
        .saved;
}

QStringList entries(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

std::string text(const std::optional<QByteArray>& bytes) {
    return bytes ? bytes->toStdString() : "(none)";
}

// A network home: the file system refuses rename flags (the network file system answers EINVAL)
// and locks (EBADF for a lock on a file it did not open for writing, ENOLCK without a lock
// service). A damaged file is still set aside and a lost record still kept, never by replacing a
// name; the write goes on without the lock and says so.
TEST(StateFileTest, ANetworkHomeWithoutRenameFlagsOrLocksStillKeepsWhatItCannotRead) {
    for (const int lockError : {EBADF, ENOLCK}) {
        SCOPED_TRACE(std::strerror(lockError));
        test::TempDir tmp;
        const std::string damaged = tmp.writeFile("damaged.json", "[1, 2");
        const std::string lost = tmp.writeFile("lost.json", R"([1, "two", 3])");
        std::string whyNot;
        const auto said = test::runInChild(
            [&] {
                if (!test::failSystemCalls({{SYS_renameat2, EINVAL, 4, 0}, {SYS_flock, lockError}},
                                           &whyNot))
                    return std::string("-");
                std::string saved;
                const std::string said = test::standardErrorOf([&] {
                    saved += addNumber(damaged, 7) == StateFile::Saved::written ? "+" : "x";
                    saved += addNumber(lost, 4) == StateFile::Saved::written ? "+" : "x";
                });
                return saved + "\n" + said;
            },
            &whyNot);
        ASSERT_TRUE(said.has_value()) << whyNot;
        if (said->starts_with("-"))
            GTEST_SKIP() << whyNot;
        EXPECT_TRUE(said->starts_with("++")) << *said;
        EXPECT_NE(said->find("cannot lock " + damaged + ".lock"), std::string::npos) << *said;

        EXPECT_EQ(text(StateFile::read(damaged)), "[7]");
        EXPECT_EQ(text(StateFile::read(lost)), "[1,3,4]");
        const QStringList aside = entries(tmp.path()).filter(".unreadable-");
        ASSERT_EQ(aside.size(), 2) << aside.join(", ").toStdString();
        EXPECT_EQ(text(StateFile::read(tmp / aside[0].toStdString())), "[1, 2");
        EXPECT_EQ(text(StateFile::read(tmp / aside[1].toStdString())), R"([1, "two", 3])");
    }
}

// A folder whose listing cannot be made (fdopendir refuses the descriptor, as when memory runs
// out): the looks for stale new files and for a copy already kept go without, the writes go on,
// and every descriptor opened for the listing is closed.
TEST(StateFileTest, AListingThatCannotBeMadeLeavesNoDescriptorOpen) {
    test::TempDir tmp;
    const std::string lost = tmp.writeFile("lost.json", R"([1, "two", 3])");
    std::string whyNot;
    const auto said = test::runInChild(
        [&] {
            const auto openDescriptors = [] {
                long count = 0;
                if (DIR* dir = ::opendir("/proc/self/fd")) {
                    while (const dirent* entry = ::readdir(dir))
                        count += entry->d_name[0] != '.';
                    ::closedir(dir);
                }
                return count;
            };
            // fdopendir asks the descriptor's flags before it allocates.
            if (!test::failSystemCalls({{SYS_fcntl, ENOMEM, 1, 0, unsigned(F_GETFL)}}, &whyNot))
                return std::string("-");
            const long before = openDescriptors();
            std::string saved;
            for (int number = 4; number < 9; ++number)
                saved += addNumber(lost, number) == StateFile::Saved::written ? "+" : "x";
            return saved + " " + std::to_string(openDescriptors() - before);
        },
        &whyNot);
    ASSERT_TRUE(said.has_value()) << whyNot;
    if (said->starts_with("-"))
        GTEST_SKIP() << whyNot;
    EXPECT_EQ(*said, "+++++ 0");
    EXPECT_EQ(text(StateFile::read(lost)), "[1,3,4,5,6,7,8]");
    EXPECT_EQ(entries(tmp.path()).filter(".unreadable-").size(), 1);
}

// What is set aside takes a name of its own: a copy kept earlier under the name the clock gives
// now (in an earlier run, or by another process on the same home) is never replaced, with rename
// flags or without them (where the file system refuses them, a hard link takes the name).
TEST(StateFileTest, SettingAsideNeverReplacesACopyAlreadyKept) {
    for (const bool renameFlags : {true, false}) {
        SCOPED_TRACE(renameFlags ? "rename flags" : "no rename flags");
        test::TempDir tmp;
        const std::string damaged = tmp.writeFile("damaged.json", "[1, 2");
        const std::string lost = tmp.writeFile("lost.json", R"([1, "two", 3])");
        // Every name the next seconds can give is taken.
        std::map<std::string, std::string> earlier;
        const std::time_t now = std::time(nullptr);
        for (std::time_t t = now - 2; t <= now + 20; ++t) {
            std::tm local{};
            char stamp[32] = "";
            ASSERT_TRUE(::localtime_r(&t, &local));
            std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
            for (const char* file : {"damaged.json", "lost.json"}) {
                const std::string name = std::string(file) + ".unreadable-" + stamp;
                earlier[name] = "kept at " + std::string(stamp);
                tmp.writeFile(name, earlier[name]);
            }
        }
        std::string whyNot;
        const auto said = test::runInChild(
            [&] {
                if (!renameFlags &&
                    !test::failSystemCalls({{SYS_renameat2, EINVAL, 4, 0}}, &whyNot))
                    return std::string("-");
                std::string saved;
                saved += addNumber(damaged, 7) == StateFile::Saved::written ? "+" : "x";
                saved += addNumber(lost, 4) == StateFile::Saved::written ? "+" : "x";
                return saved;
            },
            &whyNot);
        ASSERT_TRUE(said.has_value()) << whyNot;
        if (*said == "-")
            GTEST_SKIP() << whyNot;
        EXPECT_EQ(*said, "++");
        EXPECT_EQ(text(StateFile::read(damaged)), "[7]");
        EXPECT_EQ(text(StateFile::read(lost)), "[1,3,4]");
        for (const auto& [name, contents] : earlier)
            EXPECT_EQ(text(StateFile::read(tmp / name)), contents) << name << " was replaced";
        // Each file as it was, under the first free name.
        for (const auto& [file, bytes] :
             {std::pair<std::string, std::string>{"damaged.json", "[1, 2"},
              {"lost.json", R"([1, "two", 3])"}}) {
            QStringList kept;
            for (const QString& name : entries(tmp.path()).filter(".unreadable-"))
                if (name.startsWith(QString::fromStdString(file)) &&
                    text(StateFile::read(tmp / name.toStdString())) == bytes)
                    kept.push_back(name);
            ASSERT_EQ(kept.size(), 1) << file << ": " << kept.join(", ").toStdString();
            EXPECT_TRUE(kept[0].endsWith("-2")) << kept[0].toStdString();
        }
    }
}

// A list that lost records is never written back while no copy of it could be kept (a file
// system with neither rename flags nor hard links).
TEST(StateFileTest, AFileThatLostRecordsStaysWhileNoCopyCanBeKept) {
    test::TempDir tmp;
    const std::string lost = tmp.writeFile("lost.json", R"([1, "two", 3])");
    std::string whyNot;
    const auto said = test::runInChild(
        [&] {
            if (!test::failSystemCalls({{SYS_renameat2, EINVAL, 4, 0}, {SYS_linkat, EPERM}},
                                       &whyNot))
                return std::string("-");
            const auto saved = addNumber(lost, 4);
            const auto loaded = StateFile::load<std::vector<int>>(lost, &decodeNumbers);
            return std::string(saved == StateFile::Saved::failed ? "failed" : "not failed") +
                   (loaded.mayReplace ? " replaceable" : " kept") +
                   (loaded.passingError ? " for now" : " for good");
        },
        &whyNot);
    ASSERT_TRUE(said.has_value()) << whyNot;
    if (*said == "-")
        GTEST_SKIP() << whyNot;
    EXPECT_EQ(*said, "failed kept for now");
    EXPECT_EQ(text(StateFile::read(lost)), R"([1, "two", 3])");
    EXPECT_EQ(entries(tmp.path()), (QStringList{"lost.json", "lost.json.lock"}));
}

// Run as the superuser on another user's home (sudo -E, su without -), every write leaves the
// home's owner a file, folder, copy and lock of their own that they can read and replace.
TEST(StateFileTest, ARunAsTheSuperuserLeavesTheHomeOwnerTheirFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to write as one into another user's home";
    test::TempDir home;
    const uid_t owner = test::kUnprivilegedId;
    const std::string kept = home.writeFile("data/kept.json", "[1]");
    const std::string damaged = home.writeFile("data/damaged.json", "[1,");
    const std::string lost = home.writeFile("data/lost.json", R"([1, "two"])");
    for (const std::string& path : {home.path(), home / "data", kept, damaged, lost}) {
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), path.ends_with(".json") ? 0600 : 0700), 0);
    }
    const std::string created = home / "data/new/deeper/created.json";
    for (const auto& [path, number] : {std::pair{kept, 2}, {damaged, 3}, {lost, 4}, {created, 5}})
        ASSERT_EQ(addNumber(path, number), StateFile::Saved::written) << path;
    EXPECT_TRUE(StateFile::writeAtomically(home / "config/autostart/entry.desktop", "x"));

    // Everything the run made or replaced belongs to the home's owner.
    std::vector<std::string> made;
    for (const std::string& folder : {home / "data", home / "data/new", home / "data/new/deeper",
                                      home / "config", home / "config/autostart"}) {
        made.push_back(folder);
        for (const QString& name : entries(folder))
            made.push_back(folder + "/" + name.toStdString());
    }
    for (const std::string& path : made) {
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_uid, owner) << path;
        EXPECT_EQ(st.st_gid, owner) << path;
    }

    // And the owner goes on: reads each file and its copy aside, writes each again, locked.
    std::string whyNot;
    const auto said = test::runUnprivileged(
        [&] {
            std::string out;
            for (const std::string& path : made) {
                struct stat st {};
                if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !StateFile::read(path))
                    out += "cannot read " + path + "\n";
            }
            for (const std::string& path : {kept, damaged, lost, created}) {
                const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CLOEXEC);
                if (fd < 0)
                    out += "cannot open the lock of " + path + "\n";
                else
                    ::close(fd);
                if (addNumber(path, 9) != StateFile::Saved::written)
                    out += "cannot write " + path + "\n";
            }
            return out;
        },
        &whyNot);
    ASSERT_TRUE(said.has_value()) << whyNot;
    EXPECT_EQ(*said, "");
    EXPECT_EQ(text(StateFile::read(kept)), "[1,2,9]");
    EXPECT_EQ(text(StateFile::read(created)), "[5,9]");
}

// Run as the superuser on a user's home, the user's own links are still followed where they lead
// to what the user owns: a folder kept elsewhere (a dotfiles folder), a file behind a relative
// link; a dangling link is replaced by the file. What the run writes there is the user's.
TEST(StateFileTest, ARunAsTheSuperuserFollowsTheHomeOwnersLinksToTheirOwnFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one on another user's home";
    test::TempDir home;
    const auto saved = PlatformLayout::current();
    PlatformLayout::setCurrent(PlatformLayout::underHome(home.path()));
    home.makeDir("dotfiles/config");
    home.writeFile("dotfiles/kept.json", "[1]");
    home.makeDir("data");
    ASSERT_EQ(::symlink((home / "dotfiles/config").c_str(), (home / ".config").c_str()), 0);
    ASSERT_EQ(::symlink("../dotfiles/kept.json", (home / "data/kept.json").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.json", (home / "data/dangling.json").c_str()), 0);
    const uid_t owner = test::kUnprivilegedId;
    for (const std::string& path :
         {home.path(), home / "dotfiles", home / "dotfiles/config", home / "dotfiles/kept.json",
          home / "data", home / ".config", home / "data/kept.json", home / "data/dangling.json"})
        ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;

    const std::string said = test::standardErrorOf([&] {
        EXPECT_EQ(addNumber(home / ".config/Sorvek/state.json", 2), StateFile::Saved::written);
        EXPECT_EQ(addNumber(home / "data/kept.json", 2), StateFile::Saved::written);
        EXPECT_EQ(addNumber(home / "data/dangling.json", 3), StateFile::Saved::written);
    });
    PlatformLayout::setCurrent(*saved);
    EXPECT_EQ(said, "");

    EXPECT_EQ(text(StateFile::read(home / "dotfiles/config/Sorvek/state.json")), "[2]");
    EXPECT_EQ(text(StateFile::read(home / "dotfiles/kept.json")), "[1,2]");
    EXPECT_EQ(text(StateFile::read(home / "data/dangling.json")), "[3]");
    struct stat st {};
    for (const std::string& link : {home / ".config", home / "data/kept.json"}) {
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " is no longer a link";
    }
    for (const std::string& path :
         {home / "dotfiles/config/Sorvek", home / "dotfiles/config/Sorvek/state.json",
          home / "dotfiles/kept.json", home / "data/dangling.json"}) {
        ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_uid, owner) << path;
    }
}

// Writes killed halfway leave their new files behind; the next write of that file removes
// them, but never one that a writer still holds, one just made, or another file's.
TEST(StateFileTest, AWriteRemovesWhatKilledWritesOfItsFileLeftBehind) {
    test::TempDir tmp;
    const std::string file = tmp.writeFile("state.json", "[1]");
    const Date hourAgo = dateNow() - std::chrono::hours(1);
    for (const char* name : {"state.json.new-123", "state.json.new-456", "state.json.new-789",
                             "state.json.new-12ab", "other.json.new-123"}) {
        tmp.writeFile(name, "[0");
        if (std::string_view(name) != "state.json.new-789")
            test::setModified(tmp / name, hourAgo);
    }
    // A writer that is still at it holds its new file locked.
    const int writing = ::open((tmp / "state.json.new-456").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    ASSERT_EQ(addNumber(file, 2), StateFile::Saved::written);
    ::close(writing);
    EXPECT_EQ(entries(tmp.path()),
              (QStringList{"other.json.new-123", "state.json", "state.json.lock",
                           "state.json.new-12ab", "state.json.new-456", "state.json.new-789"}));
    EXPECT_EQ(text(StateFile::read(file)), "[1,2]");
}

// Another process that keeps the lock (stopped, or stuck on a slow network disk) holds a
// write up for a bounded time only; the change is not written meanwhile and lands later.
TEST(StateFileTest, ALockHeldElsewhereHoldsAWriteUpForABoundedTime) {
    test::TempDir tmp;
    const std::string file = tmp.writeFile("state.json", "[1]");
    const int holder = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const auto started = std::chrono::steady_clock::now();
    auto write = std::async(std::launch::async, [&] { return addNumber(file, 2); });
    const bool returned = write.wait_for(StateFile::kLockPatience + std::chrono::seconds(3)) ==
                          std::future_status::ready;
    ::close(holder);
    ASSERT_TRUE(returned) << "the write waited for the lock without bound";
    EXPECT_GE(std::chrono::steady_clock::now() - started, StateFile::kLockPatience);
    EXPECT_EQ(write.get(), StateFile::Saved::failed);
    EXPECT_EQ(text(StateFile::read(file)), "[1]");
    EXPECT_EQ(addNumber(file, 2), StateFile::Saved::written);
    EXPECT_EQ(text(StateFile::read(file)), "[1,2]");
}

} // namespace
} // namespace sorvek
