/*
 * Keeps the best values of a stream in a heap of at most `limit` entries whose root is the worst
 * kept entry, so each offer is compared with one entry and costs logarithmic time when it is
 * taken. Each entry carries a sequence number that breaks ties, so equal values rank
 * earlier-offered first. `sorted()` copies the values out best first and leaves the heap
 * unchanged.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sorvek {

// Keeps the best `limit` of a stream of values; among equal values the earlier offered win.
template <typename T, typename Precedes = std::function<bool(const T&, const T&)>>
class BoundedTop {
public:
    // A limit of zero or below keeps nothing: `insert` returns at once, and `reserve` is skipped
    // so a negative limit never becomes a huge size.
    BoundedTop(int64_t limit, Precedes precedes) : limit_(limit), precedes_(std::move(precedes)) {
        if (limit_ > 0)
            heap_.reserve(size_t(limit_));
    }

    void insert(T value) {
        if (limit_ < 1)
            return;
        // When full, a value must strictly precede the worst kept one, and an equal one is turned
        // away. Example with greater-is-better, limit 2, holding 5 and 3: offering 3 is dropped,
        // offering 4 replaces 3.
        if (int64_t(heap_.size()) == limit_ && !precedes_(value, heap_.front().value))
            return;
        // The counter advances only for accepted values.
        Entry entry{std::move(value), nextOrder_++};
        if (int64_t(heap_.size()) < limit_) {
            heap_.push_back(std::move(entry));
            siftUp(heap_.size() - 1);
        } else {
            heap_.front() = std::move(entry);
            siftDown(0);
        }
    }

    // The kept values, best first.
    std::vector<T> sorted() const {
        std::vector<const Entry*> order;
        order.reserve(heap_.size());
        for (const auto& e : heap_)
            order.push_back(&e);
        // Sequence numbers are unique, so `ranksBefore` is a strict total order and no two entries
        // compare equal.
        std::stable_sort(order.begin(), order.end(),
                         [this](const Entry* a, const Entry* b) { return ranksBefore(*a, *b); });
        std::vector<T> out;
        out.reserve(order.size());
        for (const Entry* e : order)
            out.push_back(e->value);
        return out;
    }

    size_t size() const { return heap_.size(); }
    bool empty() const { return heap_.empty(); }
    int64_t limit() const { return limit_; }
    // The kept value that ranks last (the next to be pushed out); nothing while empty.
    const T* lowest() const { return heap_.empty() ? nullptr : &heap_.front().value; }

private:
    struct Entry {
        T value;
        int64_t order;
    };

    // Ties on value fall to the sequence number, so the earlier offered ranks before.
    bool ranksBefore(const Entry& a, const Entry& b) const {
        if (precedes_(a.value, b.value))
            return true;
        if (precedes_(b.value, a.value))
            return false;
        return a.order < b.order;
    }

    // The root is the entry that ranks last.
    void siftUp(size_t i) {
        while (i > 0) {
            size_t p = (i - 1) / 2;
            if (!ranksBefore(heap_[p], heap_[i]))
                break;
            std::swap(heap_[p], heap_[i]);
            i = p;
        }
    }

    void siftDown(size_t i) {
        for (;;) {
            size_t c = 2 * i + 1;
            if (c >= heap_.size())
                break;
            // Descends toward the child that ranks later, keeping the worst entry at the root.
            if (c + 1 < heap_.size() && ranksBefore(heap_[c], heap_[c + 1]))
                ++c;
            if (!ranksBefore(heap_[i], heap_[c]))
                break;
            std::swap(heap_[i], heap_[c]);
            i = c;
        }
    }

    int64_t limit_;
    Precedes precedes_;
    std::vector<Entry> heap_;
    int64_t nextOrder_ = 0;
};

} // namespace sorvek
