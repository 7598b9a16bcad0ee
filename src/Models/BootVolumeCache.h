#pragma once

#include "Models/VolumeInfo.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace sorvek {

// Keeps the boot volume for a short while, because listing the volumes touches every mount
// and network mounts can be slow. A mount or unmount drops the kept volume at once.
class BootVolumeCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds lifetime{60};

    // `list` finds the boot volume (it runs without the lock held). `installObserver` is
    // called once, before the first listing, to hook invalidate() to mount events; it answers
    // whether it could, and is tried again on the next listing when it could not.
    explicit BootVolumeCache(std::function<std::optional<VolumeInfo>()> list,
                             std::function<Clock::time_point()> now = &Clock::now,
                             std::function<bool(BootVolumeCache&)> installObserver = {});

    std::optional<VolumeInfo> get();

    // A volume was mounted or unmounted. A listing that started before this is not kept,
    // since it may predate the change.
    void invalidate();

private:
    void installObserverIfNeeded();

    std::function<std::optional<VolumeInfo>()> list_;
    std::function<Clock::time_point()> now_;
    std::function<bool(BootVolumeCache&)> installObserver_;

    std::mutex lock_; // never held while listing
    std::optional<VolumeInfo> cached_;
    Clock::time_point cachedAt_ = Clock::time_point::min();
    uint64_t generation_ = 0;
    bool observerInstalled_ = false;
};

} // namespace sorvek
