// A long card of the cleanup page through a rebuild by a new analysis (an item ignored from its
// line's menu, the folder analysed again as a rescan or a look at what was put back does): the
// card keeps its fold and its box's place, the page its offset, and the line that held the keys,
// or where it went away its neighbour, holds them again, ringed and in view. And a line ticked
// through a row that showed another line before ticks its own item.
#include "Models/CleanupExclusionsStore.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/Motion.h"
#include "support/ModelTestKit.h"
#include "support/SchemedFixture.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/TreeBuilder.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace sorvek::test {
namespace {

constexpr size_t kCaches = 2000;

class CardPlaceTest : public InEachScheme<ModelTest> {
protected:
    void SetUp() override {
        InEachScheme<ModelTest>::SetUp();
        Motion::setReduceMotionHook([] { return true; });
    }
    void TearDown() override {
        page.reset();
        Motion::setReduceMotionHook({});
        InEachScheme<ModelTest>::TearDown();
    }

    // A folder of `kCaches` bytecode caches, each larger than the next, analysed and shown on
    // the cleanup page with the caches' card unfolded by the keys.
    void showUnfolded() {
        TreeBuilder tree("/data/root");
        for (size_t i = 0; i < kCaches; ++i) {
            FileNode* cache = tree.folders("p" + std::to_string(i) + "/__pycache__");
            tree.file(cache, "m.pyc", int64_t(kCaches - i) * 4096);
        }
        model->setRoot(tree.finish());
        model->setScanRootURL(std::string("/data/root"));
        model->setPhase(SorvekModel::Phase::loaded);
        model->openCleanup(nullptr);
        model->analyzeCleanup();
        ASSERT_TRUE(waitUntil([&] { return analysed(kCaches); }));
        page = std::make_unique<CleanupView>(*model, true);
        ASSERT_TRUE(showExposed(*page, {900, 560}));
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        ASSERT_TRUE(card());
        card()->summaryArea()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card()->summaryArea(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            return card() && card()->isExpanded() && !card()->itemFold()->isMoving() &&
                   !card()->rows().empty() && box() && pageScroll() && pageScroll()->maximum() > 0;
        })) << "the unfolded card does not make the page scroll";
        items = CleanupCard::sortedItems(card()->suggestion());
    }

    // The analysis done, its card holding `count` lines.
    bool analysed(size_t count) const {
        if (model->isAnalyzingCleanup() || model->cleanupSuggestions().size() != 1)
            return false;
        return model->cleanupSuggestions().front().items.size() == count;
    }
    CleanupCard* card() const {
        return page && page->cards().size() == 1 ? page->cards().front() : nullptr;
    }
    // The card's scroll box's bar; null where the card is folded or gone.
    QScrollBar* box() const {
        QScrollArea* area = card() ? card()->itemScrollArea() : nullptr;
        return area ? area->verticalScrollBar() : nullptr;
    }
    // The path of the item whose line holds the keys; empty where no line does.
    std::string keysPath() const {
        const QWidget* focus = QApplication::focusWidget();
        auto* row = focus ? qobject_cast<const ItemRow*>(focus->parentWidget()) : nullptr;
        return row && row->mainRow() == focus && row->item().node ? row->item().node->path()
                                                                  : std::string();
    }
    std::string describeFocus() const {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return "nothing";
        if (const std::string path = keysPath(); !path.empty())
            return "the line of " + path;
        return focus->metaObject()->className() +
               (" \"" + focus->property("text").toString() + "\"").toStdString();
    }
    // The scroll area of the page around the cards.
    QScrollBar* pageScroll() const {
        const QScrollArea* inCard = card() ? card()->itemScrollArea() : nullptr;
        for (QScrollArea* area : page->findChildren<QScrollArea*>())
            if (area != inCard && !(inCard && inCard->isAncestorOf(area)))
                return area->verticalScrollBar();
        return nullptr;
    }

    std::unique_ptr<CleanupView> page;
    std::vector<CleanupItem> items;

private:
    SourceLanguage source_;
};

