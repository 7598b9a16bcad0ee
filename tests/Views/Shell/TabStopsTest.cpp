#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "ServiceProvider.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Cleanup/IgnoredPathRows.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/DiskTreemap.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Largest/LargeFileList.h"
#include "Views/Largest/LargestFilesView.h"
#include "Views/Largest/MiddleElidedLabel.h"
#include "Views/Result/LegendRow.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/SidebarList.h"
#include "Views/Settings/GeneralSettings.h"
#include "Views/Settings/ScreenWipeController.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/AlertDialog.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/ShellActions.h"
#include "Views/Start/NewScanContent.h"
#include "Views/Start/PrimaryActionButton.h"
#include "Views/Start/PrimaryActions.h"
#include "Views/Start/QuickCard.h"
#include "Views/Start/RecentRow.h"
#include "Views/Start/RecentSection.h"
#include "support/ModelTestKit.h"
#include "support/SchemedStyle.h"
#include "support/ShownWindow.h"
#include "support/TreeBuilder.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace tabstops {
namespace {

constexpr int64_t MB = 1'000'000;

QString describe(const QWidget* w) {
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char('#') + w->objectName();
    if (const QVariant label = w->property("text"); label.isValid())
        text += QStringLiteral(" \"%1\"").arg(label.toString());
    return text;
}

// Tabs once round `window`. Every stop must show that it holds the focus: a ring that changes at
// least a line's worth of pixels around it by 3:1 and stands out from what lies around it.
// With `labelsWhole`, the ring also leaves the stop's label as it was. Answers the stops seen.
std::vector<QString> walkTabStops(QWidget& window, bool labelsWhole = false) {
    std::vector<QString> seen;
    QPointer<QWidget> first;
    for (int i = 0; i < 40; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window, Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        if (!stop || stop == first)
            break;
        if (!first)
            first = stop;
        const QString name = describe(stop);
        seen.push_back(name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(FocusRing::shows(stop));

        // Where it shows in the window, whole; with room for a ring a parent draws around it.
        // A list of the sidebar rings its current row, a tab bar its current tab.
        QRect marked = stop->rect();
        if (auto* list = qobject_cast<SidebarList*>(stop); list && list->current())
            marked = list->current()->geometry();
        else if (auto* lines = qobject_cast<IgnoredPathRows*>(stop);
                 lines && lines->currentRow() >= 0)
            marked = lines->rowRect(lines->currentRow())
                         .adjusted(0, 0, 0, -1)
                         .translated(lines->viewport()->pos());
        else if (auto* tabs = qobject_cast<QTabBar*>(stop))
            marked = tabs->tabRect(tabs->currentIndex());
        QRect shown(stop->mapTo(&window, marked.topLeft()), marked.size());
        for (QWidget* p = stop; p && p != &window; p = p->parentWidget())
            shown &= QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
        shown &= window.rect();
        EXPECT_TRUE(shown.size() == marked.size())
            << "a stop out of sight: " << shown.width() << "x" << shown.height() << " of "
            << marked.width() << "x" << marked.height() << " shown";
        const QRect area = shown.adjusted(-6, -6, 6, 6) & window.rect();
        const QImage ringed = picture(&window);
        stop->clearFocus();
        const QImage plain = picture(&window);
        stop->setFocus(Qt::OtherFocusReason);

        EXPECT_GE(pixelsChangedBy(plain.copy(area), ringed.copy(area), FocusRing::kMinimumContrast),
                  shown.width() + shown.height())
            << "no sign of the focus";
        EXPECT_TRUE(ringStandsOut(plain, ringed, shown, FocusRing::kMinimumContrast))
            << "the ring melts into what is around it";
        if (labelsWhole) {
            EXPECT_EQ(labelPixelsCovered(plain, ringed, shown, FocusRing::kMinimumContrast), 0)
                << "the ring crosses the label";
        }
    }
    return seen;
}

// Tabs round `window` until the focus lands on a widget `is` picks; answers it, or null.
QWidget* tabTo(QWidget& window, const std::function<bool(QWidget*)>& is) {
    for (int i = 0; i < 60; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window, Qt::Key_Tab);
        if (QWidget* now = QApplication::focusWidget(); now && is(now))
            return now;
    }
    return nullptr;
}

// Every stop of `window` once, in Tab order, from the one after the focus.
std::vector<QWidget*> tabRound(QWidget& window) {
    std::vector<QWidget*> stops;
    for (int i = 0; i < 60; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window, Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        if (!stop || (!stops.empty() && stop == stops.front()))
            break;
        stops.push_back(stop);
    }
    return stops;
}

// Presses the key on the focused widget; answers the entries of the menu it opens, which it
// closes again (a menu may run its own event loop until then) once the window system has shown
// it, as a user would: a menu gone before the window system's word that it took the keys
// arrives would have that word hand them to a window no longer there.
QStringList menuOfKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QStringList entries;
    bool opened = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || QGuiApplication::focusWindow() != menu->windowHandle())
            return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text();
        opened = true;
        look.stop();
        menu->close();
    });
    look.start();
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    EXPECT_TRUE(waitUntil([&] { return opened; })) << "no menu opened";
    return entries;
}

bool reaches(const std::vector<QString>& stops, const QString& what) {
    return std::any_of(stops.begin(), stops.end(),
                       [&](const QString& stop) { return stop.contains(what); });
}

// The main window's content in each screen, in either scheme, as the keyboard walks it.
class TabStopsTest : public ModelTest, public ::testing::WithParamInterface<ColorScheme> {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Pref::registerDefaults();
        SorvekServiceProvider::shared().takePendingURL();
        scheme.emplace(GetParam());
        Motion::setReduceMotionHook([] { return true; });
    }
    void TearDown() override {
        view.reset();
        // The wipe is the process's own: left up (a Return on its link), it would swallow the
        // input of every later test.
        ScreenWipeController::shared().dismiss();
        Motion::setReduceMotionHook({});
        scheme.reset();
        ModelTest::TearDown();
    }

    void loadTree() { root = test::loadMoviesAndDocs(*model); }

    ContentView& show(bool onboarded = true, QSize size = {1000, 700}) {
        Pref::setBool(Pref::hasCompletedOnboarding, onboarded);
        view = std::make_unique<ContentView>(*model, nullptr, false);
        EXPECT_TRUE(showExposed(*view, size));
        // The keys go to the active window: a walk of Tab starts once this one is.
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return *view;
    }

    std::vector<QString> walk() { return walkTabStops(*view); }

    std::optional<SchemedStyle> scheme;
    NodeRef root;
    std::unique_ptr<ContentView> view;
};

TEST_P(TabStopsTest, StartPage) {
    show();
    EXPECT_GE(walk().size(), 2u);
}

TEST_P(TabStopsTest, Onboarding) {
    show(false);
    EXPECT_GE(walk().size(), 1u);
}

TEST_P(TabStopsTest, Scanning) {
    model->setScanRootURL(std::string("/data/root"));
    model->setPhase(SorvekModel::Phase::scanning);
    ScanProgress p;
    p.bytes = 1000 * MB;
    p.discoveries.push_back(
        {QUuid::createUuid(), QStringLiteral("~/big.bin"), 200 * MB, dateNow()});
    model->setProgress(p);
    show();
    EXPECT_GE(walk().size(), 1u);
}

TEST_P(TabStopsTest, Overview) {
    loadTree();
    // With the banner of an incomplete scan and its buttons.
    ScanProgress p;
    p.unreadableDirectories = 2;
    model->setProgress(p);
    show();
    EXPECT_GE(walk().size(), 2u);
}

