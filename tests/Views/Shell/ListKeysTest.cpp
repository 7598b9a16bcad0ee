// The keys of the window's lists (Largest Files, a cleanup card's lines, the sidebar's lists,
// the recent scans) and what a click on an empty place beside them leaves to the keys.
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Models/RecentScan.h"
#include "ServiceProvider.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/Motion.h"
#include "Views/Largest/LargeFileList.h"
#include "Views/Largest/LargestFilesView.h"
#include "Views/Result/LegendRow.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/SearchResultRow.h"
#include "Views/Result/SearchResultsPanel.h"
#include "Views/Result/SelectionInspector.h"
#include "Views/Result/SidebarList.h"
#include "Views/Result/SymbolButton.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/ShellActions.h"
#include "Views/Start/RecentRow.h"
#include "Views/Start/RecentSection.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/TreeBuilder.h"
#include "support/WaitUntil.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace sorvek::test {
namespace listkeys {
namespace {

constexpr int64_t MB = 1'000'000;
constexpr int kRows = 40;

std::string describe(const QWidget* w) {
    if (!w)
        return "nothing";
    std::string text = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        text += "#" + w->objectName().toStdString();
    return text;
}

// The main window's content over a result with a folder of many files, in the application's
// style, motion reduced.
// A safe card of `lines` cache folders, c100 and on, each a megabyte smaller than the last.
CleanupSuggestion cachesCard(int lines) {
    CleanupSuggestion caches{QUuid::createUuid(),   QStringLiteral("Caches"), {},
                             QStringLiteral("doc"), CleanupTier::safe,        {}};
    for (int i = 0; i < lines; ++i) {
        const std::string name = "c" + std::to_string(100 + i);
        caches.items.push_back({QUuid::createUuid(),
                                FileNode::make("/data/caches/" + name, name, true, (90 - i) * MB),
                                QString::fromStdString(name), std::nullopt});
    }
    return caches;
}

class ListKeysTest : public WindowTest {
protected:
    void TearDown() override {
        view.reset();
        WindowTest::TearDown();
    }

    // "/data/root" with "Many" (kRows files, the largest first) and "Few" (two files).
    void loadTree() {
        TreeBuilder tree("/data/root");
        FileNode* many = tree.folder(tree.root(), "Many");
        FileNode* few = tree.folder(tree.root(), "Few");
        for (int i = 0; i < kRows; ++i)
            tree.file(many, "f" + std::to_string(100 + i) + ".bin", (200 - i) * MB);
        tree.file(few, "a.txt", MB);
        tree.file(few, "b.txt", MB / 2);
        root = tree.finish();
        model->setRoot(root);
        model->setScanRootURL(std::string("/data/root"));
        model->setPhase(SorvekModel::Phase::loaded);
        model->setLargestFiles(
            SorvekModel::largestFiles(root, 100, {}, dateNow(), [] { return false; }));
    }
    NodeRef child(const std::string& name) const {
        for (FileNode* c : root->children())
            if (c->name() == name)
                return refInTree(root, c);
        return {};
    }

    ContentView& show(QSize size = {1000, 700}) {
        Pref::setBool(Pref::hasCompletedOnboarding, true);
        view = std::make_unique<ContentView>(*model, nullptr, false);
        EXPECT_TRUE(showExposed(*view, size));
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return *view;
    }
    // Tabs round the window until `is` picks the focused widget; answers it, or null.
    QWidget* tabTo(const std::function<bool(QWidget*)>& is) {
        for (int i = 0; i < 80; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : view.get(), Qt::Key_Tab);
            if (QWidget* now = QApplication::focusWidget(); now && is(now))
                return now;
        }
        return nullptr;
    }
    void click(QPoint at) { QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, at); }
    // Whether a click at `at` lands on an empty place: nothing under it takes the keys but
    // `holder` (the page itself), once the window is laid out.
    bool emptyAt(QPoint at, const QWidget* holder = nullptr) const {
        for (QWidget* w = view->childAt(at); w && w != view.get(); w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus && w != holder)
                return false;
        return true;
    }
    QPoint at(const QWidget* w, QPoint p) const { return w->mapTo(view.get(), p); }

    ResultSidebar* sidebar() const { return view->findChild<ResultSidebar*>(); }
    LargeFileList* largest() const {
        for (auto* page : view->findChildren<LargestFilesView*>())
            if (page->isVisible())
                return page->list();
        return nullptr;
    }

    NodeRef root;
    std::unique_ptr<ContentView> view;
};

// One list as the keys see it: its rows in a frame that scrolling does not move, and the height
// it shows at once.
struct ListUnderKeys {
    std::function<int()> count;
    std::function<int()> current;
    // Makes row `i` current as the list's own means do, with the keys in the list.
    std::function<void(int)> makeCurrent;
    std::function<const QWidget*(int)> row;
    std::function<std::pair<int, int>(int)> span; // top and bottom
    std::function<int()> page;
};

