#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace sorvek {

// A map shared between threads, for results worth keeping for the life of the process. Nothing
// is computed under the lock: look up, compute outside, then insert. With a limit, a full cache
// starts over empty rather than keeping track of which entries are old.
template <typename Key, typename Value> class SharedCache {
public:
    // 0: no limit.
    explicit SharedCache(std::size_t maxEntries = 0) : maxEntries_(maxEntries) {}

    std::optional<Value> find(const Key& key) const {
        std::lock_guard guard(lock_);
        auto it = entries_.find(key);
        if (it == entries_.end())
            return std::nullopt;
        return it->second;
    }

    void insert(const Key& key, Value value) {
        std::lock_guard guard(lock_);
        if (maxEntries_ > 0 && entries_.size() >= maxEntries_)
            entries_.clear();
        entries_.insert_or_assign(key, std::move(value));
    }

    void erase(const Key& key) {
        std::lock_guard guard(lock_);
        entries_.erase(key);
    }

private:
    mutable std::mutex lock_;
    std::unordered_map<Key, Value> entries_;
    std::size_t maxEntries_;
};

} // namespace sorvek
