#include "AppDelegate.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Largest/LargeFileList.h"
#include "Views/Largest/LargeFileRow.h"
#include "Views/Largest/LargestFilesView.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultScreen.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/SelectionInspector.h"
#include "Views/Result/SidebarList.h"
#include "Views/Settings/GeneralSettings.h"
#include "Views/Shell/MainWindow.h"

#include "Views/Shell/AnswerByKeys.h"
#include "Views/Shell/LaunchedAppTest.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/TrashFixture.h"
#include "support/TreeBuilder.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace sorvek::test {
namespace focusafterrebuild {
namespace {

constexpr int64_t MB = 1'000'000;

// The launched application's main window over a loaded result, with the settings window at
// hand, as a user switches the look or the language from the settings while the keyboard is on
// an item of the main window.
class FocusAfterRebuildTest : public LaunchedAppTest,
                              public ::testing::WithParamInterface<AppAppearance::Value> {
protected:
    void TearDown() override {
        L10nOverride::followSystem();
        LaunchedAppTest::TearDown();
    }

    // Over a result of Movies and Docs; with `files`, over one of that many files instead.
    void launch(AppAppearance appearance, int files = 0) {
        Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
        launchWithMainWindow(appearance);
        main = delegate->mainWindow();
        ASSERT_TRUE(main);
        model = &main->model();
        root = files > 0 ? loadFiles(files) : test::loadMoviesAndDocs(*model);
    }

    // `count` files under /data/root, each a little smaller than the one before: the sidebar
    // lists each on a row of its own (as many as it lists), Largest Files lists them all.
    NodeRef loadFiles(int count) {
        TreeBuilder tree("/data/root");
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%03d", i);
            tree.file(tree.root(), name, int64_t(400 - i) * MB);
        }
        NodeRef loaded = tree.finish();
        model->setRoot(loaded);
        model->setScanRootURL(std::string("/data/root"));
        model->setPhase(SorvekModel::Phase::loaded);
        model->setLargestFiles(
            SorvekModel::largestFiles(loaded, 100, {}, dateNow(), [] { return false; }));
        return loaded;
    }

    // The result screen's sidebar as shown, its list of items and the area it scrolls in.
    ResultSidebar* sidebar() const {
        auto* shown = main->findChild<ResultSidebar*>();
        return shown && shown->isVisible() ? shown : nullptr;
    }
    SidebarList* navList() const { return sidebar() ? sidebar()->navList() : nullptr; }
    QScrollArea* sidebarScroll() const {
        for (QWidget* w = navList(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w))
                return area;
        return nullptr;
    }

    GeneralSettings* general() {
        if (QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow")))
            for (QWidget* w : settings->findChildren<QWidget*>())
                if (auto* g = dynamic_cast<GeneralSettings*>(w))
                    return g;
        return nullptr;
    }

    QWidget* openSettings() {
        delegate->showSettings();
        QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow"));
        EXPECT_TRUE(settings && QTest::qWaitForWindowActive(settings));
        return settings;
    }

    // Chooses in a picker of the settings as the user does: the picker writes the preference.
    static void choose(QComboBox* picker, const QString& value) {
        const int index = picker->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        picker->setCurrentIndex(index);
    }

    // Esc in the settings: the window closes and the main window takes the keys again.
    void closeSettingsByEsc() {
        QPointer<QWidget> settings = shownWindowNamed(QStringLiteral("SettingsWindow"));
        ASSERT_TRUE(settings);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : settings.data(),
                        Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !settings || !settings->isVisible(); }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    // The cleanup card of that title the main window shows; null where it shows none.
    CleanupCard* shownCard(const QString& title) const {
        for (CleanupCard* c : main->findChildren<CleanupCard*>())
            if (c->isVisible() && c->suggestion().title.text() == title)
                return c;
        return nullptr;
    }

    // The cleanup page of `suggestions` shown, the card of that title unfolded by the keys.
    void unfoldByKeys(const std::vector<CleanupSuggestion>& suggestions, const QString& title) {
        model->setCleanupSuggestions(suggestions);
        model->setViewMode(ViewMode::cleanup);
        showMain();
        ASSERT_TRUE(waitUntil([&] { return shownCard(title); }, 5000));
        QWidget* summary = shownCard(title)->summaryArea();
        ASSERT_TRUE(focusByKeys(summary));
        QTest::keyClick(summary, Qt::Key_Return);
    }

    // Chooses `language` in the settings, which build the screen again (`page` answers the page
    // shown, null while none), and closes them by Esc.
    void switchLanguage(const char* language, const std::function<QWidget*()>& page) {
        QPointer<QWidget> old = page();
        ASSERT_TRUE(old);
        openSettings();
        GeneralSettings* settings = general();
        ASSERT_TRUE(settings);
        choose(settings->languagePicker(), QString::fromLatin1(language));
        ASSERT_TRUE(waitUntil([&] { return !old && page(); }, 5000))
            << "the screen was not built again";
        closeSettingsByEsc();
    }
    LargeFileList* largestList() const {
        auto* view = main->findChild<LargestFilesView*>();
        return view && view->isVisible() ? view->list() : nullptr;
    }

    SorvekModel* model = nullptr;
    NodeRef root;
};

// The ring on the second item line of an unfolded cleanup card; the other scheme chosen in the
// settings (the page builds its cards again in it), then Esc: the focus, with its ring, is on
// the line of the same item, not on the toolbar's first button.
TEST_P(FocusAfterRebuildTest, ACardsItemLineKeepsTheRingThroughAChangeOfAppearance) {
    const AppAppearance from(GetParam());
    const AppAppearance to(from == AppAppearance::light ? AppAppearance::dark
                                                        : AppAppearance::light);
    launch(from);
    CleanupSuggestion caches{QUuid::createUuid(),   QStringLiteral("Caches"), {},
                             QStringLiteral("doc"), CleanupTier::safe,        {}};
    int64_t size = 30 * MB;
    for (const char* name : {"a", "b", "c"}) {
        caches.items.push_back({QUuid::createUuid(),
                                FileNode::make(std::string("/data/") + name, name, true, size),
                                QString::fromLatin1(name), std::nullopt});
        size -= 10 * MB;
    }
    CleanupSuggestion logs{QUuid::createUuid(),   QStringLiteral("Logs"), {},
                           QStringLiteral("doc"), CleanupTier::safe,      {}};
    logs.items.push_back(
        {QUuid::createUuid(), FileNode::make("/data/logs", "logs", true, MB), QString(), {}});
    model->setCleanupSuggestions({caches, logs});
    model->setViewMode(ViewMode::cleanup);
    showMain();

    auto cardOf = [&] { return shownCard(QStringLiteral("Caches")); };
    ASSERT_TRUE(waitUntil([&] { return cardOf(); }, 5000));
    CleanupCard* card = cardOf();
    ASSERT_EQ(tabInMainTo([&](QWidget* w) { return w == card->summaryArea(); }),
              card->summaryArea());
    QTest::keyClick(card->summaryArea(), Qt::Key_Return);
    ASSERT_TRUE(card->isExpanded());
    FoldPanel* fold = card->itemFold();
    ASSERT_TRUE(waitUntil([&] { return !fold->isMoving() && fold->level() == 1; }, 5000));
    ASSERT_EQ(card->rows().size(), 3u);
    QPointer<QWidget> line = card->rows()[1]->mainRow();
    // The lines are one stop of Tab; Down goes on to the second.
    QWidget* first = card->rows()[0]->mainRow();
    ASSERT_EQ(tabInMainTo([&](QWidget* w) { return w == first; }), first);
    QTest::keyClick(first, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), line.data());
    ASSERT_TRUE(FocusRing::shows(line));
    const std::string path = card->rows()[1]->item().node->path();

