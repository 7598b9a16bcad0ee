#include "Views/Result/ResultScreen.h"

#include "Layout/Treemap.h"
#include "Layout/TreemapNode.h"
#include "RenderTest/RenderTest.h"
#include "Utilities/Formatting.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/DiskTreemap.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Result/FoldedItemsSheet.h"
#include "Views/Result/MainPane.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultController.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/ResultToolbar.h"
#include "Views/Result/ResultView.h"
#include "Views/Result/SearchResultRow.h"
#include "Views/Result/SearchResultsPanel.h"
#include "Views/Result/SelectionInspector.h"
#include "Views/Result/SidebarList.h"

#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/WaitUntil.h"
#include "support/WheelHover.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

NodeRef folderOf(int files, std::string_view path = "/s") {
    std::vector<NodeRef> children;
    for (int i = 0; i < files; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        children.push_back(FileNode::make(std::string(path) + "/" + name, name, false, 1000 - i));
    }
    int64_t total = 0;
    for (const auto& c : children)
        total += c->size();
    return FileNode::make(path, "s", true, total, children);
}

std::vector<SearchHit> hitsOf(const NodeRef& folder, int count) {
    std::vector<SearchHit> hits;
    for (int i = 0; i < count; ++i)
        hits.push_back({refInTree(folder, folder->children()[size_t(i)]), 10.0});
    return hits;
}

struct Opened {
    std::vector<const FileNode*> nodes;
};

ResultScreen::Inputs searchInputs(const NodeRef& folder, int hits, Opened& opened) {
    ResultScreen::Inputs in;
    in.subject = folder;
    in.crumbs = {PathCrumb{folder, QStringLiteral("s"), folder->size(), true}};
    in.searchText = QStringLiteral("f");
    in.searchHits = hitsOf(folder, hits);
    in.onOpenHit = [&opened](const NodeRef& n) { opened.nodes.push_back(n.get()); };
    return in;
}

TEST(ResultScreenTest, ArrowsWrapOverAtMostEightHitsAndReturnOpensTheHighlightedOne) {
    const NodeRef folder = folderOf(12);
    Opened opened;
    ResultScreen screen(searchInputs(folder, 12, opened));
    EXPECT_EQ(screen.highlightedHit(), 0);
    screen.moveSearch(-1); // up on the first row: the last shown row
    EXPECT_EQ(screen.highlightedHit(), 7);
    screen.moveSearch(+1);
    EXPECT_EQ(screen.highlightedHit(), 0);
    for (int i = 0; i < 9; ++i)
        screen.moveSearch(+1);
    EXPECT_EQ(screen.highlightedHit(), 1);
    screen.submitSearch();
    ASSERT_EQ(opened.nodes.size(), 1u);
    EXPECT_EQ(opened.nodes[0], folder->children()[1]);
    // The panel draws 8 rows, the second one highlighted.
    const auto rows = screen.searchPanel()->rows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_TRUE(rows[1]->highlighted());
    EXPECT_FALSE(rows[0]->highlighted());

    // Three hits wrap over three rows; a new count starts at the first row again.
    ResultScreen::Inputs fewer = searchInputs(folder, 3, opened);
    screen.setInputs(fewer);
    EXPECT_EQ(screen.highlightedHit(), 0);
    screen.moveSearch(-1);
    EXPECT_EQ(screen.highlightedHit(), 2);

    // Another query that finds as many hits (the old ones still shown while it runs, then its
    // own) starts at the first row too; the same query's hits found again keep the place.
    ResultScreen::Inputs other = fewer;
    other.searchText = QStringLiteral("g");
    other.isSearching = true;
    screen.setInputs(other);
    other.isSearching = false;
    screen.setInputs(other);
    EXPECT_EQ(screen.highlightedHit(), 0);
    screen.moveSearch(+1);
    screen.setInputs(other);
    EXPECT_EQ(screen.highlightedHit(), 1);
}

