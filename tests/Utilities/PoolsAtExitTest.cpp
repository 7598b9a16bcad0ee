#include "Utilities/PoolsAtExit.h"

#include "support/ChildRole.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace sorvek {
namespace {

// The child roles below return while a load runs on a pool of the process's own; the test
// program's main then destroys its application object, and the exit handler they register looks
// at what the load did by then and gives the exit status.
std::atomic<bool> started{false};
std::atomic<bool> finished{false};
std::atomic<bool> queuedRan{false};
QElapsedTimer sinceReturn;

QThreadPool& addedPool() {
    auto* pool = new QThreadPool; // as the process's pools: never deleted
    pool->setMaxThreadCount(1);
    return *PoolsAtExit::add(pool);
}

void waitUntilStarted() {
    while (!started)
        QThread::msleep(1);
}

// 0 when the running load had ended and the one queued behind it never started.
int loadRunningAtExit() {
    QThreadPool& pool = addedPool();
    pool.start([] {
        started = true;
        QThread::msleep(300);
        finished = true;
    });
    pool.start([] { queuedRan = true; });
    waitUntilStarted();
    std::atexit([] {
        std::printf("running load %s, queued load %s\n", finished ? "ended" : "still running",
                    queuedRan ? "ran" : "dropped");
        std::fflush(stdout);
        std::_Exit(finished && !queuedRan ? 0 : 3);
    });
    return 0;
}
const bool runningRegistered = test::registerChildRole("load-running-at-exit", loadRunningAtExit);

// A load that never ends, as one stuck on a hung mount: 0 when the exit waited for it no longer
// than the bound.
int stuckLoadAtExit() {
    addedPool().start([] {
        started = true;
        static QSemaphore never;
        never.acquire();
    });
    waitUntilStarted();
    sinceReturn.start();
    std::atexit([] {
        const qint64 waited = sinceReturn.elapsed();
        std::printf("waited %lld ms\n", waited);
        std::fflush(stdout);
        std::_Exit(waited < PoolsAtExit::kWaitMs + 1500 ? 0 : 4);
    });
    return 0;
}
const bool stuckRegistered = test::registerChildRole("stuck-load-at-exit", stuckLoadAtExit);

TEST(PoolsAtExitTest, PoolsAreEmptiedAndWaitedForBeforeTheApplicationGoes) {
    for (const char* role : {"load-running-at-exit", "stuck-load-at-exit"}) {
        auto [status, output] = test::runChildRoleProcess(role);
        EXPECT_EQ(status, 0) << role << ": " << output;
    }
}

// A pool whose jobs the quit leaves (they only read, and no one waits for them once cancelled):
// the quit's drain does not wait for its running job, the application object's going does,
// within its bound.
TEST(PoolsAtExitTest, TheQuitLeavesWhatItMayLeaveAndTheApplicationsEndWaitsForIt) {
    auto* pool = PoolsAtExit::add(new QThreadPool, PoolsAtExit::AtQuit::leave);
    static QSemaphore go;
    static std::atomic<bool> running{false};
    pool->start([] {
        running = true;
        go.acquire();
        running = false;
    });
    while (!running)
        QThread::msleep(1);
    constexpr int kBoundMs = 300;
    QElapsedTimer drain;
    drain.start();
    PoolsAtExit::drainForQuit(kBoundMs);
    EXPECT_LT(drain.elapsed(), kBoundMs / 2) << "the quit waited for a job it may leave";
    drain.restart();
    PoolsAtExit::drain(kBoundMs);
    EXPECT_GE(drain.elapsed(), kBoundMs / 2) << "the application's end did not wait for it";
    EXPECT_TRUE(running);
    go.release();
    EXPECT_TRUE(pool->waitForDone(60'000));
}

} // namespace
} // namespace sorvek
