// Every store of the user's state keeps what the user had: given a file it cannot read, it
// keeps that file aside before its first write replaces it, and never replaces what it could
// neither read nor move; a passing error, a full disk or a second process sharing the home
// loses nothing.
#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/LargeFileBaselineStore.h"
#include "Models/PersistentStores.h"
#include "Models/Preferences.h"
#include "Models/RecentScansStore.h"
#include "Models/TempLayout.h"
#include "Models/UsageHistoryStore.h"
#include "Platform/DesktopEntry.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileOwner.h"
#include "Platform/LoginItem.h"
#include "Platform/TrashDirectory.h"
#include "Platform/UniqueFd.h"
#include "Utilities/KeyedStateFile.h"
#include "Utilities/StateFile.h"
#include "support/CapturedLines.h"
#include "support/ChildRole.h"
#include "support/StoppedLockHolder.h"
#include "support/Unprivileged.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace sorvek {
namespace {

bool holdsAll(const std::string& file, const std::vector<std::string>& parts) {
    return std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
        return file.find(part) != std::string::npos;
    });
}

struct Store {
    const char* file;
    bool inConfigFolder;
    // A valid JSON document of the kind the store does not hold.
    const char* wrongKind;
    // Change number `round` (from 1) that writes the file, and the wait for it to be on disk;
    // true when the store says it is.
    std::function<bool(int round)> change;
    // A file of the store's own with records the changes must keep.
    std::string valid;
    // Whether `file` holds what `valid` held and the changes of rounds 1 to `rounds`; none for a
    // change that empties the store.
    std::function<bool(const std::string& file, int rounds)> holds;
    // `valid` with a record added that the store cannot read; empty for a store without
    // records.
    std::string withBadRecord;
};

std::vector<Store> stores() {
    const Date now = dateFromReferenceSeconds(800'000'000.0);
    const auto named = [](const char* prefix, int rounds) {
        std::vector<std::string> parts;
        for (int round = 1; round <= rounds; ++round)
            parts.push_back(prefix + std::to_string(round) + "\"");
        return parts;
    };
    const auto keptAnd = [named](const char* kept, const char* prefix) {
        return [=](const std::string& file, int rounds) {
            std::vector<std::string> parts = named(prefix, rounds);
            parts.push_back(kept);
            return holdsAll(file, parts);
        };
    };
    return {
        {"preferences.json", true, "[1]",
         [](int round) {
             Preferences::setValue(QStringLiteral("pref.round%1").arg(round), true);
             return Preferences::sync();
         },
         R"({"pref.kept": "/kept"})", keptAnd("\"/kept\"", "\"pref.round"), ""},
        {"recent.json", false, R"({"path":"/a"})",
         [=](int round) {
             RecentScansStore::add("/new-" + std::to_string(round), "new", 1, now);
             return RecentScansStore::flush();
         },
         R"([{"path":"/kept","name":"kept","size":1,"date":0}])", keptAnd("\"/kept\"", "\"/new-"),
         R"([{"path":"/kept","name":"kept","size":1,"date":0},{"path":"/bad"}])"},
        {"usage.json", false, R"({"date":0})",
         [=](int round) {
             UsageHistoryStore::record(7, now + std::chrono::hours(24 * round));
             return UsageHistoryStore::flush();
         },
         R"([{"date":0,"usedBytes":123456789}])",
         [](const std::string& file, int rounds) {
             const auto records = QJsonDocument::fromJson(QByteArray::fromStdString(file));
             return holdsAll(file, {"123456789"}) && records.array().size() == 1 + rounds;
         },
         R"([{"date":0,"usedBytes":123456789},{"date":"yesterday"}])"},
        {"largefiles.json", false, R"(["/r/a"])",
         [](int round) {
             LargeFileBaselineStore::newFiles("/r" + std::to_string(round), {"/r/a"});
             return LargeFileBaselineStore::flush();
         },
         R"({"/kept":["/kept/a"]})", keptAnd("\"/kept/a\"", "\"/r"),
         R"({"/kept":["/kept/a"],"/bad":3})"},
        {"cleanup.json", false, R"([{"cleanupCount":3}])",
         [=](int) {
             CleanupHistoryStore::record(5, now);
             return CleanupHistoryStore::flush();
         },
         R"({"totalFreedBytes":1000,"cleanupCount":41})",
         [](const std::string& file, int rounds) {
             const QJsonObject history =
                 QJsonDocument::fromJson(QByteArray::fromStdString(file)).object();
             return history["cleanupCount"].toInteger() == 41 + rounds &&
                    history["totalFreedBytes"].toInteger() == 1000 + 5 * rounds;
         },
         ""},
        {"cleanup-exclusions.json", false, R"({"/keep":true})",
         [](int round) {
             CleanupExclusionsStore::add({"/y-" + std::to_string(round)});
             return CleanupExclusionsStore::flush();
         },
         R"(["/kept"])", keptAnd("\"/kept\"", "\"/y-"), R"(["/kept",3])"},
        // Emptying the list must not skip the look at what it replaces.
        {"cleanup-exclusions.json", false, R"({"/keep":true})",
         [](int) {
             CleanupExclusionsStore::removeAll();
             return CleanupExclusionsStore::flush();
         },
         R"(["/kept"])", nullptr, ""},
    };
}

std::string pathOf(const Store& store) {
    return store.inConfigFolder ? PlatformLayout::current()->configFolder() + "/" + store.file
                                : StateFile::pathInDataFolder(store.file);
}

std::optional<std::string> fileText(const std::string& path) {
    auto bytes = StateFile::read(path);
    return bytes ? std::optional<std::string>(bytes->toStdString()) : std::nullopt;
}

void writeFile(const std::string& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes.data(), qint64(bytes.size()));
}

size_t timesSaid(const std::string& said, const std::string& line) {
    size_t times = 0;
    for (size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1))
        ++times;
    return times;
}

constexpr const char* kNotSaved = "not every change could be saved";

class StateFileRecoveryTest : public test::TempLayoutTest {
protected:
    // The names beside `path` that say it could not be read, whatever kind of entry they are.
    static QStringList setAside(const std::string& path) {
        const QFileInfo info(QString::fromStdString(path));
        return QDir(info.path())
            .entryList({info.fileName() + ".unreadable-*"},
                       QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    void startFrom(const Store& store, const std::string& bytes) {
        resetStores();
        removeAll(dataFolder());
        removeAll(PlatformLayout::current()->configFolder());
        writeFile(pathOf(store), bytes);
    }

    static void removeAll(const std::string& folder) {
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
};

TEST_F(StateFileRecoveryTest, AnUnreadableFileIsKeptAsideByteForByteBeforeItIsReplaced) {
    const std::string tooLarge = "[" + std::string(17 * 1024 * 1024, ' ') + "]";
    for (const Store& store : stores()) {
        const std::vector<std::pair<const char*, std::string>> unreadable = {
            {"truncated", R"([{"path":"/a","na)"},
            {"garbage", "\x01\x02 not json \xff"},
            {"the wrong kind", store.wrongKind},
            {"over the size limit", tooLarge},
            {"valid JSON then NUL bytes", std::string(R"(["/a"])") + std::string(64, '\0')},
        };
        for (const auto& [what, bytes] : unreadable) {
            SCOPED_TRACE(std::string(store.file) + ", " + what);
            resetStores();
            removeAll(dataFolder());
            removeAll(PlatformLayout::current()->configFolder());
            const std::string path = pathOf(store);
            writeFile(path, bytes);

            store.change(1);

            const QStringList aside = setAside(path);
            ASSERT_EQ(aside.size(), 1) << aside.join(", ").toStdString();
            const std::string kept = QFileInfo(QString::fromStdString(path)).path().toStdString() +
                                     "/" + aside.front().toStdString();
            EXPECT_EQ(contents(kept), bytes);
            EXPECT_TRUE(contents(path).has_value()) << "the change was not written";
            EXPECT_NE(contents(path), bytes);

            // Moved once: the next change finds a file of its own.
            store.change(2);
            EXPECT_EQ(setAside(path).size(), 1);
        }
    }
}

TEST_F(StateFileRecoveryTest, WhatIsNotARegularFileIsLeftAsItIs) {
    for (const Store& store : stores()) {
        for (const char* kind : {"a pipe", "a folder"}) {
            SCOPED_TRACE(std::string(store.file) + ", " + kind);
            resetStores();
            removeAll(dataFolder());
            removeAll(PlatformLayout::current()->configFolder());
            const std::string path = pathOf(store);
            const std::string folder = QFileInfo(QString::fromStdString(path)).path().toStdString();
            QDir().mkpath(QString::fromStdString(folder));
            if (std::string_view(kind) == "a pipe")
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else
                tmp.makeDir(path.substr(tmp.path().size() + 1));

            store.change(1); // a pipe would block a reader that waits for a writer

            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_EQ(std::string_view(kind) == "a pipe", S_ISFIFO(st.st_mode));
            EXPECT_EQ(std::string_view(kind) == "a folder", S_ISDIR(st.st_mode));
            EXPECT_TRUE(setAside(path).isEmpty());
        }
    }
}

// A change a store may not write to its file (something it may not replace stands there, from
// the start or put there after a write) is not said to be saved: the store's flush answers false,
// and so does the flush at quit, which says so once.
TEST_F(StateFileRecoveryTest, AChangeAStoreMayNotWriteIsNotSaidToBeSaved) {
    struct Blocker {
        const char* what;
        bool folder;      // else a pipe
        bool afterAWrite; // put there after a change was written
    };
    const Blocker blockers[] = {
        {"a pipe", false, false},
        {"a folder", true, false},
        {"a pipe put there after a write", false, true},
    };
    for (const Store& store : stores()) {
        for (const Blocker& blocker : blockers) {
            SCOPED_TRACE(std::string(store.file) + ", " + blocker.what);
            resetStores();
            removeAll(dataFolder());
            removeAll(PlatformLayout::current()->configFolder());
            const std::string path = pathOf(store);
            QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
            if (blocker.afterAWrite) {
                ASSERT_TRUE(store.change(1));
                ASSERT_EQ(::unlink(path.c_str()), 0);
            }
            if (blocker.folder)
                ASSERT_TRUE(QDir().mkdir(QString::fromStdString(path)));
            else
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

            EXPECT_FALSE(store.change(2));
            bool saved = true;
            const std::string said =
                test::standardErrorOf([&] { saved = PersistentStores::flushAll(); });
            EXPECT_FALSE(saved);
            EXPECT_EQ(timesSaid(said, kNotSaved), 1u) << said;
        }
    }
}

// Uses up the process's file descriptors while it lives, so the next open fails with EMFILE.
class DescriptorsUsedUp {
public:
    DescriptorsUsedUp() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 512);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                usedUp_ = errno == EMFILE;
                break;
            }
            fds_.push_back(fd);
        }
    }
    ~DescriptorsUsedUp() {
        for (int fd : fds_)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    bool usedUp() const { return usedUp_; }

private:
    rlimit saved_{};
    std::vector<int> fds_;
    bool usedUp_ = false;
};

