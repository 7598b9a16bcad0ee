#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace sorvek {

// One shared value that a thread may replace while others read it. A mutex rather than
// std::atomic<std::shared_ptr>: this standard library's version unlocks a read with relaxed
// order, which the thread sanitizer rightly reports against the next store.
template <typename T> class SharedSlot {
public:
    explicit SharedSlot(std::shared_ptr<T> value) : value_(std::move(value)) {}

    std::shared_ptr<T> load() const {
        std::lock_guard guard(lock_);
        return value_;
    }

    void store(std::shared_ptr<T> value) {
        std::lock_guard guard(lock_);
        value_.swap(value); // the old value is let go after the lock
    }

private:
    mutable std::mutex lock_;
    std::shared_ptr<T> value_;
};

} // namespace sorvek
