#include "Views/Result/ResultToolbar.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Result/CrumbButton.h"
#include "Views/Result/CrumbRow.h"
#include "Views/Result/DetailChip.h"
#include "Views/Result/SymbolButton.h"
#include "Views/Result/SymbolIcon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

std::vector<PathCrumb> deepPath(int depth) {
    std::vector<PathCrumb> crumbs;
    NodeRef node = FileNode::make("/", "", true, 0);
    for (int i = 0; i < depth; ++i)
        crumbs.push_back(
            {node, QStringLiteral("a rather long folder name %1").arg(i), 0, i == depth - 1});
    return crumbs;
}

TEST(ResultToolbarTest, ADeepPathNeverWidensTheToolbar) {
    ResultToolbar::Inputs in;
    in.crumbs = deepPath(1);
    ResultToolbar shallow(in);
    in.crumbs = deepPath(300);
    ResultToolbar deep(in);
    EXPECT_EQ(deep.minimumSizeHint().width(), shallow.minimumSizeHint().width());
    EXPECT_EQ(deep.crumbRow()->buttons().size(), 300u);

    deep.resize(900, 48);
    deep.show();
    // The current crumb stays in view at the trailing end of the row.
    CrumbButton* current = deep.crumbRow()->buttons().back();
    EXPECT_TRUE(current->isCurrent());
    EXPECT_LE(current->geometry().right(), deep.crumbRow()->width());
    EXPECT_GE(current->geometry().left(), 0);
}

TEST(ResultToolbarTest, CrumbsNearestTheRootGiveWayFirst) {
    EXPECT_EQ(CrumbRow::fit({100, 100, 100}, 300), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(CrumbRow::fit({100, 100, 100}, 250), (std::vector<int>{50, 100, 100}));
    // Both earlier crumbs reach their floor before the current one gives anything.
    EXPECT_EQ(CrumbRow::fit({100, 100, 100}, 150), (std::vector<int>{28, 28, 94}));
    // A crumb shorter than the floor keeps its own width.
    EXPECT_EQ(CrumbRow::fit({10, 100}, 0), (std::vector<int>{10, 28}));
}

// Crumbs of these widths, each after the first behind a separator of 10, with a "…" of 20.
TEST(ResultToolbarTest, FoldsTheFewestCrumbsAfterTheFirstThatLetTheRestFit) {
    struct Case {
        std::vector<int> widths;
        int available;
        size_t folded;
    } const cases[] = {
        {{100, 100, 100}, 320, 0},        // all fit: 300 + 2 × 10
        {{100, 100, 100}, 240, 1},        // 100 + 10 + 20 + 10 + 100
        {{100, 50, 50, 50, 100}, 389, 1}, // one short of all: 360 with one folded
        {{100, 50, 50, 50, 100}, 300, 2}, // 100 + "…" + 50 + 100, with separators
        {{100, 50, 50, 50, 100}, 299, 3}, // only the first, "…" and the current one
        {{100, 50, 50, 50, 100}, 100, 3}, // short of room even for those: every middle one
        {{100, 100}, 50, 0},              // nothing between the first and the current
        {{100}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(CrumbRow::foldCount(c.widths, 10, 20, c.available), c.folded);
    }
}

// 200 levels down, the row shows the first crumb and the current one whole, one "…" crumb for
// those in between that do not fit, and as many of the deepest ones whole as fit. The "…"
// crumb's menu lists the folded ones in their order, and opens the one picked.
TEST(ResultToolbarTest, ADeepPathFoldsItsMiddleCrumbsIntoOneMenu) {
    QApplication::setStyle(new ApplicationStyle); // as the program: its menus
    std::vector<PathCrumb> crumbs;
    for (int i = 0; i < 200; ++i)
        crumbs.push_back({FileNode::make("/l/" + std::to_string(i), "l", true, 0),
                          QStringLiteral("level-%1").arg(i), 0, i == 199});
    ResultToolbar::Inputs in;
    in.crumbs = crumbs;
    ResultToolbar toolbar(in);
    toolbar.resize(1180, 48);
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    CrumbRow* row = toolbar.crumbRow();
    const std::vector<CrumbButton*> buttons = row->buttons();
    ASSERT_EQ(buttons.size(), 200u);
    CrumbButton* fold = row->foldButton();
    ASSERT_TRUE(fold && fold->isVisible());
    EXPECT_EQ(fold->text(), QStringLiteral("…"));

    const std::vector<size_t> folded = row->folded();
    ASSERT_FALSE(folded.empty());
    EXPECT_EQ(folded.front(), 1u);
    EXPECT_GT(folded.size(), 150u); // nowhere near 200 names fit in 1180 pixels
    EXPECT_LT(folded.back(), 198u); // more than the current one shows after "…"
    // Shown: the first, "…", then every crumb after the folded ones; each whole, left to right,
    // inside the row; the folded ones hidden.
    std::vector<QWidget*> shown{buttons[0], fold};
    for (size_t i = 1; i < buttons.size(); ++i) {
        const bool isFolded = i <= folded.back();
        EXPECT_EQ(buttons[i]->isVisible(), !isFolded) << i;
        if (!isFolded)
            shown.push_back(buttons[i]);
    }
    EXPECT_TRUE(buttons.back()->isCurrent());
    int right = -1;
    for (QWidget* w : shown) {
        SCOPED_TRACE(static_cast<QAbstractButton*>(w)->text().toStdString());
        EXPECT_GE(w->width(), w->sizeHint().width()); // whole
        EXPECT_GT(w->x(), right);
        right = w->geometry().right();
    }
    EXPECT_LE(right, row->width() - 1);

    // The menu lists the folded crumbs, nearest the root first, and opens the one picked.
    QSignalSpy clicked(&toolbar, &ResultToolbar::crumbClicked);
    fold->click();
    QMenu* menu = row->foldMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Far taller than the screen, it scrolls in one column rather than breaking into columns
    // that run off the screen.
    const QList<QAction*> entries = menu->actions();
    for (QAction* entry : entries)
        EXPECT_EQ(menu->actionGeometry(entry).left(), menu->actionGeometry(entries[0]).left());
    ASSERT_EQ(size_t(entries.size()), folded.size());
    for (size_t i = 0; i < folded.size(); ++i)
        EXPECT_EQ(entries[int(i)]->text(), crumbs[folded[i]].name) << i;
    entries[9]->trigger();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].value<NodeRef>().get(), crumbs[folded[9]].node.get());
    menu->close();

    // With room for every crumb nothing folds.
    in.crumbs.assign(crumbs.begin(), crumbs.begin() + 3);
    in.crumbs.back().isCurrent = true;
    toolbar.setInputs(in);
    EXPECT_TRUE(row->folded().empty());
    EXPECT_FALSE(row->foldButton()->isVisible());
    for (CrumbButton* b : row->buttons())
        EXPECT_TRUE(b->isVisible() && b->width() >= b->sizeHint().width());
}

