#include "Views/Kit/DiskTreemap.h"
#include "Views/Largest/LargeFileList.h"
#include "Views/Largest/LargeFileRow.h"
#include "Views/Result/CrumbButton.h"
#include "Views/Result/FoldedItemsList.h"
#include "Views/Result/FoldedItemsSheet.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/SearchResultRow.h"
#include "Views/Result/SidebarList.h"
#include "Views/Shell/ContentView.h"
#include "Views/Start/NewScanView.h"
#include "Views/Start/RecentRow.h"
#include "support/ShownWindow.h"
#include "support/TreeBuilder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace folderclick {
namespace {

constexpr int64_t MB = 1'000'000;

// The window the window system would give a press at `global` to: a dialog over the window
// first. (QApplication::topLevelAt knows only what lies on the offscreen screen.)
QWidget* windowAt(QPoint global) {
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && w->isVisible() && w->geometry().contains(global))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->geometry().contains(global))
            return w;
    return nullptr;
}

// A double-click as the window system delivers it: a press and a release at `point` of
// `widget`; then, once the screen has followed the first click, the second press and its
// release at the same place on the screen, on whatever window lies there by then, soon enough
// to make a double-click of the pair.
void doubleClick(QWidget* widget, QPoint point) {
    const QPoint global = widget->mapToGlobal(point);
    QWindow* first = widget->window()->windowHandle();
    QTest::mousePress(first, Qt::LeftButton, {}, first->mapFromGlobal(global));
    QTest::mouseRelease(first, Qt::LeftButton, {}, first->mapFromGlobal(global));
    QTest::qWait(50);
    // QTest moves its clock on past the interval after each release, so that clicks stay apart.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QWidget* there = windowAt(global);
    ASSERT_TRUE(there);
    QWindow* second = there->windowHandle();
    QTest::mousePress(second, Qt::LeftButton, {}, second->mapFromGlobal(global));
    QTest::mouseRelease(second, Qt::LeftButton, {}, second->mapFromGlobal(global));
    QTest::qWait(50);
}

void singleClick(QWidget* widget, QPoint point) {
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->window()->mapFromGlobal(widget->mapToGlobal(point)));
    QTest::qWait(50);
}

// Where the map draws `name`'s header: its top band, left of the middle.
QPoint headerOf(const DiskTreemap& map, const std::string& name) {
    std::vector<TreemapNode*> open{map.layoutRoot().get()};
    while (!open.empty()) {
        TreemapNode* node = open.back();
        open.pop_back();
        if (node->file && node->file->name() == name)
            return QPoint(int(node->rect.left()) + 30, int(node->rect.top()) + 8);
        for (const auto& child : node->children)
            open.push_back(child.get());
    }
    ADD_FAILURE() << "no tile for " << name;
    return {};
}

QPoint aggregateOf(const DiskTreemap& map) {
    std::vector<TreemapNode*> open{map.layoutRoot().get()};
    while (!open.empty()) {
        TreemapNode* node = open.back();
        open.pop_back();
        if (node->file && node->file->isAggregate())
            return node->rect.center().toPoint();
        for (const auto& child : node->children)
            open.push_back(child.get());
    }
    ADD_FAILURE() << "no folded items drawn";
    return {};
}

// The real window: a folder reached with one click, by each way a click moves to another
// folder, is where a double-click on the same place ends too. The second press of the pair
// lands on the list built for the new folder and must open nothing of it.
class FolderClickTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();

        TreeBuilder tree("/data/root");
        FileNode* projects = tree.folders("Projects/alpha/inner");
        tree.file(projects, "big.bin", 300 * MB);
        FileNode* alpha = tree.folders("Projects/alpha");
        tree.file(alpha, "a.bin", 200 * MB);
        tree.file(tree.folders("Projects/beta"), "b.bin", 100 * MB);
        // More items than a map shows: the rest fold into one tile.
        FileNode* music = tree.folder(tree.root(), "Music");
        for (int i = 0; i < 90; ++i) {
            FileNode* album = tree.folder(music, "album-" + std::to_string(100 + i));
            tree.file(album, "track.mp3", (3 + (i % 3)) * MB);
            tree.file(album, "cover.jpg", MB);
        }
        tree.file(tree.root(), "notes.txt", 10 * MB);
        root = tree.finish();
    }
    void TearDown() override {
        view.reset();
        WindowTest::TearDown();
    }

    NodeRef find(const std::string& relative) const {
        NodeRef node = root;
        size_t from = 0;
        while (node && from < relative.size()) {
            const size_t slash = relative.find('/', from);
            const std::string name = relative.substr(from, slash - from);
            NodeRef next;
            for (FileNode* child : node->children())
                if (child->name() == name)
                    next = refInTree(root, child);
            node = next;
            from = slash == std::string::npos ? relative.size() : slash + 1;
        }
        return node;
    }

    void load() {
        model->setSearchText(QString());
        model->setRoot(root);
        model->setFocus(root);
        model->setSelection(nullptr);
        model->setScanRootURL(std::string("/data/root"));
        model->setViewMode(ViewMode::dashboard);
        model->setPhase(SorvekModel::Phase::loaded);
        model->setLargestFiles(
            SorvekModel::largestFiles(root, 100, {}, dateNow(), [] { return false; }));
    }

    ContentView& show() {
        view = std::make_unique<ContentView>(*model, nullptr, false);
        EXPECT_TRUE(showExposed(*view, {1000, 700}));
        QApplication::setActiveWindow(view.get());
        QTest::qWait(50);
        return *view;
    }

    template <typename T> T* one() const {
        T* found = view->findChild<T*>();
        EXPECT_TRUE(found) << T::staticMetaObject.className();
        return found;
    }

    // Where the model ended: the folder shown, the item selected, the screen.
    std::string where() const {
        std::string text = model->focus() ? model->focus()->path() : "-";
        text += " | ";
        text += model->selection() ? model->selection()->path() : "-";
        text += " | " + std::to_string(int(model->phase())) + "/" +
                std::to_string(int(model->viewMode()));
        return text;
    }

    NodeRef root;
    std::unique_ptr<ContentView> view;
};