// At the root of a volume whose measured size exceeds what the system reports: the lists of
// the sidebar and the header's fold button are stops too.
TEST_P(TabStopsTest, OverviewAtTheVolumeRoot) {
    loadTree();
    model->setIsVolumeScan(true);
    model->setVolumeTotalBytes(4000 * MB);
    model->setVolumeUsedBytes(1000 * MB);
    show();
    const std::vector<QString> stops = walk();
    for (const QString& what :
         {QStringLiteral("SidebarList#navList"), QStringLiteral("SidebarList#legendList"),
          QStringLiteral("\"为什么不一样?\"")}) {
        SCOPED_TRACE(what.toStdString());
        EXPECT_TRUE(reaches(stops, what));
    }
}

// Below the root with a file selected: the up button, each crumb, both lists and the
// inspector's buttons, in the order they are seen.
TEST_P(TabStopsTest, OverviewInAFolder) {
    loadTree();
    const NodeRef movies = refInTree(root, root->children()[0]);
    ASSERT_EQ(movies->name(), "Movies");
    model->enter(movies);
    model->setSelection(refInTree(root, movies->children()[0]));
    show();
    const std::vector<QString> stops = walk();
    const QString order[] = {
        QStringLiteral("SymbolButton#up"),        QStringLiteral("CrumbButton \"root\""),
        QStringLiteral("CrumbButton \"Movies\""), QStringLiteral("QLineEdit"),
        QStringLiteral("SidebarList#navList"),    QStringLiteral("SidebarList#legendList"),
        QStringLiteral("SymbolButton#reveal"),    QStringLiteral("SymbolButton#preview"),
        QStringLiteral("SymbolButton#trash"),     QStringLiteral("DiskTreemap")};
    auto at = stops.begin();
    for (const QString& what : order) {
        SCOPED_TRACE(what.toStdString());
        at = std::find_if(at, stops.end(), [&](const QString& s) { return s.contains(what); });
        EXPECT_NE(at, stops.end()) << "not reached, or not in this order";
        if (at == stops.end())
            at = stops.begin();
    }
}

// Each list of the sidebar: in the legend, Return highlights the ringed category and again
// takes it off; in the items, Down and Up move the ring along the rows, and Return opens the
// folder of the ringed item with the ring on the first item inside it.
TEST_P(TabStopsTest, SidebarListsTakeTheArrowKeysAndReturn) {
    loadTree();
    show();
    auto* sidebar = view->findChild<ResultSidebar*>();
    ASSERT_TRUE(sidebar);
    auto ringed = [](SidebarList* list) {
        for (QAbstractButton* row : list->rows())
            if (list->ringsRow(row))
                return row;
        return static_cast<QAbstractButton*>(nullptr);
    };

    SidebarList* categories = sidebar->legendList();
    // The breakdown comes from a pool.
    ASSERT_TRUE(waitUntil([&] { return categories->rows().size() == 2; }));
    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == categories; }), categories);
    auto active = [&] {
        auto* row = static_cast<LegendRow*>(ringed(categories));
        return row && row->active();
    };
    QTest::keyClick(categories, Qt::Key_Down);
    const QAbstractButton* second = categories->rows()[1];
    EXPECT_EQ(ringed(categories), second);
    EXPECT_FALSE(active());
    QTest::keyClick(categories, Qt::Key_Return);
    EXPECT_TRUE(waitUntil(active));
    EXPECT_TRUE(categories->hasFocus());
    EXPECT_EQ(ringed(categories), categories->rows()[1]);
    QTest::keyClick(categories, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !active(); }));

    SidebarList* items = sidebar->navList();
    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == items; }), items);
    ASSERT_EQ(items->rows().size(), 2u);
    EXPECT_EQ(ringed(items), items->rows()[0]);
    QTest::keyClick(items, Qt::Key_Down);
    ASSERT_EQ(ringed(items), items->rows()[1]);
    QTest::keyClick(items, Qt::Key_Down); // the last row keeps it
    EXPECT_EQ(ringed(items), items->rows()[1]);
    QTest::keyClick(items, Qt::Key_Home);
    EXPECT_EQ(ringed(items), items->rows()[0]);
    QTest::keyClick(items, Qt::Key_End);
    const NodeRef docs = static_cast<NavRow*>(ringed(items))->node();
    ASSERT_EQ(docs->name(), "Docs");

    QTest::keyClick(items, Qt::Key_Return);
    EXPECT_EQ(model->focus(), docs);
    // The screen follows the model on the next turn.
    EXPECT_TRUE(waitUntil([&] {
        return !items->rows().empty() &&
               static_cast<NavRow*>(items->rows()[0])->node()->name() == "thesis.pdf";
    }));
    EXPECT_TRUE(items->hasFocus());
    EXPECT_EQ(ringed(items), items->rows()[0]);

    // Back from the list: the search field, then the crumbs built for the new folder.
    QTest::keyClick(items, Qt::Key_Backtab);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(describe(QApplication::focusWidget()).toStdString(), "sorvek::CrumbButton \"Docs\"");
}

// Up a level from the keys (Alt+Up, Ctrl+Up) with the keys in the items' list: the folder just
// left is the ringed row, as in a file manager, so the arrows go on from it to its siblings.
TEST_P(TabStopsTest, UpALevelRingsTheFolderLeft) {
    constexpr int64_t mb = 1'000'000;
    TreeBuilder tree("/data/root");
    for (const auto& [name, size] : {std::pair{"Alpha", 900}, {"Beta", 500}, {"Gamma", 100}}) {
        FileNode* folder = tree.folder(tree.root(), name);
        tree.file(folder, "first.bin", size * mb);
        tree.file(folder, "second.bin", size / 2 * mb);
    }
    root = tree.finish();
    model->setRoot(root);
    model->setScanRootURL(std::string("/data/root"));
    model->setPhase(SorvekModel::Phase::loaded);
    show();
    ShellActions actions(*model, {});
    view->addActions(actions.findChildren<QAction*>());
    auto* sidebar = view->findChild<ResultSidebar*>();
    ASSERT_TRUE(sidebar);
    SidebarList* items = sidebar->navList();
    auto ringedName = [&]() -> std::string {
        for (QAbstractButton* row : items->rows())
            if (items->ringsRow(row))
                return std::string(static_cast<NavRow*>(row)->node()->name());
        return "nothing";
    };
    auto listed = [&](const char* first) {
        return waitUntil([&] {
            return !items->rows().empty() &&
                   static_cast<NavRow*>(items->rows()[0])->node()->name() == first;
        });
    };
    auto beta = [&]() -> QAbstractButton* {
        for (QAbstractButton* row : items->rows())
            if (static_cast<NavRow*>(row)->node()->name() == "Beta")
                return row;
        return nullptr;
    };

    // The folder opened from its row reached by Tab and the arrows, or by a click (no ring yet).
    struct Case {
        const char* what;
        QKeyCombination up;
        bool byClick;
    };
    const Case cases[] = {{"Alt+Up after Tab and Down", Qt::ALT | Qt::Key_Up, false},
                          {"Ctrl+Up after Tab and Down", Qt::CTRL | Qt::Key_Up, false},
                          {"Alt+Up after a click", Qt::ALT | Qt::Key_Up, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QKeyCombination up = c.up;
        if (c.byClick) {
            ASSERT_TRUE(beta());
            QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {},
                              beta()->mapTo(view.get(), beta()->rect().center()));
            ASSERT_TRUE(waitUntil([&] { return items->hasFocus(); }));
            ASSERT_FALSE(FocusRing::shows(items));
        } else {
            ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == items; }), items);
            QTest::keyClick(items, Qt::Key_Home);
            QTest::keyClick(items, Qt::Key_Down);
            ASSERT_EQ(ringedName(), "Beta");
            QTest::keyClick(items, Qt::Key_Return);
        }
        // A click on a folder's row opens it too.
        ASSERT_TRUE(listed("first.bin"));
        ASSERT_TRUE(items->hasFocus());

        QTest::keyClick(items, up.key(), up.keyboardModifiers());
        ASSERT_TRUE(listed("Alpha"));
        EXPECT_TRUE(items->hasFocus());
        EXPECT_TRUE(FocusRing::shows(items));
        EXPECT_EQ(ringedName(), "Beta") << "the folder left is not the current row";
        QTest::keyClick(items, Qt::Key_Down);
        EXPECT_EQ(ringedName(), "Gamma");
    }
}

