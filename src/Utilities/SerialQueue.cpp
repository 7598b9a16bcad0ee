/*
 * Runs tasks one at a time on a single worker thread. `async` appends to `tasks_`, and
 * `asyncAfter` parks tasks in `later_` by due time until the worker moves them over. `queued_`
 * counts tasks entering `tasks_` and `finished_` counts those done, which lets `flush` wait for a
 * snapshot. The destructor sets `stopping_`, and the worker exits once `tasks_` is empty.
 */
#include "Utilities/SerialQueue.h"

#include <pthread.h>

namespace sorvek {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
    // `worker_` is the last member, so every other field exists before the thread reads it.
    worker_ = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void SerialQueue::async(std::function<void()> task) {
    if (!task)
        return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        ++queued_;
    }
    wake_.notify_one();
}

void SerialQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    if (!task)
        return;
    {
        std::lock_guard lock(mutex_);
        later_.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
    }
    wake_.notify_one();
}

bool SerialQueue::flush(std::optional<std::chrono::milliseconds> bound) {
    if (isWorkerThread())
        return true;
    std::unique_lock lock(mutex_);
    // Later tasks don't extend the wait. For example, with `queued_`=5 and `finished_`=3, it waits
    // for two more.
    const uint64_t target = queued_;
    const auto ran = [&] { return finished_ >= target; };
    if (!bound) {
        done_.wait(lock, ran);
        return true;
    }
    return done_.wait_for(lock, *bound, ran);
}

bool SerialQueue::isWorkerThread() const {
    return std::this_thread::get_id() == worker_.get_id();
}

void SerialQueue::run() {
    // Thread names are limited to 15 bytes.
    ::pthread_setname_np(::pthread_self(), label_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        // Equal due times leave `later_` in insertion order.
        for (auto now = std::chrono::steady_clock::now();
             !later_.empty() && later_.begin()->first <= now; later_.erase(later_.begin())) {
            tasks_.push_back(std::move(later_.begin()->second));
            ++queued_;
        }
        if (tasks_.empty()) {
            if (stopping_)
                return; // everything due has run
            if (later_.empty())
                wake_.wait(lock);
            else
                wake_.wait_until(lock, later_.begin()->first);
            continue;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Unlocked, so a task can queue more work.
        lock.unlock();
        try {
            task();
        } catch (...) {
            // A failed task must not take the queue down with it.
        }
        // The task's captures are released before `finished_` advances, so a returning `flush`
        // sees them gone.
        task = nullptr;
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

} // namespace sorvek