// Each list that takes the keys, with more rows than it shows at once: from a row made current,
// Home and End go to the first and the last row, Page Down to the last row that shows whole
// in the list's height together with the row it starts from, Page Up to the first; the new
// current row shows whole, and the list shows the ring.
TEST_F(ListKeysTest, HomeEndAndThePageKeysMoveTheCurrentRowAndKeepItInView) {
    loadTree();
    // More lines than a scroll box builds at first.
    CleanupSuggestion caches = cachesCard(45);
    // More than the window shows at once: the recent scans and results still held.
    std::vector<RecentScan> recent;
    for (int i = 0; i < 16; ++i) {
        const std::string name = "scan" + std::to_string(i);
        recent.push_back({tmp.makeDir(name), QString::fromStdString(name), 1000 + i, dateNow()});
    }

    auto card = [&] { return view->findChild<CleanupCard*>(); };
    auto recentRows = [&] {
        auto* section = view->findChild<RecentSection*>();
        return section ? section->rows() : std::vector<RecentRow*>();
    };
    auto inFrame = [](const QWidget* w, const QWidget* frame) {
        const int top = w->mapTo(frame, QPoint(0, 0)).y();
        return std::pair(top, top + w->height());
    };
    auto focusedLine = [&] {
        for (ItemRow* row : card()->rows())
            if (row->mainRow() == QApplication::focusWidget())
                return card()->lineOf(row);
        return -1;
    };
    auto indexOfFocus = [](const auto& rows, auto widgetOf) {
        const QWidget* focus = QApplication::focusWidget();
        for (size_t i = 0; i < rows.size(); ++i)
            if (widgetOf(rows[i]) == focus)
                return int(i);
        return -1;
    };

    struct Kind {
        const char* what;
        std::function<void()> open;
        std::function<QWidget*()> shown;     // a row of the list once it shows
        std::function<bool(QWidget*)> entry; // the stop Tab gives the keys to
        ListUnderKeys list;
    };
    const Kind kinds[] = {
        {"Largest Files",
         [&] {
             model->setSelection({});
             model->setViewMode(ViewMode::largest);
         },
         [&]() -> QWidget* {
             return largest() && !largest()->rows().empty() ? largest() : nullptr;
         },
         [&](QWidget* w) { return w == largest(); },
         {[&] { return int(largest()->files().size()); },
          [&] {
              const auto& files = largest()->files();
              const auto it = std::find(files.begin(), files.end(), model->selection());
              return it == files.end() ? -1 : int(it - files.begin());
          },
          [&](int i) { model->setSelection(largest()->files()[size_t(i)]); },
          [&](int i) -> const QWidget* {
              return largest()->rowFor(largest()->files()[size_t(i)].get());
          },
          [&](int i) {
              return std::pair(i * LargeFileList::pitch(),
                               i * LargeFileList::pitch() + LargeFileRow::rowHeight());
          },
          [&] { return largest()->viewport()->height(); }}},
        {"a cleanup card's lines",
         [&] {
             model->setCleanupSuggestions({caches});
             model->setViewMode(ViewMode::cleanup);
         },
         [&]() -> QWidget* {
             if (!card())
                 return nullptr;
             card()->setExpanded(true);
             FoldPanel* fold = card()->itemFold();
             return fold->isMoving() || fold->height() != fold->sizeHint().height() ||
                            card()->rows().empty()
                        ? nullptr
                        : card()->rows().front()->mainRow();
         },
         [&](QWidget* w) { return w == card()->rows().front()->mainRow(); },
         // A card's box builds only the lines in view: a line is found by its place.
         {[&] { return int(card()->lineCount()); }, [&] { return focusedLine(); },
          [&](int i) {
              // From an end, by the keys, as a user gets there.
              const int last = int(card()->lineCount()) - 1;
              const bool fromTop = i <= last / 2;
              QTest::keyClick(QApplication::focusWidget(), fromTop ? Qt::Key_Home : Qt::Key_End);
              for (int n = 0; n < last && focusedLine() != i; ++n)
                  QTest::keyClick(QApplication::focusWidget(), fromTop ? Qt::Key_Down : Qt::Key_Up);
              ASSERT_EQ(focusedLine(), i);
          },
          [&](int i) -> const QWidget* {
              ItemRow* row = card()->rowAt(size_t(i));
              return row ? row->mainRow() : nullptr;
          },
          [&](int i) {
              // The lines here are alike: each lies a line's height below the one before.
              const ItemRow* any = card()->rows().front();
              const QWidget* frame = card()->itemScrollArea()->widget();
              const int pitch = any->height();
              const int top = inFrame(any, frame).first + (i - card()->lineOf(any)) * pitch;
              return std::pair(top, top + any->mainRow()->height());
          },
          [&] { return card()->itemScrollArea()->viewport()->height(); }}},
        {"the sidebar's items",
         [&] {
             model->setViewMode(ViewMode::dashboard);
             model->enter(child("Many"));
             model->setSelection({});
         },
         [&]() -> QWidget* {
             return sidebar() && sidebar()->navList()->rows().size() == size_t(kRows)
                        ? sidebar()->navList()
                        : nullptr;
         },
         [&](QWidget* w) { return w == sidebar()->navList(); },
         {[&] { return int(sidebar()->navList()->rows().size()); },
          [&] {
              const auto& rows = sidebar()->navList()->rows();
              const auto it = std::find(rows.begin(), rows.end(), sidebar()->navList()->current());
              return it == rows.end() ? -1 : int(it - rows.begin());
          },
          [&](int i) {
              // By the keys it took before Page Up and Page Down.
              QTest::keyClick(sidebar()->navList(), Qt::Key_Home);
              for (int k = 0; k < i; ++k)
                  QTest::keyClick(sidebar()->navList(), Qt::Key_Down);
          },
          [&](int i) -> const QWidget* { return sidebar()->navList()->rows()[size_t(i)]; },
          [&](int i) {
              return inFrame(sidebar()->navList()->rows()[size_t(i)], sidebar()->navList());
          },
          [&] { return sidebar()->findChild<QScrollArea*>()->viewport()->height(); }}},
        {"the recent scans",
         [&] {
             model->setPhase(SorvekModel::Phase::idle);
             model->setRecentScans(recent);
         },
         [&]() -> QWidget* {
             auto* section = view->findChild<RecentSection*>();
             return section && !section->isChecking() && section->rows().size() == 16
                        ? section->rows().front()
                        : nullptr;
         },
         [&](QWidget* w) { return w == recentRows().front(); },
         {[&] { return int(recentRows().size()); },
          [&] { return indexOfFocus(recentRows(), [](RecentRow* r) { return r; }); },
          [&](int i) { ASSERT_TRUE(focusByKeys(recentRows()[size_t(i)])); },
          [&](int i) -> const QWidget* { return recentRows()[size_t(i)]; },
          [&](int i) { return inFrame(recentRows()[size_t(i)], recentRows()[0]->parentWidget()); },
          [&] {
              for (QWidget* p = recentRows()[0]; p; p = p->parentWidget())
                  if (auto* area = qobject_cast<QScrollArea*>(p))
                      return area->viewport()->height();
              return 0;
          }}},
    };

    enum class Lands { first, last, pageDown, pageUp };
    struct Step {
        const char* what;
        Qt::Key key;
        int from; // a row; -1 the last
        Lands lands;
    };
    const Step steps[] = {
        {"End from the first row", Qt::Key_End, 0, Lands::last},
        {"Home from the last row", Qt::Key_Home, -1, Lands::first},
        {"Page Down from the first row", Qt::Key_PageDown, 0, Lands::pageDown},
        {"Page Down from the third row", Qt::Key_PageDown, 2, Lands::pageDown},
        {"Page Up from the last row", Qt::Key_PageUp, -1, Lands::pageUp},
        {"Page Up from the fourth row from the end", Qt::Key_PageUp, -4, Lands::pageUp},
    };

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        model->setViewMode(ViewMode::dashboard);
        model->setFocus(root);
        model->setSelection({});
        model->setRecentScans({});
        loadTree();
        kind.open();
        show({1000, 600});
        ASSERT_TRUE(waitUntil([&] { return kind.shown() && kind.shown()->isVisible(); }));
        ASSERT_TRUE(tabTo(kind.entry)) << "Tab never reached the list";
        const ListUnderKeys& list = kind.list;
        const int last = list.count() - 1;

        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const int from = step.from >= 0 ? step.from : last + 1 + step.from;
            list.makeCurrent(from);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(list.current(), from);
            QTest::keyClick(QApplication::focusWidget(), step.key);
            const int now = list.current();
            ASSERT_GE(now, 0) << "no row is current; the keys are on "
                              << describe(QApplication::focusWidget());
            // The list is taller than it shows: a page is more than a row, less than them all.
            const int page = list.page();
            ASSERT_GT(list.span(last).second - list.span(0).first, page);
            switch (step.lands) {
            case Lands::first:
                EXPECT_EQ(now, 0);
                break;
            case Lands::last:
                EXPECT_EQ(now, last);
                break;
            case Lands::pageDown:
                EXPECT_GT(now, from + 1) << "less than a page";
                EXPECT_LE(list.span(now).second - list.span(from).first, page) << "past a page";
                if (now < last) {
                    EXPECT_GT(list.span(now + 1).second - list.span(from).first, page)
                        << "short of a page";
                }
                break;
            case Lands::pageUp:
                EXPECT_LT(now, from - 1) << "less than a page";
                EXPECT_LE(list.span(from).second - list.span(now).first, page) << "past a page";
                if (now > 0) {
                    EXPECT_GT(list.span(from).second - list.span(now - 1).first, page)
                        << "short of a page";
                }
                break;
            }
            EXPECT_TRUE(waitUntil([&] { return wholeInView(list.row(now)); }))
                << "row " << now << " is out of view";
            EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget())) << "no ring";
        }
        view.reset();
    }
}