// A click on a row of a list, with the keyboard on another stop (the toolbar's first button):
// the list takes the keys with the clicked row current, so Space and Return act on that row,
// not on the stop that had the focus. The click goes through the window, as a user's does.
TEST_P(TabStopsTest, AClickOnARowGivesItsListTheKeys) {
    loadTree();
    const NodeRef movies(root, root->children()[0]);
    ASSERT_EQ(movies->name(), "Movies");
    const std::string wedding = "/data/root/Movies/wedding.mov";
    auto sidebar = [&] { return view->findChild<ResultSidebar*>(); };
    auto largest = [&] { return view->findChild<LargestFilesView*>(); };
    auto secondActive = [&] {
        auto rows = sidebar()->legendList()->rows();
        return rows.size() == 2 && static_cast<LegendRow*>(rows[1])->active();
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<QWidget*()> list;
        std::function<QWidget*()> row; // the row clicked, once the list shows it
        std::function<void()> clicked, afterSpace, afterReturn;
    };
    const Case cases[] = {
        {"a file of the sidebar's items", [&] { model->enter(movies); },
         [&] { return sidebar()->navList(); },
         [&]() -> QWidget* {
             auto rows = sidebar()->navList()->rows();
             return rows.size() == 2 && static_cast<NavRow*>(rows[1])->node()->path() == wedding
                        ? rows[1]
                        : nullptr;
         },
         [&] {
             ASSERT_TRUE(model->selection());
             EXPECT_EQ(model->selection()->path(), wedding);
         },
         [&] { EXPECT_EQ(model->previewURL(), std::optional(wedding)); },
         [&] {
             ASSERT_TRUE(model->selection());
             EXPECT_EQ(model->selection()->path(), wedding);
             EXPECT_EQ(model->focus(), movies);
         }},
        {"a category of the sidebar", [] {}, [&] { return sidebar()->legendList(); },
         [&]() -> QWidget* {
             auto rows = sidebar()->legendList()->rows();
             return rows.size() == 2 ? rows[1] : nullptr;
         },
         [&] { EXPECT_TRUE(waitUntil(secondActive)); },
         [&] { EXPECT_TRUE(waitUntil([&] { return !secondActive(); })); },
         [&] { EXPECT_TRUE(waitUntil(secondActive)); }},
        {"a row of Largest Files", [&] { model->setViewMode(ViewMode::largest); },
         [&] { return largest()->list(); },
         [&]() -> QWidget* {
             auto rows = largest() ? largest()->list()->rows() : std::vector<LargeFileRow*>();
             // On the file's name, where the row's labels lie.
             return rows.size() == 4 ? rows[1]->findChild<MiddleElidedLabel*>() : nullptr;
         },
         [&] { EXPECT_EQ(model->selection(), model->largestFiles()[1]); },
         [&] { EXPECT_EQ(model->previewURL(), std::optional(model->largestFiles()[1]->path())); },
         [&] {
             EXPECT_EQ(model->selectedLargeFiles(),
                       SorvekModel::NodeList{model->largestFiles()[1]});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setViewMode(ViewMode::dashboard);
        model->setFocus(root);
        model->setSelection({});
        model->setPreviewURL(std::nullopt);
        show();
        c.open();
        ASSERT_TRUE(waitUntil([&] { return c.row() && c.row()->isVisible(); }));
        // The keyboard on the window's first stop.
        QTest::keyClick(view.get(), Qt::Key_Tab);
        QPointer<QWidget> before = QApplication::focusWidget();
        ASSERT_TRUE(before);
        ASSERT_NE(before, c.list());

        QWidget* row = c.row();
        QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {},
                          row->mapTo(view.get(), QPoint(row->width() / 2, row->height() / 2)));
        c.clicked();
        // The keys go on from here only where the click gave them to the list.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == c.list(); }))
            << "the keys stay on " << (before ? describe(before).toStdString() : "nothing");
        EXPECT_FALSE(FocusRing::shows(c.list())) << "a click shows no ring";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        c.afterSpace();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        c.afterReturn();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(view->currentRoute(), model->viewMode() == ViewMode::largest
                                            ? ContentView::Route::largest
                                            : ContentView::Route::result);
        view.reset();
    }
}

// A click on anything else that takes keys, with the keyboard on the toolbar's first button:
// a card's item or leftover line, its check box, its summary or the header beside them (the
// summary takes the keys), and the room beside the sidebar's rows (the nearer list takes them,
// on its chosen row, or on none where none is chosen). The next Space acts there (on nothing
// where nothing is chosen), with no ring shown, and never presses the button the keys were on
// (which left the screen for another).
TEST_P(TabStopsTest, AClickOnALineOrHeaderOrBesideTheRowsTakesTheKeys) {
    loadTree();
    const NodeRef docs(root, root->children()[1]);
    ASSERT_EQ(docs->name(), "Docs");
    CleanupSuggestion suggestion{QUuid::createUuid(),   QStringLiteral("Caches"), {},
                                 QStringLiteral("doc"), CleanupTier::safe,        {}};
    for (const char* name : {"a", "b"})
        suggestion.items.push_back(
            {QUuid::createUuid(), FileNode::make(std::string("/data/") + name, name, true, 10 * MB),
             QString::fromLatin1(name), std::nullopt});
    auto card = [&] { return view->findChild<CleanupCard*>(); };
    // The last line: an application with a leftover line under it.
    const NodeRef app = FileNode::make("/data/Foo.app", "Foo.app", true, 5 * MB);
    suggestion.items.push_back({QUuid::createUuid(), app, QStringLiteral("Foo"), std::nullopt});
    AppLeftover prefs;
    prefs.url = "/data/prefs/foo.plist";
    prefs.size = 2 * MB;
    model->setUninstallPlans({{app->path(), AppUninstallPlan{{prefs}, {}}}});
    auto leftover = [&]() -> QWidget* {
        return card() && card()->rows().size() == 3 && card()->rows()[2]->leftoverRows().size() == 1
                   ? card()->rows()[2]->leftoverRows()[0]
                   : nullptr;
    };
    auto leftoverKept = [&] { return model->deselectedLeftovers().contains(prefs.url); };
    using Selection = SorvekModel::SuggestionSelection;
    auto sidebar = [&] { return view->findChild<ResultSidebar*>(); };
    auto firstLineTicked = [&] { return card()->rows()[0]->isSelected(); };
    auto at = [&](QWidget* w, QPoint p) { return w->mapTo(view.get(), p); };
    // Between the two lists, nearer the items; just above the categories, on their heading.
    auto besideItems = [&] {
        SidebarList* items = sidebar()->navList();
        return at(items, QPoint(items->width() / 2, items->height() + 6));
    };
    auto overCategories = [&] {
        SidebarList* categories = sidebar()->legendList();
        return at(categories, QPoint(categories->width() / 2, -8));
    };
    auto anyActive = [&] {
        const auto rows = sidebar()->legendRows();
        return std::any_of(rows.begin(), rows.end(), [](LegendRow* r) { return r->active(); });
    };
    bool ticked = false;
    struct Case {
        const char* what;
        ViewMode mode;
        std::function<QWidget*()> takes; // the stop the click gives the keys to, once shown
        std::function<QPoint()> where;
        std::function<bool()> clicked, afterSpace;
    };
    const Case cases[] = {
        {"a card's item line", ViewMode::cleanup,
         [&]() -> QWidget* {
             return card() && card()->rows().size() == 3 ? card()->rows()[0]->mainRow() : nullptr;
         },
         [&] {
             ticked = firstLineTicked();
             QWidget* line = card()->rows()[0]->mainRow();
             return at(line, QPoint(60, line->height() / 2));
         },
         [&] { return firstLineTicked() != ticked; }, [&] { return firstLineTicked() == ticked; }},
        {"a leftover line", ViewMode::cleanup, leftover,
         [&] { return at(leftover(), QPoint(40, leftover()->height() / 2)); }, leftoverKept,
         [&] { return !leftoverKept(); }},
        {"a card's check box", ViewMode::cleanup,
         [&]() -> QWidget* { return card() ? card()->checkBox() : nullptr; },
         [&] {
             ticked = card()->selection() == Selection::all;
             return at(card()->checkBox(), card()->checkBox()->rect().center());
         },
         [&] { return (card()->selection() == Selection::all) != ticked; },
         [&] { return (card()->selection() == Selection::all) == ticked; }},
        {"a card's summary", ViewMode::cleanup,
         [&]() -> QWidget* { return card() ? card()->summaryArea() : nullptr; },
         [&] { return at(card()->summaryArea(), QPoint(80, 20)); },
         [&] { return !card()->isExpanded(); }, [&] { return card()->isExpanded(); }},
        {"a card's header beside its summary", ViewMode::cleanup,
         [&]() -> QWidget* { return card() ? card()->summaryArea() : nullptr; },
         [&] { return at(card()->summaryArea(), QPoint(80, -2)); },
         [&] { return card()->isExpanded(); }, [&] { return !card()->isExpanded(); }},
        {"beside the sidebar's items", ViewMode::dashboard,
         [&]() -> QWidget* {
             return sidebar() && sidebar()->legendList()->rows().size() == 2 ? sidebar()->navList()
                                                                             : nullptr;
         },
         besideItems,
         // Nothing changes but the keys; Space then opens the chosen folder.
         [&] { return model->focus() == root; }, [&] { return model->focus() == docs; }},
        {"on the categories' heading", ViewMode::dashboard,
         [&]() -> QWidget* {
             return sidebar() && sidebar()->legendList()->rows().size() == 2
                        ? sidebar()->legendList()
                        : nullptr;
         },
         overCategories, [&] { return !anyActive(); }, [&] { return !anyActive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setCleanupSuggestions({suggestion});
        model->setViewMode(c.mode);
        model->setFocus(root);
        model->setSelection(docs);
        show();
        if (c.mode == ViewMode::cleanup) {
            // Unfolded, the page at its new height.
            ASSERT_TRUE(card());
            card()->setExpanded(true);
            FoldPanel* fold = card()->itemFold();
            ASSERT_TRUE(waitUntil([&] { return fold->height() == fold->sizeHint().height(); }));
        }
        ASSERT_TRUE(waitUntil([&] { return c.takes() && c.takes()->isVisible(); }));
        const ContentView::Route route = view->currentRoute();
        QTest::keyClick(view.get(), Qt::Key_Tab);
        QPointer<QWidget> before = QApplication::focusWidget();
        ASSERT_TRUE(before);
        ASSERT_NE(before, c.takes());

        QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, c.where());
        EXPECT_TRUE(waitUntil(c.clicked));
        if (!waitUntil([&] { return QApplication::focusWidget() == c.takes(); })) {
            ADD_FAILURE() << "the keys stay on "
                          << (before ? describe(before).toStdString() : "nothing");
            view.reset();
            continue;
        }
        EXPECT_FALSE(FocusRing::shows(c.takes())) << "a click shows no ring";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(waitUntil(c.afterSpace));
        EXPECT_EQ(view->currentRoute(), route);
        view.reset();
    }
}

// Tab into a list of the sidebar rings its selected row (the folder's item chosen in the
// treemap, the highlighted category), not the row the ring was on before.
TEST_P(TabStopsTest, TabIntoASidebarListRingsItsSelectedRow) {
    loadTree();
    model->enter(NodeRef(root, root->children()[0]));
    show();
    ResultSidebar* sidebar = view->findChild<ResultSidebar*>();
    ASSERT_TRUE(sidebar);
    ASSERT_TRUE(waitUntil([&] { return sidebar->legendList()->rows().size() == 1; }));
    SidebarList* items = sidebar->navList();
    ASSERT_EQ(items->rows().size(), 2u);
    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == items; }), items);
    ASSERT_TRUE(items->ringsRow(items->rows()[0]));
    QTest::keyClick(items, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), items);

    // Chosen elsewhere, as a click on its tile does.
    const NodeRef wedding(root, root->children()[0]->children()[1]);
    ASSERT_EQ(wedding->name(), "wedding.mov");
    model->setSelection(wedding);
    ASSERT_TRUE(waitUntil([&] {
        return items->rows().size() == 2 && static_cast<NavRow*>(items->rows()[1])->selected();
    }));
    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == items; }), items);
    EXPECT_TRUE(items->ringsRow(items->rows()[1])) << "the ring is not on the selected row";
    QTest::keyClick(items, Qt::Key_Space);
    EXPECT_EQ(model->previewURL(), std::optional(wedding->path()));
}

