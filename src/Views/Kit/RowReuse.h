#pragma once

#include <cstddef>
#include <vector>

namespace sorvek {

// For a list that makes rows only for what is in view: gives its rows the items [first, last).
// A row keeps its item while that stays in view (so a row being clicked keeps it) or while
// `keeps(row)` holds (the one holding the keys, say); the others are handed the items coming
// into view, more rows are made where they run short, and those left over are let go.
// `rows` is a container of rows with a member `int index` (-1: none); `make()` appends a row to
// it, `fill(row, i)` shows item i on a row, `release(row)` hides one left over.
struct RowReuse {
    struct KeepsNone {
        template <typename Row> bool operator()(const Row&) const { return false; }
    };

    template <typename Rows, typename Make, typename Fill, typename Release,
              typename Keeps = KeepsNone>
    static void place(Rows& rows, int first, int last, Make make, Fill fill, Release release,
                      Keeps keeps = {}) {
        std::vector<bool> taken(size_t(last > first ? last - first : 0), false);
        // By place, not address: a row made below may move the others.
        std::vector<size_t> free;
        for (size_t r = 0; r < rows.size(); ++r) {
            auto& row = rows[r];
            if (row.index >= first && row.index < last)
                taken[size_t(row.index - first)] = true;
            else if (row.index < 0 || !keeps(row))
                free.push_back(r);
        }
        for (int i = first; i < last; ++i) {
            if (taken[size_t(i - first)])
                continue;
            size_t r = 0;
            if (!free.empty()) {
                r = free.back();
                free.pop_back();
            } else {
                make();
                r = rows.size() - 1;
            }
            rows[r].index = i;
            fill(rows[r], i);
        }
        for (size_t r : free) {
            rows[r].index = -1;
            release(rows[r]);
        }
    }
};

} // namespace sorvek