// The keys on a line far down the card, or on its last, as a user leaves them, by the keys or by
// a click; then the page built again by a new analysis. The keys go back to the line of their
// item wherever it now stands, or where it went away to its neighbour (the next line, else the
// one before), with the ring where the keys had put them there and without it after a click.
TEST_P(CardPlaceTest, ANewAnalysisKeepsTheCardsPlaceAndTheLineWithTheKeys) {
    // How the keys came to the line.
    enum class Hold { byKeys, byClick };
    struct Case {
        const char* what;
        // Up presses after End: the line whose keys are held.
        int up;
        Hold hold;
        std::function<void(SorvekModel&)> rebuild;
        size_t linesAfter;
        // The line of the earlier order that holds the keys after.
        int keysAfter;
        // The line wheeled out of view of the box before the rebuild: the box then shows the
        // line holding the keys again rather than staying where it was.
        bool wheeledAway = false;
    };
    auto ignoreFromTheMenu = [](SorvekModel&) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
        ASSERT_TRUE(
            waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* ignore = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == L("忽略此项（不再提示）"))
                ignore = action;
        ASSERT_TRUE(ignore);
        menu->setActiveAction(ignore);
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
    };
    auto analyseAgain = [](SorvekModel& m) { m.analyzeCleanup(); };
    const int last = int(kCaches) - 1;
    // A line ignored while the keys stay where they are, as the ignored paths change: the card's
    // first (every line below it, the keys' among them, then stands a line further up), or the
    // line holding the keys.
    auto ignoreLine = [&](int line) {
        return [&, line](SorvekModel& m) { m.ignore({items[size_t(line)]}); };
    };
    const Case cases[] = {
        {"the last line ignored from its menu", 0, Hold::byKeys, ignoreFromTheMenu, kCaches - 1,
         last - 1},
        {"a line far down ignored from its menu", 40, Hold::byKeys, ignoreFromTheMenu, kCaches - 1,
         last - 39},
        {"the folder analysed again", 40, Hold::byKeys, analyseAgain, kCaches, last - 40},
        {"the first line ignored: the keys' item moves a line up", 40, Hold::byKeys, ignoreLine(0),
         kCaches - 1, last - 40},
        {"a line clicked, the first line ignored: its item moves a line up", 40, Hold::byClick,
         ignoreLine(0), kCaches - 1, last - 40},
        {"the line ignored while wheeled out of view", 40, Hold::byKeys, ignoreLine(last - 40),
         kCaches - 1, last - 39, true},
        {"a line clicked, ignored while wheeled out of view", 40, Hold::byClick,
         ignoreLine(last - 40), kCaches - 1, last - 39, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.reset();
        model->setCleanupExclusions(CleanupExclusionsStore::removeAll());
        ASSERT_NO_FATAL_FAILURE(showUnfolded());
        QWidget* first = card()->rows().front()->mainRow();
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_End);
        for (int i = 0; i < c.up; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        const std::string held = items[size_t(last - c.up)].node->path();
        ASSERT_EQ(keysPath(), held);
        if (c.hold == Hold::byClick) {
            // The keys a line up, then a click on the line: it holds them without the ring.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            ItemRow* clicked = nullptr;
            for (ItemRow* row : card()->rows())
                if (row->item().node && row->item().node->path() == held)
                    clicked = row;
            ASSERT_TRUE(clicked);
            ASSERT_TRUE(waitUntil([&] { return wholeInView(clicked->mainRow()); }));
            QTest::mouseClick(clicked->mainRow(), Qt::LeftButton, {},
                              clicked->mainRow()->rect().center());
            ASSERT_EQ(keysPath(), held);
            ASSERT_FALSE(FocusRing::shows(QApplication::focusWidget())) << "a ring after a click";
        }
        ASSERT_TRUE(waitUntil([&] { return wholeInView(QApplication::focusWidget()); }));
        QScrollBar* pageBar = pageScroll();
        ASSERT_TRUE(pageBar);
        ASSERT_GT(pageBar->maximum(), 0) << "the page does not scroll: nothing to keep";
        pageBar->setValue(pageBar->maximum());
        ASSERT_TRUE(wholeInView(QApplication::focusWidget()));
        if (c.wheeledAway) {
            // Up the box by the wheel, the keys left on their line below it.
            QWidget* over = card()->itemScrollArea()->viewport();
            const QPointF at(over->width() / 2.0, over->height() / 2.0);
            for (int notch = 0; notch < 20; ++notch) {
                QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(over, &wheel);
            }
            ASSERT_EQ(keysPath(), held);
            ASSERT_FALSE(wholeInView(QApplication::focusWidget())) << "the line is in view";
        }
        const int pageWas = pageBar->value();
        const int boxWas = box()->value();
        // The box where it was, within the room it keeps round a line it shows (the line gone
        // at its end takes one line off its reach); the page where it was. A folded card has
        // no box, a card not built yet no page around it.
        const int room = card()->itemScrollArea()->viewport()->height() / 2;
        auto boxKept = [&] { return box() && std::abs(box()->value() - boxWas) <= room; };
        auto pageKept = [&] { return pageScroll() && pageScroll()->value() == pageWas; };
        const QPointer<CleanupCard> before = card();

        ASSERT_NO_FATAL_FAILURE(c.rebuild(*model));
        const std::string expected = items[size_t(c.keysAfter)].node->path();
        EXPECT_TRUE(waitUntil([&] {
            // The window takes the keys back from a closed menu, as the window manager gives
            // it its activation again.
            if (!QApplication::activePopupWidget() && QApplication::activeWindow() != page.get())
                page->activateWindow();
            return analysed(c.linesAfter) && card() && card() != before && card()->isExpanded() &&
                   keysPath() == expected && wholeInView(QApplication::focusWidget()) &&
                   (c.wheeledAway || boxKept()) && pageKept();
        })) << "the keys are on "
            << describeFocus() << ", not on " << expected
            << (wholeInView(QApplication::focusWidget()) ? "" : "; their line is out of view");
        ASSERT_TRUE(card()) << "no card";
        ASSERT_TRUE(card()->isExpanded() && box()) << "the card folded";
        EXPECT_EQ(FocusRing::shows(QApplication::focusWidget()), c.hold == Hold::byKeys)
            << (c.hold == Hold::byKeys ? "no ring" : "a ring after a click");
        if (!c.wheeledAway) {
            EXPECT_TRUE(boxKept()) << "the box is at " << box()->value() << ", not at " << boxWas;
        }
        ASSERT_TRUE(pageScroll());
        EXPECT_TRUE(pageKept()) << "the page is at " << pageScroll()->value() << ", not at "
                                << pageWas;
    }
}