TEST(ResultScreenTest, WithoutHitsKeysDoNothingAndThePanelSaysSo) {
    test::SourceLanguage source;
    const NodeRef folder = folderOf(3);
    Opened opened;
    ResultScreen::Inputs in = searchInputs(folder, 0, opened);
    ResultScreen screen(in);
    screen.moveSearch(+1);
    screen.submitSearch();
    EXPECT_EQ(screen.highlightedHit(), 0);
    EXPECT_TRUE(opened.nodes.empty());
    EXPECT_FALSE(screen.searchPanel()->isHidden());
    EXPECT_EQ(screen.searchPanel()->statusText(), QStringLiteral("没有匹配的项目"));
    in.isSearching = true;
    screen.setInputs(in);
    EXPECT_EQ(screen.searchPanel()->statusText(), QStringLiteral("正在搜索…"));
    // An empty text hides the panel even with old hits.
    in.searchText.clear();
    in.searchHits = hitsOf(folder, 2);
    screen.setInputs(in);
    EXPECT_TRUE(screen.searchPanel()->isHidden());
}

// In a shown window the panel must be as tall as what it lists after every change: typing,
// moving the highlight, a query that finds nothing.
TEST(ResultScreenTest, TypedQueryShowsEveryRowOfThePanelInAShownWindow) {
    test::SourceLanguage source;
    RenderTest::isolateUserFolders();
    SorvekModel model;
    std::vector<NodeRef> files;
    for (const char* name : {"holiday-1.mp4", "holiday-2.mp4", "holiday-3.mp4", "holiday-4.mp4",
                             "notes.txt", "backup.tar"})
        files.push_back(FileNode::make(std::string("/v/") + name, name, false, 1000));
    model.setRoot(FileNode::make("/v", "v", true, 6000, files));
    ResultView view(model);
    ASSERT_TRUE(test::showExposed(view, {1100, 720}));
    SearchResultsPanel* panel = view.screen()->searchPanel();
    QLineEdit* entry = view.screen()->toolbar()->searchField()->entry();
    entry->setFocus();

    auto panelShowsWhole = [&](size_t rows, int highlighted) {
        const QRect card =
            panel->rect().marginsRemoved(QMargins(1, 1, 1, 1) * SearchResultsPanel::kShadowMargin);
        if (!panel->isVisible() || panel->rows().size() != rows)
            return false;
        for (size_t i = 0; i < rows; ++i) {
            SearchResultRow* row = panel->rows()[i];
            if (!test::shownWithin(row, panel, card) ||
                row->highlighted() != (int(i) == highlighted))
                return false;
        }
        for (QLabel* line : panel->findChildren<QLabel*>())
            if (line->isVisible() && !test::shownWithin(line, panel, card))
                return false;
        return true;
    };

    QTest::keyClicks(entry, QStringLiteral("holiday"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelShowsWhole(4, 0); }, 5000));
    QTest::keyClick(entry, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelShowsWhole(4, 1); }, 20000));
    EXPECT_GE(panel->height(), 4 * panel->rows()[0]->height());

    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("zzqq"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel->statusText() == QStringLiteral("没有匹配的项目"); }, 5000));
    EXPECT_TRUE(panelShowsWhole(0, -1));
    const auto lines = panel->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](QLabel* l) {
        return l->isVisible() && l->text() == panel->statusText();
    }));
}

