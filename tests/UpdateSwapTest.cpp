/*
 * Runs the shell script built by UpdateChecker::swapArguments against real folders: wait for the
 * old process to end, put the staged copy in place, relaunch, then clean up or leave the failure
 * marker. SwapFixture builds an old and a new application folder whose launcher writes its version
 * to a log. The installed folder's name is full of shell metacharacters. A fake mv placed first on
 * PATH fails moves whose source matches a pattern chosen through the environment.
 */
#include "UpdateChecker.h"

#include "support/TempDir.h"
#include "support/UpdateTestKit.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {
namespace {

// An application folder whose program records which copy started.
void writeApp(const std::string& folder, const char* version, const std::string& launchLog) {
    // The launcher writes the contents of its own version.txt into the log, so the log shows which
    // copy was started.
    test::writeFileAt(folder + "/version.txt", version);
    test::writeFileAt(folder + "/bin/sorvek",
                      "#!/bin/sh\ncat \"$(dirname \"$0\")/../version.txt\" > '" + launchLog +
                          "'\n");
    ::chmod((folder + "/bin/sorvek").c_str(), 0755);
}

// Returns "<missing>" for an unreadable file, so a missing file never matches an expected text.
std::string read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

using test::exists;

struct SwapFixture {
    test::TempDir tmp;
    // Quotes, backticks and $( ) in the path: if the script ever evaluated a path, "touch pwned"
    // would create a file in tmp, the script's working directory.
    std::string apps = tmp.makeDir("My Apps $(touch pwned) 'q\" `x`");
    std::string installed = apps + "/Sorvek";
    // The staging folder is named with the "Sorvek-update-" prefix the checker uses.
    std::string staging = tmp.makeDir("Sorvek-update-1");
    std::string staged = staging + "/Sorvek";
    std::string marker = tmp / "data/update-failed";
    std::string launchLog = tmp / "launched";
    std::string fakeBin = tmp.makeDir("fakebin");

    SwapFixture() {
        tmp.makeDir("data");
        writeApp(installed, "old", launchLog);
        writeApp(staged, "new", launchLog);
        // Fails the moves named in the environment, to stand for a folder that cannot move.
        test::writeFileAt(fakeBin + "/mv",
                          "#!/bin/sh\n"
                          "eval \"src=\\${$(($# - 1))}\"\n"
                          "case \"$src\" in\n"
                          "  *update-incoming*) [ -n \"$FAIL_INCOMING\" ] && exit 1;;\n"
                          "  *update-backup*) [ -n \"$FAIL_BACKUP\" ] && exit 1;;\n"
                          "esac\n"
                          "exec /bin/mv \"$@\"\n");
        ::chmod((fakeBin + "/mv").c_str(), 0755);
    }

