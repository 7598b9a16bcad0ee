#include "SorvekApp.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/PersistentStores.h"
#include "Models/RecentScansStore.h"
#include "Models/SupportContact.h"
#include "Platform/DesktopBridge.h"
#include "Utilities/PoolsAtExit.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/SorvekModel.h"
#include "ViewModels/TrashOperations.h"
#include "Views/Shell/MainWindow.h"
#include "support/ChildRole.h"
#include "support/SilentFileSystem.h"
#include "support/TempDir.h"
#include "support/TestClipboardManager.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace sorvek::test {
namespace {

TEST(SorvekAppLaunch, ArgumentsDropOptionsAndTheLocaleValue) {
    EXPECT_EQ(SorvekApp::launchArguments({"sorvek", "--locale", "en", "docs", "--dark", "-x"}),
              (QStringList{"sorvek", "docs"}));
    EXPECT_EQ(SorvekApp::launchArguments({"sorvek", "--locale"}), QStringList{"sorvek"});
    EXPECT_EQ(SorvekApp::launchArguments({"sorvek"}), QStringList{"sorvek"});
}

TEST(SorvekAppLaunch, HandedOverItemIsAnExistingAbsolutePath) {
    TempDir tmp;
    tmp.writeFile("en/a.txt", "x");
    tmp.writeFile("docs/b.txt", "x");
    // "en" after "--locale" is a language, never the folder of that name.
    const QStringList args =
        SorvekApp::launchArguments({"sorvek", "--locale", "en", "missing", "docs"});
    EXPECT_EQ(SorvekApp::launchItem(args, tmp.path()), tmp / "docs");
    EXPECT_EQ(SorvekApp::launchItem({"sorvek", QString::fromStdString(tmp / "en")}, "/"),
              tmp / "en");
    EXPECT_FALSE(SorvekApp::launchItem({"sorvek", "missing"}, tmp.path()));
    EXPECT_FALSE(SorvekApp::launchItem({"sorvek"}, tmp.path()));
}

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The end of a quit with jobs that do not stop: a preview load busy with Qt's globals, and a
// model job stuck for good (a hung mount). Prints when it starts to end; the status is 7.
int quitWithJobsStillRunning() {
    static std::atomic<int> started{0};
    auto* loads = new QThreadPool; // as the process's pools: never deleted
    PoolsAtExit::add(loads);
    loads->start([] {
        ++started;
        QMimeDatabase mimes;
        for (;;) {
            QImage page(64, 64, QImage::Format_ARGB32);
            page.fill(Qt::white);
            (void)page.convertToFormat(QImage::Format_Grayscale8);
            (void)mimes.mimeTypeForFile(QStringLiteral("large.pdf"), QMimeDatabase::MatchExtension);
        }
    });
    JobPools::shared().run(JobPools::Priority::userInitiated, [] {
        ++started;
        static QSemaphore never;
        never.acquire();
    });
    while (started < 2)
        QThread::msleep(1);
    std::printf("ending at %lld\n", static_cast<long long>(steadyNowNs()));
    std::fflush(stdout);
    SorvekApp::endProcess(7);
}
const bool quitRole = registerChildRole("quit-with-jobs-still-running", quitWithJobsStillRunning);

// Jobs still running at quit are waited for once, at most the pools' bound, and then neither hold
// the process nor meet Qt's globals or the pools as they are destroyed: the process ends at
// once with the quit's status.
TEST(SorvekAppQuit, JobsThatDoNotStopAreWaitedForOnceWithinTheBound) {
    TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.insert(variable, QString::fromStdString(home.makeDir(variable)));
    const auto [status, output] = runChildRoleProcess("quit-with-jobs-still-running", env);
    const std::int64_t ended = steadyNowNs();
    EXPECT_EQ(status, 7) << output;
    long long endingAt = 0;
    const size_t line = output.find("ending at ");
    ASSERT_NE(line, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + line, "ending at %lld", &endingAt), 1) << output;
    const std::int64_t tookMs = (ended - endingAt) / 1'000'000;
    EXPECT_GE(tookMs, PoolsAtExit::kWaitMs - 100);
    EXPECT_LT(tookMs, PoolsAtExit::kWaitMs + 1500) << output;
    EXPECT_EQ(output.find("destroying locked mutex"), std::string::npos) << output;
}

