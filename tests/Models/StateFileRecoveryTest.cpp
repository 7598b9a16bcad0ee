// Every store of the user's state, given a file it cannot read, keeps that file aside before
// its first write replaces it, and never replaces what it could neither read nor move.
#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/LargeFileBaselineStore.h"
#include "Models/Preferences.h"
#include "Models/RecentScansStore.h"
#include "Models/TempLayout.h"
#include "Models/UsageHistoryStore.h"

#include <QDir>

#include <functional>
#include <sys/stat.h>

namespace sorvek {
namespace {

struct Store {
    const char* file;
    bool inConfigFolder;
    // A valid JSON document of the kind the store does not hold.
    const char* wrongKind;
    // One change that writes the file, and the wait for it to be on disk.
    std::function<void()> change;
};

std::vector<Store> stores() {
    const Date now = dateFromReferenceSeconds(800'000'000.0);
    return {
        {"preferences.json", true, "[1]",
         [] { Preferences::setValue(QStringLiteral("pref.skipHidden"), true); }},
        {"recent.json", false, R"({"path":"/a"})",
         [=] {
             RecentScansStore::add("/new", "new", 1, now);
             RecentScansStore::flush();
         }},
        {"usage.json", false, R"({"date":0})",
         [=] {
             UsageHistoryStore::record(7, now);
             UsageHistoryStore::flush();
         }},
        {"largefiles.json", false, R"(["/r/a"])",
         [] { LargeFileBaselineStore::newFiles("/r", {"/r/a"}); }},
        {"cleanup.json", false, R"([{"cleanupCount":3}])",
         [=] {
             CleanupHistoryStore::record(5, now);
             CleanupHistoryStore::flush();
         }},
        {"cleanup-exclusions.json", false, R"({"/keep":true})",
         [] {
             CleanupExclusionsStore::add({"/y"});
             CleanupExclusionsStore::flush();
         }},
        // Emptying the list must not skip the look at what it replaces.
        {"cleanup-exclusions.json", false, R"({"/keep":true})",
         [] {
             CleanupExclusionsStore::removeAll();
             CleanupExclusionsStore::flush();
         }},
    };
}

class StateFileRecoveryTest : public test::TempLayoutTest {
protected:
    std::string pathOf(const Store& store) const {
        return store.inConfigFolder ? PlatformLayout::current()->configFolder() + "/" + store.file
                                    : dataFile(store.file);
    }

    // The names beside `path` that say it could not be read.
    static QStringList setAside(const std::string& path) {
        const QFileInfo info(QString::fromStdString(path));
        return QDir(info.path()).entryList({info.fileName() + ".unreadable-*"}, QDir::Files);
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
            tmp.writeFile(path.substr(tmp.path().size() + 1), bytes);

            store.change();

            const QStringList aside = setAside(path);
            ASSERT_EQ(aside.size(), 1) << aside.join(", ").toStdString();
            const std::string kept = QFileInfo(QString::fromStdString(path)).path().toStdString() +
                                     "/" + aside.front().toStdString();
            EXPECT_EQ(contents(kept), bytes);
            EXPECT_TRUE(contents(path).has_value()) << "the change was not written";
            EXPECT_NE(contents(path), bytes);

            // Moved once: the next change finds a file of its own.
            store.change();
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

            store.change(); // a pipe would block a reader that waits for a writer

            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_EQ(std::string_view(kind) == "a pipe", S_ISFIFO(st.st_mode));
            EXPECT_TRUE(setAside(path).isEmpty());
        }
    }
}

} // namespace
} // namespace sorvek