    openSettings();
    GeneralSettings* settings = general();
    ASSERT_TRUE(settings);
    choose(settings->appearancePicker(), to.rawValue());
    ASSERT_EQ(Pref::currentAppearance(), to);
    // The page builds its cards again in the new scheme.
    ASSERT_TRUE(waitUntil([&] { return !line; }, 5000)) << "the cards were not built again";
    closeSettingsByEsc();

    auto onTheSameLine = [&] {
        QWidget* focus = QApplication::focusWidget();
        auto* row = focus ? qobject_cast<ItemRow*>(focus->parentWidget()) : nullptr;
        return row && row->mainRow() == focus && row->item().node &&
               row->item().node->path() == path;
    };
    EXPECT_TRUE(waitUntil(onTheSameLine, 5000))
        << "the focus is on "
        << (QApplication::focusWidget()
                ? QApplication::focusWidget()->metaObject()->className() +
                      (" \"" + QApplication::focusWidget()->property("text").toString() + "\"")
                          .toStdString()
                : std::string("nothing"));
    EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget()));
    EXPECT_EQ(Appearance::resolve(main), *Appearance::schemeFor(to));
}

// The ring on the last item line of an unfolded cleanup card; three switches of the language in
// the settings build the main window again each time. The card stays unfolded, and after Esc
// the focus and its ring are on the line of the same item, not on the next card's check box.
TEST_P(FocusAfterRebuildTest, AnUnfoldedCardKeepsItsLineThroughThreeLanguageSwitches) {
    launch(AppAppearance(GetParam()));
    std::vector<CleanupSuggestion> suggestions;
    for (const char* title : {"Caches", "Logs"}) {
        CleanupSuggestion s{QUuid::createUuid(),   QString::fromLatin1(title), {},
                            QStringLiteral("doc"), CleanupTier::safe,          {}};
        int64_t size = 40 * MB;
        for (const char* name : {"a", "b", "c", "d"}) {
            const std::string path = std::string("/data/") + title + "/" + name;
            s.items.push_back({QUuid::createUuid(), FileNode::make(path, name, true, size),
                               QString::fromLatin1(name), std::nullopt});
            size -= 5 * MB;
        }
        suggestions.push_back(std::move(s));
    }
    auto card = [&] { return shownCard(QStringLiteral("Caches")); };
    unfoldByKeys(suggestions, QStringLiteral("Caches"));
    ASSERT_TRUE(card() && card()->isExpanded());
    ASSERT_TRUE(waitUntil([&] { return card()->rows().size() == 4; }, 5000));
    QWidget* last = card()->rows()[3]->mainRow();
    ASSERT_TRUE(waitUntil([&] { return last->isVisible(); }, 5000));
    ASSERT_TRUE(focusByKeys(last));
    ASSERT_TRUE(FocusRing::shows(last));
    const std::string path = card()->rows()[3]->item().node->path();

    auto focusText = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? std::string(focus->metaObject()->className()) + " \"" +
                           focus->property("text").toString().toStdString() + "\""
                     : std::string("nothing");
    };
    auto onTheSameLine = [&] {
        QWidget* focus = main->focusWidget();
        auto* row = focus ? qobject_cast<ItemRow*>(focus->parentWidget()) : nullptr;
        return row && row->mainRow() == focus && row->item().node &&
               row->item().node->path() == path;
    };
    openSettings();
    for (const char* language : {"zh-Hans", "zh-Hant", "en"}) {
        SCOPED_TRACE(language);
        QPointer<QWidget> oldCard = card();
        GeneralSettings* settings = general();
        ASSERT_TRUE(settings);
        choose(settings->languagePicker(), QString::fromLatin1(language));
        ASSERT_TRUE(waitUntil([&] { return !oldCard && card() && general(); }, 5000));
        EXPECT_TRUE(card()->isExpanded()) << "the card folded";
        // The main window's focus, kept while the settings have the keys.
        EXPECT_TRUE(onTheSameLine())
            << "the main window's focus is on "
            << (main->focusWidget() ? main->focusWidget()->metaObject()->className() : "nothing");
        ASSERT_TRUE(QTest::qWaitForWindowActive(shownWindowNamed("SettingsWindow")));
    }
    closeSettingsByEsc();
    EXPECT_TRUE(waitUntil(onTheSameLine, 5000)) << "the focus is on " << focusText();
    EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget()));
}