TEST_F(StateFileRecoveryTest, APassingErrorLeavesTheFileWhereItIs) {
    for (const Store& store : stores()) {
        if (!store.holds)
            continue;
        SCOPED_TRACE(store.file);
        startFrom(store, store.valid);
        const std::string path = pathOf(store);
        {
            DescriptorsUsedUp noneLeft;
            ASSERT_TRUE(noneLeft.usedUp());
            store.change(1);
        }
        EXPECT_TRUE(setAside(path).isEmpty()) << setAside(path).join(", ").toStdString();
        EXPECT_EQ(contents(path), store.valid) << "replaced while it could not be read";

        // Once the file can be read, the changes are added to what it holds.
        store.change(2);
        const std::string now = contents(path).value_or("");
        EXPECT_TRUE(store.holds(now, 2)) << now;
        EXPECT_TRUE(setAside(path).isEmpty());
    }
}

TEST_F(StateFileRecoveryTest, AFileThatLostRecordsIsKeptAsItWasOnce) {
    for (const Store& store : stores()) {
        if (store.withBadRecord.empty() || !store.holds)
            continue;
        SCOPED_TRACE(store.file);
        startFrom(store, store.withBadRecord);
        const std::string path = pathOf(store);

        store.change(1);
        QStringList aside = setAside(path);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(contents(QFileInfo(QString::fromStdString(path)).path().toStdString() + "/" +
                           aside.front().toStdString()),
                  store.withBadRecord);
        const std::string now = contents(path).value_or("");
        EXPECT_TRUE(store.holds(now, 1)) << "the good records are kept: " << now;

        // A later start, and a file that still holds the bad record, keep no second copy.
        resetStores();
        store.change(2);
        writeFile(path, store.withBadRecord);
        resetStores();
        store.change(3);
        EXPECT_EQ(setAside(path).size(), 1) << setAside(path).join(", ").toStdString();
    }
}

// A second copy of the program stopped while it held a state file's lock (or a network disk that
// does not answer) never holds a change up for long: a flush and the flush at quit return
// within the bound, the file is left as it was meanwhile, and the change lands once the holder
// is gone. Setting a preference does not wait at all (it is done on the main thread). Every
// store meets its own stopped holder at once, so the waits run side by side.
TEST_F(StateFileRecoveryTest, AStoppedProcessHoldingTheLockHoldsNoChangeUpForLong) {
    using namespace std::chrono;
    // A write that found the lock held may be followed by the flush's own try.
    const auto bound = 2 * StateFile::kLockPatience + seconds(2);
    const std::vector<Store> all = stores();
    std::vector<const Store*> held;
    for (const Store& store : all)
        if (store.holds)
            held.push_back(&store);
    resetStores();
    removeAll(dataFolder());
    removeAll(PlatformLayout::current()->configFolder());
    std::vector<std::unique_ptr<test::StoppedLockHolder>> holders;
    for (const Store* store : held) {
        writeFile(pathOf(*store), store->valid);
        holders.push_back(std::make_unique<test::StoppedLockHolder>(pathOf(*store) + ".lock"));
        ASSERT_TRUE(holders.back()->held()) << store->file;
    }

    auto set = std::async(std::launch::async,
                          [] { Preferences::setValue(QStringLiteral("pref.atOnce"), true); });
    const bool setAtOnce = set.wait_for(milliseconds(500)) == std::future_status::ready;
    std::vector<std::future<bool>> changes;
    for (const Store* store : held)
        changes.push_back(std::async(std::launch::async, [store] { return store->change(1); }));
    std::vector<bool> changed;
    const auto changesDue = steady_clock::now() + bound;
    for (auto& change : changes)
        changed.push_back(change.wait_until(changesDue) == std::future_status::ready);
    // The flush at quit, with a bound of its own: the default six seconds would only make the
    // test wait longer for the same answer.
    const milliseconds quitBound(1000);
    auto quit =
        std::async(std::launch::async, [=] { return PersistentStores::flushAll(quitBound); });
    const bool flushed = quit.wait_for(quitBound + seconds(2)) == std::future_status::ready;
    std::vector<std::optional<std::string>> meanwhile;
    for (const Store* store : held)
        meanwhile.push_back(contents(pathOf(*store)));
    for (auto& holder : holders)
        holder->release();
    set.wait();
    for (auto& change : changes)
        change.wait();
    quit.wait();
    EXPECT_TRUE(setAtOnce) << "setting a preference waited for the lock";
    EXPECT_TRUE(flushed) << "the flush at quit waited for the lock without bound";
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(held[i]->file);
        EXPECT_TRUE(changed[i]) << "a change waited for the lock without bound";
        EXPECT_EQ(meanwhile[i], held[i]->valid);
    }

    EXPECT_TRUE(PersistentStores::flushAll());
    for (const Store* store : held) {
        SCOPED_TRACE(store->file);
        const std::string now = contents(pathOf(*store)).value_or("");
        EXPECT_TRUE(store->holds(now, 1)) << now;
    }
}

// One change of each store and of the windows' frames, made without waiting for it, and what
// its file holds once it has landed.
struct HeldChange {
    std::string path;
    std::function<void()> change;
    const char* landed; // a text the file holds then
};

std::vector<HeldChange> heldChanges() {
    const Date now = dateFromReferenceSeconds(800'000'000.0);
    const std::string config = PlatformLayout::current()->configFolder();
    return {
        {StateFile::pathInDataFolder("recent.json"),
         [=] { RecentScansStore::add("/held", "held", 1, now); }, "\"/held\""},
        {StateFile::pathInDataFolder("usage.json"), [=] { UsageHistoryStore::record(4242, now); },
         "4242"},
        {StateFile::pathInDataFolder("cleanup.json"),
         [=] { CleanupHistoryStore::record(4343, now); }, "4343"},
        {StateFile::pathInDataFolder("cleanup-exclusions.json"),
         [] { CleanupExclusionsStore::add({"/held-exclusion"}); }, "/held-exclusion"},
        // A scan's pool thread waits for its baseline to be compared and written.
        {StateFile::pathInDataFolder("largefiles.json"),
         [] {
             std::thread([] {
                 LargeFileBaselineStore::newFiles("/held-root", {"/held-root/a"});
             }).detach();
         },
         "/held-root/a"},
        {config + "/preferences.json",
         [] { Preferences::setValue(QStringLiteral("pref.held"), 4444); }, "pref.held"},
        {config + "/window-state.json",
         [] {
             PersistentStores::windowFrames().change({{QStringLiteral("frame.Held"), 1}});
         },
         "frame.Held"},
    };
}