// Return presses the push button that shows the keyboard's ring; with no ring anywhere it
// keeps going to the default (Cancel of a confirmation, the volume on the start page).
TEST_P(TabStopsTest, ReturnPressesTheButtonWithTheRing) {
    struct Case {
        const char* what;
        std::function<QWidget*()> open;         // shown and active
        std::function<QAbstractButton*()> ring; // the button Tab rings first; empty: none
        std::function<QAbstractButton*()> pressed;
        std::function<QAbstractButton*()> spared;
    };
    std::unique_ptr<AlertDialog> alert;
    auto openAlert = [&] {
        alert = std::make_unique<AlertDialog>(
            AlertDialog::Style::warning, QStringLiteral("Move 2 items to the Trash?"), QString(),
            QStringList{QStringLiteral("Move to Trash"), QStringLiteral("Cancel")}, QString(),
            nullptr, 1, 1);
        EXPECT_TRUE(showExposed(*alert, alert->sizeHint()));
        QApplication::setActiveWindow(alert.get());
        return static_cast<QWidget*>(alert.get());
    };
    PrimaryActions* start = nullptr;
    auto openStart = [&] {
        show();
        start = view->findChild<PrimaryActions*>();
        EXPECT_TRUE(start && start->volumeButton());
        // Counted only: the volume button would scan the whole disk.
        QObject::disconnect(start->volumeButton(), &QAbstractButton::clicked, nullptr, nullptr);
        return static_cast<QWidget*>(view.get());
    };
    LargestFilesView* largest = nullptr;
    auto openLargest = [&] {
        loadTree();
        model->setViewMode(ViewMode::largest);
        model->toggleLargeFile(model->largestFiles().front());
        show();
        largest = view->findChild<LargestFilesView*>();
        EXPECT_TRUE(largest);
        QObject::disconnect(largest->trashButton(), &QAbstractButton::clicked, nullptr, nullptr);
        return static_cast<QWidget*>(view.get());
    };
    const Case cases[] = {
        {"the alert's Move to Trash", openAlert, [&] { return alert->button(0); },
         [&] { return alert->button(0); }, [&] { return alert->button(1); }},
        {"an alert with no ring",
         openAlert,
         {},
         [&] { return alert->button(1); },
         [&] { return alert->button(0); }},
        {"Choose Folder on the start page", openStart, [&] { return start->folderButton(); },
         [&] { return start->folderButton(); }, [&] { return start->volumeButton(); }},
        {"the start page with no ring",
         openStart,
         {},
         [&] { return start->volumeButton(); },
         [&] { return start->folderButton(); }},
        {"Move to Trash in Largest Files", openLargest, [&] { return largest->trashButton(); },
         [&] { return largest->trashButton(); }, [] { return nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = c.open();
        QCoreApplication::processEvents();
        if (c.ring) {
            QWidget* ringed = tabTo(*window, [&](QWidget* w) { return w == c.ring(); });
            ASSERT_TRUE(ringed);
            ASSERT_TRUE(FocusRing::shows(ringed));
        }
        QSignalSpy pressed(c.pressed(), &QAbstractButton::clicked);
        std::optional<QSignalSpy> spared;
        if (QAbstractButton* other = c.spared())
            spared.emplace(other, &QAbstractButton::clicked);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(pressed.count(), 1);
        if (spared) {
            EXPECT_EQ(spared->count(), 0);
        }
        alert.reset();
        view.reset();
    }
}

// The start page with recent scans: Tab goes down the page as it shows, left to right (the disk,
// then Choose Folder, the quick places, the recent scans, each with its remove cross), also
// once the sections were built again while shown; Shift+Tab from the quick places comes back
// to Choose Folder. Every recent scan is a stop with its ring.
TEST_P(TabStopsTest, StartPageInTheOrderOnScreen) {
    tmp.makeDir("old");
    tmp.makeDir("older");
    const RecentScan old{tmp / "old", QStringLiteral("old"), 3000, model->now()};
    const RecentScan older{tmp / "older", QStringLiteral("older"), 2000, model->now()};
    model->setRecentScans({old, older});
    show(true, {1000, 900});
    auto* content = view->findChild<NewScanContent*>();
    ASSERT_TRUE(content);
    PrimaryActions* actions = content->primaryActions();
    for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "built again" : "as opened");
        if (rebuilt)
            model->setRecentScans({older, old});
        ASSERT_TRUE(waitUntil([&] { return !content->recentSection()->isChecking(); }));
        QTest::qWait(50);
        EXPECT_TRUE(reaches(walk(), QStringLiteral("RecentRow")));

        std::vector<QWidget*> page;
        for (QWidget* stop : tabRound(*view))
            if (content->isAncestorOf(stop))
                page.push_back(stop);
        // The round may start in the middle of the page.
        const auto first = std::find(page.begin(), page.end(), actions->volumeButton());
        ASSERT_NE(first, page.end());
        std::rotate(page.begin(), first, page.end());
        ASSERT_GE(page.size(), 8u);
        EXPECT_EQ(page[1], actions->folderButton());
        std::vector<std::string> kinds;
        for (QWidget* stop : page)
            kinds.push_back(stop->metaObject()->className());
        const std::vector<std::string> tail(kinds.end() - 5, kinds.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"sorvek::PlainButton", "sorvek::RecentRow",
                                                  "sorvek::PlainButton", "sorvek::RecentRow",
                                                  "sorvek::PlainButton"}));
        for (size_t i = 1; i < page.size(); ++i) {
            const QRect a(page[i - 1]->mapTo(content, QPoint()), page[i - 1]->size());
            const QRect b(page[i]->mapTo(content, QPoint()), page[i]->size());
            const bool below = b.top() >= a.bottom();
            const bool onTheRight =
                b.top() <= a.bottom() && b.bottom() >= a.top() && b.left() > a.left();
            EXPECT_TRUE(below || onTheRight)
                << kinds[i - 1] << " then " << kinds[i] << ": " << b.x() << "," << b.y()
                << " after " << a.x() << "," << a.y();
        }
        QWidget* quick = *std::find_if(page.begin(), page.end(),
                                       [](QWidget* w) { return qobject_cast<QuickCard*>(w); });
        quick->setFocus(Qt::TabFocusReason);
        QTest::keyClick(quick, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), actions->folderButton());
    }
}