// A card of 3,000 lines scrolled far down, the keys on a line there with the ring; the other
// scheme, or another language, chosen in the settings (the page builds its cards again), then
// Esc: the card stays unfolded with its box where it was, the page too, and the same line holds
// the keys with the ring, in view; Down goes on to the next line of the card.
TEST_P(FocusAfterRebuildTest, ALongCardKeepsItsPlaceAndLineThroughARebuild) {
    const AppAppearance other(GetParam() == AppAppearance::light ? AppAppearance::dark
                                                                 : AppAppearance::light);
    const struct {
        const char* what;
        std::function<QComboBox*(GeneralSettings&)> picker;
        QString value;
    } cases[] = {
        {"a change of appearance", [](GeneralSettings& g) { return g.appearancePicker(); },
         other.rawValue()},
        {"a change of language", [](GeneralSettings& g) { return g.languagePicker(); },
         QStringLiteral("zh-Hans")},
    };
    constexpr size_t kLines = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        launch(AppAppearance(GetParam()));
        std::vector<CleanupSuggestion> suggestions;
        // Cards below it in both tiers: the page scrolls too.
        for (const char* title : {"Caches", "Logs", "Builds", "Old", "Older", "Oldest"}) {
            CleanupSuggestion s{QUuid::createUuid(),
                                QString::fromLatin1(title),
                                {},
                                QStringLiteral("doc"),
                                suggestions.size() < 3 ? CleanupTier::safe : CleanupTier::review,
                                {}};
            const size_t count = suggestions.empty() ? kLines : 2;
            for (size_t i = 0; i < count; ++i) {
                const std::string path = "/data/" + std::string(title) + "/" + std::to_string(i);
                s.items.push_back(
                    {QUuid::createUuid(),
                     FileNode::make(path, std::to_string(i), true, int64_t(kLines - i) * 4096 + 1),
                     QString::number(i), std::nullopt});
            }
            suggestions.push_back(std::move(s));
        }
        auto card = [&] { return shownCard(QStringLiteral("Caches")); };
        unfoldByKeys(suggestions, QStringLiteral("Caches"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return card()->isExpanded() && !card()->itemFold()->isMoving() &&
                       !card()->rows().empty() && card()->rows().front()->isVisible();
            },
            5000));
        ASSERT_TRUE(focusByKeys(card()->rows().front()->mainRow()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        for (int i = 0; i < 90; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        const auto sorted = CleanupCard::sortedItems(card()->suggestion());
        const std::string path = sorted[kLines - 91].node->path();
        const std::string next = sorted[kLines - 90].node->path();
        auto keysOn = [&](const std::string& on) {
            QWidget* focus = main->focusWidget();
            auto* row = focus ? qobject_cast<ItemRow*>(focus->parentWidget()) : nullptr;
            return row && row->mainRow() == focus && row->item().node &&
                   row->item().node->path() == on;
        };
        ASSERT_TRUE(keysOn(path));
        ASSERT_TRUE(waitUntil([&] { return wholeInView(QApplication::focusWidget()); }, 5000));
        // The item of the line at the top of the card's box.
        auto box = [&] {
            const int top = card()->itemScrollArea()->verticalScrollBar()->value();
            for (ItemRow* row : card()->rows())
                if (row->isVisible() && row->geometry().top() <= top &&
                    top <= row->geometry().bottom())
                    return row->item().node->path();
            return std::string("no line");
        };
        auto pageArea = [&]() -> QScrollArea* {
            for (QWidget* w = card()->parentWidget(); w; w = w->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(w))
                    return area;
            return nullptr;
        };
        auto page = [&] { return pageArea() ? pageArea()->verticalScrollBar()->value() : -1; };
        // The page scrolled down to the card's top, its line still in view.
        ASSERT_TRUE(pageArea());
        QScrollBar* pageBar = pageArea()->verticalScrollBar();
        pageBar->setValue(
            std::min(pageBar->maximum(), card()->mapTo(pageArea()->widget(), QPoint(0, 0)).y()));
        ASSERT_GT(page(), 0) << "the page does not scroll: nothing to keep";
        ASSERT_TRUE(wholeInView(QApplication::focusWidget()));
        const std::string boxWas = box();
        const int pageWas = page();
        ASSERT_NE(boxWas, sorted.front().node->path());

        QPointer<CleanupCard> oldCard = card();
        openSettings();
        GeneralSettings* settings = general();
        ASSERT_TRUE(settings);
        choose(c.picker(*settings), c.value);
        ASSERT_TRUE(waitUntil([&] { return !oldCard && card(); }, 5000))
            << "the cards were not built again";
        closeSettingsByEsc();

        EXPECT_TRUE(waitUntil(
            [&] {
                return card() && card()->isExpanded() && keysOn(path) &&
                       wholeInView(QApplication::focusWidget()) && box() == boxWas &&
                       page() == pageWas;
            },
            5000))
            << "the card is " << (card() && card()->isExpanded() ? "unfolded" : "folded")
            << ", its box at " << (card() ? box() : "") << " (was " << boxWas << "), the page at "
            << (card() ? page() : -1) << " (was " << pageWas << ")";
        EXPECT_TRUE(keysOn(path)) << "the keys are elsewhere";
        EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget())) << "no ring";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(keysOn(next)) << "Down did not go on to the next line";
        L10nOverride::followSystem();
        delegate.reset();
    }
}

