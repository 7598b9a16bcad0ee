#include "Utilities/BoundedTop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace sorvek {
namespace {

// A value and the position it was offered at, ranked by value alone.
using Tagged = std::pair<int, int>;
bool larger(const Tagged& a, const Tagged& b) {
    return a.first > b.first;
}

std::vector<Tagged> offer(int64_t limit, const std::vector<int>& values) {
    BoundedTop<Tagged> top(limit, larger);
    for (int i = 0; i < int(values.size()); ++i)
        top.insert({values[i], i});
    return top.sorted();
}

TEST(BoundedTopTest, KeepsTheBestAndEarlierAmongEquals) {
    // 5,3,5,9,1,9 into 3: the 3 and then the second 5 are pushed out, the 1 never gets in.
    EXPECT_EQ(offer(3, {5, 3, 5, 9, 1, 9}), (std::vector<Tagged>{{9, 3}, {9, 5}, {5, 0}}));
    // Fewer values than the limit: all of them, best first, equal values in offered order.
    EXPECT_EQ(offer(10, {2, 7, 2, 7}), (std::vector<Tagged>{{7, 1}, {7, 3}, {2, 0}, {2, 2}}));
    EXPECT_TRUE(offer(0, {1, 2, 3}).empty());
    EXPECT_TRUE(offer(-1, {1, 2, 3}).empty());
    EXPECT_TRUE(offer(5, {}).empty());
}

TEST(BoundedTopTest, AValueThatCannotEnterCostsOneComparison) {
    int comparisons = 0;
    auto counting = [&](int a, int b) {
        ++comparisons;
        return a > b;
    };
    BoundedTop<int, decltype(counting)> top(3, counting);
    for (int v : {5, 3, 5, 9})
        top.insert(v);
    ASSERT_NE(top.lowest(), nullptr);
    EXPECT_EQ(*top.lowest(), 5);

    comparisons = 0;
    top.insert(1);
    EXPECT_EQ(comparisons, 1);
    top.insert(5); // equal to the worst kept: refused as well
    EXPECT_EQ(comparisons, 2);
    EXPECT_EQ(top.sorted(), (std::vector<int>{9, 5, 5}));
}

TEST(BoundedTopTest, MatchesAStableSortOfTheWholeStream) {
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        int64_t limit = random() % 14;
        std::vector<int> values(random() % 40);
        for (int& v : values)
            v = int(random() % 8); // many ties
        std::vector<Tagged> expected;
        for (int i = 0; i < int(values.size()); ++i)
            expected.push_back({values[i], i});
        std::stable_sort(expected.begin(), expected.end(), larger);
        expected.resize(std::min<size_t>(expected.size(), size_t(limit)));

        BoundedTop<Tagged> top(limit, larger);
        for (int i = 0; i < int(values.size()); ++i)
            top.insert({values[i], i});
        ASSERT_EQ(top.sorted(), expected) << "round " << round;
        ASSERT_EQ(top.size(), expected.size());
        if (!expected.empty()) {
            ASSERT_EQ(*top.lowest(), expected.back());
        }
    }
}

} // namespace
} // namespace sorvek