MainWindow* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<MainWindow*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// Once the model shows the scanned folder: starts a cleanup of every item in it. False until
// then.
bool cleanUpEverything(SorvekModel& model) {
    if (model.phase() != SorvekModel::Phase::loaded || model.isAnalyzingCleanup() || !model.root())
        return false;
    CleanupSuggestion all{
        QUuid::createUuid(), QStringLiteral("all"), {}, {}, CleanupTier::safe, {}};
    SorvekModel::UuidSet ids;
    for (FileNode* node : model.root()->children()) {
        const NodeRef child(model.root(), node); // shares the tree's life
        all.items.push_back({QUuid::createUuid(), child, child->displayName(), std::nullopt});
        ids.insert(all.items.back().id);
    }
    model.setCleanupSuggestions({std::move(all)});
    model.setSelectedItemIDs(std::move(ids));
    model.performCleanup();
    return true;
}

// Runs the application on the folder SORVEK_TEST_FOLDER names (none: the start page), with
// `step` called every 20 ms from its event loop.
int runApplication(void (*step)()) {
    static void (*poll)() = step;
    qAddPreRoutine([] {
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, qApp, [] { poll(); });
        timer->start(20);
    });
    static std::string program = "sorvek";
    static std::string folder = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    static char* argv[] = {program.data(), folder.empty() ? nullptr : folder.data(), nullptr};
    static int argc = folder.empty() ? 1 : 2;
    return SorvekApp::main(argc, argv);
}

void printQuitting(const char* what = "") {
    std::printf("quitting at %lld%s\n", static_cast<long long>(steadyNowNs()), what);
    std::fflush(stdout);
}

// The milliseconds from the child's "quitting at" line to `ended`; -1 without the line.
std::int64_t msSinceQuitting(const std::string& output, std::int64_t ended) {
    long long quittingAt = 0;
    const size_t line = output.find("quitting at ");
    if (line == std::string::npos ||
        std::sscanf(output.c_str() + line, "quitting at %lld", &quittingAt) != 1)
        return -1;
    return (ended - quittingAt) / 1'000'000;
}

// A private home for the application, with the onboarding done.
QProcessEnvironment applicationEnvironment(TempDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(variable, QString::fromStdString(home.makeDir(variable)));
    ::chmod((home / "XDG_RUNTIME_DIR").c_str(), 0700);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    home.writeFile("XDG_CONFIG_HOME/Sorvek/preferences.json",
                   R"({"pref.hasCompletedOnboarding": true})");
    return env;
}

// What the application does once its window shows the scanned folder: a cleanup of every file
// in it, and Ctrl+Q while the files move.
void cleanUpThenQuit() {
    static bool started = false;
    MainWindow* window = shownMainWindow();
    if (!window)
        return;
    SorvekModel& model = window->model();
    if (!started) {
        started = cleanUpEverything(model);
        return;
    }
    if (model.cleaningDone() < 50)
        return;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return;
    std::printf("quitting at %lld after %d\n", static_cast<long long>(steadyNowNs()),
                model.cleaningDone());
    std::fflush(stdout);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
}

