#pragma once

#include "Models/CleanupHistory.h"
#include "Models/RecordedMove.h"
#include "Utilities/Date.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace sorvek {

// Shared by the model and the background task of one cleanup job (a run, a single move, a
// deletion from the Trash): the request to stop after the item in hand, and the task's end.
// For a run it also makes the one record of what moved in the cleanup history: the model
// when the result reaches it, else the task itself once stopped, as a stop comes at quit,
// when no result reaches the model any more.
class CleanupJobControl {
public:
    // `now` stamps the history record of a run; none for the other jobs, which record nothing.
    explicit CleanupJobControl(std::function<Date()> now = {}) : now_(std::move(now)) {}

    // The task stops after the item in hand (main thread; any thread may ask isStopped).
    void stop();
    bool isStopped() const { return stopped_.load(std::memory_order_acquire); }

    // The task: done, having moved `movedBytes` to the Trash, `moves` the items whose place
    // there is known, `together` what of it those freed only together. Records them when
    // stopped.
    void finish(int64_t movedBytes = 0, std::vector<RecordedMove> moves = {},
                std::vector<FreedTogether> together = {});
    // The task's last step, after its result was posted.
    void end();
    // Until end() or the deadline; true when the task has ended.
    bool waitForEnd(std::chrono::steady_clock::time_point deadline);

    // The history after what the run moved was recorded (once, whoever asks first), or
    // nothing when it moved nothing worth a record. Only after finish().
    std::optional<CleanupHistory> recordHistory();

private:
    std::optional<CleanupHistory> recordLocked();

    std::function<Date()> now_;
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable ended_;
    bool finished_ = false;
    bool hasEnded_ = false;
    bool recorded_ = false;
    int64_t movedBytes_ = 0;
    std::vector<RecordedMove> moves_;
    std::vector<FreedTogether> together_;
    std::optional<CleanupHistory> history_;
};

} // namespace sorvek
