/*
 * Checks LargeFileFilter, which narrows large files by an optional category, a minimum size and a
 * minimum age since modification. The tests cover when a filter counts as active, equality, exact
 * raw-value conversion, labels, and admits. admits takes the category as a callable and the
 * current time as an argument, so the tests fix "now" and can observe whether the category was
 * ever worked out.
 */
#include "Models/LargeFileFilter.h"

#include "Utilities/Formatting.h"

#include "support/SourceLanguage.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

using MinimumSize = LargeFileFilter::MinimumSize;
using Modified = LargeFileFilter::Modified;

// A default filter is inactive. Setting any one field makes it active, even the category other.
TEST(LargeFileFilterTest, ActiveWhenAnyFieldIsSet) {
    struct Case {
        LargeFileFilter filter;
        bool active;
    } cases[] = {
        {{}, false},
        {{StorageCategory::videos, MinimumSize::any, Modified::any}, true},
        {{StorageCategory::other, MinimumSize::any, Modified::any}, true},
        {{std::nullopt, MinimumSize::mb100, Modified::any}, true},
        {{std::nullopt, MinimumSize::any, Modified::year}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter.isActive(), c.active);
    EXPECT_NE((LargeFileFilter{StorageCategory::apps, MinimumSize::any, Modified::any}),
              (LargeFileFilter{StorageCategory::photos, MinimumSize::any, Modified::any}));
    EXPECT_NE((LargeFileFilter{StorageCategory::apps, MinimumSize::any, Modified::any}),
              LargeFileFilter{});
    EXPECT_EQ((LargeFileFilter{StorageCategory::apps, MinimumSize::gb1, Modified::month}),
              (LargeFileFilter{StorageCategory::apps, MinimumSize::gb1, Modified::month}));
}

// fromRawValue accepts only a case's exact raw value, so 500 bytes and 7 days match nothing. The
// fourth choices are 10 GB and 365 days.
TEST(LargeFileFilterTest, RawValuesAreExact) {
    EXPECT_EQ(MinimumSize::fromRawValue(1'000'000'000), MinimumSize(MinimumSize::gb1));
    EXPECT_EQ(MinimumSize::fromRawValue(500), std::nullopt);
    EXPECT_EQ(Modified::fromRawValue(90), Modified(Modified::quarter));
    EXPECT_EQ(Modified::fromRawValue(7), std::nullopt);
    EXPECT_EQ(MinimumSize::allCases()[3].rawValue(), 10'000'000'000);
    EXPECT_EQ(Modified::allCases()[3].rawValue(), 365);
}

// While sourceLanguage is alive, the "any" choices read as the literal strings below. The other
// labels are checked only for containing their formatted byte count or day count.
TEST(LargeFileFilterTest, LabelsNameEachChoice) {
    test::SourceLanguage sourceLanguage;
    EXPECT_EQ(MinimumSize(MinimumSize::any).label(), "不限大小");
    EXPECT_TRUE(MinimumSize(MinimumSize::gb1).label().contains(Formatting::bytes(1'000'000'000)));
    EXPECT_EQ(Modified(Modified::any).label(), "不限修改时间");
    EXPECT_TRUE(Modified(Modified::quarter).label().contains("90"));
}

TEST(LargeFileFilterTest, AdmitsFilesBySizeAgeAndCategory) {
    // now is fixed, and month lies exactly 30 days before it.
    const Date now = dateFromReferenceSeconds(800'000'000);
    const Date month = now - std::chrono::seconds(30 * 86'400);
    auto video = [] { return StorageCategory(StorageCategory::videos); };
    struct Case {
        const char* what;
        LargeFileFilter filter;
        int64_t size;
        std::optional<Date> modified;
        bool admitted;
    } cases[] = {
        {"unset admits all", {}, 0, std::nullopt, true},
        {"at the minimum size",
         {std::nullopt, MinimumSize::mb100, Modified::any},
         100'000'000,
         now,
         true},
        {"a byte short", {std::nullopt, MinimumSize::mb100, Modified::any}, 99'999'999, now, false},
        {"exactly 30 days", {std::nullopt, MinimumSize::any, Modified::month}, 1, month, true},
        {"a second later",
         {std::nullopt, MinimumSize::any, Modified::month},
         1,
         month + std::chrono::seconds(1),
         false},
        {"no date with an age set",
         {std::nullopt, MinimumSize::any, Modified::month},
         1,
         std::nullopt,
         false},
        {"matching category",
         {StorageCategory::videos, MinimumSize::any, Modified::any},
         1,
         now,
         true},
        {"other category",
         {StorageCategory::photos, MinimumSize::any, Modified::any},
         1,
         now,
         false},
        {"all three",
         {StorageCategory::videos, MinimumSize::gb1, Modified::year},
         2'000'000'000,
         now - std::chrono::hours(24 * 400),
         true},
    };
    // Both limits are inclusive. 100,000,000 bytes meets mb100 and one byte less does not. A file
    // modified exactly 30 days ago meets month, but one modified a second later is too recent.
    // With an age set, a file without a date fails. In the last case 2 GB ≥ 1 GB and 400 days ≥
    // 365, so it passes.
    for (const auto& c : cases)
        EXPECT_EQ(c.filter.admits(c.size, c.modified, video, now), c.admitted) << c.what;

    // The category is only worked out when the filter needs it.
    bool asked = false;
    // With no category set, admits never calls the category function.
    LargeFileFilter{}.admits(
        1, now,
        [&] {
            asked = true;
            return video();
        },
        now);
    EXPECT_FALSE(asked);
}

} // namespace
} // namespace sorvek