// Opening a hit selects a row the list may have scrolled far from: the list brings it into
// view. A row clicked where it stands leaves the list where the user scrolled it.
TEST(ResultScreenTest, OpeningAHitScrollsItsRowIntoTheListAClickedRowStaysPut) {
    test::SourceLanguage source;
    RenderTest::isolateUserFolders();
    SorvekModel model;
    std::vector<NodeRef> files;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "item-" + std::to_string(i) + ".bin";
        files.push_back(FileNode::make("/v/" + name, name, false, 10'000 - i));
    }
    files.push_back(FileNode::make("/v/zebra.txt", "zebra.txt", false, 10)); // listed last
    model.setRoot(FileNode::make("/v", "v", true, 700'000, files));
    ResultView view(model);
    ASSERT_TRUE(test::showExposed(view, {1100, 720}));
    ResultSidebar* sidebar = view.screen()->sidebar();
    auto* list = sidebar->findChild<QScrollArea*>();
    ASSERT_TRUE(list);
    auto rowOf = [&](std::string_view name) -> NavRow* {
        for (NavRow* row : sidebar->navRows())
            if (row->node()->name() == name)
                return row;
        return nullptr;
    };
    auto inView = [&](std::string_view name) {
        NavRow* row = rowOf(name);
        return row && row->isVisible() &&
               test::shownWithin(row, list->viewport(), list->viewport()->rect());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf("zebra.txt") && inView("item-0.bin"); }));
    ASSERT_FALSE(inView("zebra.txt"));

    QLineEdit* entry = view.screen()->toolbar()->searchField()->entry();
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("zebra"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.screen()->searchPanel()->rows().size() == 1; }));
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_TRUE(model.selection());
    EXPECT_EQ(model.selection()->name(), "zebra.txt");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return inView("zebra.txt") && rowOf("zebra.txt")->selected();
    })) << "scrolled to "
        << list->verticalScrollBar()->value();

    // Somewhere in the middle, a click on a row in full view moves nothing.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    QTest::qWait(20);
    const int scrolled = list->verticalScrollBar()->value();
    NavRow* clicked = nullptr;
    for (NavRow* row : sidebar->navRows())
        if (!clicked && test::shownWithin(row, list->viewport(), list->viewport()->rect()) &&
            row->mapTo(list->viewport(), QPoint(0, 0)).y() > 100)
            clicked = row;
    ASSERT_TRUE(clicked);
    const std::string name(clicked->node()->name());
    clicked->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf(name) && rowOf(name)->selected(); }));
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    EXPECT_TRUE(inView(name));
}

// The keys on a row near the end of a long list, another row chosen (its inspector below the
// list), the list scrolled to its end. New figures build the rows again: the list stays where it
// was scrolled, and the row of the keys keeps the ring rather than the chosen one taking it.
TEST(ResultScreenTest, NewFiguresLeaveTheSidebarWhereTheKeysAre) {
    test::SourceLanguage source;
    FocusRing::followFocusChanges();
    const NodeRef folder = folderOf(80);
    ResultSidebar::Inputs in;
    in.subject = folder;
    for (FileNode* child : folder->children())
        in.navItems.push_back(refInTree(folder, child));
    in.selection = in.navItems[2];
    in.breakdown = {{StorageCategory::documents, 60'000}, {StorageCategory::other, 19'000}};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* sidebar = new ResultSidebar(in);
    column->addWidget(sidebar);
    ASSERT_TRUE(test::showExposed(window, {260, 700}));
    SidebarList* list = sidebar->navList();
    ASSERT_TRUE(test::focusByKeys(list));
    QTest::keyClick(list, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(list, Qt::Key_Up);
    QScrollBar* bar = sidebar->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }));
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    auto current = [&] {
        auto* row = static_cast<NavRow*>(list->current());
        return row ? std::string(row->node()->name()) : std::string("no row");
    };
    ASSERT_EQ(current(), "f75.txt");

    QPointer<QAbstractButton> old = list->current();
    in.breakdown = {{StorageCategory::documents, 50'000}, {StorageCategory::other, 29'000}};
    sidebar->setInputs(in);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !old; })) << "the rows were not built again";
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(current(), "f75.txt");
    EXPECT_TRUE(list->ringsRow(list->current()));
}