// A recent scan from the keyboard: Return or Space on the row that shows the ring opens it (a
// held result at once, a folder by scanning it again), never the page's Return for the disk.
TEST_P(TabStopsTest, ARecentScanOpensFromTheKeys) {
    struct Case {
        const char* what;
        Qt::Key key;
        bool held;
    };
    for (const Case& c : {Case{"a held result, Return", Qt::Key_Return, true},
                          Case{"a held result, Space", Qt::Key_Space, true},
                          Case{"a folder, Space", Qt::Key_Space, false}}) {
        SCOPED_TRACE(c.what);
        loadTree();
        model->setPhase(SorvekModel::Phase::idle);
        const std::string folder = folderWithFiles("again");
        if (c.held) {
            CachedResult held;
            held.id = QUuid::createUuid();
            held.url = "/data/root";
            held.root = root;
            held.name = QStringLiteral("root");
            held.size = root->size();
            held.fileCount = 4;
            held.date = model->now();
            model->setRecentScans({});
            model->setResultCache({held});
        } else {
            model->setResultCache({});
            model->setRecentScans({RecentScan{folder, QStringLiteral("again"), 3, model->now()}});
        }
        show(true, {1000, 900});
        auto* recent = view->findChild<RecentSection*>();
        ASSERT_TRUE(recent);
        ASSERT_TRUE(waitUntil([&] { return !recent->isChecking(); }));
        auto* disk = view->findChild<PrimaryActions*>()->volumeButton();
        QObject::disconnect(disk, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy diskPressed(disk, &QAbstractButton::clicked);

        RecentRow* row = recent->rows().front();
        ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == row; }), row);
        EXPECT_TRUE(FocusRing::shows(row));
        QTest::keyClick(row, c.key);
        if (c.held) {
            EXPECT_EQ(model->phase(), SorvekModel::Phase::loaded);
            EXPECT_EQ(model->root(), root);
        } else {
            EXPECT_EQ(model->scanRootURL(), folder);
            EXPECT_TRUE(waitUntil([&] { return model->phase() != SorvekModel::Phase::scanning; }));
        }
        EXPECT_EQ(diskPressed.count(), 0);
        view.reset();
    }
}

