#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace sorvek {

// One worker thread running tasks in the order they were queued. Stores use one each so
// their writes never block the caller and land on disk in the order of the changes.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    // Runs everything still queued, then stops the worker; a task queued for later that is not
    // due yet is dropped.
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    // Queues `task` once `delay` has passed (then in the order it came due). Until then a flush
    // does not wait for it.
    void asyncAfter(std::chrono::milliseconds delay, std::function<void()> task);
    // Waits until every task queued before the call has run, or at most `bound`; true when they
    // have. From the worker itself it returns at once (waiting there could never end).
    bool flush(std::optional<std::chrono::milliseconds> bound = std::nullopt);
    bool isWorkerThread() const;

    const std::string& label() const { return label_; }

private:
    void run();

    std::string label_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> tasks_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> later_;
    uint64_t queued_ = 0;
    uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace sorvek
