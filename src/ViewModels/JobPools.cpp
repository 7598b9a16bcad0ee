#include "ViewModels/JobPools.h"

#include "Utilities/HandOff.h"
#include "Utilities/PoolsAtExit.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace sorvek {

JobPools::JobPools() {
    // A cancelled scan keeps its thread until its workers notice, so a new scan must not
    // have to wait for it: room for several at once.
    userInitiated_.setMaxThreadCount(std::max(QThread::idealThreadCount(), 4));
    utility_.setMaxThreadCount(std::max(QThread::idealThreadCount() / 2, 2));
    utility_.setThreadPriority(QThread::LowPriority);
}

QThreadPool& JobPools::pool(Priority priority) {
    return priority == Priority::userInitiated ? userInitiated_ : utility_;
}

void JobPools::run(Priority priority, std::function<void()> job) {
    handoff::start(pool(priority), std::move(job));
}

bool JobPools::waitForDone(int msecs) {
    QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    // Jobs may queue other jobs on either pool: wait until both are idle together.
    for (;;) {
        if (!userInitiated_.waitForDone(int(std::min<qint64>(deadline.remainingTime(), INT_MAX))))
            return false;
        if (!utility_.waitForDone(int(std::min<qint64>(deadline.remainingTime(), INT_MAX))))
            return false;
        if (userInitiated_.activeThreadCount() == 0 && utility_.activeThreadCount() == 0)
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

JobPools& JobPools::shared() {
    // Never destroyed, and drained at exit with the process's other pools, with one bound: a job
    // still running after it neither holds the exit nor meets destroyed pools.
    static JobPools* pools = [] {
        auto* made = new JobPools;
        PoolsAtExit::add(&made->userInitiated_);
        PoolsAtExit::add(&made->utility_);
        return made;
    }();
    return *pools;
}

} // namespace sorvek