// End then Return in Largest Files, the keys brought there by Tab or by a click on the first
// row: the last file is ticked, not the first, and End shows the ring.
TEST_F(ListKeysTest, EndThenReturnTicksTheLastFile) {
    loadTree();
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "by a click" : "by Tab");
        model->clearLargeFileSelection();
        model->setSelection({});
        model->setViewMode(ViewMode::largest);
        show();
        ASSERT_TRUE(waitUntil([&] { return largest() && !largest()->rows().empty(); }));
        if (clicked) {
            LargeFileRow* first = largest()->rows().front();
            const QPoint on = at(first, QPoint(first->width() / 2, first->height() / 2));
            ASSERT_TRUE(waitUntil([&] {
                QWidget* under = view->childAt(on);
                return under && (under == first || first->isAncestorOf(under));
            }));
            click(on);
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == largest(); }));
            ASSERT_FALSE(FocusRing::shows(largest()));
        } else {
            ASSERT_TRUE(tabTo([&](QWidget* w) { return w == largest(); }));
        }
        QTest::keyClick(largest(), Qt::Key_End);
        EXPECT_TRUE(FocusRing::shows(largest())) << "End showed no ring";
        QTest::keyClick(largest(), Qt::Key_Return);
        EXPECT_EQ(model->selectedLargeFiles(), SorvekModel::NodeList{largest()->files().back()});
        view.reset();
    }
}