// The Menu key and Shift+F10 open the context menu of the focused item wherever a right click
// opens one: the selected file of Largest Files, the selected item of the map, a cleanup card.
TEST_P(TabStopsTest, TheMenuKeysOpenTheFocusedItemsMenu) {
    loadTree();
    const NodeRef movies = refInTree(root, root->children()[0]);
    const NodeRef trip = refInTree(root, movies->children()[0]);
    ASSERT_EQ(trip->name(), "trip.mov");
    CleanupSuggestion caches{QUuid::createUuid(),   QStringLiteral("Caches"), {},
                             QStringLiteral("doc"), CleanupTier::safe,        {}};
    caches.items.push_back(
        {QUuid::createUuid(), FileNode::make("/data/a", "a", true, 10 * MB), QString(), {}});
    model->setCleanupSuggestions({caches});
    struct Place {
        const char* what;
        ViewMode mode;
        NodeRef selection;
        std::function<bool(QWidget*)> stop;
        QStringList entries;
    };
    auto is = [](const char* className) {
        return [className](QWidget* w) { return w->inherits(className); };
    };
    const Place places[] = {
        {"Largest Files",
         ViewMode::largest,
         trip,
         is("sorvek::LargeFileList"),
         {L("快速预览"), L("加入选择"), L("在树图中定位"), L("在 Finder 中显示"), L("移到废纸篓")}},
        {"a file in the map",
         ViewMode::dashboard,
         trip,
         is("sorvek::DiskTreemap"),
         {L("快速预览"), L("在 Finder 中显示"), L("移到废纸篓")}},
        {"a folder in the map",
         ViewMode::dashboard,
         movies,
         is("sorvek::DiskTreemap"),
         {L("在 Finder 中显示"), L("进入此文件夹"), L("移到废纸篓")}},
        {"a cleanup card",
         ViewMode::cleanup,
         nullptr,
         [&](QWidget* w) {
             auto* card = view->findChild<CleanupCard*>();
             return card && w == card->summaryArea();
         },
         {L("全选"), L("忽略这条建议（不再提示）")}},
    };
    for (const Place& place : places)
        for (const auto& [key, modifiers] :
             {std::pair(Qt::Key_Menu, Qt::NoModifier), std::pair(Qt::Key_F10, Qt::ShiftModifier)}) {
            SCOPED_TRACE(std::string(place.what) +
                         (key == Qt::Key_Menu ? ", Menu" : ", Shift+F10"));
            model->setViewMode(place.mode);
            model->setSelection(place.selection);
            show();
            ASSERT_TRUE(tabTo(*view, place.stop));
            QWidget* focused = QApplication::focusWidget();
            EXPECT_EQ(menuOfKey(key, Qt::KeyboardModifiers(modifiers)), place.entries);
            // The window takes the keys back from the closed menu on a later turn of the loop.
            EXPECT_TRUE(waitUntil(
                [&] {
                    return !QApplication::activePopupWidget() &&
                           QApplication::focusWidget() == focused;
                },
                5000))
                << "the focus is on "
                << (QApplication::focusWidget()
                        ? describe(QApplication::focusWidget()).toStdString()
                        : "nothing");
            view.reset();
        }
}

TEST_P(TabStopsTest, LargestFiles) {
    loadTree();
    model->setViewMode(ViewMode::largest);
    show();
    EXPECT_GE(walk().size(), 2u);
}

TEST_P(TabStopsTest, CleanupSuggestions) {
    loadTree();
    model->setViewMode(ViewMode::cleanup);
    show();
    EXPECT_GE(walk().size(), 2u);
}

// A suggestion card from the keyboard: its check box ticks it, Return on its summary unfolds the
// items, Space on an item line ticks that item alone, Return on a leftover line of an application
// ticks that leftover alone; every stop rings, the item and leftover lines among them.
TEST_P(TabStopsTest, CleanupCardsTakeTheKeys) {
    loadTree();
    CleanupSuggestion suggestion{QUuid::createUuid(),   QStringLiteral("Caches"), {},
                                 QStringLiteral("doc"), CleanupTier::safe,        {}};
    for (const char* name : {"a", "b", "c"})
        suggestion.items.push_back(
            {QUuid::createUuid(), FileNode::make(std::string("/data/") + name, name, true, 10 * MB),
             QString::fromLatin1(name), std::nullopt});
    // The smallest, so the last line: an application with two leftovers and a background item.
    const NodeRef app = FileNode::make("/data/Foo.app", "Foo.app", true, 5 * MB);
    suggestion.items.push_back({QUuid::createUuid(), app, QStringLiteral("Foo"), std::nullopt});
    AppLeftover prefs, support;
    prefs.url = "/data/prefs/foo.plist";
    prefs.size = 2 * MB;
    support.url = "/data/support/Foo";
    support.size = MB;
    model->setUninstallPlans(
        {{app->path(),
          AppUninstallPlan{{prefs, support},
                           {{"/data/agents/foo.plist", AppBackgroundItem::Kind::loginAgent}}}}});
    CleanupSuggestion other{QUuid::createUuid(),   QStringLiteral("Logs"), {},
                            QStringLiteral("doc"), CleanupTier::safe,      {}};
    other.items.push_back(
        {QUuid::createUuid(), FileNode::make("/data/logs", "logs", true, MB), QString(), {}});
    model->setCleanupSuggestions({suggestion, other});
    model->setViewMode(ViewMode::cleanup);
    show();
    CleanupCard* card = nullptr;
    for (CleanupCard* c : view->findChildren<CleanupCard*>())
        if (c->suggestion().id == suggestion.id)
            card = c;
    ASSERT_TRUE(card);
    using Selection = SorvekModel::SuggestionSelection;

    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == card->checkBox(); }), card->checkBox());
    QTest::keyClick(card->checkBox(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return card->selection() == Selection::all; }));
    EXPECT_TRUE(card->checkBox()->hasFocus());

    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == card->summaryArea(); }),
              card->summaryArea());
    QTest::keyClick(card->summaryArea(), Qt::Key_Return);
    EXPECT_TRUE(card->isExpanded());
    // The page has its new height before Tab goes on.
    FoldPanel* fold = card->itemFold();
    EXPECT_TRUE(waitUntil([&] { return fold->height() == fold->sizeHint().height(); }));
    ASSERT_EQ(card->rows().size(), 4u);
    // The lines come right after the summary.
    ItemRow* first = card->rows()[0];
    QTest::keyClick(card->summaryArea(), Qt::Key_Tab);
    QWidget* line = QApplication::focusWidget();
    ASSERT_TRUE(line && first->isAncestorOf(line));
    QTest::keyClick(line, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return card->selection() == Selection::partial; }));
    EXPECT_TRUE(line->hasFocus());

    // The lines are one stop: the arrows go along them, and the application's leftover lines
    // follow its own line, also once built again.
    ItemRow* appRow = card->rows()[3];
    ASSERT_EQ(appRow->leftoverRows().size(), 2u);
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), appRow->mainRow());
    card->refreshPlans();
    ASSERT_EQ(appRow->leftoverRows().size(), 2u);
    QWidget* second = appRow->leftoverRows()[1];
    ASSERT_TRUE(waitUntil([&] { return second->isVisible(); }));
    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == second; }), second);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return model->deselectedLeftovers().contains(support.url); }));
    EXPECT_FALSE(model->deselectedLeftovers().contains(prefs.url));
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(FocusRing::shows(second));

    const std::vector<QString> stops = walk();
    // In the order on screen: the first card's check box, summary, one stop for its lines (the
    // application's line, which held the keys last) and that line's two leftovers, the next
    // card's check box and summary, then the action bar under them.
    const QString order[] = {QStringLiteral("GlyphButton"),
                             QStringLiteral("QWidget"),
                             QStringLiteral("QWidget"),
                             QStringLiteral("QWidget#leftoverLine"),
                             QStringLiteral("QWidget#leftoverLine"),
                             QStringLiteral("GlyphButton"),
                             QStringLiteral("QWidget"),
                             QStringLiteral("SorvekButton")};
    std::vector<QString> twice = stops;
    twice.insert(twice.end(), stops.begin(), stops.end());
    bool found = false;
    for (size_t i = 0; i + std::size(order) <= twice.size() && !found; ++i)
        found = std::equal(
            std::begin(order), std::end(order), twice.begin() + long(i),
            [](const QString& what, const QString& stop) { return stop.contains(what); });
    EXPECT_TRUE(found) << "the stops of the cards are out of order";
}

