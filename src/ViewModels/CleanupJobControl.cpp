/*
 * Hands a cleanup job's result from its worker to whoever records it: finish stores the moved
 * bytes and moves, and the history is recorded by recordHistory or, once both stop and finish have
 * happened, by whichever came second. end and waitForEnd let a thread wait, up to a deadline, for
 * the job to end.
 */
#include "ViewModels/CleanupJobControl.h"

#include "Models/CleanupHistoryStore.h"

namespace sorvek {

void CleanupJobControl::stop() {
    std::lock_guard lock(mutex_);
    stopped_.store(true, std::memory_order_release);
    // Done already: its result may be waiting for a main thread that never takes it again.
    if (finished_)
        recordLocked();
}

void CleanupJobControl::finish(int64_t movedBytes, std::vector<RecordedMove> moves,
                               std::vector<FreedTogether> together) {
    std::lock_guard lock(mutex_);
    finished_ = true;
    movedBytes_ = movedBytes;
    moves_ = std::move(moves);
    together_ = std::move(together);
    if (isStopped())
        recordLocked();
}

void CleanupJobControl::end() {
    {
        std::lock_guard lock(mutex_);
        hasEnded_ = true;
    }
    ended_.notify_all();
}

bool CleanupJobControl::waitForEnd(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return ended_.wait_until(lock, deadline, [this] { return hasEnded_; });
}

std::optional<CleanupHistory> CleanupJobControl::recordHistory() {
    std::lock_guard lock(mutex_);
    return recordLocked();
}

std::optional<CleanupHistory> CleanupJobControl::recordLocked() {
    // Recording happens only on the first call; later calls answer that first history, which stays
    // empty when nothing was moved or no clock is set.
    if (!recorded_ && now_ && movedBytes_ >= 1)
        history_ = CleanupHistoryStore::record(movedBytes_, now_(), std::move(moves_),
                                               std::move(together_));
    recorded_ = true;
    return history_;
}

} // namespace sorvek
