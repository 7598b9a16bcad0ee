/*
 * Serves the boot volume from a one-minute cache and lists afresh when nothing is held or the
 * entry is older. A generation counter, raised by invalidate, lets get drop a listing that
 * overlapped an invalidation. The mount observer is installed lazily, just before listing.
 */
#include "Models/BootVolumeCache.h"

namespace sorvek {

BootVolumeCache::BootVolumeCache(std::function<std::optional<VolumeInfo>()> list,
                                 std::function<Clock::time_point()> now,
                                 std::function<bool(BootVolumeCache&)> installObserver)
    : list_(std::move(list)), now_(std::move(now)), installObserver_(std::move(installObserver)) {}

std::optional<VolumeInfo> BootVolumeCache::get() {
    Clock::time_point now;
    uint64_t generation;
    {
        std::lock_guard guard(lock_);
        // The time is read before listing, so the lifetime counts from the listing's start.
        now = now_();
        // An absent volume is stored but never served: the next call lists again.
        if (cached_ && now < cachedAt_ + lifetime)
            return cached_;
        generation = generation_;
    }
    installObserverIfNeeded();
    std::optional<VolumeInfo> boot = list_();
    {
        std::lock_guard guard(lock_);
        // A changed generation means invalidate ran during the listing. The result is still
        // returned, but not kept.
        if (generation == generation_) {
            cached_ = boot;
            cachedAt_ = now;
        }
    }
    return boot;
}

void BootVolumeCache::invalidate() {
    std::lock_guard guard(lock_);
    cached_.reset();
    cachedAt_ = Clock::time_point::min();
    ++generation_;
}

void BootVolumeCache::installObserverIfNeeded() {
    {
        std::lock_guard guard(lock_);
        if (observerInstalled_ || !installObserver_)
            return;
        // The flag is set before the hook runs so concurrent callers do not install it twice. It
        // is cleared on failure so the next listing tries again.
        observerInstalled_ = true;
    }
    // Called without the lock: the hook may call invalidate, which takes the non-recursive mutex.
    if (!installObserver_(*this)) {
        std::lock_guard guard(lock_);
        observerInstalled_ = false;
    }
}

} // namespace sorvek
