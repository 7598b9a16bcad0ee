#pragma once

#include <QThreadPool>

#include <climits>

#include <functional>

namespace sorvek {

// The two background queues of the model's jobs: user-initiated work (scans, the cleanup
// analysis, moves to the Trash) and utility work (breakdowns, the largest-files walk). Jobs
// report back on the main thread themselves.
class JobPools {
public:
    enum class Priority { userInitiated, utility };

    JobPools();
    JobPools(const JobPools&) = delete;
    JobPools& operator=(const JobPools&) = delete;

    void run(Priority priority, std::function<void()> job);
    QThreadPool& pool(Priority priority);
    // Waits until both pools are idle; false when `msecs` ran out first (-1: no limit).
    bool waitForDone(int msecs = -1);

    // The process's pools, for its whole life; drained at exit with PoolsAtExit's.
    static JobPools& shared();

private:
    QThreadPool userInitiated_;
    QThreadPool utility_;
};

} // namespace sorvek