// The ring on a row of Largest Files (the list holds the focus, the row is the selected file);
// three switches of the language in the settings build the main window again each time. After
// Esc the focus and its ring are on the list with the same row, and Down moves to the next row:
// the filters stay as they were and the list keeps its files. Also where the page was opened
// under the notice of a move to the Trash, whose buttons then come before the page's in the
// order of Tab of the old window and after them in the new one.
TEST_P(FocusAfterRebuildTest, ALargestFilesRowKeepsTheFocusThroughThreeLanguageSwitches) {
    for (const bool notice : {false, true}) {
        SCOPED_TRACE(notice ? "under a notice of the Trash" : "as opened");
        launch(AppAppearance(GetParam()));
        showMain();
        if (notice)
            model->setTrashNotice(TrashNotice{QUuid::createUuid(), QStringLiteral("old.iso"), MB});
        model->setViewMode(ViewMode::largest);
        auto list = [&] {
            auto* view = main->findChild<LargestFilesView*>();
            return view && view->isVisible() ? view->list() : nullptr;
        };
        ASSERT_TRUE(waitUntil([&] { return list() && list()->files().size() == 4; }, 5000));
        ASSERT_TRUE(tabInMainTo([&](QWidget* w) { return w == list(); }));
        // Tab made the first row current.
        QTest::keyClick(list(), Qt::Key_Down);
        const std::vector<NodeRef> files = list()->files();
        ASSERT_EQ(model->selection(), files[1]);
        ASSERT_TRUE(FocusRing::shows(list()));
        const LargeFileFilter filter = model->largeFileFilter();

        openSettings();
        for (const char* language : {"zh-Hans", "zh-Hant", "en"}) {
            SCOPED_TRACE(language);
            QPointer<QWidget> oldList = list();
            GeneralSettings* settings = general();
            ASSERT_TRUE(settings);
            choose(settings->languagePicker(), QString::fromLatin1(language));
            ASSERT_TRUE(waitUntil([&] { return !oldList && list() && general(); }, 5000));
            ASSERT_TRUE(QTest::qWaitForWindowActive(shownWindowNamed("SettingsWindow")));
        }
        closeSettingsByEsc();

        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == list(); }, 5000))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        EXPECT_TRUE(FocusRing::shows(list()));
        EXPECT_EQ(model->selection(), files[1]);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(model->selection(), files[2]);
        EXPECT_EQ(model->largeFileFilter(), filter);
        EXPECT_EQ(list()->files(), files);
        delegate.reset();
    }
}

// A right click on a line that opens its menu leaves the keyboard's focus on that line: after
// Esc closes the menu, the Menu key opens the same line's menu again.
TEST_P(FocusAfterRebuildTest, ARightClickFocusesTheLineWhoseMenuItOpens) {
    launch(AppAppearance(GetParam()));
    CleanupSuggestion caches{QUuid::createUuid(),   QStringLiteral("Caches"), {},
                             QStringLiteral("doc"), CleanupTier::safe,        {}};
    for (const char* name : {"a", "b"})
        caches.items.push_back({QUuid::createUuid(),
                                FileNode::make(std::string("/data/") + name, name, true, 10 * MB),
                                QString::fromLatin1(name), std::nullopt});
    model->setCleanupSuggestions({caches});

    struct Case {
        const char* what;
        ViewMode mode;
        // The widget clicked and the one that opens the menu (its parent).
        std::function<std::pair<QWidget*, QWidget*>()> line;
    };
    const Case cases[] = {
        {"an item line of a cleanup card", ViewMode::cleanup,
         [&]() -> std::pair<QWidget*, QWidget*> {
             auto* card = main->findChild<CleanupCard*>();
             if (!card)
                 return {};
             card->setExpanded(true);
             FoldPanel* fold = card->itemFold();
             if (card->rows().size() < 2 || fold->isMoving() || fold->level() < 1)
                 return {};
             return {card->rows()[1]->mainRow(), card->rows()[1]};
         }},
        {"a row of Largest Files", ViewMode::largest,
         [&]() -> std::pair<QWidget*, QWidget*> {
             auto* view = main->findChild<LargestFilesView*>();
             if (!view || view->list()->rows().size() < 3)
                 return {};
             LargeFileRow* row = view->list()->rows()[2];
             return {row, row};
         }},
    };
    showMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setSelection({});
        model->setViewMode(c.mode);
        // The line where the window finds it under the point clicked: laid out, not clipped by
        // a fold whose height has yet to follow its end.
        QPoint at;
        ASSERT_TRUE(waitUntil(
            [&] {
                QWidget* line = c.line().first;
                if (!line || !line->isVisible())
                    return false;
                at = line->mapTo(main, QPoint(line->width() / 3, line->height() / 2));
                QWidget* under = main->childAt(at);
                return under == line || line->isAncestorOf(under);
            },
            5000));
        const auto [clicked, owner] = c.line();
        QPointer<QWidget> target = clicked;

        // Through the window, as the window system delivers it: the press and the menu request.
        QTest::mouseClick(main->windowHandle(), Qt::RightButton, {}, at);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget(); }, 5000));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->parentWidget(), owner);
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }, 5000));

        // The focus settles back in the window: on the line, or on the list that shows it.
        QWidget* holder = c.mode == ViewMode::largest ? main->findChild<LargeFileList*>()
                                                      : static_cast<QWidget*>(clicked);
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == holder; }, 5000))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        // A click shows no ring.
        EXPECT_FALSE(FocusRing::shows(holder));

        QPointer<QMenu> again;
        QTest::keyClick(holder, Qt::Key_Menu);
        EXPECT_TRUE(waitUntil(
            [&] {
                again = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return again;
            },
            5000))
            << "the Menu key opened nothing";
        if (again) {
            EXPECT_EQ(again->parentWidget(), owner) << "the menu of another line";
            again->close();
            EXPECT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }, 5000));
        }
        ASSERT_TRUE(target);
    }
}

