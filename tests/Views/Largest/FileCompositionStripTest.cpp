/*
 * Checks FileCompositionStrip, which sums files' sizes by storage category and orders the totals.
 * It turns them into segment widths separated by gaps, paints them, and answers tooltips by
 * position. The tests call the amounts and segmentWidths functions directly, then check the
 * widget's tooltips and its drawn pixels. drawnStripSegments reads the segments back out of a
 * rendered image.
 */
#include "Views/Largest/FileCompositionStrip.h"

#include "LargestTestKit.h"
#include "support/ColorText.h"
#include "support/PictureProbe.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

using Amount = FileCompositionStrip::Amount;

// Builds a file node under /data with the given name and size; in these tests only the name's
// extension differs between categories.
NodeRef file(std::string_view name, int64_t size) {
    return FileNode::make(std::string("/data/") + std::string(name), name, false, size);
}

std::vector<StorageCategory> categories(const std::vector<Amount>& amounts) {
    std::vector<StorageCategory> out;
    for (const Amount& a : amounts)
        out.push_back(a.category);
    return out;
}

TEST(FileCompositionStripTest, GroupsByCategoryLargestFirstAndTiesInFixedOrder) {
    // Equal totals (documents, videos, archives) in every input order give one order.
    std::vector<NodeRef> files = {file("a.zip", 5), file("b.mov", 5), file("c.pdf", 3),
                                  file("d.pdf", 2), file("e.png", 9)};
    const std::vector<StorageCategory> expected = {StorageCategory::photos, StorageCategory::videos,
                                                   StorageCategory::documents,
                                                   StorageCategory::archives};
    // The totals are photos 9, then videos, documents (3 + 2) and archives at 5 each. Five
    // rotations start the list at each file once, and the tie must always come out as videos,
    // documents, archives.
    for (int turn = 0; turn < 5; ++turn) {
        std::rotate(files.begin(), files.begin() + 1, files.end());
        const auto amounts = FileCompositionStrip::amounts(files);
        EXPECT_EQ(categories(amounts), expected) << "rotation " << turn;
        EXPECT_EQ(amounts[2].bytes, 5); // 3 + 2 of the documents
    }
}