int quitDuringACleanup() {
    // Every move takes a while, so that the run is still going when the quit comes.
    TrashOperations::setBeforeMoveForTesting(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    return runApplication(&cleanUpThenQuit);
}
const bool cleanupQuitRole = registerChildRole("quit-during-a-cleanup", quitDuringACleanup);

int64_t allocatedBytes(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? int64_t(st.st_blocks) * 512 : 0;
}

// Ctrl+Q while a cleanup moves many files: the run stops after the file in hand and the process
// ends at once. Every file is either in its place or in the Trash with its record, and the
// cleanup history holds exactly what reached the Trash, for the next start to show.
TEST(SorvekAppQuit, QuitDuringACleanupStopsAfterTheItemInHand) {
    constexpr int kFiles = 3000;
    TempDir home;
    std::set<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".log";
        home.writeFile("folder/" + name, std::string(100, 'x'));
        names.insert(name);
    }
    QProcessEnvironment env = applicationEnvironment(home);
    env.insert("SORVEK_TEST_FOLDER", QString::fromStdString(home / "folder"));

    const auto [status, output] = runChildRoleProcess("quit-during-a-cleanup", env);
    const std::int64_t ended = steadyNowNs();
    EXPECT_EQ(status, 0) << output;
    long long quittingAt = 0;
    int doneAtQuit = 0;
    const size_t line = output.find("quitting at ");
    ASSERT_NE(line, std::string::npos) << output;
    ASSERT_EQ(
        std::sscanf(output.c_str() + line, "quitting at %lld after %d", &quittingAt, &doneAtQuit),
        2)
        << output;
    EXPECT_LT((ended - quittingAt) / 1'000'000, 2000 + 1500) << output;

    const std::filesystem::path trash = home / "XDG_DATA_HOME/Trash";
    std::set<std::string> inTrash;
    int64_t trashedBytes = 0;
    if (std::filesystem::exists(trash / "files"))
        for (const auto& entry : std::filesystem::directory_iterator(trash / "files")) {
            const std::string name = entry.path().filename();
            inTrash.insert(name);
            trashedBytes += allocatedBytes(entry.path());
            EXPECT_TRUE(std::filesystem::exists(trash / "info" / (name + ".trashinfo"))) << name;
        }
    std::set<std::string> inPlace;
    for (const auto& entry : std::filesystem::directory_iterator(home / "folder"))
        inPlace.insert(entry.path().filename());
    EXPECT_GE(int(inTrash.size()), doneAtQuit);
    EXPECT_LT(int(inTrash.size()), kFiles) << "the run went on to its end";
    std::set<std::string> everywhere = inPlace;
    for (const std::string& name : inTrash)
        EXPECT_TRUE(everywhere.insert(name).second) << name << " is in both places";
    EXPECT_EQ(everywhere, names);

    QFile history(QString::fromStdString(home / "XDG_DATA_HOME/Sorvek/cleanup.json"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    const auto recorded = CleanupHistoryStore::decode(history.readAll());
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->cleanupCount, 1);
    EXPECT_EQ(recorded->totalFreedBytes, trashedBytes);
}

std::atomic<bool> moveHangs{false};
constexpr int kCannotHang = 77;  // no FUSE on this machine, or none this process may mount
constexpr int kMountFailed = 78; // FUSE is here and the set-up failed: the test's own fault

// Ends the process when `m` did not come about: skipped where FUSE is absent, failed otherwise.
void endUnlessMounted(const SilentMount& m) {
    if (m.mounted())
        return;
    std::printf("cannot make a file system that hangs: %s\n", m.why.c_str());
    std::fflush(stdout);
    std::_Exit(m.absent() ? kCannotHang : kMountFailed);
}

// A quit in which nothing ends by itself: the cleanup's move hangs, a job on a pool never ends,
// and the data folder hangs with a change to the recent scans still to be written.
void cleanUpThenQuitWhileEverythingHangs() {
    static bool started = false;
    MainWindow* window = shownMainWindow();
    if (!window)
        return;
    if (!started) {
        started = cleanUpEverything(window->model());
        return;
    }
    if (!moveHangs)
        return;
    auto* loads = new QThreadPool; // as the process's pools: never deleted
    PoolsAtExit::add(loads);
    loads->start([] {
        static QSemaphore never;
        never.acquire();
    });
    // Whatever touches the data folder waits for good, as on a dead network mount.
    endUnlessMounted(
        mountSilentFileSystem(qEnvironmentVariable("XDG_DATA_HOME").toStdString() + "/Sorvek"));
    RecentScansStore::add("/elsewhere", QStringLiteral("elsewhere"), 1);
    printQuitting();
    QApplication::quit();
}

int quitWhileEverythingHangs() {
    endUnlessMounted(ownMountNamespace()); // mounts of its own, gone with the process
    TrashOperations::setBeforeMoveForTesting([] {
        moveHangs = true;
        static QSemaphore never;
        never.acquire();
    });
    return runApplication(&cleanUpThenQuitWhileEverythingHangs);
}
const bool hangingQuitRole =
    registerChildRole("quit-while-everything-hangs", quitWhileEverythingHangs);

// Every wait of a quit counts within its one bound: the model's wait for a cleanup job whose
// move hangs, the wait for a pool's job that never ends and the save into a folder that hangs,
// each after the other, still end the process within the bound, the status kept and the
// unsaved change said once.
TEST(SorvekAppQuit, EveryWaitCountsWithinTheQuitsOneBound) {
    TempDir home;
    for (int i = 0; i < 10; ++i)
        home.writeFile("folder/f" + std::to_string(i) + ".log", std::string(100, 'x'));
    QProcessEnvironment env = applicationEnvironment(home);
    env.insert("SORVEK_TEST_FOLDER", QString::fromStdString(home / "folder"));
    home.makeDir("XDG_DATA_HOME/Sorvek");

    const auto [status, output] = runChildRoleProcess("quit-while-everything-hangs", env);
    const std::int64_t tookMs = msSinceQuitting(output, steadyNowNs());
    if (status == kCannotHang)
        GTEST_SKIP() << output;
    ASSERT_NE(status, kMountFailed) << output;
    EXPECT_EQ(status, 0) << output;
    ASSERT_GE(tookMs, 0) << output;
    EXPECT_LT(tookMs, PersistentStores::kQuitPatience.count() + 1000) << output;
    const size_t said = output.find("not every change could be saved");
    EXPECT_NE(said, std::string::npos) << output;
    EXPECT_EQ(output.find("not every change could be saved", said + 1), std::string::npos)
        << output;
}

// What the application does once its window is up: copies the support address (as when no mail
// program opens it), then quits.
void copyThenQuit() {
    static bool copied = false;
    if (!shownMainWindow())
        return;
    if (!copied) {
        DesktopBridge::current().copyToClipboard(SupportContact::address());
        copied = true;
        return;
    }
    printQuitting();
    QApplication::quit();
}

int copyAndQuit() {
    return runApplication(&copyThenQuit);
}
const bool copyQuitRole = registerChildRole("copy-then-quit", copyAndQuit);

// On an X display with a clipboard manager, what the user copied is handed to it at quit, as
// the toolkit's own teardown would; a manager that refuses it or does not answer holds the quit
// no longer than its jobs may take, and the quit says the copy was not kept.
TEST(SorvekAppQuit, WhatWasCopiedGoesToTheClipboardManagerAtQuit) {
    if (!VirtualDisplay::isInstalled())
        GTEST_SKIP() << "needs Xvfb";
    using Manner = TestClipboardManager::Manner;
    const struct {
        const char* manager;
        Manner manner;
        const char* said; // nothing: the copy was kept, and the quit says nothing of it
    } cases[] = {
        {"answers", Manner::answers, nullptr},
        {"refuses", Manner::refuses, "the clipboard manager refused to keep what was copied"},
        {"never answers", Manner::neverAnswers,
         "the clipboard manager did not take what was copied in time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manager);
        VirtualDisplay server;
        ASSERT_TRUE(server.start()) << server.report();
        TestClipboardManager manager(server.name(), c.manner);
        ASSERT_TRUE(manager.running());
        TempDir home;
        QProcessEnvironment env = applicationEnvironment(home);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", server.name());
        env.remove("WAYLAND_DISPLAY");
        env.remove("DBUS_SESSION_BUS_ADDRESS");

        const auto [status, output] = runChildRoleProcess("copy-then-quit", env);
        const std::int64_t tookMs = msSinceQuitting(output, steadyNowNs());
        EXPECT_EQ(status, 0) << output;
        ASSERT_GE(tookMs, 0) << output;
        EXPECT_LT(tookMs, PoolsAtExit::kWaitMs + 1500) << output;
        EXPECT_TRUE(manager.asked()) << output;
        if (c.manner == Manner::answers)
            EXPECT_EQ(manager.saved().value_or(QString()), SupportContact::address()) << output;
        else
            EXPECT_FALSE(manager.saved()) << output;
        EXPECT_EQ(output.find("clipboard manager") != std::string::npos, c.said != nullptr)
            << output;
        if (c.said) {
            EXPECT_NE(output.find(c.said), std::string::npos) << output;
        }
    }
}

} // namespace
} // namespace sorvek::test