// Every state file's lock taken by a second copy of the program that was then stopped.
class EveryLockHeld {
public:
    explicit EveryLockHeld(const std::vector<HeldChange>& changes) {
        for (const HeldChange& held : changes)
            hold(held.path);
    }
    explicit EveryLockHeld(const std::vector<std::string>& paths) {
        for (const std::string& path : paths)
            hold(path);
    }
    bool held() const {
        return std::all_of(holders_.begin(), holders_.end(),
                           [](const auto& holder) { return holder->held(); });
    }
    void release() { holders_.clear(); }

private:
    void hold(const std::string& path) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        holders_.push_back(std::make_unique<test::StoppedLockHolder>(path + ".lock"));
    }

    std::vector<std::unique_ptr<test::StoppedLockHolder>> holders_;
};

bool landed(const HeldChange& held) {
    return fileText(held.path).value_or("").find(held.landed) != std::string::npos;
}

// Quit with every lock held by a stopped process: the stores and the windows' frames wait for
// one bound together, not one each, and quit says once that not everything was saved; once the
// locks are free, a quit saves everything, the windows' frames included.
TEST_F(StateFileRecoveryTest, QuitWaitsOneBoundForEveryStoreTogether) {
    using namespace std::chrono;
    const std::vector<HeldChange> changes = heldChanges();
    EveryLockHeld locks(changes);
    ASSERT_TRUE(locks.held());
    for (const HeldChange& held : changes)
        held.change();
    const milliseconds bound(3000);
    bool saved = true;
    steady_clock::duration took{};
    const std::string said = test::standardErrorOf([&] {
        const auto started = steady_clock::now();
        saved = PersistentStores::flushAll(bound);
        took = steady_clock::now() - started;
    });
    EXPECT_FALSE(saved);
    EXPECT_LT(took, bound + milliseconds(1000))
        << duration_cast<milliseconds>(took).count() << " ms";
    size_t lines = 0;
    for (size_t at = said.find("not every change"); at != std::string::npos;
         at = said.find("not every change", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
    for (const HeldChange& held : changes)
        EXPECT_FALSE(landed(held)) << held.path;

    locks.release();
    EXPECT_TRUE(PersistentStores::flushAll());
    for (const HeldChange& held : changes)
        EXPECT_TRUE(landed(held)) << held.path << ": " << fileText(held.path).value_or("(none)");
}

// A change that met a lock held elsewhere does not wait for the next change or for quit: it is
// tried again every few seconds and lands soon after the lock is free, with nothing else done.
TEST_F(StateFileRecoveryTest, AChangeHeldUpByALockLandsOnItsOwnOnceTheLockIsFree) {
    using namespace std::chrono;
    const std::vector<HeldChange> changes = heldChanges();
    EveryLockHeld locks(changes);
    ASSERT_TRUE(locks.held());
    for (const HeldChange& held : changes)
        held.change();
    // Every first try has met the lock and given up.
    std::this_thread::sleep_for(StateFile::kLockPatience + milliseconds(1000));
    for (const HeldChange& held : changes)
        EXPECT_FALSE(landed(held)) << held.path;
    locks.release();
    const auto released = steady_clock::now();
    EXPECT_TRUE(test::waitUntil(
        [&] { return std::all_of(changes.begin(), changes.end(), landed); },
        int(duration_cast<milliseconds>(2 * StateFile::kRetryPause + StateFile::kLockPatience)
                .count())));
    for (const HeldChange& held : changes)
        EXPECT_TRUE(landed(held)) << held.path;
    EXPECT_LT(steady_clock::now() - released, seconds(10));
}

// A change held up by a lock is tried again later on the file as it is then, and only its own
// change is made there: a preference or a root's baseline another copy of the program saved
// meanwhile (it held the lock) is not overwritten with the older value, and the preference is
// taken in; a clear removes only the entries there were when it was asked for, not those another
// copy added.
TEST_F(StateFileRecoveryTest, AHeldChangeKeepsWhatAnotherCopySavedMeanwhile) {
    const std::string config = PlatformLayout::current()->configFolder();
    const std::string seenScan = R"({"path":"/seen","name":"seen","size":1,"date":0})";
    const std::string addedScan = R"({"path":"/added","name":"added","size":2,"date":0})";
    std::future<std::vector<std::string>> baselineHeld;
    struct Case {
        const char* what;
        std::string path;
        std::string before;
        std::function<void()> held; // made while the other copy holds the lock
        std::string saved;          // the file as the other copy saved it then
        std::function<bool(const std::string& file)> holds;
    };
    const Case cases[] = {
        {"a preference", config + "/preferences.json", R"({"pref.shared":0,"pref.kept":"kept"})",
         [] {
             Preferences::value(QStringLiteral("pref.shared"));
             Preferences::setValue(QStringLiteral("pref.shared"), 1);
             Preferences::setValue(QStringLiteral("pref.mine"), 1);
         },
         R"({"pref.shared":2,"pref.kept":"kept"})",
         [](const std::string& file) {
             const QJsonObject prefs =
                 QJsonDocument::fromJson(QByteArray::fromStdString(file)).object();
             return prefs ==
                        QJsonObject{{"pref.shared", 2}, {"pref.mine", 1}, {"pref.kept", "kept"}} &&
                    Preferences::value(QStringLiteral("pref.shared")).toInt() == 2;
         }},
        {"a root's baseline", StateFile::pathInDataFolder("largefiles.json"),
         R"({"/root":["/root/old"]})",
         [&] {
             baselineHeld = std::async(std::launch::async, [] {
                 return LargeFileBaselineStore::newFiles("/root", {"/root/mine"});
             });
         },
         R"({"/root":["/root/newer"]})",
         [](const std::string& file) { return file == R"({"/root":["/root/newer"]})"; }},
        {"a clear of the recent scans", StateFile::pathInDataFolder("recent.json"),
         "[" + seenScan + "]",
         [] {
             RecentScansStore::load();
             RecentScansStore::removeAll();
         },
         "[" + addedScan + "," + seenScan + "]",
         [](const std::string& file) {
             return holdsAll(file, {"\"/added\""}) && !holdsAll(file, {"\"/seen\""});
         }},
        {"a clear of the cleanup exclusions",
         StateFile::pathInDataFolder("cleanup-exclusions.json"), R"(["/seen"])",
         [] {
             CleanupExclusionsStore::load();
             CleanupExclusionsStore::removeAll();
         },
         R"(["/added","/seen"])", [](const std::string& file) { return file == R"(["/added"])"; }},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        writeFile(c.path, c.before);
        paths.push_back(c.path);
    }
    EveryLockHeld locks(paths);
    ASSERT_TRUE(locks.held());
    for (const Case& c : cases)
        c.held();
    // The first tries of the preference and the baseline have met the lock and given up (they
    // look at the file as they give up).
    EXPECT_FALSE(Preferences::sync());
    EXPECT_EQ(baselineHeld.get(), std::vector<std::string>{});
    for (const Case& c : cases) {
        EXPECT_EQ(fileText(c.path), c.before) << c.what;
        ASSERT_TRUE(StateFile::replaceFile(c.path, QByteArray::fromStdString(c.saved)));
    }
    locks.release();

    EXPECT_TRUE(PersistentStores::flushAll());
    for (const Case& c : cases) {
        const std::string file = fileText(c.path).value_or("(none)");
        EXPECT_TRUE(c.holds(file)) << c.what << ": " << file;
    }
}

// Every entry below `folder` with what it holds (a link as its target's text), in order.
std::vector<std::string> treeOf(const std::string& folder) {
    std::vector<std::string> tree;
    QDirIterator it(QString::fromStdString(folder),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        std::string line = entry.filePath().toStdString();
        struct stat st {};
        ::lstat(line.c_str(), &st);
        line += " uid " + std::to_string(st.st_uid) + " mode " + std::to_string(st.st_mode) +
                " changed " + std::to_string(st.st_ctim.tv_sec) + "." +
                std::to_string(st.st_ctim.tv_nsec);
        if (S_ISREG(st.st_mode))
            line += " = " + fileText(entry.filePath().toStdString()).value_or("(unreadable)");
        tree.push_back(line);
    }
    std::sort(tree.begin(), tree.end());
    return tree;
}

// What changed between two trees of treeOf, was added or went, shortened.
std::vector<std::string> changesBetween(const std::vector<std::string>& before,
                                        const std::vector<std::string>& after) {
    std::vector<std::string> changed;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(changed));
    for (std::string& line : changed)
        line = line.substr(0, 160);
    return changed;
}

// Run as the superuser with a user's HOME (sudo -E, su without -), the user's links are not
// followed out of the home: a state folder or file that leads to something the home's owner
// does not own is left alone (nothing there is written, renamed, set aside or created), with one
// line on standard error for each.
TEST_F(StateFileRecoveryTest, ARunAsTheSuperuserFollowsNoLinkOutOfTheUsersHome) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one on another user's home";
    const uid_t owner = test::kUnprivilegedId;
    const auto layout = PlatformLayout::current();
    // The superuser's own folders and files, which the home's owner linked to.
    test::TempDir rootOwned;
    rootOwned.writeFile("data/usage.json", "not a usage history");
    rootOwned.writeFile("data/largefiles.json", R"({"/kept":["/kept/a"]})");
    rootOwned.writeFile("preferences.json", R"({"pref.kept": 1})");
    rootOwned.makeDir("autostart");
    rootOwned.makeDir("applications");
    rootOwned.makeDir("Trash");
    const std::string config = layout->configFolder();
    for (const std::string& folder : {layout->xdgDataHome, config})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::pair<std::string, std::string> links[] = {
        {layout->dataFolder(), rootOwned / "data"},
        {config + "/preferences.json", rootOwned / "preferences.json"},
        {layout->xdgConfigHome + "/autostart", rootOwned / "autostart"},
        {layout->xdgDataHome + "/applications", rootOwned / "applications"},
        {layout->xdgDataHome + "/Trash", rootOwned / "Trash"},
    };
    for (const auto& [link, target] : links)
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
    for (const std::string& path :
         {tmp.path(), tmp / ".local", layout->xdgDataHome, layout->xdgConfigHome, config}) {
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
    }
    for (const auto& [link, target] : links)
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << link;
    const std::string item = tmp.writeFile("item.txt", "x");
    ASSERT_EQ(::chown(item.c_str(), owner, owner), 0);
    const std::vector<std::string> before = treeOf(rootOwned.path());

    const Date now = dateFromReferenceSeconds(800'000'000.0);
    bool autostart = true, desktopEntry = true, savedAtQuit = false;
    std::optional<TrashDirectory> trash;
    int trashError = 0;
    const std::string said = test::standardErrorOf([&] {
        for (int round = 1; round <= 2; ++round) {
            UsageHistoryStore::record(7, now + std::chrono::hours(24 * round));
            LargeFileBaselineStore::newFiles("/r" + std::to_string(round), {"/r/a"});
            RecentScansStore::add("/scanned", "scanned", 1, now);
            CleanupHistoryStore::record(5, now);
            CleanupExclusionsStore::add({"/ignored"});
            Preferences::setValue(QStringLiteral("pref.round"), round);
            savedAtQuit = PersistentStores::flushAll() || savedAtQuit;
        }
        autostart = LoginItem::registerExecutable("/opt/sorvek/sorvek");
        desktopEntry =
            DesktopEntry::install(QStringLiteral("org.example.sorvek"), "/opt/sorvek/sorvek");
        UniqueFd parent(::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        const auto id = FileIdentity::of(parent.get(), "item.txt");
        if (id)
            trash = TrashDirectory::forItem(parent.get(), *id, &trashError);
    });

    EXPECT_EQ(treeOf(rootOwned.path()), before);
    // The changes the link rule kept from their files are not saved, and each quit says so.
    EXPECT_FALSE(savedAtQuit);
    EXPECT_EQ(timesSaid(said, kNotSaved), 2u) << said;
    EXPECT_FALSE(autostart);
    EXPECT_FALSE(desktopEntry);
    EXPECT_FALSE(trash.has_value());
    EXPECT_EQ(trashError, EACCES);
    EXPECT_EQ(fileText(item), "x");
    // One line for each entry that leads out, however often it was to be written.
    for (const auto& [link, target] : links) {
        size_t lines = 0;
        for (size_t at = said.find(link + " leads to"); at != std::string::npos;
             at = said.find(link + " leads to", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << link << "\n" << said;
    }
}

// Every entry below `folder`, links not followed, that `owner` does not own.
std::vector<std::string> notOwnedBy(const std::string& folder, uid_t owner) {
    std::vector<std::string> others;
    QDirIterator it(QString::fromStdString(folder),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const std::string path = it.next().toStdString();
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && st.st_uid != owner)
            others.push_back(path + " uid " + std::to_string(st.st_uid));
    }
    return others;
}

void giveAway(const std::string& folder, uid_t owner) {
    ::lchown(folder.c_str(), owner, owner);
    QDirIterator it(QString::fromStdString(folder),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(it.next().toStdString().c_str(), owner, owner);
}

// Every save a run makes at once: each store, the autostart and desktop entries, and the Trash
// for a user's item in `itemFolder`. Whether every change was said to be saved, and the Trash.
struct SaveAll {
    bool saved = false;
    std::optional<TrashDirectory> trash;
    int trashError = 0;
};

SaveAll saveEverything(const std::string& itemFolder) {
    const Date now = dateFromReferenceSeconds(800'000'000.0);
    SaveAll result;
    UsageHistoryStore::record(7, now + std::chrono::hours(24));
    LargeFileBaselineStore::newFiles("/r", {"/r/a"});
    RecentScansStore::add("/scanned", "scanned", 1, now);
    CleanupHistoryStore::record(5, now);
    CleanupExclusionsStore::add({"/ignored"});
    Preferences::setValue(QStringLiteral("pref.round"), 1);
    result.saved = PersistentStores::flushAll();
    result.saved = LoginItem::registerExecutable("/opt/sorvek/sorvek") && result.saved;
    result.saved =
        DesktopEntry::install(QStringLiteral("org.example.sorvek"), "/opt/sorvek/sorvek") &&
        result.saved;
    UniqueFd parent(::open(itemFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (const auto id = FileIdentity::of(parent.get(), "item.txt"))
        result.trash = TrashDirectory::forItem(parent.get(), *id, &result.trashError);
    return result;
}

// Run as the superuser with a HOME (and XDG folders) as sudo -E leaves them, the home is the
// run's own only when no other user could have changed the way to it. Where a user could (a
// folder of theirs above the home, a link of theirs on the way, a folder on the way others may
// write in without the sticky bit), whatever the way leads to is not the run's: the superuser's
// own folder found there is left as it was (no state file set aside or replaced, no lock, no
// Trash made), and the changes are not said to be saved.
TEST_F(StateFileRecoveryTest,
       ARunAsTheSuperuserTakesAHomeAsItsOwnOnlyWhereNoUserCouldChangeTheWay) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one with another user's way to the home";
    const uid_t user = test::kUnprivilegedId;
    struct Case {
        const char* what;
        // Makes the way below `top` (the superuser's); answers HOME. The superuser's folder
        // the way leads to is `top`/mine.
        std::function<std::string(const test::TempDir& top)> home;
        bool own;
    };
    const auto linkTo = [](const std::string& link, const std::string& target, uid_t owner) {
        return ::symlink(target.c_str(), link.c_str()) == 0 &&
               ::lchown(link.c_str(), owner, owner) == 0;
    };
    const auto folder = [](const std::string& path, mode_t mode, uid_t owner, gid_t group) {
        return ::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), owner, group) == 0 &&
               ::chmod(path.c_str(), mode) == 0;
    };
    const std::vector<Case> cases = {
        {"the home a link in a folder of the user's",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "user", 0755, user, user));
             EXPECT_TRUE(linkTo(top / "user/home", top / "mine", user));
             return top / "user/home";
         },
         false},
        {"a link of the user's on the way",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(linkTo(top / "way", top.path(), user));
             return top / "way/mine";
         },
         false},
        {"a folder on the way anyone may write in",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "shared", 0777, 0, 0));
             EXPECT_TRUE(linkTo(top / "shared/home", top / "mine", 0));
             return top / "shared/home";
         },
         false},
        {"a folder on the way the user's group may write in",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "group", 0775, 0, user));
             EXPECT_TRUE(linkTo(top / "group/home", top / "mine", 0));
             return top / "group/home";
         },
         false},
        {"a sticky folder anyone may write in, the link the superuser's",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "sticky", 01777, 0, 0));
             EXPECT_TRUE(linkTo(top / "sticky/home", top / "mine", 0));
             return top / "sticky/home";
         },
         true},
        {"the superuser's own way", [](const test::TempDir& top) { return top / "mine"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir top;
        const std::string mine = top.makeDir("mine");
        const std::string home = c.home(top);
        PlatformLayout::setCurrent(PlatformLayout::underHome(home, tmp / "root"));
        resetStores();
        const auto layout = PlatformLayout::current();
        // The superuser's own state, which the way now leads to.
        const std::string preferences = layout->configFolder() + "/preferences.json";
        const std::string recent = dataFile("recent.json");
        writeFile(preferences, R"({"pref.kept": 1})");
        writeFile(recent, R"([{"path":"/kept","name":"kept","size":1,"date":0}])");
        ASSERT_TRUE(
            QFileInfo(QString::fromStdString(mine + "/.config/Sorvek/preferences.json")).isFile());
        // The user's item, for the Trash.
        const std::string item = top.writeFile("item.txt", "x");
        ASSERT_EQ(::chown(item.c_str(), user, user), 0);
        const std::vector<std::string> before = treeOf(mine);

        SaveAll saved;
        const std::string said = test::standardErrorOf([&] { saved = saveEverything(top.path()); });
        resetStores();

        if (c.own) {
            EXPECT_TRUE(saved.saved);
            EXPECT_TRUE(saved.trash.has_value()) << std::strerror(saved.trashError);
            EXPECT_NE(fileText(recent).value_or("").find("/scanned"), std::string::npos);
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(changesBetween(before, treeOf(mine)), std::vector<std::string>());
        EXPECT_FALSE(saved.saved);
        EXPECT_FALSE(saved.trash.has_value());
        EXPECT_EQ(saved.trashError, EACCES);
        EXPECT_EQ(fileText(item), "x");
        EXPECT_NE(said.find(home), std::string::npos) << said;
    }
}

// Run as the superuser with a HOME and XDG folders as sudo -E leaves them, the home and every
// XDG folder outside it are one user's, or nothing is written there: the way to each counts the
// owners of the way to the home too. Each refusal is said once, in words that name it, and no
// store or entry repeats it in its own words.
TEST_F(StateFileRecoveryTest, ARunAsTheSuperuserKeepsToOneUserAlongTheHomeAndItsXdgFolders) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one on other users' folders";
    const uid_t user = test::kUnprivilegedId, second = test::kUnprivilegedId - 1;
    const auto folder = [](const std::string& path, uid_t owner) {
        return ::mkdir(path.c_str(), 0755) == 0 && ::chown(path.c_str(), owner, owner) == 0;
    };
    struct Case {
        const char* what;
        // Makes the folders below `top` (the superuser's); answers the layout.
        std::function<PlatformLayout(const test::TempDir& top)> layout;
        // What the one line says; empty where everything is saved.
        std::string reason;
    };
    const auto outside = [&](const test::TempDir& top, const std::string& home) {
        PlatformLayout layout = PlatformLayout::underHome(home, top / "root");
        EXPECT_TRUE(folder(top / "u/data", user));
        EXPECT_TRUE(folder(top / "u/config", user));
        layout.xdgDataHome = top / "u/data";
        layout.xdgConfigHome = top / "u/config";
        return layout;
    };
    const std::vector<Case> cases = {
        {"XDG folders outside the home, all the user's",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "u", user));
             EXPECT_TRUE(folder(top / "u/home", user));
             return outside(top, top / "u/home");
         },
         ""},
        {"a second user's link on the way to the home",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "u", user));
             EXPECT_TRUE(folder(top / "u/home", user));
             EXPECT_EQ(::symlink("home", (top / "u/way").c_str()), 0);
             EXPECT_EQ(::lchown((top / "u/way").c_str(), second, second), 0);
             return PlatformLayout::underHome(top / "u/way", top / "root");
         },
         "other users can change the way to"},
        {"XDG folders the user's, the home below a second user's folder",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "u", user));
             EXPECT_TRUE(folder(top / "v", second));
             EXPECT_TRUE(folder(top / "v/home", user));
             return outside(top, top / "v/home");
         },
         "other users can change the way to"},
        {"a missing XDG data folder in the user's folder",
         [&](const test::TempDir& top) {
             EXPECT_TRUE(folder(top / "u", user));
             EXPECT_TRUE(folder(top / "u/home", user));
             PlatformLayout layout = PlatformLayout::underHome(top / "u/home", top / "root");
             layout.xdgDataHome = top / "u/missing";
             return layout;
         },
         "u/missing does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir top;
        PlatformLayout::setCurrent(c.layout(top));
        resetStores();
        const std::string item = top.writeFile("item.txt", "x");
        ASSERT_EQ(::chown(item.c_str(), user, user), 0);

        SaveAll saved;
        const std::string said = test::standardErrorOf([&] {
            for (int round = 0; round < 2; ++round)
                saved = saveEverything(top.path());
        });
        resetStores();

        // Nothing the superuser made stays its own, wherever it went.
        std::vector<std::string> superusers;
        for (const char* below : {"u", "v"}) {
            for (const std::string& entry : notOwnedBy(top / below, user)) {
                if (entry.ends_with(" uid 0"))
                    superusers.push_back(entry);
            }
        }
        EXPECT_EQ(superusers, std::vector<std::string>());
        std::vector<std::string> lines;
        for (const QString& line : QString::fromStdString(said).split('\n', Qt::SkipEmptyParts)) {
            if (!line.contains(QLatin1String(kNotSaved)))
                lines.push_back(line.toStdString());
        }
        if (c.reason.empty()) {
            EXPECT_TRUE(saved.saved);
            EXPECT_TRUE(saved.trash.has_value()) << std::strerror(saved.trashError);
            EXPECT_TRUE(fileText(top / "u/data/Sorvek/recent.json").has_value());
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_FALSE(saved.saved);
        EXPECT_FALSE(saved.trash.has_value());
        EXPECT_EQ(saved.trashError, EACCES);
        EXPECT_EQ(fileText(item), "x");
        // Once for each folder refused, however often it was to be written.
        EXPECT_FALSE(lines.empty()) << said;
        for (const std::string& line : lines) {
            EXPECT_NE(line.find(c.reason), std::string::npos) << said;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << said;
        }
    }
}