// In a narrow window, where the cards' page is a little wider than its view, a wide stop
// (a card's summary) that Tab reaches leaves the page where it is across.
TEST_P(TabStopsTest, AWideStopDoesNotPushThePageSideways) {
    loadTree();
    CleanupSuggestion suggestion{QUuid::createUuid(),
                                 QStringLiteral("Python 位元組碼快取（__pycache__）"),
                                 {},
                                 QStringLiteral("doc"),
                                 CleanupTier::safe,
                                 {}};
    suggestion.items.push_back(
        {QUuid::createUuid(), FileNode::make("/data/a", "a", true, 10 * MB), QString(), {}});
    model->setCleanupSuggestions({suggestion});
    model->setViewMode(ViewMode::cleanup);
    show(true, {420, 600});
    auto* card = view->findChild<CleanupCard*>();
    ASSERT_TRUE(card);
    ASSERT_EQ(tabTo(*view, [&](QWidget* w) { return w == card->summaryArea(); }),
              card->summaryArea());
    QCoreApplication::processEvents();
    for (QScrollArea* scroll : view->findChildren<QScrollArea*>())
        if (scroll->isAncestorOf(card)) {
            EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0) << "the page fits its view";
            EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0)
                << "of " << scroll->horizontalScrollBar()->maximum();
        }
}

// A receipt of one item moved to the Trash.
CleanupResult oneItemInTheTrash() {
    CleanupResult r;
    r.id = QUuid::createUuid();
    r.trashedBytes = 3000;
    r.itemCount = 1;
    r.usedBefore = 10 * MB;
    r.usedAfter = 2 * MB;
    TrashedItem item;
    item.name = QStringLiteral("a");
    item.request.url = std::string("/home/u/.local/share/Trash/files/a");
    item.request.size = 3000;
    r.trashedItems = {item};
    return r;
}

TEST_P(TabStopsTest, CleanupFinished) {
    loadTree();
    model->setViewMode(ViewMode::cleanup);
    const CleanupResult r = oneItemInTheTrash();
    model->setLastCleanupResult(r);
    show(true, {1000, 520});
    // Scrolled to its end, as after a round of Tab: the first stop in the receipt, above, comes
    // back into view.
    for (QScrollArea* scroll : view->findChildren<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_GE(walk().size(), 2u);
}

// Delete Permanently pressed from the keys on a receipt: while the deletion runs, with Done
// disabled, the receipt itself holds the keys; once it is done they are on Done, the receipt's
// home stop, with the ring. None of the page's buttons that change a setting (the monthly
// reminder's) ever has them, and the next Return presses Done, turning nothing on.
TEST_P(TabStopsTest, AfterADeletionTheKeysGoToDone) {
    loadTree();
    model->setViewMode(ViewMode::cleanup);
    Pref::setBool(Pref::monthlyScanReminder, false);
    const CleanupResult r = oneItemInTheTrash();
    model->setLastCleanupResult(r);
    show(true, {1000, 700});
    auto* page = view->findChild<CleanupSuccessView*>();
    ASSERT_TRUE(page && page->deleteButton() && page->reminderButton());
    QWidget* button = page->deleteButton();
    ASSERT_TRUE(button->isVisible());
    ASSERT_TRUE(focusByKeys(button));
    auto keysOn = [&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? describe(focus).toStdString() : std::string("nothing");
    };

    // As the model does once the confirmation is answered.
    model->setIsCleaning(true);
    ASSERT_TRUE(
        waitUntil([&] { return !page->deleteButton() || page->deleteButton()->isHidden(); }));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == page; }))
        << "while it runs, the keys are on " << keysOn();
    CleanupResult deleted = r;
    deleted.hasAttemptedPermanentDeletion = true;
    deleted.permanentlyDeletedBytes = 3000;
    deleted.permanentlyDeletedCount = 1;
    deleted.trashedItems.clear();
    model->setLastCleanupResult(deleted);
    model->setIsCleaning(false);
    ASSERT_TRUE(waitUntil([&] { return !page->deleteButton(); }));
    // Checked before any key is pressed: a Return elsewhere could turn the reminder on or open
    // the Trash.
    ASSERT_TRUE(waitUntil([&] {
        return page->doneButton() && QApplication::focusWidget() == page->doneButton();
    })) << "once done, the keys are on "
        << keysOn();
    EXPECT_TRUE(FocusRing::shows(page->doneButton()));
    QTest::keyClick(page->doneButton(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !model->lastCleanupResult(); })) << "Done was not pressed";
    EXPECT_FALSE(Pref::boolValue(Pref::monthlyScanReminder)) << "Return turned the reminder on";
    Preferences::remove(Pref::monthlyScanReminder);
}

// The first stop of Tab inside `part`, in the order of Tab of its window.
QWidget* firstStopIn(QWidget* part) {
    QWidget* window = part->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (part->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    return nullptr;
}

// A part built again under the keyboard's focus (new data, another language) gives the focus,
// ring and all, back to the same item in the new part: a recent scan when another is added
// above it, a crumb when the folder shown goes up, a filter of the cleanup sidebar when the
// volume's name changes, the language picker when the settings are built in a new language.
TEST_P(TabStopsTest, APartBuiltAgainGivesTheFocusBackToTheSameItem) {
    auto scan = [](const char* name) {
        // Folders that are there: a missing one is no stop.
        return RecentScan{std::string("/") + name, QString::fromLatin1(name), MB, dateNow()};
    };
    auto crumb = [&](const QString& name) -> QWidget* {
        for (QWidget* w : view->findChildren<QWidget*>())
            if (w->isVisible() &&
                std::string(w->metaObject()->className()) == "sorvek::CrumbButton" &&
                w->property("text").toString() == name)
                return w;
        return nullptr;
    };
    NodeRef a, b, c;
    std::unique_ptr<QWidget> settingsWindow;
    SettingsView* settings = nullptr;
    auto picker = [&]() -> QWidget* {
        // No meta-object of its own: found by its type.
        if (settings)
            for (QWidget* w : settings->findChildren<QWidget*>())
                if (auto* general = dynamic_cast<GeneralSettings*>(w);
                    general && general->isVisible())
                    return general->languagePicker();
        return nullptr;
    };
    struct Case {
        const char* what;
        std::function<QWidget*()> open;          // the window, shown and active
        std::function<QWidget*()> before, after; // the item's stop before and after the change
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a recent scan",
         [&]() -> QWidget* {
             model->setRecentScans({scan("usr"), scan("var"), scan("etc")});
             return &show();
         },
         [&]() -> QWidget* {
             auto rows = view->findChildren<RecentRow*>();
             return rows.size() == 3 ? rows[1] : nullptr;
         },
         [&]() -> QWidget* {
             std::vector<RecentRow*> shown;
             for (RecentRow* r : view->findChildren<RecentRow*>())
                 if (r->isVisible())
                     shown.push_back(r);
             std::sort(shown.begin(), shown.end(),
                       [](QWidget* x, QWidget* y) { return x->y() < y->y(); });
             return shown.size() == 4 ? shown[2] : nullptr;
         },
         [&] {
             model->setRecentScans({scan("tmp"), scan("usr"), scan("var"), scan("etc")});
         }},
        {"a crumb",
         [&]() -> QWidget* {
             TreeBuilder tree("/data/root");
             FileNode* fa = tree.folder(tree.root(), "A");
             FileNode* fb = tree.folder(fa, "B");
             FileNode* fc = tree.folder(fb, "C");
             tree.file(fc, "f.bin", 10 * MB);
             root = tree.finish();
             a = refInTree(root, fa), b = refInTree(root, fb), c = refInTree(root, fc);
             model->setRoot(root);
             model->setScanRootURL(std::string("/data/root"));
             model->setPhase(SorvekModel::Phase::loaded);
             model->enter(c);
             return &show();
         },
         [&] { return crumb(QStringLiteral("A")); }, [&] { return crumb(QStringLiteral("A")); },
         [&] { model->enter(b); }},
        {"a filter of the cleanup sidebar",
         [&]() -> QWidget* {
             loadTree();
             model->setViewMode(ViewMode::cleanup);
             return &show();
         },
         [&] { return firstStopIn(view->findChild<CleanupSidebar*>()); },
         [&] { return firstStopIn(view->findChild<CleanupSidebar*>()); },
         [&] { model->setVolumeName(QStringLiteral("Other")); }},
        {"the language picker of the settings",
         [&]() -> QWidget* {
             settingsWindow = std::make_unique<QWidget>(nullptr, Qt::Window);
             auto* layout = new QVBoxLayout(settingsWindow.get());
             settings = new SettingsView(*model);
             layout->addWidget(settings);
             EXPECT_TRUE(showExposed(*settingsWindow, settingsWindow->sizeHint()));
             QApplication::setActiveWindow(settingsWindow.get());
             return settingsWindow.get();
         },
         picker, picker,
         [&] { Preferences::setValue(Pref::appLanguage, QStringLiteral("zh-Hans")); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QWidget* window = k.open();
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return k.before(); }));
        QPointer<QWidget> had = k.before();
        ASSERT_TRUE(had->isVisible());
        ASSERT_TRUE(focusByKeys(had));
        k.change();
        ASSERT_TRUE(waitUntil([&] { return (!had || had->isHidden()) && k.after(); }))
            << "the part was not built again";
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, k.after())
            << "the focus is on " << (focus ? describe(focus).toStdString() : "nothing");
        EXPECT_TRUE(FocusRing::shows(k.after()));
        view.reset();
        settingsWindow.reset();
        settings = nullptr;
    }
    // The tests after this one are in the language they started in.
    Preferences::remove(Pref::appLanguage);
    L10nOverride::followSystem();
}