// A click on an empty place, with the keyboard on a control that Space would press (the
// toolbar's first button, a card's check box): the place's list or page takes the keys and
// nothing is chosen. Space and Return then change nothing; Down picks a row, with the ring.
TEST_F(ListKeysTest, AClickOnAnEmptyPlaceChoosesNothing) {
    using Selection = SorvekModel::SuggestionSelection;
    CleanupSuggestion safe{QUuid::createUuid(),   QStringLiteral("Caches"), {},
                           QStringLiteral("doc"), CleanupTier::safe,        {}};
    CleanupSuggestion review{QUuid::createUuid(),   QStringLiteral("Downloads"), {},
                             QStringLiteral("doc"), CleanupTier::review,         {}};
    for (auto* s : {&safe, &review})
        for (const char* name : {"a", "b"})
            s->items.push_back(
                {QUuid::createUuid(),
                 FileNode::make("/data/" + s->title.text().toStdString() + "/" + name, name, true,
                                10 * MB),
                 QString::fromLatin1(name), std::nullopt});
    auto cards = [&] {
        auto* page = view->findChild<CleanupView*>();
        return page ? page->cards() : std::vector<CleanupCard*>();
    };
    auto cleanupPage = [&] { return view->findChild<CleanupView*>(); };
    auto anyActive = [&] {
        const auto rows = sidebar()->legendRows();
        return std::any_of(rows.begin(), rows.end(), [](LegendRow* r) { return r->active(); });
    };
    auto lists = [&] { return std::pair(sidebar()->navList(), sidebar()->legendList()); };
    // What the sidebar's rows ask for: a file or folder, its preview, a category's highlight.
    int asked = 0;
    auto sidebarUnchanged = [&] {
        return asked == 0 && !model->selection() && !model->previewURL() &&
               model->focus() == root && !anyActive();
    };
    auto besideRows = [&](SidebarList* list, int dy) {
        return at(list, QPoint(list->width() / 2, list->height() + dy));
    };

    struct Case {
        const char* what;
        ViewMode mode;
        std::function<QWidget*()> keysBefore; // a stop Space would press, once shown
        std::function<QPoint()> where;
        std::function<QWidget*()> takes;
        std::function<bool()> unchanged;  // what Space or Return would have changed
        std::function<QWidget*()> picked; // where Down then puts the keys
        std::function<bool()> pickedRow;
        // What Down changed besides: the row of the items' list it picks is the one chosen.
        std::function<bool()> afterDown = {};
    };
    const Case cases[] = {
        {"between the sidebar's lists", ViewMode::dashboard,
         [&]() -> QWidget* {
             return sidebar() && !sidebar()->legendList()->rows().empty() ? view->newScanButton()
                                                                          : nullptr;
         },
         [&] { return besideRows(lists().first, 6); }, [&] { return lists().first; },
         sidebarUnchanged, [&] { return lists().first; },
         [&] { return lists().first->current() == lists().first->rows().front(); },
         [&] {
             const NodeRef first = static_cast<NavRow*>(lists().first->rows().front())->node();
             return asked == 0 && model->selection() == first && !model->previewURL() &&
                    model->focus() == root && !anyActive();
         }},
        {"below the sidebar's lists", ViewMode::dashboard,
         [&]() -> QWidget* {
             return sidebar() && !sidebar()->legendList()->rows().empty() ? view->newScanButton()
                                                                          : nullptr;
         },
         [&] { return besideRows(lists().second, 40); }, [&] { return lists().second; },
         sidebarUnchanged, [&] { return lists().second; },
         [&] { return lists().second->current() == lists().second->rows().front(); }},
        {"the cleanup page's empty area", ViewMode::cleanup,
         [&]() -> QWidget* { return cards().size() == 2 ? cards()[0]->checkBox() : nullptr; },
         [&] {
             // Below the last card, in the room the page leaves empty.
             QWidget* lastCard = cards().back();
             return at(lastCard, QPoint(lastCard->width() / 2, lastCard->height() + 40));
         },
         [&]() -> QWidget* { return cleanupPage(); },
         [&] {
             return cards()[0]->selection() == Selection::all && !cards()[0]->isExpanded() &&
                    !cards()[1]->isExpanded();
         },
         [&] { return cards()[0]->summaryArea(); }, [] { return true; }},
        {"a tier's heading", ViewMode::cleanup,
         [&]() -> QWidget* { return cards().size() == 2 ? cards()[0]->checkBox() : nullptr; },
         [&] {
             QWidget* section = cleanupPage()->section(CleanupTier::review);
             return at(section, QPoint(section->width() - 60, 8));
         },
         [&]() -> QWidget* { return cleanupPage(); },
         [&] {
             return cards()[0]->selection() == Selection::all && !cards()[0]->isExpanded() &&
                    !cards()[1]->isExpanded();
         },
         [&] { return cards()[0]->summaryArea(); }, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadTree();
        model->setCleanupSuggestions({safe, review});
        if (model->selection(safe) != Selection::all)
            model->toggleCleanup(safe);
        model->setViewMode(c.mode);
        model->setFocus(root);
        model->setSelection({});
        model->setPreviewURL(std::nullopt);
        show();
        ASSERT_TRUE(waitUntil([&] { return c.keysBefore() && c.keysBefore()->isVisible(); }));
        ASSERT_TRUE(focusByKeys(c.keysBefore()));
        const ContentView::Route route = view->currentRoute();
        asked = 0;
        if (ResultSidebar* s = sidebar()) {
            for (auto signal :
                 {&ResultSidebar::selectItem, &ResultSidebar::preview, &ResultSidebar::enter})
                QObject::connect(s, signal, view.get(), [&] { ++asked; });
            QObject::connect(s, &ResultSidebar::activeCategoryChanged, view.get(),
                             [&] { ++asked; });
        }

        ASSERT_TRUE(waitUntil([&] { return emptyAt(c.where(), c.takes()); }))
            << "the place is not empty";
        click(c.where());
        if (!waitUntil([&] { return QApplication::focusWidget() == c.takes(); })) {
            ADD_FAILURE() << "the keys are on " << describe(QApplication::focusWidget());
            view.reset();
            continue;
        }
        EXPECT_FALSE(FocusRing::shows(c.takes())) << "a click shows no ring";
        EXPECT_TRUE(c.unchanged()) << "the click changed something";
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_TRUE(c.unchanged())
                << QKeySequence(key).toString().toStdString() << " changed something";
            EXPECT_EQ(QApplication::focusWidget(), c.takes());
            EXPECT_EQ(view->currentRoute(), route);
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), c.picked())
            << "the keys are on " << describe(QApplication::focusWidget());
        EXPECT_TRUE(c.pickedRow());
        EXPECT_TRUE(FocusRing::shows(c.picked())) << "the row picked shows no ring";
        EXPECT_TRUE(c.afterDown ? c.afterDown() : c.unchanged())
            << "Down changed more than the current row";
        view.reset();
    }
}