// With SORVEK_TEST_ROOT as its /, so nothing lands in the machine's own: writes a state file
// into `/` given as the data folder, then as the config folder, and prints what each answered.
int slashAsAnXdgFolder() {
    const QByteArray root = qgetenv("SORVEK_TEST_ROOT");
    if (::chroot(root.constData()) != 0 || ::chdir("/") != 0) {
        std::printf("no chroot: %s\n", std::strerror(errno));
        return 3;
    }
    std::string answers;
    for (const bool data : {true, false}) {
        PlatformLayout layout = PlatformLayout::underHome("/home", "/");
        (data ? layout.xdgDataHome : layout.xdgConfigHome) = "/";
        PlatformLayout::setCurrent(layout);
        bool refused = false;
        const bool written = StateFile::writeAtomically(
            (data ? layout.dataFolder() : layout.configFolder()) + "/state.json", "{}", &refused);
        answers += std::string(written ? "written" : "not written") + (refused ? " refused;" : ";");
    }
    std::printf("answers: %s\n", answers.c_str());
    std::fflush(stdout);
    return 0;
}
const bool slashRole = test::registerChildRole("slash-as-an-xdg-folder", &slashAsAnXdgFolder);

// `/` as an XDG folder is above every path: the way to it is checked as any other's, and a run
// as the superuser on a user's home writes nothing into the superuser's `/`.
TEST_F(StateFileRecoveryTest, ARunAsTheSuperuserTakesSlashAsAnXdgFolderLikeAnyOther) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one on another user's home";
    test::TempDir root;
    const std::string home = root.makeDir("home");
    ASSERT_EQ(::chown(home.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
    // A process of its own rather than a fork of this threaded one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORVEK_TEST_ROOT"), QString::fromStdString(root.path()));
    const auto [status, output] = test::runChildRoleProcess("slash-as-an-xdg-folder", env);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("answers: not written refused;not written refused;\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(QDir(QString::fromStdString(root.path()))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("home")});
}

// A run privileged only by CAP_DAC_OVERRIDE (not the superuser, without CAP_CHOWN) cannot give
// what it makes to the home's owner: it makes and changes nothing there, neither state nor Trash,
// and says why; also where the user's folders are already there and nothing would be made but
// the files themselves (which would stay the run's own).
TEST_F(StateFileRecoveryTest, ARunThatCannotGiveAwayMakesNothingInAnotherUsersHome) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to start a run as another user holding only "
                        "CAP_DAC_OVERRIDE";
    const uid_t user = test::kUnprivilegedId, runner = test::kUnprivilegedId - 1;
    const struct {
        const char* what;
        std::vector<const char*> folders; // below the home
        std::vector<const char*> files;
    } cases[] = {
        {"an empty home", {}, {}},
        {"the user's folders there",
         {".local/share/Sorvek", ".local/share/Trash/files", ".local/share/Trash/info"},
         {".local/share/Sorvek/recent.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir top;
        const std::string home = top.makeDir("home");
        for (const char* folder : c.folders)
            top.makeDir("home/" + std::string(folder));
        for (const char* file : c.files)
            top.writeFile("home/" + std::string(file), "[]");
        giveAway(home, user);
        ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
        const std::string item = top.writeFile("item.txt", "x");
        ASSERT_EQ(::chown(item.c_str(), user, user), 0);
        test::makeReachable(top.path());
        const std::vector<std::string> before = treeOf(home);
        std::string whyNot;
        std::string said;
        std::optional<std::string> answer;
        said = test::standardErrorOf([&] {
            answer = test::runInChild(
                [&] {
                    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
                    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
                    caps[0].effective = caps[0].permitted = CAP_TO_MASK(CAP_DAC_OVERRIDE);
                    if (::prctl(PR_SET_KEEPCAPS, 1) != 0 || ::setgroups(0, nullptr) != 0 ||
                        ::setresgid(runner, runner, runner) != 0 ||
                        ::setresuid(runner, runner, runner) != 0 ||
                        ::syscall(SYS_capset, &header, caps) != 0)
                        return std::string("no switch: ") + std::strerror(errno);
                    PlatformLayout::setCurrent(PlatformLayout::underHome(home, top / "root"));
                    bool refused = false;
                    const bool written = StateFile::writeAtomically(
                        PlatformLayout::current()->dataFolder() + "/recent.json", "[1]", &refused);
                    UniqueFd parent(::open(top.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
                    const auto id = FileIdentity::of(parent.get(), "item.txt");
                    int error = 0;
                    TrashDirectory::Refusal refusal = TrashDirectory::Refusal::none;
                    const bool trash =
                        id && TrashDirectory::forItem(parent.get(), *id, &error, &refusal);
                    return std::string(written ? "written" : "not written") +
                           (refused ? " refused" : "") + (trash ? "; Trash" : "; no Trash") +
                           (refusal == TrashDirectory::Refusal::cannotGiveAway ? " for that" : "");
                },
                &whyNot);
        });
        ASSERT_TRUE(answer.has_value()) << whyNot;
        if (answer->starts_with("no switch"))
            GTEST_SKIP() << *answer;
        EXPECT_EQ(*answer, "not written refused; no Trash for that");
        EXPECT_EQ(changesBetween(before, treeOf(home)), std::vector<std::string>());
        EXPECT_EQ(timesSaid(said, "cannot give what it makes"), 1u) << said;
    }
}

// Two stores of a run as the superuser make the same missing folder in the user's home at once:
// the first is held where it has made the folder and not yet given it to the user, and the second
// opens the way meanwhile. The folder takes its name only once it is the user's, so the second
// never meets it as the superuser's: both save, nothing is said, and all is the user's.
TEST_F(StateFileRecoveryTest, AFolderMadeForTheUserIsTheirsBeforeAnotherStoreMeetsIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one on another user's home";
    const uid_t owner = test::kUnprivilegedId;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PlatformLayout::current()->xdgDataHome)));
    giveAway(tmp.path(), owner);
    ASSERT_FALSE(QFileInfo::exists(QString::fromStdString(dataFolder())));
    // The first folder made is held until released; any later one goes on.
    std::promise<void> held, release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> made{0};
    FileOwner::setBeforeGivingFolderForTesting([&held, released, &made] {
        if (made++ == 0) {
            held.set_value();
            released.wait();
        }
    });
    bool releasedYet = false;
    const auto releaseFirst = [&] {
        if (!std::exchange(releasedYet, true))
            release.set_value();
    };
    const auto done = qScopeGuard([&] {
        releaseFirst();
        FileOwner::setBeforeGivingFolderForTesting(nullptr);
    });
    const Date now = dateFromReferenceSeconds(800'000'000.0);

    bool first = false, second = false;
    const std::string said = test::standardErrorOf([&] {
        RecentScansStore::add("/scanned", "scanned", 1, now);
        std::future<bool> firstDone =
            std::async(std::launch::async, [] { return RecentScansStore::flush(); });
        const bool wasHeld =
            held.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        if (wasHeld) {
            UsageHistoryStore::record(7, now);
            second = UsageHistoryStore::flush();
        }
        releaseFirst();
        first = firstDone.get();
        EXPECT_TRUE(wasHeld) << "the first store never made the folder";
    });

    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(said, "");
    EXPECT_EQ(notOwnedBy(tmp.path(), owner), std::vector<std::string>());
    EXPECT_NE(fileText(dataFile("recent.json")).value_or("").find("/scanned"), std::string::npos);
    EXPECT_NE(fileText(dataFile("usage.json")).value_or("").find("usedBytes"), std::string::npos);
}

// A state file in the user's home that is a link to a file the user owns, in a folder of the
// superuser's: a run as the superuser follows it nowhere, as a write there (a new file, then a
// rename) changes the superuser's folder.
TEST_F(StateFileRecoveryTest, ARunAsTheSuperuserFollowsNoLinkToTheUsersFileInTheSuperusersFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one on another user's home";
    const uid_t owner = test::kUnprivilegedId;
    test::TempDir rootOwned;
    std::vector<Store> all = stores();
    std::erase_if(all, [](const Store& store) { return !store.holds; });
    for (const Store& store : all) {
        SCOPED_TRACE(store.file);
        resetStores();
        removeAll(tmp.path());
        // The user's own file, kept in the superuser's folder.
        const std::string target = rootOwned.writeFile(store.file, store.valid);
        ASSERT_EQ(::chown(target.c_str(), owner, owner), 0);
        const std::string path = pathOf(store);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(path)).path()));
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
        giveAway(tmp.path(), owner);
        const std::vector<std::string> before = treeOf(rootOwned.path());

        bool changed = true;
        const std::string said = test::standardErrorOf([&] { changed = store.change(1); });

        EXPECT_EQ(changesBetween(before, treeOf(rootOwned.path())), std::vector<std::string>());
        EXPECT_FALSE(changed);
        EXPECT_NE(said.find(path + " leads to"), std::string::npos) << said;
        ::unlink(path.c_str());
    }
}