// Each tab of the settings, walked round: every stop rings, the tab bar's current tab and the
// check boxes, steppers and slider among them; the page itself is no stop.
TEST_P(TabStopsTest, SettingsEveryTab) {
    model->setCleanupExclusions({"/data/keep", "/data/old"});
    QWidget window(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* settings = new SettingsView(*model);
    layout->addWidget(settings);
    ASSERT_TRUE(showExposed(window, window.sizeHint()));
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    const size_t least[] = {7, 8, 6, 4};
    for (int tab = 0; tab < settings->tabs()->count(); ++tab) {
        SCOPED_TRACE(tab);
        settings->tabs()->setCurrentIndex(tab);
        QTest::qWait(50); // the window takes the tab's height on the next turn
        const std::vector<QString> stops = walkTabStops(window);
        EXPECT_GE(stops.size(), least[tab]);
        EXPECT_TRUE(reaches(stops, QStringLiteral("QTabBar")));
        EXPECT_FALSE(reaches(stops, QStringLiteral("QScrollArea")));
    }
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, TabStopsTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

// The window's alerts (the confirmations, About, an update's notes) in either scheme, as the
// keyboard walks them.
class DialogTabStopsTest : public ::testing::TestWithParam<ColorScheme> {
protected:
    void SetUp() override { scheme.emplace(GetParam()); }
    void TearDown() override { scheme.reset(); }
    std::optional<SchemedStyle> scheme;
};

struct Alert {
    const char* what;
    AlertDialog::Style style;
    QString title, message;
    QStringList buttons;
    QString list;
    int defaultButton, cancelButton;
    size_t stops;
};

// Opened from a click in the window, each alert has its default button focused without a ring.
// Tab round it: every stop shows its ring, the default button's and a lone button's among them;
// an item list takes the scrolling keys and leaves Return to the default button; Esc cancels.
TEST_P(DialogTabStopsTest, EveryStopShowsItsRing) {
    QStringList items;
    for (int i = 0; i < 30; ++i)
        items << QStringLiteral("1.2 GB  ~/Movies/trip-%1.mov").arg(i);
    const Alert alerts[] = {
        {"move to Trash",
         AlertDialog::Style::warning,
         QStringLiteral("Move 30 items to the Trash?"),
         QStringLiteral("36 GB in all."),
         {QStringLiteral("Move to Trash"), QStringLiteral("Cancel")},
         items.join(QStringLiteral("\n\n")),
         1,
         1,
         3},
        {"delete for good, in Chinese",
         AlertDialog::Style::critical,
         QStringLiteral("永久删除这 3 项？"),
         QStringLiteral("无法恢复。"),
         {QStringLiteral("永久删除"), QStringLiteral("取消")},
         {},
         1,
         1,
         2},
        {"about",
         AlertDialog::Style::informational,
         QStringLiteral("Sorvek"),
         QStringLiteral("Version 1.0"),
         {},
         {},
         0,
         -1,
         1},
        {"update notes",
         AlertDialog::Style::informational,
         QStringLiteral("Version 2.0"),
         {},
         {QStringLiteral("Install"), QStringLiteral("Later")},
         QStringLiteral("Faster scans."),
         0,
         -1,
         3},
    };
    QWidget window(nullptr, Qt::Window);
    ASSERT_TRUE(showExposed(window, {600, 400}));
    for (const Alert& a : alerts) {
        SCOPED_TRACE(a.what);
        QTest::mouseClick(&window, Qt::LeftButton);
        AlertDialog dialog(a.style, a.title, a.message, a.buttons, a.list, &window, a.defaultButton,
                           a.cancelButton);
        ASSERT_TRUE(showExposed(dialog, dialog.sizeHint()));
        QApplication::setActiveWindow(&dialog);
        QCoreApplication::processEvents();
        QPushButton* preferred = dialog.button(a.defaultButton);
        ASSERT_TRUE(preferred);
        EXPECT_TRUE(preferred->isDefault());
        EXPECT_TRUE(preferred->hasFocus());
        EXPECT_FALSE(FocusRing::shows(preferred));

        EXPECT_EQ(walkTabStops(dialog, true).size(), a.stops);

        if (auto* list = dialog.findChild<QAbstractScrollArea*>()) {
            list->setFocus(Qt::TabFocusReason);
            QScrollBar* bar = list->verticalScrollBar();
            if (bar->maximum() > 0) {
                const int top = bar->value();
                QTest::keyClick(list, Qt::Key_PageDown);
                EXPECT_GT(bar->value(), top) << "the list does not scroll from the keyboard";
            }
            QSignalSpy clicked(preferred, &QPushButton::clicked);
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_EQ(clicked.count(), 1) << "Return stays in the list";
        }
        const int cancel = a.cancelButton >= 0 ? a.cancelButton : dialog.buttonCount() - 1;
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        EXPECT_EQ(dialog.run(), cancel) << "Esc does not cancel";
        // The keys go back to the window it came from.
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }));
    }
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, DialogTabStopsTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

} // namespace
} // namespace tabstops
} // namespace sorvek::test