// A click beside the sidebar's rows gives the list the keys on the row shown chosen, where Space
// acts. The arrows moved the keys off the folder chosen before: the row they went to is the one
// chosen now, and the click comes back to it.
TEST_F(ListKeysTest, AClickBesideTheRowsComesBackToTheChosenRow) {
    loadTree();
    const NodeRef few = child("Few");
    model->setSelection(few);
    show();
    // Settled: the categories are counted too.
    ASSERT_TRUE(waitUntil([&] {
        return sidebar() && sidebar()->navList()->rows().size() == 2 &&
               !sidebar()->legendList()->rows().empty();
    }));
    SidebarList* items = sidebar()->navList();
    auto nodeAt = [&](size_t i) { return static_cast<NavRow*>(items->rows()[i])->node(); };
    ASSERT_EQ(nodeAt(1), few);
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == items; }));
    ASSERT_EQ(items->current(), items->rows()[1]);
    QTest::keyClick(items, Qt::Key_Up);
    ASSERT_EQ(items->current(), items->rows()[0]);
    const NodeRef many = nodeAt(0);
    EXPECT_EQ(model->selection(), many) << "the row the keys went to is not the one chosen";
    QTest::keyClick(items, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), items);
    ASSERT_TRUE(waitUntil([&] { return static_cast<NavRow*>(items->rows()[0])->selected(); }));

    const auto beside = [&] { return at(items, QPoint(items->width() / 2, items->height() + 6)); };
    ASSERT_TRUE(waitUntil([&] { return emptyAt(beside()); }));
    click(beside());
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == items; }));
    EXPECT_EQ(items->current(), items->rows()[0]) << "not on the chosen row";
    QTest::keyClick(items, Qt::Key_Space);
    EXPECT_EQ(model->focus(), many) << "Space did not open the chosen folder";
}

// Largest Files with the keys but no row current (the selection is a folder chosen elsewhere):
// the window's return to the front, a menu closed over it, a rebuild of the page and a click
// that shows the page give the list the keys with no row made current; Tab into it rests them on
// the first row. None of them chooses a row.
TEST_F(ListKeysTest, OnlyTheKeysBringingTheFocusInMakeARowCurrent) {
    loadTree();
    const NodeRef folder = child("Many");
    auto hasKeys = [&] { return largest() && view->focusWidget() == largest(); };

    struct Case {
        const char* what;
        std::function<void()> act;
        bool keysOnFirstRow;
    };
    const Case cases[] = {
        {"the window's return to the front",
         [&] {
             QWidget other;
             ASSERT_TRUE(showExposed(other, {200, 100}));
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             view->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
         },
         false},
        {"a menu closed over it",
         [&] {
             QMenu menu(view.get());
             menu.addAction(QStringLiteral("Entry"));
             menu.popup(view->mapToGlobal(QPoint(200, 200)));
             ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == &menu; }));
             QTest::keyClick(&menu, Qt::Key_Escape);
             ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
         },
         false},
        {"the page built again",
         [&] {
             // A new unit of sizes, chosen in the settings, builds the page again.
             QPointer<LargeFileList> old = largest();
             Preferences::setValue(Pref::sizeUnit, QStringLiteral("GiB"));
             ASSERT_TRUE(waitUntil([&] { return !old && largest(); }));
         },
         false},
        {"the page shown by a click, the ring on a list of the overview",
         [&] {
             model->setViewMode(ViewMode::dashboard);
             ASSERT_TRUE(waitUntil([&] { return sidebar() && sidebar()->isVisible(); }));
             ASSERT_TRUE(focusByKeys(sidebar()->navList()));
             QToolButton* button = view->modeButton(ViewMode::largest);
             click(at(button, button->rect().center()));
             ASSERT_TRUE(waitUntil([&] { return largest(); }));
         },
         false},
        {"Tab into it",
         [&] {
             view->newScanButton()->setFocus(Qt::MouseFocusReason);
             ASSERT_TRUE(tabTo([&](QWidget* w) { return w == largest(); }));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setViewMode(ViewMode::largest);
        show();
        ASSERT_TRUE(waitUntil([&] { return largest() && !largest()->rows().empty(); }));
        largest()->setFocus(Qt::MouseFocusReason);
        model->setSelection(folder);
        c.act();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(waitUntil(hasKeys)) << "the keys are on " << describe(view->focusWidget());
        EXPECT_EQ(largest()->keysOn(), c.keysOnFirstRow ? largest()->files().front() : NodeRef());
        EXPECT_EQ(model->selection(), folder) << "the list chose a row by itself";
        view.reset();
    }
    Preferences::setValue(Pref::sizeUnit, QStringLiteral("GB"));
    Formatting::setUseBinaryUnits(false);
}