// Far down a card (its rows shown other lines before), a line ticked by a click on its row and
// unticked by Space: the model's selection changes for that line's item.
TEST_P(CardPlaceTest, ALineOnAReusedRowTicksItsOwnItem) {
    ASSERT_NO_FATAL_FAILURE(showUnfolded());
    QWidget* over = card()->itemScrollArea()->viewport();
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    for (int notch = 0; notch < 300; ++notch) {
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    }
    ASSERT_GT(box()->value(), 0);
    // Every row the box holds now was made for a line of its first view.
    const size_t made = size_t(card()->itemScrollArea()->findChildren<ItemRow*>().size());
    ASSERT_LT(made, 40u);
    ItemRow* row = nullptr;
    for (ItemRow* r : card()->rows())
        if (wholeInView(r->mainRow()) && card()->lineOf(r) > int(made))
            row = r;
    ASSERT_TRUE(row) << "no line far down shows whole";
    const CleanupItem item = items[size_t(card()->lineOf(row))];
    ASSERT_EQ(row->item().id, item.id);
    const bool was = model->selectedItemIDs().contains(item.id);
    QTest::mouseClick(row->mainRow(), Qt::LeftButton, {}, row->mainRow()->rect().center());
    EXPECT_TRUE(waitUntil([&] { return model->selectedItemIDs().contains(item.id) != was; }))
        << "the click did not change the line's item";
    ASSERT_EQ(QApplication::focusWidget(), row->mainRow());
    QTest::keyClick(row->mainRow(), Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return model->selectedItemIDs().contains(item.id) == was; }))
        << "Space did not change the line's item";
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, CardPlaceTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::light ? "light" : "dark";
                         });

} // namespace
} // namespace sorvek::test