// The entries the owner exchanges with their ".swap" links, one a line.
constexpr const char* kExchangedVariable = "SORVEK_TEST_EXCHANGED";

// The home's owner, as user 65534: exchanges each entry named in kExchangedVariable with its
// ".swap" link, again and again, says "exchanging" once every entry has been exchanged, stops
// when standard input has something to read or ends, and puts every entry back. Says the fewest
// exchanges of an entry; 0 when every exchange went through, 77 when it cannot switch users.
int exchangeEntries() {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(test::kUnprivilegedId) != 0 ||
                             ::setuid(test::kUnprivilegedId) != 0))
        return 77;
    const QStringList names = qEnvironmentVariable(kExchangedVariable).split('\n');
    std::vector<std::string> entries;
    for (const QString& name : names)
        entries.push_back(name.toStdString());
    std::vector<long> exchanges(entries.size());
    const auto exchange = [&](size_t i) {
        if (::renameat2(AT_FDCWD, entries[i].c_str(), AT_FDCWD, (entries[i] + ".swap").c_str(),
                        RENAME_EXCHANGE) != 0)
            return false;
        ++exchanges[i];
        return true;
    };
    int failures = 0;
    for (bool first = true;; first = false) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!exchange(i)) {
                std::printf("cannot exchange %s: %s\n", entries[i].c_str(), std::strerror(errno));
                ++failures;
                break;
            }
        }
        if (failures)
            break;
        if (first) {
            std::printf("exchanging\n");
            std::fflush(stdout);
        }
        pollfd told{STDIN_FILENO, POLLIN, 0};
        if (::poll(&told, 1, 0) != 0)
            break;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (exchanges[i] % 2 != 0 && !exchange(i)) {
            std::printf("cannot put back %s\n", entries[i].c_str());
            ++failures;
        }
    }
    std::printf("fewest exchanges %ld\n", *std::min_element(exchanges.begin(), exchanges.end()));
    return failures == 0 ? 0 : 1;
}
const bool exchangeRole = test::registerChildRole("exchange-entries", &exchangeEntries);