// A single move to the Trash from the sidebar's list over a real scan (Ctrl+Backspace, the
// confirmation answered by the keys): a file chosen in the list, or a folder opened from it and
// moved while shown. The list is built again without that row, and the keys stay in it on the
// row's neighbour (the next row, else the one before), ringed and in view; a list that stays the
// same folder stays where it was scrolled, as far as it still reaches. Down goes on from there.
TEST_P(FocusAfterRebuildTest, ASingleMoveFromTheSidebarLeavesTheKeysOnTheNextRow) {
    // More items than the sidebar shows, of near sizes, so each is a row of its own; two of
    // them folders.
    std::vector<std::string> stamped{tmp / "Pile"};
    for (int i = 0; i < 30; ++i) {
        const std::string name = "Pile/f" + std::to_string(10 + i);
        const bool folder = i == 5 || i == 25;
        const std::string file = folder ? name + "/inner.bin" : name;
        tmp.writeFile(file, std::string(size_t(100 - i) * 8192, 'x'));
        stamped.push_back(tmp / file);
        if (folder)
            stamped.push_back(tmp / name);
    }
    scanStartAfter(stamped);
    Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
    launchWithMainWindow(AppAppearance(GetParam()));
    main = delegate->mainWindow();
    ASSERT_TRUE(main);
    model = &main->model();
    showMain();
    model->startScan(tmp / "Pile");
    ASSERT_TRUE(waitUntil([&] { return model->phase() == SorvekModel::Phase::loaded; }, 20000));
    auto sidebar = [&]() -> ResultSidebar* {
        auto* shown = main->findChild<ResultSidebar*>();
        return shown && shown->isVisible() ? shown : nullptr;
    };
    auto list = [&]() -> SidebarList* { return sidebar() ? sidebar()->navList() : nullptr; };
    ASSERT_TRUE(waitUntil([&] { return list() && list()->rows().size() == 30; }, 10000));
    auto* scroll = qobject_cast<QScrollArea*>(
        list()->parentWidget()->parentWidget()->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "every row shows: nothing to scroll";
    auto names = [&] {
        std::vector<std::string> out;
        for (QAbstractButton* row : list()->rows())
            out.emplace_back(static_cast<NavRow*>(row)->node()->name());
        return out;
    };
    auto currentName = [&]() -> std::string {
        const auto* row = static_cast<const NavRow*>(list()->current());
        return row ? std::string(row->node()->name()) : std::string("no row");
    };
    auto shownInView = [&](const QWidget* row) {
        const QRect at(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        return scroll->viewport()->rect().contains(at);
    };

    enum class Pick { click, keys, openByClick };
    struct Case {
        const char* what;
        const char* name; // the row's item; null: the last row
        Pick pick;
    };
    const Case cases[] = {
        {"a file in view, chosen by a click", "f13", Pick::click},
        {"a folder far down, opened by a click", "f35", Pick::openByClick},
        {"a file halfway down, chosen by the keys", "f27", Pick::keys},
        {"the last row, chosen by the keys", nullptr, Pick::keys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = names();
        const int index =
            c.name ? int(std::find(before.begin(), before.end(), c.name) - before.begin())
                   : int(before.size()) - 1;
        ASSERT_LT(index, int(before.size()));
        QAbstractButton* row = list()->rows()[size_t(index)];
        const NodeRef item = static_cast<NavRow*>(row)->node();
        if (c.pick == Pick::keys) {
            ASSERT_TRUE(focusByKeys(list()));
            QTest::keyClick(list(), Qt::Key_Home);
            for (int i = 0; i < index; ++i)
                QTest::keyClick(list(), Qt::Key_Down);
            ASSERT_EQ(list()->current(), row);
            QTest::keyClick(list(), Qt::Key_Return); // chooses the row: the move takes it
        } else {
            if (c.pick == Pick::openByClick) {
                // Scrolled down to it first.
                ASSERT_TRUE(focusByKeys(list()));
                QTest::keyClick(list(), Qt::Key_End);
                ASSERT_GT(bar->value(), 0);
            }
            ASSERT_TRUE(shownInView(row));
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                              row->mapTo(main, row->rect().center()));
        }
        // The screen follows on the next turn: the folder's own rows, or the inspector of the
        // file chosen below the lists.
        ASSERT_TRUE(waitUntil([&] {
            if (!list()->hasFocus() || !list()->current() || !shownInView(list()->current()))
                return false;
            if (c.pick == Pick::openByClick)
                return model->focus() == item && names() == std::vector<std::string>{"inner.bin"};
            SelectionInspector* inspector = sidebar()->inspector();
            return model->selection() == item && inspector && inspector->isVisible() &&
                   inspector->node() == item;
        }));
        const int scrolledTo = bar->value();

        AnswerByKeys answer;
        QTest::keyClick(list(), Qt::Key_Backspace, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return answer.reachedAction(); }, 10000));
        ASSERT_TRUE(waitUntil(
            [&] {
                return !model->isCleaning() && list() && list()->rows().size() + 1 == before.size();
            },
            10000));
        ASSERT_FALSE(SorvekModel::isAttached(item.get(), model->root().get()));

        const int neighbour = index + 1 < int(before.size()) ? index + 1 : index - 1;
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == list(); }, 5000))
            << "the keys are on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        EXPECT_EQ(currentName(), before[size_t(neighbour)]);
        ASSERT_TRUE(list()->current());
        EXPECT_TRUE(list()->ringsRow(list()->current()));
        EXPECT_TRUE(FocusRing::shows(list()));
        // The row the keys went to is the one chosen, so the keys' commands act on it: the
        // inspector shows it. Where it showed the item moved before, the list stays where it was
        // scrolled, as far as it still reaches.
        const NodeRef next = static_cast<const NavRow*>(list()->current())->node();
        ASSERT_TRUE(waitUntil([&] {
            return model->selection() == next && sidebar()->inspector() &&
                   sidebar()->inspector()->node() == next;
        })) << "the ringed row is not the one chosen";
        if (c.pick != Pick::openByClick) {
            EXPECT_EQ(bar->value(), std::min(scrolledTo, bar->maximum()));
        }
        EXPECT_TRUE(shownInView(list()->current())) << "the row is out of view";

        // The ring drawn round that row.
        const QWidget* current = list()->current();
        const QRect shown(current->mapTo(main, QPoint(0, 0)), current->size());
        const QImage ringed = picture(main);
        list()->clearFocus();
        const QImage plain = picture(main);
        FocusRing::restore(list(), true);
        const QRect area = shown.adjusted(-4, -4, 4, 4);
        EXPECT_GE(pixelsChangedBy(plain.copy(area), ringed.copy(area), FocusRing::kMinimumContrast),
                  shown.width() + shown.height())
            << "no ring round the row";

        QTest::keyClick(list(), Qt::Key_Down);
        if (neighbour + 1 < int(before.size()) && neighbour > index) {
            EXPECT_EQ(currentName(), before[size_t(neighbour + 1)]);
        }
        EXPECT_TRUE(shownInView(list()->current()));
    }
}