// At the window's narrowest, a snapshot's long chip gives way before the crumbs: every crumb
// stays whole, the chip ends in "…" and its hover holds the whole text. Given room, the chip
// reads whole with no hover of its own.
TEST(ResultToolbarTest, TheChipElidesBeforeTheCrumbsGiveWay) {
    std::vector<PathCrumb> crumbs;
    for (const char* name : {"u", "backups", "2026-12-01", "photos"})
        crumbs.push_back({FileNode::make(std::string("/") + name, name, true, 0),
                          QString::fromUtf8(name), 0, std::string_view(name) == "photos"});
    ResultToolbar::Inputs in;
    in.crumbs = crumbs;
    in.canGoBack = true;
    in.detail = QStringLiteral("80.9 MB · 2% of the total · 308 files (76.7 MB) are counted at "
                               "other hard links");
    in.trailingInfo = QStringLiteral("3 items");
    ResultToolbar toolbar(in);
    struct Case {
        int width;
        bool elided;
    } const cases[] = {{900, true}, {1600, false}, {900, true}};
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        toolbar.resize(c.width, 48);
        QApplication::sendPostedEvents();
        DetailChip* chip = toolbar.detailChip();
        CrumbRow* row = toolbar.crumbRow();
        EXPECT_FALSE(row->foldButton()->isVisible());
        for (CrumbButton* b : row->buttons()) {
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_TRUE(b->isVisible());
            EXPECT_GE(b->width(), b->sizeHint().width()); // whole
        }
        EXPECT_LE(row->geometry().right(), chip->geometry().left());
        EXPECT_LE(chip->geometry().right(), toolbar.trailingLabel()->geometry().left());
        if (c.elided) {
            EXPECT_LT(chip->width(), chip->sizeHint().width());
            EXPECT_TRUE(chip->shownText().endsWith(u'…')) << chip->shownText().toStdString();
            EXPECT_TRUE(chip->toolTip().contains(QStringLiteral("308 files (76.7 MB)")));
        } else {
            EXPECT_EQ(chip->shownText(), *in.detail);
            EXPECT_TRUE(chip->toolTip().isEmpty());
        }
    }
}

TEST(ResultToolbarTest, UpButtonAndCrumbClicks) {
    ResultToolbar::Inputs in;
    in.crumbs = deepPath(1);
    in.canGoBack = false;
    ResultToolbar toolbar(in);
    EXPECT_FALSE(toolbar.upButton()->isEnabled());
    EXPECT_TRUE(toolbar.crumbRow()->findChildren<SymbolIcon*>().empty()); // one crumb: no chevron
    QSignalSpy crumb(&toolbar, &ResultToolbar::crumbClicked);
    toolbar.crumbRow()->buttons()[0]->click();
    ASSERT_EQ(crumb.count(), 1);
    EXPECT_EQ(crumb[0][0].value<NodeRef>().get(), in.crumbs[0].node.get());
    EXPECT_TRUE(toolbar.detailChip()->isHidden());
    in.canGoBack = true;
    in.detail = QStringLiteral("1 GB · 占总 5%");
    toolbar.setInputs(in);
    EXPECT_TRUE(toolbar.upButton()->isEnabled());
    EXPECT_FALSE(toolbar.detailChip()->isHidden());
}

} // namespace
} // namespace sorvek