    // Runs the script for an already ended process and waits for the relaunch.
    void run(const QStringList& failures = {}, qint64 pid = -1) {
        QProcess swap;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Putting fakeBin first on PATH makes the script's mv resolve to the failing wrapper.
        env.insert("PATH", QString::fromStdString(fakeBin) + ":" + env.value("PATH"));
        for (const QString& f : failures)
            env.insert(f, "1");
        swap.setProcessEnvironment(env);
        swap.setWorkingDirectory(QString::fromStdString(tmp.path()));
        // By default the script waits on the pid of a process that has already finished, or 999999
        // if no pid was reported, so it proceeds at once.
        if (pid < 0) {
            QProcess gone;
            gone.start("true");
            gone.waitForFinished();
            pid = gone.processId() ? gone.processId() : 999999;
        }
        swap.start("/bin/sh",
                   UpdateChecker::swapArguments(pid, staged, installed, marker, "bin/sorvek"));
        // Caps each run at 20 seconds so a hung script fails the test instead of stalling it.
        ASSERT_TRUE(swap.waitForFinished(20000));
    }
};

TEST(UpdateSwapTest, ReplacesTheFolderAndRelaunchesTheNewCopy) {
    SwapFixture f;
    f.run();
    EXPECT_EQ(read(f.installed + "/version.txt"), "new");
    EXPECT_TRUE(test::waitUntil([&] { return read(f.launchLog) == "new"; }));
    EXPECT_FALSE(exists(f.marker));
    EXPECT_FALSE(exists(f.staging)) << "the staging folder goes";
    EXPECT_EQ(test::entriesOf(f.apps), QStringList({"Sorvek"}))
        << "no backup or incoming copy stays";
    struct stat st {};
    ASSERT_EQ(::stat(f.installed.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_FALSE(exists(f.tmp / "pwned")) << "paths are never evaluated";
}

// Removing the staged copy makes the copy step fail; FAIL_INCOMING makes the final move fail.
// Either way the old copy stays, the marker is written and the old version is relaunched.
TEST(UpdateSwapTest, FailedSwapsKeepTheOldCopyAndLeaveTheMarker) {
    struct Case {
        const char* what;
        QStringList failures;
        bool removeStaged;
    } cases[] = {
        {"copy fails", {}, true},
        {"new copy cannot move into place", {"FAIL_INCOMING"}, false},
    };
    for (const Case& c : cases) {
        SwapFixture f;
        if (c.removeStaged) {
            ASSERT_TRUE(QDir(QString::fromStdString(f.staged)).removeRecursively());
        }
        f.run(c.failures);
        EXPECT_EQ(read(f.installed + "/version.txt"), "old") << c.what;
        EXPECT_TRUE(exists(f.marker)) << c.what;
        EXPECT_TRUE(test::waitUntil([&] { return read(f.launchLog) == "old"; })) << c.what;
        EXPECT_EQ(test::entriesOf(f.apps), QStringList({"Sorvek"})) << c.what;
    }
}

// When both the incoming and the backup moves fail, the installed path is gone but exactly one new
// backup holds the old copy, and the unrelated earlier backup is left untouched.
TEST(UpdateSwapTest, NeverRemovesTheLastCopy) {
    SwapFixture f;
    // Earlier leftovers belong to nobody this run knows: they stay.
    test::writeFileAt(f.installed + ".update-backup.1234/version.txt", "older");
    f.run({"FAIL_INCOMING", "FAIL_BACKUP"});
    EXPECT_FALSE(exists(f.installed));
    EXPECT_TRUE(exists(f.marker));
    QStringList backups;
    for (const QString& name : test::entriesOf(f.apps))
        if (name.startsWith("Sorvek.update-backup.") && name != "Sorvek.update-backup.1234")
            backups << name;
    ASSERT_EQ(backups.size(), 1) << test::entriesOf(f.apps).join(", ").toStdString();
    EXPECT_EQ(read(f.apps + "/" + backups[0].toStdString() + "/version.txt"), "old");
    EXPECT_EQ(read(f.installed + ".update-backup.1234/version.txt"), "older");
}

// A sleeping process stands in for the running app; the script must still be running after 500 ms
// with the old copy in place, and may swap only after the process is killed.
TEST(UpdateSwapTest, WaitsForTheProgramToQuit) {
    SwapFixture f;
    QProcess program;
    program.start("sleep", {"30"});
    ASSERT_TRUE(program.waitForStarted());
    QProcess swap;
    swap.start("/bin/sh", UpdateChecker::swapArguments(program.processId(), f.staged, f.installed,
                                                       f.marker, "bin/sorvek"));
    ASSERT_TRUE(swap.waitForStarted());
    EXPECT_FALSE(swap.waitForFinished(500));
    EXPECT_EQ(read(f.installed + "/version.txt"), "old");
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(swap.waitForFinished(10000));
    EXPECT_EQ(read(f.installed + "/version.txt"), "new");
    // The relaunched copy runs on after the script; its log must land before the folder goes.
    EXPECT_TRUE(test::waitUntil([&] { return read(f.launchLog) == "new"; }));
}

} // namespace
} // namespace sorvek
