#pragma once

#include <atomic>
#include <memory>

namespace sorvek {

// Shared between a job's owner and its workers; one per job, never reset.
class CancellationFlag {
public:
    static std::shared_ptr<CancellationFlag> make() { return std::make_shared<CancellationFlag>(); }

    void cancel() { cancelled_.store(true, std::memory_order_release); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> cancelled_{false};
};

} // namespace sorvek
