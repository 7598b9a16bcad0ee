/*
 * Tests the capacity bar's hit-testing, click and tooltip placement functions on a 1000-wide bar,
 * then the widget's click signal. It also checks the capacity header's comparison, its sublabel
 * and its expansion state. volumeRoot builds the inputs most cases share.
 */
#include "Views/Result/CapacityBar.h"
#include "Views/Result/CapacityHeader.h"

#include "support/CapacityInputs.h"
#include "support/SourceLanguage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

// Apps 300, photos 100 of a volume root with 600 free: the bar's scale is 1000.
CapacityBar::Inputs volumeRoot(int64_t systemUsed = 0) {
    CapacityBar::Inputs in;
    in.breakdown = {{StorageCategory::apps, 300}, {StorageCategory::photos, 100}};
    in.usedBytes = 400;
    in.availableBytes = 600;
    in.volumeRoot = true;
    // Any positive systemUsed turns the comparison on, and that changes the free-space label.
    in.comparisonShown = systemUsed > 0;
    return in;
}

TEST(CapacityBarTest, HitTestWalksTheSegmentsThenTheFreeSpace) {
    test::SourceLanguage source;
    struct Case {
        qreal x;
        std::optional<StorageCategory> category;
        int64_t bytes;
    };
    // A 1000-wide bar: apps end at 300, photos at 400; a hit exactly at an end belongs to it.
    const Case cases[] = {{0, StorageCategory::apps, 300},
                          {300, StorageCategory::apps, 300},
                          {300.5, StorageCategory::photos, 100},
                          {400, StorageCategory::photos, 100},
                          {401, std::nullopt, 600},
                          {999, std::nullopt, 600}};
    for (const Case& c : cases) {
        // With a width of 1000 and a scale of 1000, x equals bytes: apps cover 0–300, photos
        // 300–400 and free space 400–1000.
        const auto info = CapacityBar::barInfo(volumeRoot(), c.x, 1000, Qt::gray);
        ASSERT_TRUE(info) << c.x;
        EXPECT_EQ(info->category, c.category) << c.x;
        EXPECT_EQ(info->bytes, c.bytes) << c.x;
    }
    // x=10 falls in apps, so the fraction is 300 of 1000, which is 0.3.
    EXPECT_DOUBLE_EQ(CapacityBar::barInfo(volumeRoot(), 10, 1000, Qt::gray)->fraction, 0.3);
    // Without the comparison free space is labelled "可用"; with it, as in volumeRoot(5), it is
    // "剩余".
    EXPECT_EQ(CapacityBar::barInfo(volumeRoot(), 500, 1000, Qt::gray)->label,
              QStringLiteral("可用"));
    EXPECT_EQ(CapacityBar::barInfo(volumeRoot(5), 500, 1000, Qt::gray)->label,
              QStringLiteral("剩余"));
    // A negative x, or a bar of zero width, yields no info.
    EXPECT_FALSE(CapacityBar::barInfo(volumeRoot(), -1, 1000, Qt::gray));
    EXPECT_FALSE(CapacityBar::barInfo(volumeRoot(), 10, 0, Qt::gray));

    // A folder bar has no free space: past its segments nothing answers; a zero total is 1.
    CapacityBar::Inputs folder = volumeRoot();
    // A folder bar has no free segment, so x=600 lies past every segment and finds nothing.
    folder.volumeRoot = false;
    folder.usedBytes = 800;
    EXPECT_FALSE(CapacityBar::barInfo(folder, 600, 1000, Qt::gray));
    CapacityBar::Inputs empty;
    // Default inputs total zero bytes; the divisor falls back to 1 rather than dividing by zero.
    EXPECT_DOUBLE_EQ(CapacityBar::divisor(empty), 1);
    EXPECT_FALSE(CapacityBar::barInfo(empty, 0, 100, Qt::gray));
}

TEST(CapacityBarTest, ClicksToggleTheCategoryAndClearOnFreeSpace) {
    CapacityBar::Inputs in = volumeRoot();
    // A click selects an inactive category, clears the active one and switches to another. Free
    // space or a zero width gives nullopt.
    EXPECT_EQ(CapacityBar::clickResult(in, 10, 1000), StorageCategory::apps);
    in.activeCategory = StorageCategory::apps;
    EXPECT_EQ(CapacityBar::clickResult(in, 10, 1000), std::nullopt);
    EXPECT_EQ(CapacityBar::clickResult(in, 350, 1000), StorageCategory::photos);
    EXPECT_EQ(CapacityBar::clickResult(in, 700, 1000), std::nullopt);
    EXPECT_EQ(CapacityBar::clickResult(in, 10, 0), std::nullopt);

    CapacityBar bar;
    // The widget is made 1000 wide so that clickAt(350) maps to photos, as in the pure checks
    // above.
    bar.resize(1000, 9);
    bar.setInputs(volumeRoot());
    QSignalSpy spy(&bar, &CapacityBar::activeCategoryChanged);
    bar.clickAt(350);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<std::optional<StorageCategory>>(), StorageCategory::photos);
}

TEST(CapacityBarTest, TooltipStaysInsideTheBar) {
    // These numbers imply a 220-wide tooltip. Centred at 500 it starts at 390; at the right end it
    // starts at 1000-220=780. It is clamped to 0 at the left or on a narrower bar.
    EXPECT_EQ(CapacityBar::tooltipX(5, 1000), 0);     // leading end
    EXPECT_EQ(CapacityBar::tooltipX(500, 1000), 390); // centred on the pointer
    EXPECT_EQ(CapacityBar::tooltipX(995, 1000), 780); // ends at the bar's end
    EXPECT_EQ(CapacityBar::tooltipX(100, 150), 0);    // narrower than the card
}

TEST(CapacityBarTest, HeaderShowsTheComparisonOnlyAtAVolumeRootThatMeasuredMore) {
    test::SourceLanguage source;
    CapacityHeader::Inputs in = test::measuredMore();
    CapacityHeader header(in);
    EXPECT_TRUE(header.comparisonShown());
    EXPECT_FALSE(header.expanded());
    EXPECT_EQ(CapacityHeader::sublabel(in), QStringLiteral("实测占用"));
    header.toggleExplanation();
    EXPECT_TRUE(header.expanded());
    // The user's choice outlives later inputs.
    in.explainExpanded = false;
    header.setInputs(in);
    EXPECT_TRUE(header.expanded());

    // A non-root folder hides the comparison, and its sublabel shows its share, 0.25 as 25%.
    in.isRoot = false;
    in.fractionOfRoot = 0.25;
    header.setInputs(in);
    EXPECT_FALSE(header.comparisonShown());
    EXPECT_EQ(CapacityHeader::sublabel(in), QStringLiteral("本文件夹 · 占总 25%"));
    // A root that is not a volume gets the plain folder sublabel.
    in.isVolume = false;
    in.isRoot = true;
    EXPECT_EQ(CapacityHeader::sublabel(in), QStringLiteral("本文件夹占用"));
}

} // namespace
} // namespace sorvek