// A name matching far more files than the search keeps: the panel's footer says how many in
// all it does not show, as the search walked every name.
TEST(ResultScreenTest, SearchFooterCountsEveryMatchNotOnlyThoseKept) {
    test::SourceLanguage source;
    RenderTest::isolateUserFolders();
    SorvekModel model;
    std::vector<NodeRef> children;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "note-" + std::to_string(i) + ".txt";
        children.push_back(FileNode::make("/n/" + name, name, false, 1'000 + i));
    }
    model.setRoot(FileNode::make("/n", "n", true, 400'000, children));
    ResultView view(model);
    ASSERT_TRUE(test::showExposed(view, {1180, 755}));
    model.setSearchText(QStringLiteral("note"));
    SearchResultsPanel* panel = view.screen()->searchPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->footerText().isEmpty(); }, 10'000));
    EXPECT_EQ(panel->rows().size(), 8u);
    EXPECT_EQ(panel->footerText(), QStringLiteral("还有 292 个匹配项，输入更多字符可收窄"));
}

// "N items" above the sidebar counts the rows it lists: items taking no space on disk (an
// empty folder, a zero-byte file) appear in no list and are not counted.
TEST(ResultScreenTest, TheItemCountIsTheNumberOfRowsListed) {
    test::SourceLanguage source;
    RenderTest::isolateUserFolders();
    SorvekModel model;
    std::vector<NodeRef> children;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "photo-" + std::to_string(i) + ".jpg";
        children.push_back(FileNode::make("/p/" + name, name, false, 5'000 - i));
    }
    children.push_back(FileNode::make("/p/.thumbnails", ".thumbnails", true, 0));
    children.push_back(FileNode::make("/p/empty.txt", "empty.txt", false, 0));
    model.setRoot(FileNode::make("/p", "p", true, 40'000, children));
    ResultView view(model);
    ASSERT_TRUE(test::showExposed(view, {1180, 755}));
    ResultSidebar* sidebar = view.screen()->sidebar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar->navRows().size() == 7; }));
    ResultLabel* count = view.screen()->toolbar()->trailingLabel();
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->text(), QStringLiteral("7 个项目"));

    // Typing narrows the count to the listed items whose names match.
    model.setSearchText(QStringLiteral("empty"));
    view.refresh();
    EXPECT_EQ(count->text(), QStringLiteral("0 个项目"));
    model.setSearchText(QStringLiteral("photo"));
    view.refresh();
    EXPECT_EQ(count->text(), QStringLiteral("7 个项目"));
}

TEST(ResultScreenTest, PanelFooterCountsTheHitsNotShown) {
    test::SourceLanguage source;
    const NodeRef folder = folderOf(10);
    SearchResultsPanel panel;
    panel.setInputs({hitsOf(folder, 8), false, 8, 0, 8});
    EXPECT_EQ(panel.rows().size(), 8u);
    EXPECT_TRUE(panel.footerText().isEmpty());
    panel.setInputs({hitsOf(folder, 9), false, 8, -1, 9});
    EXPECT_EQ(panel.rows().size(), 8u);
    EXPECT_EQ(panel.footerText(), QStringLiteral("还有 1 个匹配项，输入更多字符可收窄"));
    for (SearchResultRow* row : panel.rows())
        EXPECT_FALSE(row->highlighted());
    panel.setInputs({hitsOf(folder, 4), false, 0, 0, 4});
    EXPECT_TRUE(panel.rows().empty());
    EXPECT_EQ(panel.footerText(), QStringLiteral("还有 4 个匹配项，输入更多字符可收窄"));
    // The search keeps the best 50 of all that matched: the footer counts all it does not show.
    const NodeRef many = folderOf(50);
    panel.setInputs({hitsOf(many, 50), false, 8, 0, 10'000});
    EXPECT_EQ(panel.rows().size(), 8u);
    EXPECT_EQ(panel.footerText(),
              QStringLiteral("还有 %1 个匹配项，输入更多字符可收窄").arg(Formatting::count(9992)));
    EXPECT_DOUBLE_EQ(SearchResultRow::backgroundOpacity(true, true), 0.16);
    EXPECT_DOUBLE_EQ(SearchResultRow::backgroundOpacity(false, true), 0.10);
    EXPECT_DOUBLE_EQ(SearchResultRow::backgroundOpacity(false, false), 0);
}

TEST(ResultScreenTest, FoldedSheetClosesWhenTheTreeOrFolderChanges) {
    const NodeRef folder = folderOf(85);
    std::vector<const FileNode*> trashed;
    ResultScreen::Inputs in;
    in.subject = folder;
    in.crumbs = {PathCrumb{folder, QStringLiteral("s"), folder->size(), true}};
    in.foldedItems = [folder](const NodeRef&) {
        std::vector<NodeRef> out;
        for (size_t i = 80; i < folder->childCount(); ++i)
            out.push_back(refInTree(folder, folder->children()[i]));
        return out;
    };
    in.onTrash = [&trashed](const NodeRef& n) { trashed.push_back(n.get()); };
    ResultScreen screen(in);
    screen.showFolded();
    ASSERT_TRUE(screen.showingFolded());
    ASSERT_TRUE(screen.foldedSheet());
    EXPECT_EQ(screen.foldedSheet()->items().size(), 5u);

    // Trashing from the sheet closes it first.
    const NodeRef victim = screen.foldedSheet()->items().front();
    emit screen.foldedSheet()->trashItem(victim);
    EXPECT_FALSE(screen.showingFolded());
    ASSERT_EQ(trashed.size(), 1u);

    screen.showFolded();
    ASSERT_TRUE(screen.showingFolded());
    in.version = 1; // nodes were removed: the listed nodes may be gone
    screen.setInputs(in);
    EXPECT_FALSE(screen.showingFolded());
    EXPECT_FALSE(screen.foldedSheet());

    screen.showFolded();
    in.subject = folderOf(2, "/other"); // a new scan replaced the tree
    screen.setInputs(in);
    EXPECT_FALSE(screen.showingFolded());
}

// The treemap draws the aggregate of a folder below the shown one too: opening it, by a click
// on its tile or from its menu, lists that folder's folded children under that folder's name.
TEST(ResultScreenTest, ANestedAggregateListsItsOwnFoldersChildren) {
    test::SourceLanguage source;
    RenderTest::isolateUserFolders();
    std::vector<NodeRef> manyFiles;
    for (int i = 0; i < 85; ++i) {
        const std::string name = "m" + std::to_string(i) + ".bin";
        manyFiles.push_back(FileNode::make("/home/u/many/" + name, name, false, 1'000'000 - i));
    }
    int64_t manyTotal = 0;
    for (const auto& f : manyFiles)
        manyTotal += f->size();
    const NodeRef many = FileNode::make("/home/u/many", "many", true, manyTotal, manyFiles);
    std::vector<NodeRef> homeChildren{many};
    int64_t homeTotal = manyTotal;
    for (int i = 0; i < 81; ++i) {
        const std::string name = "h" + std::to_string(i) + ".txt";
        homeChildren.push_back(FileNode::make("/home/u/" + name, name, false, 10'000 - i));
        homeTotal += 10'000 - i;
    }
    SorvekModel model;
    model.setRoot(FileNode::make("/home/u", "u", true, homeTotal, homeChildren));
    ResultView view(model);
    ASSERT_TRUE(test::showExposed(view, {1100, 720}));
    DiskTreemap* treemap = view.screen()->mainPane()->treemap();
    TreemapNode* tile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::vector<TreemapNode*> leaves;
        if (treemap->layoutRoot())
            DiskTreemap::collectLeaves(treemap->layoutRoot().get(), leaves);
        for (TreemapNode* leaf : leaves)
            if (leaf->file->isAggregate() && leaf->file->parent() == model.root()->children()[0])
                tile = leaf;
        return tile != nullptr;
    }));
    const NodeRef homeAggregate = Treemap::displayChildren(model.root()).back();
    ASSERT_TRUE(homeAggregate->isAggregate());

    struct Case {
        const char* route;
        std::function<void()> open;
        QString title;
        std::string firstItem;
        size_t count;
    };
    const std::vector<Case> cases{
        {"click on the nested tile",
         [&] { QTest::mouseClick(treemap, Qt::LeftButton, {}, tile->rect.center().toPoint()); },
         QStringLiteral("「many」中未在树图铺开的项目"), "m80.bin", 5},
        {"menu of the nested tile",
         [&] { treemap->performMenuAction(DiskTreemap::MenuAction::expandAggregate, tile->file); },
         QStringLiteral("「many」中未在树图铺开的项目"), "m80.bin", 5},
        {"menu of the shown folder's own aggregate",
         [&] {
             treemap->performMenuAction(DiskTreemap::MenuAction::expandAggregate, homeAggregate);
         },
         QStringLiteral("「u」中未在树图铺开的项目"), "h79.txt", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        c.open();
        FoldedItemsSheet* sheet = view.screen()->foldedSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title().toStdString(), c.title.toStdString());
        ASSERT_EQ(sheet->items().size(), c.count);
        EXPECT_EQ(sheet->items().front()->name(), c.firstItem);
        EXPECT_FALSE(sheet->showsEmptyLine());
        view.screen()->closeFolded();
    }
}

TEST(ResultScreenTest, TheShownFolderIsNeverTheSidebarSelection) {
    test::SourceLanguage source;
    const NodeRef folder = folderOf(3);
    ResultScreen::Inputs in;
    in.subject = folder;
    in.selection = folder;
    in.isRoot = true;
    ResultScreen screen(in);
    EXPECT_FALSE(screen.sidebar()->inspector());
    EXPECT_FALSE(ResultScreen::detail(in));
    in.selection = refInTree(folder, folder->children()[0]);
    in.isRoot = false;
    in.usedBytes = 2'000'000'000;
    in.fractionOfRoot = 0.5;
    in.itemCount = 3;
    screen.setInputs(in);
    ASSERT_TRUE(screen.sidebar()->inspector());
    EXPECT_EQ(screen.sidebar()->inspector()->node().get(), folder->children()[0]);
    EXPECT_EQ(*ResultScreen::detail(in), QStringLiteral("2 GB · 占总 50%"));
    EXPECT_EQ(ResultScreen::trailingInfo(in), QStringLiteral("3 个项目"));
}

// The pointer rests on a row of the sidebar's list, which shows its hover tint; the wheel then
// scrolls the list under it, a notch at a time. After each notch the row tinted is the one under
// the pointer now (or none, between two), never the one that was there; once the pointer leaves
// the sidebar, none is.
TEST(ResultScreenTest, TheSidebarsHoverFollowsWhatTheWheelScrollsUnderThePointer) {
    test::SourceLanguage source;
    const NodeRef folder = folderOf(60);
    std::vector<NodeRef> items;
    for (FileNode* child : folder->children())
        items.push_back(refInTree(folder, child));
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* sidebar =
        new ResultSidebar({items, {}, std::nullopt, nullptr, folder, false, true}, &window);
    row->addWidget(sidebar);
    auto* beside = new QWidget(&window);
    row->addWidget(beside, 1);
    // The pointer starts off the window wherever an earlier case left it: a window shown under a
    // pointer that stays learns what it is over only once it moves, and a move to where the
    // pointer already is moves nothing.
    QCursor::setPos(QPoint(-1, -1));
    ASSERT_TRUE(test::showExposed(window, {600, 400}));
    auto* area = sidebar->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    // Shown while the keys were the last input (an earlier case's), the window gives the list
    // the keys and keeps them in view: the wheel starts from the top all the same.
    area->verticalScrollBar()->setValue(0);
    NavRow* start = sidebar->navRows()[3];
    QTest::mouseMove(start, start->rect().center());
    ASSERT_TRUE(test::waitUntil([&] { return start->hovering(); })) << "no hover to follow";
    const QPoint pointer = start->mapToGlobal(start->rect().center());
    const test::HoverOf<NavRow> of{[](const NavRow* r) -> const QWidget* { return r; },
                                   [](const NavRow* r) { return r->hovering(); },
                                   [](const NavRow* r) { return std::string(r->node()->name()); }};
    const std::vector<NavRow*> made = sidebar->navRows();
    const std::vector<const NavRow*> rows(made.begin(), made.end());
    for (int notch = 0; notch < 6; ++notch) {
        SCOPED_TRACE(testing::Message() << "notch " << notch + 1);
        ASSERT_TRUE(test::wheelScrolls(*area, pointer)) << "the wheel did not scroll the sidebar";
        ASSERT_EQ(test::hoverMismatch(rows, pointer, of), "");
    }
    QTest::mouseMove(beside, beside->rect().center());
    for (const NavRow* r : sidebar->navRows())
        EXPECT_FALSE(r->hovering()) << of.name(r) << " stays tinted";
    // Off the window, so the next window shown under the pointer starts with nothing hovered.
    QTest::mouseMove(&window, QPoint(-1, -1));
}

} // namespace
} // namespace sorvek