TEST(FileCompositionStripTest, SegmentWidthsAtTheEdges) {
    struct Case {
        const char* what;
        std::vector<Amount> amounts;
        qreal width;
        std::vector<qreal> widths;
    };
    // A gap of 3 comes off before sharing: 103 - 3 = 100 split 3 : 1 gives 75 and 25. Ten points
    // less four gaps of 3 is negative, so every segment gets 0.
    const Case cases[] = {
        {"empty list", {}, 300, {}},
        {"all zero", {{StorageCategory::videos, 0}, {StorageCategory::other, 0}}, 300, {0, 0}},
        {"one category fills", {{StorageCategory::videos, 42}}, 300, {300}},
        {"gaps come off first",
         {{StorageCategory::videos, 3}, {StorageCategory::other, 1}},
         103,
         {75, 25}},
        {"ten points, five categories",
         {{StorageCategory::videos, 5},
          {StorageCategory::photos, 4},
          {StorageCategory::apps, 3},
          {StorageCategory::documents, 2},
          {StorageCategory::other, 1}},
         10,
         {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto widths = FileCompositionStrip::segmentWidths(c.amounts, c.width);
        ASSERT_EQ(widths.size(), c.widths.size()) << c.what;
        for (size_t i = 0; i < widths.size(); ++i)
            EXPECT_DOUBLE_EQ(widths[i], c.widths[i]) << c.what << " #" << i;
    }
}

TEST(FileCompositionStripTest, PackagesAndTooltips) {
    auto app = FileNode::make("/Applications/Tool.app", "Tool.app", true, 7);
    // A directory with an unknown extension falls into the other category, while the .app
    // directory counts as apps.
    auto bundle = FileNode::make("/data/x.weird", "x.weird", true, 3);
    const auto amounts = FileCompositionStrip::amounts({app, bundle});
    EXPECT_EQ(categories(amounts),
              (std::vector<StorageCategory>{StorageCategory::apps, StorageCategory::other}));

    // Width 203 leaves 200 after one gap, split 7 : 3. Apps covers 0 to 140, the gap 140 to 143
    // and other 143 to 203, hence the probes at 10, 141 and 199.
    FileCompositionStrip strip;
    strip.resize(203, 5);
    strip.setFiles({app, bundle});
    EXPECT_TRUE(strip.toolTipAt({10, 2}).contains(StorageCategory(StorageCategory::apps).label()));
    EXPECT_TRUE(
        strip.toolTipAt({199, 2}).contains(StorageCategory(StorageCategory::other).label()));
    EXPECT_TRUE(strip.toolTipAt({141, 2}).isEmpty()); // the gap
}

// A drawn segment along the strip's middle line: its colour at its centre and its width in
// logical pixels, edge pixels counted by how much of them it covers.
struct DrawnStripSegment {
    QColor colour;
    qreal width = 0;
};

// Walks the middle pixel row from left to right, and each run of non-transparent pixels becomes
// one segment. Its colour is taken at the run's middle. Its width is the sum of alpha over the 80
// % full alpha, so half-covered edge pixels count half, divided by the render scale.
std::vector<DrawnStripSegment> drawnStripSegments(const QImage& image) {
    const int scale = int(RenderTest::kScale);
    const int y = image.height() / 2;
    const int fullAlpha = qRound(0.8 * 255); // segments are drawn at 80 %
    std::vector<DrawnStripSegment> out;
    int start = -1;
    qreal covered = 0;
    // x runs one past the last pixel, which reads as alpha 0, so a segment touching the right edge
    // is still closed and recorded.
    for (int x = 0; x <= image.width(); ++x) {
        const int alpha = x < image.width() ? image.pixelColor(x, y).alpha() : 0;
        if (alpha > 0) {
            if (start < 0)
                start = x;
            covered += qreal(alpha) / fullAlpha;
        } else if (start >= 0) {
            out.push_back({image.pixelColor((start + x) / 2, y), covered / scale});
            start = -1;
            covered = 0;
        }
    }
    return out;
}

TEST(FileCompositionStripTest, DrawsEmptyZeroAndNarrowStrips) {
    struct Segment {
        StorageCategory category;
        qreal width;
    };
    struct Case {
        const char* name;
        std::vector<NodeRef> files;
        int width;
        std::vector<Segment> drawn; // left to right
    };
    // For strip-mixed, 300 - 6 = 294 shared over 12 gives 122.5, 98 and 73.5. The all-zero case
    // draws no segment even though segmentWidths returns zeros for it.
    const Case cases[] = {
        {"strip-empty", {}, 300, {}},
        {"strip-all-zero", {file("a.mov", 0), file("b.pdf", 0)}, 300, {}},
        // Four gaps take more than the whole strip: nothing is left to draw.
        {"strip-10px",
         {file("a.mov", 5), file("b.png", 4), file("c.pdf", 3), file("d.zip", 2), file("e.bin", 1)},
         10,
         {}},
        // 300 less two gaps of 3, shared 5 : 4 : 3.
        {"strip-mixed",
         {file("a.mov", 5), file("b.png", 4), file("c.pdf", 3)},
         300,
         {{StorageCategory::videos, 122.5},
          {StorageCategory::photos, 98},
          {StorageCategory::documents, 73.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileCompositionStrip strip;
        strip.setFiles(c.files);
        const QImage image =
            largesttest::expectPng(strip, QSize(c.width, 5), QString::fromLatin1(c.name));
        ASSERT_FALSE(image.isNull());
        const std::vector<DrawnStripSegment> drawn = drawnStripSegments(image);
        ASSERT_EQ(drawn.size(), c.drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(
                test::showsColour(drawn[i].colour, test::categoryColour(c.drawn[i].category, 0.8f)))
                << "#" << i << " " << test::hexText(drawn[i].colour);
            // Widths may be off by half a logical pixel, since edge pixels are counted by how much
            // of them is covered.
            EXPECT_NEAR(drawn[i].width, c.drawn[i].width, 0.5) << "#" << i;
        }
    }
}

} // namespace
} // namespace sorvek