// Largest Files shown by Ctrl+2, no click, over a folder chosen in the overview or over nothing
// chosen: the keys rest on the first row, ringed, and choose nothing. Back on the overview
// (Ctrl+1) the choice is as it was, and Ctrl+Backspace asks about it, or is unavailable. Shown
// again, Return ticks the row the keys rest on and Down goes on to the second.
TEST_F(ListKeysTest, ShowingLargestFilesByTheKeysChoosesNothing) {
    loadTree();
    auto ctrl = [&](Qt::Key key) {
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : view.get(), key, Qt::ControlModifier);
    };
    const char* const chosenNames[] = {"Few", nullptr};
    for (const char* chosenName : chosenNames) {
        SCOPED_TRACE(chosenName ? chosenName : "nothing chosen");
        model->reset();
        model->setViewMode(ViewMode::dashboard);
        model->clearLargeFileSelection();
        const NodeRef chosen = chosenName ? child(chosenName) : NodeRef();
        model->setSelection(chosen); // as a click on its tile chooses it
        show();
        ShellActions actions(*model, {});
        view->addActions(actions.findChildren<QAction*>());

        ctrl(Qt::Key_2);
        ASSERT_TRUE(waitUntil([&] { return largest() && view->focusWidget() == largest(); }))
            << "the keys are on " << describe(view->focusWidget());
        const NodeRef first = largest()->files().front();
        EXPECT_EQ(largest()->keysOn(), first);
        ASSERT_TRUE(largest()->rowFor(first.get()));
        EXPECT_TRUE(largest()->rowFor(first.get())->state().ringed);
        EXPECT_FALSE(largest()->rowFor(first.get())->state().active);
        EXPECT_EQ(model->selection(), chosen) << "showing the list chose its first row";

        ctrl(Qt::Key_1);
        ASSERT_TRUE(waitUntil([&] { return sidebar() && sidebar()->isVisible(); }));
        EXPECT_EQ(model->selection(), chosen);
        EXPECT_EQ(sidebar()->inspector() ? sidebar()->inspector()->node() : NodeRef(), chosen);
        if (chosenName) {
            const size_t asked = interaction->alerts.size();
            interaction->answers = {1};
            ctrl(Qt::Key_Backspace);
            ASSERT_TRUE(waitUntil([&] { return interaction->alerts.size() == asked + 1; }))
                << "nothing was asked";
            EXPECT_EQ(interaction->alerts.back().title.toStdString(),
                      Lf("将「%@」移到废纸篓？", {QString::fromLatin1(chosenName)}).toStdString());
        } else {
            EXPECT_FALSE(actions.trash->isEnabled()) << "Move to Trash acts on a row never chosen";
        }

        ctrl(Qt::Key_2);
        ASSERT_TRUE(waitUntil([&] { return largest() && view->focusWidget() == largest(); }));
        QTest::keyClick(largest(), Qt::Key_Return);
        EXPECT_EQ(model->selectedLargeFiles(), SorvekModel::NodeList{first});
        QTest::keyClick(largest(), Qt::Key_Down);
        EXPECT_EQ(model->selection(), largest()->files().at(1));
        EXPECT_FALSE(largest()->rowFor(first.get())->state().ringed);
        view.reset();
    }
}

