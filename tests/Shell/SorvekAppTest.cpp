#include "SorvekApp.h"
#include "Utilities/PoolsAtExit.h"
#include "ViewModels/JobPools.h"
#include "support/ChildRole.h"
#include "support/TempDir.h"

#include <QImage>
#include <QMimeDatabase>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>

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

} // namespace
} // namespace sorvek::test