// The keys on a row of the sidebar's long list, with the ring; the other scheme chosen in the
// settings, then Esc. The sidebar's list is not built again, yet its bar is drawn as a bar made
// in that scheme is, and the ring round the row in the colour the ring takes on that scheme's
// window.
TEST_P(FocusAfterRebuildTest, TheSidebarTakesTheOtherAppearanceAtOnce) {
    const AppAppearance from(GetParam());
    const AppAppearance to(from == AppAppearance::light ? AppAppearance::dark
                                                        : AppAppearance::light);
    launch(from, 100);
    showMain();
    ASSERT_TRUE(waitUntil([&] { return navList() && navList()->rows().size() == 80; }, 5000));
    QScrollArea* scroll = sidebarScroll();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }, 5000)) << "nothing to scroll";
    ASSERT_TRUE(focusByKeys(navList()));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(navList(), Qt::Key_Down);
    QPointer<SidebarList> list = navList();
    ASSERT_TRUE(list->current() && list->ringsRow(list->current()));

    openSettings();
    GeneralSettings* settings = general();
    ASSERT_TRUE(settings);
    choose(settings->appearancePicker(), to.rawValue());
    closeSettingsByEsc();
    ASSERT_TRUE(waitUntil([&] { return FocusRing::shows(navList()); }, 5000));
    ASSERT_EQ(navList(), list) << "the sidebar was built again: nothing to see";
    const QWidget* row = list->current();
    ASSERT_TRUE(row);
    const ColorScheme scheme = *Appearance::schemeFor(to);
    ASSERT_EQ(Appearance::resolve(main), scheme);

    // The bar, beside one made now in that scheme.
    QScrollBar fresh(Qt::Vertical);
    fresh.setRange(bar->minimum(), bar->maximum());
    fresh.setPageStep(bar->pageStep());
    fresh.setValue(bar->value());
    fresh.resize(bar->size());
    const QImage drawn = picture(bar);
    const QImage made = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor drawnGroove = backgroundOf(drawn, drawn.rect());
    const QColor madeGroove = backgroundOf(made, made.rect());
    EXPECT_LT(contrastRatio(drawnGroove, madeGroove), 1.1)
        << "the bar is " << drawnGroove.name().toStdString() << ", one made now "
        << madeGroove.name().toStdString();

    // The ring, round the row and round the search field given the keys: what it adds there,
    // in the ring's colour.
    const QColor want = FocusRing::color(scheme, QApplication::palette().color(QPalette::Window));
    auto* search = main->findChild<ResultSearchField*>();
    ASSERT_TRUE(search);
    const std::pair<QWidget*, const QWidget*> rings[] = {{list, row}, {search->entry(), search}};
    for (const auto& [holder, part] : rings) {
        SCOPED_TRACE(holder->metaObject()->className());
        ASSERT_TRUE(focusByKeys(holder));
        const QRect at(part->mapTo(main, QPoint(0, 0)), part->size());
        const QImage ringed = picture(main);
        holder->clearFocus();
        const QImage plain = picture(main);
        const QRect area = at.adjusted(-4, -4, 4, 4) & ringed.rect();
        std::map<QRgb, int> added;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (contrastRatio(plain.pixelColor(x, y), ringed.pixelColor(x, y)) >=
                    FocusRing::kMinimumContrast)
                    ++added[ringed.pixel(x, y)];
        int count = 0;
        std::pair<QRgb, int> most{0, 0};
        for (const auto& [rgb, n] : added) {
            count += n;
            if (n > most.second)
                most = {rgb, n};
        }
        EXPECT_GE(count, at.width() + at.height()) << "no ring";
        // The row the keys are on is the one chosen: its ring lies on the accent fill, where it
        // adds a band of the window's colour rather than itself. The ring is read on the row's
        // top edge there.
        QColor drawn = QColor(most.first);
        if (part == row) {
            std::map<QRgb, int> edge;
            for (int x = at.left() + at.width() / 4; x < at.right() - at.width() / 4; ++x)
                ++edge[ringed.pixel(x, at.top())];
            drawn = QColor(std::max_element(edge.begin(), edge.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first);
        }
        EXPECT_LT(contrastRatio(drawn, want), 1.1) << "the ring is " << drawn.name().toStdString()
                                                   << ", not " << want.name().toStdString();
    }
}