// The Item menu's commands given by keys (Move to Trash, Show in File Manager, Quick Look) act
// on the row of the folder's list the keys are on: after a click chose another row and the arrows
// went on, with the folder shown chosen, after going up a level by the keys (each the row chosen),
// and after Tab into the list, which rings a row without choosing it. The question names that
// row and starts on Cancel, which answers it here.
TEST_F(ListKeysTest, TheItemCommandsActOnTheRowTheKeysAreOn) {
    loadTree();
    auto items = [&]() -> SidebarList* { return sidebar() ? sidebar()->navList() : nullptr; };
    auto nameOf = [](const QAbstractButton* row) {
        return row ? std::string(static_cast<const NavRow*>(row)->node()->name()) : "no row";
    };
    auto rowNamed = [&](const std::string& name) -> QAbstractButton* {
        for (QAbstractButton* row : items()->rows())
            if (nameOf(row) == name)
                return row;
        return nullptr;
    };
    // The folder's rows are shown, the keys in them.
    auto listed = [&](const char* first) {
        return waitUntil([&] {
            return items() && !items()->rows().empty() && nameOf(items()->rows()[0]) == first;
        });
    };
    auto press = [&](int times, Qt::Key key) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(items(), key);
    };
    auto clickRow = [&](const std::string& name) {
        QAbstractButton* row = rowNamed(name);
        ASSERT_TRUE(row) << name;
        click(at(row, row->rect().center()));
    };

    struct Case {
        const char* what;
        std::function<void()> keysOn;
        const char* ringed;
        bool file; // else a folder of the top
        bool chosen = true; // whether the keys chose the ringed row
    };
    const Case cases[] = {
        {"a click chose another row",
         [&] {
             model->enter(child("Many"));
             ASSERT_TRUE(listed("f100.bin"));
             clickRow("f103.bin");
             ASSERT_TRUE(waitUntil([&] { return items()->hasFocus(); }));
             press(5, Qt::Key_Down);
         },
         "f108.bin", true},
        {"the folder shown is chosen",
         [&] {
             ASSERT_TRUE(listed("Many"));
             clickRow("Many");
             ASSERT_TRUE(listed("f100.bin"));
             ASSERT_EQ(model->selection(), child("Many"));
             ASSERT_TRUE(items()->hasFocus());
             press(2, Qt::Key_Down);
         },
         "f102.bin", true},
        {"Tab into the list",
         [&] {
             ASSERT_TRUE(listed("Many"));
             ASSERT_TRUE(tabTo([&](QWidget* w) { return w == items(); }));
         },
         "Many", false, false},
        {"up a level by the keys",
         [&] {
             model->enter(child("Few"));
             ASSERT_TRUE(listed("a.txt"));
             ASSERT_TRUE(tabTo([&](QWidget* w) { return w == items(); }));
             press(1, Qt::Key_Down);
             QTest::keyClick(items(), Qt::Key_Up, Qt::AltModifier);
             ASSERT_TRUE(listed("Many"));
         },
         "Few", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->reset();
        model->setPreviewURL(std::nullopt);
        show();
        ShellActions actions(*model, {});
        view->addActions(actions.findChildren<QAction*>());
        c.keysOn();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(FocusRing::shows(items()));
        ASSERT_EQ(nameOf(items()->current()), c.ringed);
        // The files lie in Many, the folders at the top.
        const std::string path =
            std::string(c.file ? "/data/root/Many/" : "/data/root/") + c.ringed;

        const size_t asked = interaction->alerts.size();
        interaction->answers = {1};
        QTest::keyClick(items(), Qt::Key_Backspace, Qt::ControlModifier);
        EXPECT_EQ(interaction->alerts.size(), asked + 1) << "nothing was asked";
        if (interaction->alerts.size() > asked) {
            EXPECT_EQ(interaction->alerts.back().title.toStdString(),
                      Lf("将「%@」移到废纸篓？", {QString::fromStdString(c.ringed)}).toStdString());
            EXPECT_EQ(interaction->alerts.back().defaultButton, 1) << "it starts on the action";
        }
        QTest::keyClick(items(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(interaction->revealed.empty() ? "nothing" : interaction->revealed.back(), path);
        if (c.file) {
            QTest::keyClick(items(), Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(preview->shown.empty() ? "nothing" : preview->shown.back(), path);
        }
        // Settled, the ring stays on its row, the one shown chosen where the keys chose it.
        EXPECT_TRUE(waitUntil([&] {
            const auto* row = static_cast<const NavRow*>(items()->current());
            return nameOf(row) == c.ringed && row->selected() == c.chosen &&
                   items()->ringsRow(row);
        })) << "the ring is on "
            << nameOf(items()->current());
        if (!c.chosen) {
            EXPECT_NE(model->selection(), child(c.ringed)) << "Tab chose the row it passed";
        }
        view.reset();
    }
}

// A file chosen earlier in the map, then a search with the keys in its field and a hit below the
// first highlighted by Down. The field keeps its word keys: Ctrl+Backspace at the end and
// Ctrl+Delete at the start delete the word, and ask nothing. The Item commands (Show in File
// Manager by its keys, Quick Look and Move to Trash from the menu) act on the highlighted hit,
// never on the earlier choice, which stays.
TEST_F(ListKeysTest, InASearchTheFieldKeepsItsWordKeysAndItemCommandsActOnTheHighlightedHit) {
    loadTree();
    const NodeRef chosenEarlier = refInTree(root, child("Few")->children()[0]);
    ASSERT_EQ(chosenEarlier->name(), "a.txt");
    show();
    ShellActions actions(*model, {});
    view->addActions(actions.findChildren<QAction*>());
    model->setSelection(chosenEarlier); // as a click on its tile chooses it
    QLineEdit* field = nullptr;
    auto panel = [&]() -> SearchResultsPanel* {
        for (auto* p : view->findChildren<SearchResultsPanel*>())
            if (p->isVisible())
                return p;
        return nullptr;
    };
    // Types the query into the field, which holds the keys, and waits for its eight hits.
    auto search = [&] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(),
                        Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] {
            return (field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) != nullptr;
        })) << "Ctrl+F gave the keys to "
            << describe(QApplication::focusWidget());
        QTest::keyClicks(field, QStringLiteral("f10"));
        ASSERT_TRUE(waitUntil([&] { return panel() && panel()->rows().size() == 8; }, 10000));
        // A new search starts on its first hit, wherever the arrows left the last one.
        const std::vector<SearchResultRow*> rows = panel()->rows();
        EXPECT_EQ(std::find_if(rows.begin(), rows.end(),
                               [](const SearchResultRow* r) { return r->highlighted(); }) -
                      rows.begin(),
                  0);
    };

    struct WordKey {
        const char* what;
        Qt::Key before; // pressed first; Key_unknown: none
        Qt::Key key;
    };
    const WordKey wordKeys[] = {{"Ctrl+Backspace at the end", Qt::Key_unknown, Qt::Key_Backspace},
                                {"Ctrl+Delete at the start", Qt::Key_Home, Qt::Key_Delete}};
    for (const WordKey& w : wordKeys) {
        SCOPED_TRACE(w.what);
        ASSERT_NO_FATAL_FAILURE(search());
        QTest::keyClick(field, Qt::Key_Down);
        if (w.before != Qt::Key_unknown)
            QTest::keyClick(field, w.before);
        const size_t asked = interaction->alerts.size();
        interaction->answers = {1};
        QTest::keyClick(field, w.key, Qt::ControlModifier);
        EXPECT_EQ(field->text().toStdString(), "");
        EXPECT_TRUE(waitUntil([&] { return model->searchText().isEmpty(); }));
        EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; })) << "the hits stayed shown";
        EXPECT_EQ(interaction->alerts.size(), asked) << "the keys asked to move an item";
        EXPECT_EQ(model->selection(), chosenEarlier);
    }

    ASSERT_NO_FATAL_FAILURE(search());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Down);
    // Away from the first hit, which Return would open.
    const std::vector<SearchResultRow*> rows = panel()->rows();
    const auto highlighted = std::find_if(
        rows.begin(), rows.end(), [](const SearchResultRow* r) { return r->highlighted(); });
    ASSERT_NE(highlighted, rows.end());
    ASSERT_NE(highlighted, rows.begin());
    const NodeRef hit = (*highlighted)->hit().node;
    QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(interaction->revealed.empty() ? "nothing" : interaction->revealed.back(),
              hit->path());
    actions.quickLook->trigger();
    EXPECT_EQ(preview->shown.empty() ? "nothing" : preview->shown.back(), hit->path());
    const size_t asked = interaction->alerts.size();
    interaction->answers = {1};
    ASSERT_TRUE(actions.trash->isEnabled());
    actions.trash->trigger();
    ASSERT_TRUE(waitUntil([&] { return interaction->alerts.size() == asked + 1; }))
        << "nothing was asked";
    EXPECT_EQ(interaction->alerts.back().title.toStdString(),
              Lf("将「%@」移到废纸篓？", {hit->displayName()}).toStdString());
    EXPECT_EQ(model->selection(), chosenEarlier);
    EXPECT_EQ(field->text().toStdString(), "f10");
}