// The same run while the home's owner keeps exchanging the folders it writes in, or the file
// itself, with a link to the superuser's of the same kind (renameat2 RENAME_EXCHANGE), so that
// the way changes between any two steps of a write: no step lands in the superuser's folders,
// and what the run leaves in the home stays the owner's.
TEST_F(StateFileRecoveryTest, ALinkSwappedInDuringARunAsTheSuperuserRedirectsNoWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to run as one on another user's home";
    const uid_t owner = test::kUnprivilegedId;
    const auto layout = PlatformLayout::current();
    test::TempDir rootOwned;
    rootOwned.writeFile("data/usage.json", R"([{"date":0,"usedBytes":1}])");
    rootOwned.writeFile("data/largefiles.json", R"({"/kept":["/kept/a"]})");
    rootOwned.writeFile("data/recent.json", "[]");
    rootOwned.writeFile("config/preferences.json", R"({"pref.kept": 1})");
    rootOwned.writeFile("autostart/sorvek.desktop", "[Desktop Entry]\n");
    rootOwned.writeFile("applications/org.example.sorvek.desktop", "[Desktop Entry]\n");
    const Date now = dateFromReferenceSeconds(800'000'000.0);
    const auto executable = [](int round) {
        return "/opt/sorvek-" + std::to_string(round) + "/sorvek";
    };
    // Each writer and the entry on its way that the owner exchanges.
    struct Writer {
        std::string swapped;
        const char* rootEntry;
        std::function<void(int round)> write;
    };
    const std::vector<Writer> writers = {
        {layout->dataFolder(), "data",
         [&](int round) {
             UsageHistoryStore::record(7, now + std::chrono::hours(24 * round));
             LargeFileBaselineStore::newFiles("/r" + std::to_string(round), {"/r/a"});
             RecentScansStore::add("/scanned-" + std::to_string(round), "scanned", 1, now);
             CleanupHistoryStore::record(5, now);
             CleanupExclusionsStore::add({"/ignored-" + std::to_string(round)});
             PersistentStores::flushAll();
         }},
        {layout->configFolder(), "config",
         [](int round) {
             Preferences::setValue(QStringLiteral("pref.round"), round);
             PersistentStores::flushAll();
         }},
        {LoginItem::entryPath().toStdString(), "autostart/sorvek.desktop",
         [&](int round) {
             LoginItem::registerExecutable(QString::fromStdString(executable(round)));
         }},
        {layout->xdgDataHome + "/applications", "applications",
         [&](int round) {
             DesktopEntry::install(QStringLiteral("org.example.sorvek"), executable(round));
         }},
    };
    std::vector<std::string> entries;
    for (const Writer& writer : writers) {
        const QString swapped = QString::fromStdString(writer.swapped);
        const bool folder = QFileInfo(QString::fromStdString(rootOwned / writer.rootEntry)).isDir();
        ASSERT_TRUE(QDir().mkpath(folder ? swapped : QFileInfo(swapped).path()));
        const std::string link = writer.swapped + ".swap";
        ASSERT_EQ(::symlink((rootOwned / writer.rootEntry).c_str(), link.c_str()), 0) << link;
        entries.push_back(writer.swapped);
    }
    giveAway(tmp.path(), owner);
    // The home holds every file before the race starts.
    int rounds = 0;
    for (const Writer& writer : writers)
        writer.write(rounds);
    for (const std::string& file :
         {dataFile("usage.json"), dataFile("largefiles.json"), dataFile("recent.json"),
          layout->configFolder() + "/preferences.json", LoginItem::entryPath().toStdString(),
          layout->xdgDataHome + "/applications/org.example.sorvek.desktop"})
        ASSERT_TRUE(fileText(file).has_value()) << file;
    const std::vector<std::string> before = treeOf(rootOwned.path());

    // The owner, in a process of its own (this test program started again, so that nothing it
    // does depends on the locks this process's threads hold): it exchanges the entries until
    // told to stop, then puts every one back. The race lasts a number of save rounds, not a
    // time, so that a slow machine races as much as a fast one.
    constexpr int kRoundsInTheRace = 40;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList entryList;
    for (const std::string& entry : entries)
        entryList << QString::fromStdString(entry);
    env.insert(kExchangedVariable, entryList.join('\n'));
    QProcess swapper;
    swapper.setProcessEnvironment(env);
    swapper.start(QCoreApplication::applicationFilePath(),
                  {QString::fromStdString(test::childRoleArgument("exchange-entries"))});
    ASSERT_TRUE(swapper.waitForStarted(60'000));
    QByteArray swapperSaid;
    QDeadlineTimer readyBy(60'000);
    while (!swapperSaid.contains("exchanging\n") && swapper.state() == QProcess::Running &&
           !readyBy.hasExpired()) {
        swapper.waitForReadyRead(1000);
        swapperSaid += swapper.readAllStandardOutput();
    }
    if (!swapperSaid.contains("exchanging\n")) {
        swapper.kill();
        swapper.waitForFinished(60'000);
        if (swapper.exitStatus() == QProcess::NormalExit && swapper.exitCode() == 77)
            GTEST_SKIP() << "cannot switch to user 65534";
        FAIL() << "the exchanges never started: " << swapperSaid.toStdString()
               << swapper.readAllStandardError().toStdString();
    }
    int roundsInTheRace = 0;
    const std::string said = test::standardErrorOf([&] {
        for (; roundsInTheRace < kRoundsInTheRace; ++roundsInTheRace) {
            ++rounds;
            for (const Writer& writer : writers)
                writer.write(rounds);
        }
        swapper.closeWriteChannel();
        swapper.waitForFinished(60'000);
        // And once more with every entry where it belongs.
        ++rounds;
        for (const Writer& writer : writers)
            writer.write(rounds);
    });
    swapperSaid += swapper.readAllStandardOutput();
    ASSERT_EQ(swapper.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(swapper.exitCode(), 0) << swapperSaid.toStdString();
    // Every entry changed many times while the rounds ran: at least once a round.
    const QByteArray counted = swapperSaid.mid(swapperSaid.indexOf("fewest exchanges "));
    EXPECT_GE(counted.mid(17).trimmed().toLong(), kRoundsInTheRace) << swapperSaid.toStdString();
    EXPECT_EQ(roundsInTheRace, kRoundsInTheRace);

    // What changed there, or was added, or went.
    EXPECT_EQ(changesBetween(before, treeOf(rootOwned.path())), std::vector<std::string>())
        << rounds << " rounds";
    EXPECT_EQ(notOwnedBy(tmp.path(), owner), std::vector<std::string>()) << rounds << " rounds";
    // The entries written last, with every entry back in place, landed in the home.
    for (const std::string& file :
         {LoginItem::entryPath().toStdString(),
          layout->xdgDataHome + "/applications/org.example.sorvek.desktop"}) {
        EXPECT_NE(fileText(file).value_or("").find(executable(rounds)), std::string::npos) << file;
    }
}

// The child processes below share the home given in this variable.
constexpr const char* kHomeVariable = "SORVEK_TEST_HOME";

void useSharedHome() {
    const std::string home = qgetenv(kHomeVariable).toStdString();
    PlatformLayout::setCurrent(PlatformLayout::underHome(home, home + "/root"));
}

// In a mount namespace of its own, every store's file and the autostart entry on full file
// systems: nothing may change there, and once there is room the changes kept in memory are
// saved with the next ones. Says what went wrong; 0 when nothing did, 77 when it cannot mount.
int storesOnAFullDisk() {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 77;
    useSharedHome();
    const auto layout = PlatformLayout::current();
    const std::string autostart = layout->xdgConfigHome + "/autostart";
    std::vector<std::string> fillers;
    for (const std::string& folder : {layout->dataFolder(), layout->configFolder(), autostart}) {
        QDir().mkpath(QString::fromStdString(folder));
        if (::mount("none", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        fillers.push_back(folder + "/filler");
    }
    int failures = 0;
    const auto fail = [&](const std::string& what) {
        std::printf("%s\n", what.c_str());
        ++failures;
    };
    if (!LoginItem::registerExecutable("/opt/old/sorvek"))
        fail("the autostart entry could not be written before the disk was full");
    const std::optional<std::string> entry = fileText(LoginItem::entryPath().toStdString());
    std::vector<Store> all = stores();
    std::erase_if(all, [](const Store& store) { return !store.holds; });
    for (const Store& store : all)
        writeFile(pathOf(store), store.valid);
    // Filled again before each write: one that gave space back must not make room for the next.
    const auto fill = [&] {
        const std::string block(4096, 'x');
        for (const std::string& filler : fillers) {
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
        }
    };
    for (const Store& store : all) {
        fill();
        store.change(1);
        if (fileText(pathOf(store)) != store.valid)
            fail(std::string(store.file) +
                 " changed on a full disk: " + fileText(pathOf(store)).value_or("(gone)"));
    }
    fill();
    if (LoginItem::registerExecutable("/opt/new/sorvek"))
        fail("the autostart entry was said to be saved on a full disk");
    if (fileText(LoginItem::entryPath().toStdString()) != entry)
        fail("the autostart entry changed on a full disk");

    for (const std::string& filler : fillers)
        ::unlink(filler.c_str());
    // A quit with no further change saves what the full disk kept in memory.
    if (!PersistentStores::flushAll())
        fail("the flush at quit said not everything was saved");
    for (const Store& store : all) {
        const std::string now = fileText(pathOf(store)).value_or("");
        if (!store.holds(now, 1))
            fail(std::string(store.file) + " lost at quit a change the full disk kept: " + now);
    }
    for (const Store& store : all) {
        store.change(2);
        const std::string now = fileText(pathOf(store)).value_or("");
        if (!store.holds(now, 2))
            fail(std::string(store.file) + " lost a change made while the disk was full: " + now);
    }
    if (!LoginItem::registerExecutable("/opt/new/sorvek"))
        fail("the autostart entry was not saved once there was room");
    return failures == 0 ? 0 : 1;
}
const bool fullDiskRole = test::registerChildRole("stores-on-a-full-disk", &storesOnAFullDisk);

// One of two processes sharing a home: reads every store, waits for the other to have done so
// too (so each holds the file as it was before either wrote), then changes each store.
int storeWriter() {
    useSharedHome();
    const std::string home = qgetenv(kHomeVariable).toStdString();
    const std::string name = qgetenv("SORVEK_TEST_WRITER").toStdString();
    RecentScansStore::load();
    CleanupExclusionsStore::load();
    CleanupHistoryStore::load();
    Preferences::value(QStringLiteral("pref.skipHidden"));
    writeFile(home + "/ready-" + name, "");
    if (!test::waitUntil([&] { return QFileInfo::exists(QString::fromStdString(home + "/go")); },
                         30000))
        return 2;
    for (int i = 0; i < 10; ++i) {
        const std::string item = "/" + name + "-" + std::to_string(i);
        CleanupExclusionsStore::add({item});
        CleanupHistoryStore::record(100, dateFromReferenceSeconds(800'000'000.0));
        Preferences::setValue(QString::fromStdString("test." + name + "." + std::to_string(i)), i);
        LargeFileBaselineStore::newFiles(item, {item + "/a"});
        if (i < 3)
            RecentScansStore::add(item, "item", 1, dateFromReferenceSeconds(800'000'000.0));
    }
    PersistentStores::flushAll();
    return 0;
}
const bool writerRole = test::registerChildRole("store-writer", &storeWriter);

// The user's run after a superuser run left every state file the superuser's own and for its
// owner only, in folders the user may not change: no file can be read nor moved aside, so no
// change can be saved, and neither a store's flush nor the flush at quit may say otherwise.
// Says what went wrong; 0 when nothing did, 77 when it cannot become another user.
int changesToFilesItCannotRead() {
    useSharedHome();
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(test::kUnprivilegedId) != 0 ||
                             ::setuid(test::kUnprivilegedId) != 0))
        return 77;
    int failures = 0;
    for (const Store& store : stores()) {
        if (store.change(1)) {
            std::printf("%s said its change was saved\n", store.file);
            ++failures;
        }
    }
    if (PersistentStores::flushAll()) {
        std::printf("the flush at quit said every change was saved\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
const bool unreadableRole =
    test::registerChildRole("changes-to-files-it-cannot-read", &changesToFilesItCannotRead);

// An ordinary user's run, as user 65534, on the home and XDG folders its environment names:
// every store, the autostart entry, the desktop entry and the Trash. Says what went wrong; 0
// when nothing did, 77 when it cannot switch users.
int savesAsAnOrdinaryUser() {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(test::kUnprivilegedId) != 0 ||
                             ::setuid(test::kUnprivilegedId) != 0))
        return 77;
    PlatformLayout::setCurrent(PlatformLayout::fromEnvironment());
    int failures = 0;
    const auto fail = [&](const std::string& what) {
        std::printf("%s\n", what.c_str());
        ++failures;
    };
    for (const Store& store : stores()) {
        if (store.holds)
            store.change(1);
    }
    if (!PersistentStores::flushAll())
        fail("the save said not everything was saved");
    if (!LoginItem::registerExecutable("/opt/sorvek/sorvek"))
        fail("the autostart entry was not saved");
    if (!DesktopEntry::install(QStringLiteral("org.example.sorvek"), "/opt/sorvek/sorvek"))
        fail("the desktop entry was not saved");
    const std::string data = PlatformLayout::current()->xdgDataHome;
    writeFile(data + "/item.txt", "x");
    UniqueFd parent(::open(data.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    int error = 0;
    const auto item = FileIdentity::of(parent.get(), "item.txt");
    if (!item || !TrashDirectory::forItem(parent.get(), *item, &error))
        fail(std::string("no Trash: ") + std::strerror(error));
    return failures == 0 ? 0 : 1;
}
const bool ordinaryUserRole =
    test::registerChildRole("saves-as-an-ordinary-user", &savesAsAnOrdinaryUser);

QProcessEnvironment childEnvironment(const std::string& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHomeVariable, QString::fromStdString(home));
    return env;
}

// An ordinary user's run is never refused for whose home it is (a container started as another
// user, a service account, a shared folder): it can only write where that user may, and saves
// in its own XDG folders.
TEST_F(StateFileRecoveryTest, AnOrdinaryUserSavesInTheirOwnFoldersWhoeverOwnsTheHome) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to give the home to another account than the run's";
    struct Case {
        const char* what;
        std::string home, config, data;
    };
    const Case cases[] = {
        {"XDG folders below the home", tmp / "home", tmp / "home/.config",
         tmp / "home/.local/share"},
        {"XDG folders outside the home", tmp / "elsewhere", tmp / "xdg/config", tmp / "xdg/data"},
    };
    test::makeReachable(tmp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& folder : {c.config, c.data}) {
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
            ASSERT_EQ(::chown(folder.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
        }
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(c.home)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(c.home));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(c.config));
        env.insert("XDG_DATA_HOME", QString::fromStdString(c.data));
        const auto [status, said] = test::runChildRoleProcess("saves-as-an-ordinary-user", env);
        if (status == 77)
            GTEST_SKIP() << "cannot switch to user 65534";
        EXPECT_EQ(status, 0) << said;
        EXPECT_EQ(said.find("does not own"), std::string::npos) << said;

        PlatformLayout layout = PlatformLayout::underHome(c.home);
        layout.xdgConfigHome = c.config;
        layout.xdgDataHome = c.data;
        PlatformLayout::setCurrent(layout);
        std::vector<std::string> files = {LoginItem::entryPath().toStdString(),
                                          c.data + "/applications/org.example.sorvek.desktop"};
        for (const Store& store : stores()) {
            if (store.holds)
                files.push_back(pathOf(store));
        }
        for (const std::string& file : files) {
            struct stat st {};
            EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file << " was not saved";
            EXPECT_EQ(st.st_uid, test::kUnprivilegedId) << file;
        }
    }
}

TEST_F(StateFileRecoveryTest, AFullDiskKeepsEveryFileAsItWas) {
    const auto [status, said] =
        test::runChildRoleProcess("stores-on-a-full-disk", childEnvironment(tmp.path()));
    if (status == 77)
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(status, 0) << said;
}

TEST_F(StateFileRecoveryTest, FilesASuperuserRunLeftUnreadableKeepTheChangesUnsaved) {
    const std::vector<Store> all = stores();
    for (const Store& store : all)
        writeFile(pathOf(store), store.valid);
    // As the superuser the files and folders are its own; otherwise the permissions alone keep
    // this user out.
    const bool superuser = ::geteuid() == 0;
    const std::vector<std::string> folders = {dataFolder(),
                                              PlatformLayout::current()->configFolder()};
    for (const Store& store : all)
        ASSERT_EQ(::chmod(pathOf(store).c_str(), superuser ? 0600 : 0), 0);
    for (const std::string& folder : folders)
        ASSERT_EQ(::chmod(folder.c_str(), superuser ? 0755 : 0555), 0);
    test::makeReachable(tmp.path());

    const auto [status, said] =
        test::runChildRoleProcess("changes-to-files-it-cannot-read", childEnvironment(tmp.path()));
    for (const std::string& folder : folders)
        ::chmod(folder.c_str(), 0755);
    if (status == 77)
        GTEST_SKIP() << "cannot switch to another user";
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(timesSaid(said, kNotSaved), 1u) << said;
    for (const Store& store : all) {
        ::chmod(pathOf(store).c_str(), 0600);
        EXPECT_EQ(contents(pathOf(store)), store.valid) << store.file;
        EXPECT_TRUE(setAside(pathOf(store)).isEmpty()) << store.file;
    }
}

TEST_F(StateFileRecoveryTest, TwoProcessesOnOneHomeKeepEachOthersChanges) {
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* name : {"a", "b"}) {
        auto& child = writers.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment env = childEnvironment(tmp.path());
        env.insert("SORVEK_TEST_WRITER", name);
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {QString::fromStdString(test::childRoleArgument("store-writer"))});
    }
    ASSERT_TRUE(
        test::waitUntil([&] { return exists(tmp / "ready-a") && exists(tmp / "ready-b"); }, 30000));
    tmp.writeFile("go", "");
    for (auto& child : writers) {
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }

    resetStores();
    EXPECT_EQ(CleanupExclusionsStore::load().size(), 20u);
    const CleanupHistory history = CleanupHistoryStore::load();
    EXPECT_EQ(history.cleanupCount, 20);
    EXPECT_EQ(history.totalFreedBytes, 2000);
    EXPECT_EQ(RecentScansStore::load().size(), 6u);
    for (const char* name : {"a", "b"}) {
        for (int i = 0; i < 10; ++i) {
            const std::string key = std::string("test.") + name + "." + std::to_string(i);
            EXPECT_EQ(Preferences::value(QString::fromStdString(key)), QVariant(i)) << key;
        }
    }
    const auto baseline = LargeFileBaselineStore::decode(
        QByteArray::fromStdString(contents(dataFile("largefiles.json")).value_or("")));
    ASSERT_TRUE(baseline.has_value());
    EXPECT_EQ(baseline->size(), 20u);
}

} // namespace
} // namespace sorvek