// The keys on a row far down a long list, with the ring: row 58 of the 100 of Largest Files, or
// row 70 of the 80 of the sidebar, reached by the arrows. Another language chosen in the settings
// builds the screen again; after Esc the list is scrolled where it was (the same row at the top
// of its view: rows are of another height in another language's font), its row built, in view
// and ringed, and Down goes on to the next row.
TEST_P(FocusAfterRebuildTest, ALongListKeepsItsPlaceAndRowThroughALanguageSwitch) {
    auto largest = [&]() -> LargeFileList* {
        auto* view = main->findChild<LargestFilesView*>();
        return view && view->isVisible() ? view->list() : nullptr;
    };
    auto sidebarCurrent = [&] {
        auto* row = navList() ? static_cast<NavRow*>(navList()->current()) : nullptr;
        return row ? row->node() : NodeRef();
    };
    auto sidebarTop = [&] {
        for (QAbstractButton* row : navList()->rows())
            if (row->mapTo(sidebarScroll()->viewport(), QPoint(0, row->height())).y() > 0)
                return static_cast<NavRow*>(row)->node();
        return NodeRef();
    };
    auto sidebarRow = [&]() -> QWidget* { return navList() ? navList()->current() : nullptr; };
    auto sidebarRings = [&] { return navList() && navList()->ringsRow(navList()->current()); };
    const struct Case {
        const char* what;
        ViewMode mode;
        int row;
        size_t rows;
        int clicked; // a row chosen by a click first; -1: none
        std::function<QAbstractScrollArea*()> scroller;
        std::function<QWidget*()> list;
        std::function<NodeRef()> current;
        std::function<NodeRef()> top;
        std::function<QWidget*()> currentRow;
        std::function<bool()> rings;
    } cases[] = {
        {"Largest Files", ViewMode::largest, 58, 100, -1, [&] { return largest(); },
         [&] { return largest(); }, [&] { return model->selection(); },
         [&] {
             for (const LargeFileRow* row : largest()->rows())
                 if (row->geometry().bottom() >= 0)
                     return row->node();
             return NodeRef();
         },
         [&]() -> QWidget* {
             return largest() ? largest()->rowFor(model->selection().get()) : nullptr;
         },
         [&] { return FocusRing::shows(largest()); }},
        {"the sidebar", ViewMode::dashboard, 70, 80, -1, [&] { return sidebarScroll(); },
         [&] { return navList(); }, sidebarCurrent, sidebarTop, sidebarRow, sidebarRings},
        {"the sidebar, another row chosen by a click", ViewMode::dashboard, 70, 80, 2,
         [&] { return sidebarScroll(); }, [&] { return navList(); }, sidebarCurrent, sidebarTop,
         sidebarRow, sidebarRings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch(AppAppearance(GetParam()), 100);
        showMain();
        model->setViewMode(c.mode);
        const std::vector<NodeRef> listed =
            SorvekModel::largestFiles(root, 100, {}, dateNow(), [] { return false; });
        auto count = [&]() -> size_t {
            if (c.mode == ViewMode::largest)
                return largest() ? largest()->files().size() : 0;
            return navList() ? navList()->rows().size() : 0;
        };
        ASSERT_TRUE(waitUntil([&] { return c.list() && count() == c.rows; }, 5000));
        if (c.clicked >= 0) {
            const NodeRef chosen = listed[size_t(c.clicked)];
            QWidget* row = navList()->rows()[size_t(c.clicked)];
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                              row->mapTo(main, row->rect().center()));
            ASSERT_TRUE(waitUntil([&] { return model->selection() == chosen; }, 5000));
        }
        ASSERT_TRUE(focusByKeys(c.list()));
        QTest::keyClick(c.list(), Qt::Key_Home);
        // The keys' choice shows its inspector below the sidebar's list before the next key, as
        // in the window, where the event loop turns between keys: shown only after the last
        // one, it would take its height from the list with the row already placed.
        if (c.mode == ViewMode::dashboard) {
            ASSERT_TRUE(waitUntil([&] {
                const SelectionInspector* inspector = sidebar()->inspector();
                return inspector && inspector->isVisible() && inspector->node() == listed[0];
            }));
        }
        // Down past it and back: the row stands clear of the view's foot, by more than taller
        // rows in the other language's font take, so the place kept differs from the least
        // scroll that shows the row.
        for (int i = 0; i < c.row + 8; ++i)
            QTest::keyClick(c.list(), Qt::Key_Down);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(c.list(), Qt::Key_Up);
        const NodeRef item = listed[size_t(c.row)];
        const NodeRef next = listed[size_t(c.row) + 1];
        ASSERT_EQ(c.current(), item);
        ASSERT_TRUE(waitUntil([&] { return wholeInView(c.currentRow()) && c.rings(); }, 5000));
        ASSERT_GT(c.scroller()->verticalScrollBar()->value(), 0)
            << "the list does not scroll: nothing to keep";
        const NodeRef top = c.top();

        QPointer<QWidget> oldList = c.list();
        openSettings();
        GeneralSettings* settings = general();
        ASSERT_TRUE(settings);
        choose(settings->languagePicker(), QStringLiteral("zh-Hans"));
        ASSERT_TRUE(waitUntil([&] { return !oldList && c.list(); }, 5000))
            << "the screen was not built again";
        closeSettingsByEsc();

        auto name = [](const NodeRef& n) { return n ? std::string(n->name()) : "no row"; };
        EXPECT_TRUE(waitUntil(
            [&] {
                return QApplication::focusWidget() == c.list() && c.current() == item &&
                       wholeInView(c.currentRow()) && c.rings() && c.top() == top;
            },
            5000))
            << "the keys are on " << name(c.current()) << " (were on " << name(item) << "), "
            << (wholeInView(c.currentRow()) ? "in view" : "out of view") << ", "
            << (c.rings() ? "ringed" : "no ring") << "; the list shows " << name(c.top())
            << " at its top (showed " << name(top) << ")";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(name(c.current()), name(next)) << "Down did not go on to the next row";
        EXPECT_TRUE(waitUntil([&] { return wholeInView(c.currentRow()); }, 5000));
        L10nOverride::followSystem();
        delegate.reset();
    }
}

