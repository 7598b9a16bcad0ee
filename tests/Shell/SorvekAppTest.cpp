#include "SorvekApp.h"
#include "Models/CleanupHistoryStore.h"
#include "Utilities/PoolsAtExit.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/SorvekModel.h"
#include "ViewModels/TrashOperations.h"
#include "Views/Shell/MainWindow.h"
#include "support/ChildRole.h"
#include "support/TempDir.h"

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

// What the application does once its window shows the scanned folder: a cleanup of every file
// in it, and Ctrl+Q while the files move.
void cleanUpThenQuit() {
    static bool started = false;
    MainWindow* window = shownMainWindow();
    if (!window)
        return;
    SorvekModel& model = window->model();
    if (!started) {
        if (model.phase() != SorvekModel::Phase::loaded || model.isAnalyzingCleanup() ||
            !model.root())
            return;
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
        started = true;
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
    qAddPreRoutine([] {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, qApp, &cleanUpThenQuit);
        poll->start(20);
    });
    static std::string program = "sorvek";
    static std::string folder = qEnvironmentVariable("SORVEK_TEST_FOLDER").toStdString();
    static char* argv[] = {program.data(), folder.data(), nullptr};
    static int argc = 2;
    return SorvekApp::main(argc, argv);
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(variable, QString::fromStdString(home.makeDir(variable)));
    ::chmod((home / "XDG_RUNTIME_DIR").c_str(), 0700);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SORVEK_TEST_FOLDER", QString::fromStdString(home / "folder"));
    QFile prefs(
        QString::fromStdString(home.makeDir("XDG_CONFIG_HOME/Sorvek") + "/preferences.json"));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(R"({"pref.hasCompletedOnboarding": true})");
    prefs.close();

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

} // namespace
} // namespace sorvek::test
