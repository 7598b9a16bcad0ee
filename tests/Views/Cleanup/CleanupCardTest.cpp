/*
 * Tests for CleanupCard, with cards built on suggestions made by suggestionWith. An expanded card
 * either lists its rows in place or puts them in a scroll box, depending on item count and whether
 * the card scrolls. sortedItems orders by shown size, largest first, and keeps equal sizes in
 * order. The check box and context menu follow setSelection and call the given callbacks.
 */
#include "Views/Cleanup/CleanupCard.h"

#include "Views/Cleanup/GlyphButton.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/Palette.h"
#include "support/SourceLanguage.h"

#include <QAbstractButton>
#include <QMenu>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

// Builds a safe-tier suggestion of `count` folder items named item0, item1, … under /data, each of
// `size` bytes. The suggestion and each item get a freshly created id on every call.
CleanupSuggestion suggestionWith(size_t count, int64_t size = 100) {
    CleanupSuggestion s{QUuid::createUuid(),      QStringLiteral("缓存"),
                        QStringLiteral("detail"), QStringLiteral("tray.full.fill"),
                        CleanupTier::safe,        {}};
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "item" + std::to_string(i);
        s.items.push_back({QUuid::createUuid(), FileNode::make("/data/" + name, name, true, size),
                           QString::fromStdString(name), std::nullopt});
    }
    return s;
}

// In these cases a scrolling card moves its rows into a box at 11 items but not at 10. A card that
// does not scroll lists every row in place, even at 40. Rows exist only while the card is
// expanded.
TEST(CleanupCardTest, LongListsScrollInTheirBoxOnlyWhenTheCardScrolls) {
    SourceLanguage source;
    struct Case {
        size_t items;
        bool scrolls;
        bool inBox;
    };
    for (Case c : {Case{10, true, false}, Case{11, true, true}, Case{11, false, false},
                   Case{40, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.items << " items, scrolls " << c.scrolls);
        CleanupCard card(suggestionWith(c.items), Palette::success, CleanupCard::Selection::none,
                         {}, c.scrolls);
        EXPECT_TRUE(card.rows().empty()); // collapsed
        card.setExpanded(true);
        EXPECT_EQ(card.itemScrollArea() != nullptr, c.inBox);
        // Inside the box only the fixed box height is checked, not the row count.
        if (c.inBox)
            EXPECT_EQ(card.itemScrollArea()->height(), CleanupCard::scrollBoxHeight);
        else
            EXPECT_EQ(card.rows().size(), c.items);
        card.setExpanded(false);
        EXPECT_TRUE(card.rows().empty());
    }
}

// Sizes 10, 30, 10, 20 sort to item1 (30), item3 (20), then the two 10s as given: item0 before
// item2.
TEST(CleanupCardTest, ItemsShowLargestFirstAndEqualSizesKeepTheirOrder) {
    CleanupSuggestion s = suggestionWith(4);
    const int64_t sizes[] = {10, 30, 10, 20};
    for (size_t i = 0; i < 4; ++i)
        s.items[i].node->setSize(sizes[i]);
    std::vector<QString> names;
    for (const CleanupItem& item : CleanupCard::sortedItems(s))
        names.push_back(item.displayName);
    EXPECT_EQ(names, (std::vector<QString>{"item1", "item3", "item0", "item2"}));
    // The suggestion itself keeps its order.
    EXPECT_EQ(s.items[0].displayName, QStringLiteral("item0"));

    // Lines holding linked files: each is placed by what it holds, the figure it shows, not by
    // what moving it alone would free (in that order: item0, item2, item3, item1).
    const int64_t alone[] = {10, 0, 8, 5};
    for (size_t i = 0; i < 4; ++i) {
        auto measured = std::make_shared<FreedSpace::Item>();
        measured->alone = alone[i];
        s.items[i].space = std::move(measured);
    }
    names.clear();
    for (const CleanupItem& item : CleanupCard::sortedItems(s))
        names.push_back(item.displayName);
    EXPECT_EQ(names, (std::vector<QString>{"item1", "item3", "item0", "item2"}));
}

// Walks the three selection states, checking the check box's glyph and tooltip and the first menu
// action's label. Partial reads as not all, so its menu still offers select-all.
TEST(CleanupCardTest, CheckBoxAndMenuFollowTheSelection) {
    SourceLanguage source;
    int toggles = 0;
    std::vector<CleanupItem> ignored;
    CleanupCard::Callbacks callbacks;
    callbacks.toggleSuggestion = [&] { ++toggles; };
    callbacks.onIgnoreItems = [&](const std::vector<CleanupItem>& items) { ignored = items; };
    const CleanupSuggestion s = suggestionWith(3);
    CleanupCard card(s, Palette::caution, CleanupCard::Selection::none, callbacks, true);

    struct Expect {
        CleanupCard::Selection selection;
        const char* symbol;
        const char* tooltip;
        const char* menu;
    };
    for (Expect e :
         {Expect{CleanupCard::Selection::none, "square", "勾选这条建议", "全选"},
          Expect{CleanupCard::Selection::partial, "minus.square.fill", "取消勾选这条建议", "全选"},
          Expect{CleanupCard::Selection::all, "checkmark.square.fill", "取消勾选这条建议",
                 "取消全选"}}) {
        card.setSelection(e.selection);
        auto* box = card.checkBox();
        ASSERT_TRUE(qobject_cast<GlyphButton*>(box));
        EXPECT_EQ(qobject_cast<GlyphButton*>(box)->symbol(), QString::fromUtf8(e.symbol));
        EXPECT_EQ(box->toolTip(), QString::fromUtf8(e.tooltip));
        // A fresh menu is made for each state, parented to the card, and deleted before the next
        // state is set.
        QMenu* menu = card.makeContextMenu(&card);
        EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8(e.menu));
        delete menu;
    }
    // One click on the box calls toggleSuggestion exactly once.
    card.checkBox()->click();
    EXPECT_EQ(toggles, 1);
    // Ignoring the suggestion passes every item, in its order.
    QMenu* menu = card.makeContextMenu(&card);
    // The last menu action ignores the suggestion. Triggering it runs onIgnoreItems with every
    // item.
    menu->actions().back()->trigger();
    ASSERT_EQ(ignored.size(), 3u);
    EXPECT_EQ(ignored[0].id, s.items[0].id);
    EXPECT_EQ(ignored[2].id, s.items[2].id);
}

} // namespace
} // namespace sorvek::test