// Down three times in the search for "f0" among a hundred files highlights its fourth hit;
// another language chosen in the settings builds the screen again. After Esc the search still
// highlights that hit, and Return in the field opens it (it becomes the selection), not the first.
TEST_P(FocusAfterRebuildTest, TheSearchKeepsItsHighlightedHitThroughALanguageSwitch) {
    launch(AppAppearance(GetParam()), 100);
    showMain();
    auto screen = [&]() -> ResultScreen* {
        auto* shown = main->findChild<ResultScreen*>();
        return shown && shown->isVisible() ? shown : nullptr;
    };
    auto hits = [&] {
        return screen() && !screen()->inputs().isSearching ? screen()->inputs().searchHits
                                                           : std::vector<SearchHit>{};
    };
    ASSERT_TRUE(waitUntil([&] { return screen(); }, 5000));
    QLineEdit* entry = screen()->findChild<ResultSearchField*>()->entry();
    ASSERT_TRUE(focusByKeys(entry));
    QTest::keyClicks(entry, QStringLiteral("f0"));
    ASSERT_TRUE(waitUntil([&] { return hits().size() >= 8; }, 5000));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(entry, Qt::Key_Down);
    ASSERT_EQ(screen()->highlightedHit(), 3);
    const NodeRef hit = hits()[3].node;
    ASSERT_NE(hit, hits()[0].node);

    switchLanguage("zh-Hans", [&]() -> QWidget* { return screen(); });
    ASSERT_TRUE(waitUntil(
        [&] {
            const QWidget* focus = QApplication::focusWidget();
            return qobject_cast<const QLineEdit*>(focus) && screen()->isAncestorOf(focus) &&
                   hits().size() >= 8;
        },
        5000))
        << "the keys are not back in the search field with its hits";
    EXPECT_EQ(screen()->highlightedHit(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto name = [](const NodeRef& n) { return n ? std::string(n->name()) : "nothing"; };
    EXPECT_TRUE(waitUntil([&] { return model->selection() == hit; }, 5000))
        << "Return opened " << name(model->selection()) << ", not " << name(hit);
}

// "Worth Checking" chosen under "Show" by a click, the page listing that tier only; another
// language chosen in the settings builds the page again. After Esc it still shows that tier only,
// with its row chosen.
TEST_P(FocusAfterRebuildTest, TheShowFilterKeepsItsChoiceThroughALanguageSwitch) {
    launch(AppAppearance(GetParam()));
    auto suggestion = [](const char* title, CleanupTier tier) {
        CleanupSuggestion s{
            QUuid::createUuid(), QString::fromLatin1(title), {}, QStringLiteral("doc"), tier, {}};
        const std::string path = std::string("/data/") + title;
        s.items.push_back(
            {QUuid::createUuid(), FileNode::make(path, title, true, MB), QString(), std::nullopt});
        return s;
    };
    model->setCleanupSuggestions(
        {suggestion("caches", CleanupTier::safe), suggestion("modules", CleanupTier::review)});
    model->setViewMode(ViewMode::cleanup);
    showMain();
    auto view = [&]() -> CleanupView* {
        auto* shown = main->findChild<CleanupView*>();
        return shown && shown->isVisible() ? shown : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return view() && view()->cards().size() == 2; }, 5000));
    QTest::mouseClick(view()->sidebar()->filterButton(CleanupTier::review), Qt::LeftButton);
    ASSERT_EQ(view()->tierFilter(), std::optional(CleanupTier::review));
    ASSERT_TRUE(view()->cards(CleanupTier::safe).empty());

    switchLanguage("zh-Hans", [&]() -> QWidget* { return view(); });
    EXPECT_EQ(view()->tierFilter(), std::optional(CleanupTier::review));
    EXPECT_EQ(view()->sidebar()->tierFilter(), std::optional(CleanupTier::review));
    EXPECT_TRUE(view()->cards(CleanupTier::safe).empty()) << "the page shows every tier again";
    EXPECT_EQ(view()->cards(CleanupTier::review).size(), 1u);
}

// The keys on row 30 of Largest Files; the list then scrolled (as by the wheel) so that row 30
// stands at its top with half of it above the view. Another language chosen: after Esc the list
// holds the keys with row 30 whole in view, so the next key acts on a row the user sees.
TEST_P(FocusAfterRebuildTest, TheRowOfTheKeysComesWholeIntoViewAfterALanguageSwitch) {
    launch(AppAppearance(GetParam()), 100);
    showMain();
    model->setViewMode(ViewMode::largest);
    ASSERT_TRUE(
        waitUntil([&] { return largestList() && largestList()->files().size() == 100; }, 5000));
    const NodeRef item = largestList()->files()[30];
    ASSERT_TRUE(focusByKeys(largestList()));
    QTest::keyClick(largestList(), Qt::Key_Home);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(largestList(), Qt::Key_Down);
    ASSERT_EQ(model->selection(), item);
    largestList()->verticalScrollBar()->setValue(30 * LargeFileList::pitch() +
                                                 LargeFileList::pitch() / 2);
    ASSERT_FALSE(wholeInView(largestList()->rowFor(item.get())));

    switchLanguage("zh-Hans", [&]() -> QWidget* { return largestList(); });
    EXPECT_TRUE(waitUntil(
        [&] {
            return QApplication::focusWidget() == largestList() && model->selection() == item &&
                   wholeInView(largestList()->rowFor(item.get()));
        },
        5000))
        << "row 30 is " << (largestList()->rowFor(item.get()) ? "cut by the view" : "out of view");
}

// A file chosen by a click in the overview's sidebar, row 14 of Largest Files; Ctrl+2 shows
// Largest Files with the keys on its list: that file's row is current and whole in view, and
// Return ticks it.
TEST_P(FocusAfterRebuildTest, LargestFilesOpenedByKeysShowsTheFileChosenInTheSidebar) {
    launch(AppAppearance(GetParam()), 100);
    showMain();
    ASSERT_TRUE(waitUntil([&] { return navList() && navList()->rows().size() == 80; }, 5000));
    const NodeRef chosen = static_cast<NavRow*>(navList()->rows()[14])->node();
    QWidget* row = navList()->rows()[14];
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                      row->mapTo(main, row->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return model->selection() == chosen; }, 5000));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil(
        [&] { return largestList() && QApplication::focusWidget() == largestList(); }, 5000));
    ASSERT_EQ(largestList()->files()[14], chosen);
    EXPECT_TRUE(waitUntil([&] { return wholeInView(largestList()->rowFor(chosen.get())); }, 5000))
        << "row 14 is out of view";
    EXPECT_EQ(model->selection(), chosen);
    QTest::keyClick(largestList(), Qt::Key_Return);
    EXPECT_TRUE(model->isLargeFileSelected(chosen));
    EXPECT_TRUE(wholeInView(largestList()->rowFor(chosen.get())));
}

INSTANTIATE_TEST_SUITE_P(BothAppearances, FocusAfterRebuildTest,
                         ::testing::Values(AppAppearance::light, AppAppearance::dark),
                         [](const auto& info) {
                             return info.param == AppAppearance::dark ? "dark" : "light";
                         });

} // namespace
} // namespace focusafterrebuild
} // namespace sorvek::test