// A file chosen in the map that the sidebar's list does not show (it lies in a folder below),
// then Tab round to the inspector's trash button: passing through the list rings a row and
// chooses none, so the button, and the keys' command there, ask about the file chosen.
TEST_F(ListKeysTest, TabThroughTheSidebarsListChoosesNothing) {
    loadTree();
    const NodeRef file = refInTree(root, child("Many")->children()[5]);
    ASSERT_EQ(file->name(), "f105.bin");
    show();
    ShellActions actions(*model, {});
    view->addActions(actions.findChildren<QAction*>());
    // As a click on its tile chooses it.
    model->setSelection(file);
    ASSERT_TRUE(waitUntil([&] {
        return sidebar() && sidebar()->inspector() && sidebar()->inspector()->node() == file &&
               !sidebar()->navList()->rows().empty();
    }));
    SidebarList* items = sidebar()->navList();
    bool passedTheList = false;
    QWidget* button = tabTo([&](QWidget* w) {
        passedTheList = passedTheList || w == items;
        EXPECT_EQ(model->selection(), file) << "Tab to " << describe(w) << " chose another item";
        return sidebar()->inspector() &&
               w == static_cast<QWidget*>(sidebar()->inspector()->trashButton());
    });
    ASSERT_TRUE(button) << "Tab does not reach the inspector's trash button";
    EXPECT_TRUE(passedTheList) << "Tab went round the sidebar's list";
    const QString question = Lf("将「%@」移到废纸篓？", {QStringLiteral("f105.bin")});
    for (const auto& press : std::vector<std::function<void()>>{
             [&] { QTest::keyClick(button, Qt::Key_Space); },
             [&] { QTest::keyClick(button, Qt::Key_Backspace, Qt::ControlModifier); }}) {
        const size_t asked = interaction->alerts.size();
        interaction->answers = {1};
        press();
        ASSERT_EQ(interaction->alerts.size(), asked + 1) << "nothing was asked";
        EXPECT_EQ(interaction->alerts.back().title.toStdString(), question.toStdString());
    }
}

// Screens that show no item of the tree under the keys: Cleanup Suggestions with a card's header
// holding the keys, and a receipt. A folder chosen earlier on another screen stays out of reach:
// Move to Trash (both keys), Show in File Manager and Quick Look do nothing and ask nothing. With
// a card's line ringed, Show in File Manager shows the line's item; Move to Trash stays the
// page's own button's, which moves what is ticked.
TEST_F(ListKeysTest, TheItemCommandsOfTheCleanupScreensActOnlyOnWhatTheyShow) {
    loadTree();
    CleanupSuggestion caches = cachesCard(3);
    const NodeRef chosenEarlier = child("Few");
    auto card = [&] { return view->findChild<CleanupCard*>(); };
    CleanupResult receipt;
    receipt.id = QUuid::createUuid();
    receipt.trashedBytes = 3000;
    receipt.itemCount = 1;
    TrashedItem moved;
    moved.name = QStringLiteral("a.txt");
    moved.request.url = std::string("/home/u/.local/share/Trash/files/a.txt");
    moved.request.size = 3000;
    receipt.trashedItems = {moved};

    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<QWidget*()> keysOn;
        std::string revealed; // what Show in File Manager shows; empty: nothing
    };
    const Case cases[] = {
        {"a card's line ringed",
         [&] {
             model->setCleanupSuggestions({caches});
             model->setViewMode(ViewMode::cleanup);
         },
         [&]() -> QWidget* {
             if (!card())
                 return nullptr;
             card()->setExpanded(true);
             EXPECT_TRUE(waitUntil([&] { return !card()->rows().empty(); }));
             return tabTo([&](QWidget* w) { return w == card()->rows().front()->mainRow(); });
         },
         "/data/caches/c100"},
        {"a card's header",
         [&] {
             model->setCleanupSuggestions({caches});
             model->setViewMode(ViewMode::cleanup);
         },
         [&]() -> QWidget* {
             return card() ? tabTo([&](QWidget* w) { return w == card()->summaryArea(); })
                           : nullptr;
         },
         ""},
        {"a receipt",
         [&] {
             model->setViewMode(ViewMode::cleanup);
             model->setLastCleanupResult(receipt);
         },
         [&] { return QApplication::focusWidget(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setLastCleanupResult(std::nullopt);
        model->setViewMode(ViewMode::dashboard);
        model->setSelection(chosenEarlier);
        model->setPreviewURL(std::nullopt);
        c.open();
        show();
        ShellActions actions(*model, {});
        view->addActions(actions.findChildren<QAction*>());
        // As the main window does once it holds them.
        actions.refresh();
        QWidget* keys = c.keysOn();
        ASSERT_TRUE(keys) << "the keys are on " << describe(QApplication::focusWidget());
        const size_t asked = interaction->alerts.size();
        const size_t revealed = interaction->revealed.size();
        interaction->answers = {1, 1};
        for (QKeyCombination key : {Qt::CTRL | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Delete,
                                    Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_R})
            QTest::keyClick(keys, key.key(), key.keyboardModifiers());
        EXPECT_EQ(interaction->alerts.size(), asked)
            << "asked: " << interaction->alerts.back().title.toStdString();
        EXPECT_FALSE(actions.trash->isEnabled());
        EXPECT_FALSE(model->previewURL()) << "previewed " << *model->previewURL();
        EXPECT_EQ(interaction->revealed.size() > revealed ? interaction->revealed.back() : "",
                  c.revealed);
        EXPECT_EQ(actions.reveal->isEnabled(), !c.revealed.empty());
        EXPECT_EQ(model->selection(), chosenEarlier);
        view.reset();
    }
}

} // namespace
} // namespace listkeys
} // namespace sorvek::test
