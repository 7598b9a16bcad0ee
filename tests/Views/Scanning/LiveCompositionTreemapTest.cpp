/*
 * Checks the live treemap shown while a scan runs. The screen turns scan progress into treemap
 * items, dropping empty categories and putting the largest first. The static tiles helper lays
 * those items out with areas in proportion to their bytes, while categoryOf and makeRoot tie each
 * tile to its category by path rather than by label. Further checks cover when the placeholder
 * shows, which labels a tile size allows, which tiles get painted, and that labels in a shown
 * window stay inside their own tiles without overlapping.
 */
#include "Views/Scanning/LiveCompositionTreemap.h"

#include "Views/Scanning/ScanMain.h"
#include "Views/Scanning/ScanningScreen.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"

#include "Utilities/L10n.h"

namespace sorvek {
namespace {

class LiveCompositionTreemapTest : public test::ModelTest {};

TEST_F(LiveCompositionTreemapTest, TilesComeFromTheScanProgress) {
    ScanningScreen screen(*model, true);
    ScanProgress p;
    // The zero-byte other category is dropped, and the rest come back largest first, so videos
    // (300) comes before apps (100).
    p.categoryBytes = {
        {StorageCategory::apps, 100}, {StorageCategory::videos, 300}, {StorageCategory::other, 0}};
    model->setProgress(p);
    screen.refresh();
    const auto& items = screen.main()->treemap()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].category, StorageCategory::videos);
    EXPECT_EQ(items[1].category, StorageCategory::apps);

    const auto tiles = LiveCompositionTreemap::tiles(items, QSizeF(600, 360));
    ASSERT_EQ(tiles.size(), 2u);
    for (const auto& tile : tiles) {
        const int64_t expected = tile.category == StorageCategory::videos ? 300 : 100;
        EXPECT_EQ(tile.bytes, expected);
    }
    // Tile areas follow bytes, so 300 against 100 should give an area ratio of 3, with a little
    // slack for rounding in the layout.
    const qreal videos = tiles[0].rect.width() * tiles[0].rect.height();
    const qreal apps = tiles[1].rect.width() * tiles[1].rect.height();
    EXPECT_NEAR(videos / apps, 3.0, 0.05);
}

TEST_F(LiveCompositionTreemapTest, TileCategoryComesFromItsPathNotItsLabel) {
    // Two categories whose labels read the same still keep their own colours.
    const NodeRef a = FileNode::make("/photos", "Media", false, 5);
    const NodeRef b = FileNode::make("/videos", "Media", false, 5);
    EXPECT_EQ(LiveCompositionTreemap::categoryOf(*a), StorageCategory::photos);
    EXPECT_EQ(LiveCompositionTreemap::categoryOf(*b), StorageCategory::videos);
    EXPECT_EQ(LiveCompositionTreemap::categoryOf(*FileNode::make("/", "", true, 0)),
              StorageCategory::other);

    // The kept children add up to the root's size, 7 + 3 = 10, and each child's path names its
    // category, which is what categoryOf reads back.
    const NodeRef root = LiveCompositionTreemap::makeRoot(
        {{StorageCategory::archives, 7}, {StorageCategory::system, 0}, {StorageCategory::apps, 3}});
    ASSERT_EQ(root->childCount(), 2u); // items under 1 byte are left out
    EXPECT_EQ(root->size(), 10);
    EXPECT_EQ(root->children()[0]->path(), "/archives");
}

TEST_F(LiveCompositionTreemapTest, PlaceholderLabelsAndTinyTiles) {
    LiveCompositionTreemap view;
    view.resize(400, 300);
    EXPECT_TRUE(view.showsPlaceholder());
    view.setItems({{StorageCategory::apps, 10}});
    EXPECT_FALSE(view.showsPlaceholder());
    // At 7 pixels wide the view is too narrow for tiles, so the placeholder returns even though an
    // item is set.
    view.resize(7, 300);
    EXPECT_TRUE(view.showsPlaceholder());

    // A single item fills the area inside the engine's inset.
    const auto tiles =
        LiveCompositionTreemap::tiles({{StorageCategory::apps, 10}}, QSizeF(400, 300));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_GT(tiles[0].rect.width(), 390);
    EXPECT_GT(tiles[0].rect.height(), 290);

    using L = LiveCompositionTreemap::Labels;
    // The thresholds these cases trace: at 60 wide no label fits at any height; at 61 wide,
    // heights up to 30 allow none, 31 to 46 allow the name, and 47 or more the name and size.
    struct Case {
        QSizeF size;
        L labels;
    } cases[] = {{{60, 100}, L::none},
                 {{61, 30}, L::none},
                 {{61, 31}, L::name},
                 {{61, 46}, L::name},
                 {{61, 47}, L::nameAndSize}};
    for (const Case& c : cases)
        EXPECT_EQ(LiveCompositionTreemap::labelsFor(c.size), c.labels)
            << c.size.width() << "x" << c.size.height();
    // A tile under 2 pixels wide is skipped whatever its height; 2 by 2 is painted.
    EXPECT_FALSE(LiveCompositionTreemap::paintsTile({1.9, 50}));
    EXPECT_TRUE(LiveCompositionTreemap::paintsTile({2, 2}));
    EXPECT_GT(LiveCompositionTreemap::opacities(true).top,
              LiveCompositionTreemap::opacities(false).top);
}

// Long English category names in narrow tiles: every label stays inside its tile, cut short
// or left out, so no two run into each other.
TEST_F(LiveCompositionTreemapTest, LabelsStayInsideTheirTilesInAShownWindow) {
    // English gives the long category names; followSystem at the end hands the language back to
    // the system for later tests.
    L10nOverride::set(QStringLiteral("en"));
    LiveCompositionTreemap view;
    view.setItems({{StorageCategory::videos, 5000},
                   {StorageCategory::archives, 900},
                   {StorageCategory::developer, 700},
                   {StorageCategory::documents, 260},
                   {StorageCategory::photos, 220}});
    for (QSize size : {QSize(520, 200), QSize(760, 240), QSize(360, 160)}) {
        ASSERT_TRUE(test::showExposed(view, size));
        // The short wait lets pending layout and painting run before the shown labels are read.
        QTest::qWait(20);
        const auto tiles = LiveCompositionTreemap::tiles(view.items(), QSizeF(view.size()));
        const auto labels = view.shownLabels();
        ASSERT_FALSE(labels.empty());
        for (const auto& label : labels) {
            // The half-pixel growth lets a label box that ends on a fractional tile edge still
            // count as inside.
            const bool inside = std::any_of(tiles.begin(), tiles.end(), [&](const auto& tile) {
                return tile.rect.adjusted(0, 0, 0.5, 0.5).contains(label.box);
            });
            EXPECT_TRUE(inside) << label.text.toStdString() << " at " << size.width();
            for (const auto& other : labels)
                if (&other != &label) {
                    EXPECT_FALSE(label.box.intersects(other.box))
                        << label.text.toStdString() << " / " << other.text.toStdString();
                }
        }
    }
    L10nOverride::followSystem();
}

} // namespace
} // namespace sorvek
