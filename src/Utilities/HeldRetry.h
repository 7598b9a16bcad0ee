#pragma once

#include "Utilities/SerialQueue.h"
#include "Utilities/StateFile.h"

#include <atomic>
#include <functional>

namespace sorvek {

// One more try of a write that could not be saved, due StateFile::kRetryPause from now on the
// store's queue; asking again while a try is due adds none.
class HeldRetry {
public:
    void schedule(SerialQueue& queue, std::function<void()> write) {
        if (queued_.exchange(true))
            return;
        queue.asyncAfter(StateFile::kRetryPause, [this, write = std::move(write)] {
            queued_ = false;
            write();
        });
    }

private:
    std::atomic<bool> queued_{false};
};

} // namespace sorvek