TEST_F(FolderClickTest, ADoubleClickMovesOneFolderLikeAClick) {
    struct Place {
        const char* what;
        // Brings the window to the state before the click; answers the widget and the point to
        // click on.
        std::function<std::pair<QWidget*, QPoint>()> prepare;
    };
    const Place places[] = {
        {"a row of the sidebar",
         [&] {
             load();
             show();
             SidebarList* rows = one<ResultSidebar>()->navList();
             QAbstractButton* projects = rows->rows()[0];
             EXPECT_EQ(static_cast<NavRow*>(projects)->node()->name(), "Projects");
             return std::pair<QWidget*, QPoint>(projects, projects->rect().center());
         }},
        {"a crumb",
         [&] {
             load();
             model->enter(find("Projects/alpha/inner"));
             show();
             for (CrumbButton* crumb : view->findChildren<CrumbButton*>())
                 if (crumb->text() == QStringLiteral("alpha"))
                     return std::pair<QWidget*, QPoint>(crumb, crumb->rect().center());
             ADD_FAILURE() << "no crumb";
             return std::pair<QWidget*, QPoint>(view.get(), {});
         }},
        {"a search hit",
         [&] {
             load();
             show();
             model->setSearchText(QStringLiteral("album"));
             std::vector<SearchResultRow*> hits;
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] {
                     hits.clear();
                     for (SearchResultRow* hit : view->findChildren<SearchResultRow*>())
                         if (hit->isVisible())
                             hits.push_back(hit);
                     return hits.size() >= 5;
                 },
                 5000));
             // One over the map, below the panel's first lines.
             SearchResultRow* hit = hits.at(4);
             return std::pair<QWidget*, QPoint>(hit, hit->rect().center());
         }},
        {"the folded items",
         [&] {
             load();
             model->enter(find("Music"));
             show();
             auto* map = one<DiskTreemap>();
             singleClick(map, aggregateOf(*map));
             auto* sheet = view->findChild<FoldedItemsSheet*>();
             EXPECT_TRUE(sheet && QTest::qWaitForWindowExposed(sheet));
             FoldedItemsList* list = sheet->list();
             return std::pair<QWidget*, QPoint>(
                 list->viewport(),
                 QPoint(list->viewport()->width() / 3, FoldedItemsList::rowHeight() * 9 / 2));
         }},
        {"a folder's header in the map",
         [&] {
             load();
             show();
             auto* map = one<DiskTreemap>();
             return std::pair<QWidget*, QPoint>(map, headerOf(*map, "Projects"));
         }},
        {"a recent scan",
         [&] {
             CachedResult held;
             held.id = QUuid::createUuid();
             held.url = "/data/root";
             held.root = root;
             held.name = QStringLiteral("root");
             held.size = root->size();
             held.fileCount = 10;
             held.date = model->now();
             model->setResultCache({held});
             model->setPhase(SorvekModel::Phase::idle);
             show();
             auto* row = one<RecentRow>();
             one<NewScanView>()->ensureWidgetVisible(row);
             QTest::qWait(50);
             return std::pair<QWidget*, QPoint>(row, QPoint(row->width() / 4, row->height() / 2));
         }},
        {"locating a largest file",
         [&] {
             load();
             model->setViewMode(ViewMode::largest);
             show();
             // notes.txt, at the top of the folder whose map then shows the albums there.
             LargeFileRow* row = one<LargeFileList>()->rows().at(3);
             EXPECT_EQ(row->node()->name(), "notes.txt");
             QToolButton* locate = row->locateButton();
             return std::pair<QWidget*, QPoint>(locate, locate->rect().center());
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        auto [widget, point] = place.prepare();
        const std::string before = where();
        singleClick(widget, point);
        const std::string once = where();
        EXPECT_NE(once, before) << "the click went nowhere";
        view.reset();
        QTest::qWait(20);

        std::tie(widget, point) = place.prepare();
        doubleClick(widget, point);
        EXPECT_EQ(where(), once);
        view.reset();
        QTest::qWait(20);
    }
}

} // namespace
} // namespace folderclick
} // namespace sorvek::test
