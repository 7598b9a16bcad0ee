#include "Views/Kit/RowReuse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sorvek {
namespace {

struct Row {
    int index = -1;
    int fills = 0;
    bool shown = false;
};

// The items each row shows, ascending, -1 for a row let go.
std::vector<int> shownItems(const std::vector<Row>& rows) {
    std::vector<int> items;
    for (const Row& row : rows)
        items.push_back(row.shown ? row.index : -1);
    std::sort(items.begin(), items.end());
    return items;
}

// As a list scrolls: a row keeps what stays in view without being filled again, the others take
// what comes in, rows are made only where they run short, and a row another holds on to (the
// keys' row) keeps its item out of view.
TEST(RowReuseTest, RowsKeepWhatStaysInViewAndTakeWhatComesIn) {
    std::vector<Row> rows;
    int held = -1; // the item whose row holds the keys
    auto place = [&](int first, int last) {
        RowReuse::place(
            rows, first, last, [&] { rows.emplace_back(); },
            [](Row& row, int) {
                ++row.fills;
                row.shown = true;
            },
            [](Row& row) { row.shown = false; }, [&](const Row& row) { return row.index == held; });
    };
    struct Step {
        int first;
        int last;
        int held;
        std::vector<int> shown; // ascending, -1: a row let go
        int fills;              // fills in all so far
    };
    for (const Step& step : {
             Step{0, 4, -1, {0, 1, 2, 3}, 4},
             Step{2, 6, -1, {2, 3, 4, 5}, 6},        // 2 and 3 stay as they are
             Step{3, 5, -1, {-1, -1, 3, 4}, 6},      // fewer in view: two let go
             Step{10, 13, 4, {4, 10, 11, 12}, 9},    // the keys' row keeps 4
             Step{11, 14, -1, {11, 12, 13, -1}, 10}, // 4 let go once nothing holds it
         }) {
        SCOPED_TRACE(step.first);
        held = step.held;
        place(step.first, step.last);
        std::vector<int> expected = step.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shownItems(rows), expected);
        int fills = 0;
        for (const Row& row : rows)
            fills += row.fills;
        EXPECT_EQ(fills, step.fills);
    }
}

} // namespace
} // namespace sorvek
