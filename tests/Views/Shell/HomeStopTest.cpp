// Where the keys go when a screen is shown by them, when the window comes back, and when the
// control that had them goes away: to the screen's home stop, never to the toolbar's first
// button nor to a control that turns a setting or a mode on.
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Kit/DiskTreemap.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Largest/LargeFileList.h"
#include "Views/Largest/LargestFilesView.h"
#include "Views/Settings/ScreenWipeController.h"
#include "Views/Shell/AnswerByKeys.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/LaunchedAppTest.h"
#include "support/ShownWindow.h"
#include "support/TrashFixture.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace homestop {
namespace {

QString describe(const QWidget* w) {
    if (!w)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char('#') + w->objectName();
    if (const QVariant label = w->property("text"); label.isValid())
        text += QStringLiteral(" \"%1\"").arg(label.toString());
    return text;
}

// The launched application's main window over a scan of real files in the temporary home: two
// applications' caches (the cleanup screen's safe card) and two large documents.
class HomeStopTest : public LaunchedAppTest,
                     public ::testing::WithParamInterface<AppAppearance::Value> {
protected:
    void TearDown() override {
        L10nOverride::followSystem();
        LaunchedAppTest::TearDown();
    }

    // Scans the whole home, or only its folder `part`.
    void launchOverFiles(const std::string& part = {}) {
        tmp.writeFile("Library/Caches/com.example.alpha/blob", std::string(40000, 'a'));
        tmp.writeFile("Library/Caches/com.example.beta/blob", std::string(20000, 'b'));
        tmp.writeFile("Documents/big.bin", std::string(300000, 'x'));
        tmp.writeFile("Documents/mid.bin", std::string(200000, 'y'));
        // The scan must start after the files' last change, or they count as newer ones.
        scanStartAfter({tmp / "Library/Caches/com.example.alpha",
                        tmp / "Library/Caches/com.example.alpha/blob",
                        tmp / "Library/Caches/com.example.beta",
                        tmp / "Library/Caches/com.example.beta/blob", tmp / "Library/Caches"});
        Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
        launchWithMainWindow(AppAppearance(GetParam()));
        ASSERT_TRUE(main);
        model = &main->model();
        showMain();
        model->startScan(part.empty() ? tmp.path() : tmp / part);
        ASSERT_TRUE(waitUntil([&] { return model->phase() == SorvekModel::Phase::loaded; }, 20000));
        ASSERT_TRUE(waitUntil([&] { return treemap(); }, 5000));
    }

    template <typename Page> Page* shown() const {
        auto* page = main->findChild<Page*>();
        return page && page->isVisible() ? page : nullptr;
    }
    DiskTreemap* treemap() const { return shown<DiskTreemap>(); }
    LargeFileList* largestList() const {
        auto* page = shown<LargestFilesView>();
        return page && page->list()->isVisible() && !page->list()->files().empty() ? page->list()
                                                                                   : nullptr;
    }
    QWidget* firstCardLine() const {
        auto* page = shown<CleanupView>();
        return page && !page->cards().empty() ? page->cards().front()->summaryArea() : nullptr;
    }
    ContentView::Route route() const { return main->content()->currentRoute(); }

    // Tabs to `button` and presses Return; the confirmation it opens is answered by the keys.
    void confirmByKeys(const std::function<QWidget*()>& button) {
        ASSERT_TRUE(waitUntil([&] { return button() && button()->isEnabled(); }, 10000));
        ASSERT_TRUE(tabInMainTo([&](QWidget* w) { return w == button(); }));
        ASSERT_TRUE(FocusRing::shows(button()));
        AnswerByKeys answer;
        QTest::keyClick(button(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return answer.reachedAction(); }, 10000))
            << "the confirmation's action was not reached by Tab";
    }

    // Largest Files with its largest file ticked.
    void openLargestTicked() {
        model->setViewMode(ViewMode::largest);
        ASSERT_TRUE(waitUntil([&] { return largestList(); }, 10000));
        model->toggleLargeFile(largestList()->files().front());
    }

    // Waits until `holder()` has the keys; then it must show the ring. A fatal failure where
    // they are elsewhere: the caller stops there, so no later key lands on that other control
    // (a Return on "Show Trash" hands the Trash to the desktop, and the run hangs).
    void assertKeysOn(const std::function<QWidget*()>& holder) {
        ASSERT_TRUE(
            waitUntil([&] { return holder() && QApplication::focusWidget() == holder(); }, 10000))
            << "the keys are on " << describe(QApplication::focusWidget()).toStdString();
        EXPECT_TRUE(FocusRing::shows(QApplication::focusWidget()));
    }

    SorvekModel* model = nullptr;
};

// A cleanup confirmed with Tab and Return in its confirmation (a move from Largest Files or from
// the cleanup screen, a deletion for good from the receipt): the receipt shows with the ring on
// its "Done", and the next Return presses Done only: no start page, no screen wipe.
TEST_P(HomeStopTest, AKeyboardConfirmedCleanupLeavesTheKeysOnTheReceiptsDone) {
    auto receipt = [&] { return shown<CleanupSuccessView>(); };
    auto done = [&]() -> QWidget* { return receipt() ? receipt()->doneButton() : nullptr; };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<QWidget*()> button;
        std::function<bool()> finished;
    };
    const Case cases[] = {
        {"a move from Largest Files", [&] { openLargestTicked(); },
         [&]() -> QWidget* {
             auto* page = shown<LargestFilesView>();
             return page ? page->trashButton() : nullptr;
         },
         [&] { return model->lastCleanupResult() && !model->isCleaning(); }},
        {"a move from the cleanup screen",
         [&] {
             model->openCleanup(nullptr);
             ASSERT_TRUE(waitUntil([&] { return firstCardLine(); }, 10000));
         },
         [&]() -> QWidget* {
             auto* page = shown<CleanupView>();
             return page ? page->moveButton() : nullptr;
         },
         [&] { return model->lastCleanupResult() && !model->isCleaning(); }},
        {"a deletion for good from the receipt",
         [&] {
             openLargestTicked();
             ASSERT_NO_FATAL_FAILURE(confirmByKeys([&]() -> QWidget* {
                 auto* page = shown<LargestFilesView>();
                 return page ? page->trashButton() : nullptr;
             }));
             ASSERT_TRUE(waitUntil([&] { return done() && !model->isCleaning(); }, 10000));
         },
         [&]() -> QWidget* { return receipt() ? receipt()->deleteButton() : nullptr; },
         [&] {
             return model->lastCleanupResult() &&
                    model->lastCleanupResult()->hasAttemptedPermanentDeletion &&
                    !model->isCleaning();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(launchOverFiles());
        ASSERT_NO_FATAL_FAILURE(c.open());
        ASSERT_NO_FATAL_FAILURE(confirmByKeys(c.button));
        ASSERT_TRUE(waitUntil(c.finished, 20000));
        ASSERT_NO_FATAL_FAILURE(assertKeysOn(done));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return !model->lastCleanupResult(); }, 5000))
            << "Done was not pressed";
        EXPECT_EQ(route(), ContentView::Route::result) << "not back on the overview";
        EXPECT_FALSE(ScreenWipeController::shared().isUp()) << "Return turned the screen wipe on";
    }
}

// The window back from the tray or a screen shown by the keys (Ctrl+2, Ctrl+3, Ctrl+1), with
// the keys last in the search field or on a filter: they go to the screen's main list, with its
// ring, not to "New Analysis" nor back to that control; in Largest Files the keys rest on the
// first row without choosing it, so Return ticks it.
TEST_P(HomeStopTest, AScreenShownByTheKeysGivesThemToItsMainList) {
    ASSERT_NO_FATAL_FAILURE(launchOverFiles());
    // The keyboard's last stop in the overview: the search field.
    ASSERT_TRUE(tabInMainTo([](QWidget* w) { return qobject_cast<QLineEdit*>(w); }));
    auto ctrl = [&](Qt::Key key) {
        return [&, key] { QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier); };
    };
    auto backFromTheTray = [&] {
        // Closing into the tray hides the window; the tray's "open" shows it again and the
        // window system gives it the keys.
        main->hide();
        QCoreApplication::processEvents();
        delegate->showMainWindow();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    };
    auto categoryPicker = [&]() -> QWidget* {
        auto* page = shown<LargestFilesView>();
        return page ? page->categoryPicker() : nullptr;
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<QWidget*()> home;
    };
    const Case cases[] = {
        {"back from the tray", backFromTheTray, [&]() -> QWidget* { return treemap(); }},
        {"Ctrl+2", ctrl(Qt::Key_2), [&]() -> QWidget* { return largestList(); }},
        // The treemap takes the keys whenever it is shown; a list does not: here only the
        // window's return sends them home.
        {"back from the tray, the keys on a filter of Largest Files",
         [&] {
             ASSERT_TRUE(tabInMainTo([&](QWidget* w) { return w == categoryPicker(); }));
             backFromTheTray();
         },
         [&]() -> QWidget* { return largestList(); }},
        {"Ctrl+3", ctrl(Qt::Key_3), [&] { return firstCardLine(); }},
        {"Ctrl+1", ctrl(Qt::Key_1), [&]() -> QWidget* { return treemap(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.act());
        ASSERT_NO_FATAL_FAILURE(assertKeysOn(c.home));
    }

    model->setSelection({});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(assertKeysOn([&]() -> QWidget* { return largestList(); }));
    ASSERT_TRUE(largestList());
    const NodeRef first = largestList()->files().front();
    EXPECT_EQ(largestList()->keysOn(), first) << "the keys are on no row";
    EXPECT_EQ(model->selection(), NodeRef()) << "showing the list chose a row";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(model->selectedLargeFiles(), SorvekModel::NodeList{first});
    EXPECT_EQ(route(), ContentView::Route::largest);
}

// A screen's key pressed while that screen is shown, with the keys on the toolbar's first button:
// they go to its main list with the ring, as from another screen; in Largest Files with no row
// current, the keys rest on the first row, choosing nothing.
TEST_P(HomeStopTest, AScreensKeyOnThatScreenGivesTheKeysToItsMainList) {
    ASSERT_NO_FATAL_FAILURE(launchOverFiles());
    struct Case {
        const char* what;
        std::function<void()> open;
        Qt::Key key;
        std::function<QWidget*()> home;
    };
    const Case cases[] = {
        {"Ctrl+2 on Largest Files",
         [&] {
             model->setViewMode(ViewMode::largest);
             ASSERT_TRUE(waitUntil([&] { return largestList(); }, 10000));
             model->setSelection({});
         },
         Qt::Key_2, [&]() -> QWidget* { return largestList(); }},
        {"Ctrl+3 on the cleanup screen",
         [&] {
             model->openCleanup(nullptr);
             ASSERT_TRUE(waitUntil([&] { return firstCardLine(); }, 10000));
         },
         Qt::Key_3, [&] { return firstCardLine(); }},
        {"Ctrl+1 on the overview",
         [&] {
             model->setViewMode(ViewMode::dashboard);
             ASSERT_TRUE(waitUntil([&] { return treemap(); }, 10000));
         },
         Qt::Key_1, [&]() -> QWidget* { return treemap(); }},
    };
    QWidget* toolbarButton = main->content()->newScanButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.open());
        ASSERT_TRUE(tabInMainTo([&](QWidget* w) { return w == toolbarButton; }));
        ASSERT_TRUE(FocusRing::shows(toolbarButton));
        QTest::keyClick(toolbarButton, c.key, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(assertKeysOn(c.home));
        EXPECT_FALSE(FocusRing::shows(toolbarButton));
        if (c.key == Qt::Key_2) {
            EXPECT_EQ(largestList()->keysOn(), largestList()->files().front())
                << "the keys are on no row";
            EXPECT_EQ(model->selection(), NodeRef()) << "showing the list chose a row";
        }
    }
}

// Ctrl+3 over a folder with nothing to clean, from the overview and again on that screen with
// the keys on the toolbar's first button or on a filter a click chose: the screen has no card,
// and the keys go to its first stop that changes nothing, the filter shown chosen ("All", or the
// one the click chose), with its ring; Tab goes on from there.
TEST_P(HomeStopTest, CtrlThreeOnACleanupScreenWithNothingToCleanRingsItsChosenFilter) {
    ASSERT_NO_FATAL_FAILURE(launchOverFiles("Documents"));
    using TierFilter = CleanupSidebar::TierFilter;
    auto page = [&]() -> CleanupView* {
        auto* view = shown<CleanupView>();
        return view && !model->isAnalyzingCleanup() && view->emptyBlock() &&
                       view->emptyBlock()->isVisible()
                   ? view
                   : nullptr;
    };
    auto sidebar = [&] { return page() ? page()->findChild<CleanupSidebar*>() : nullptr; };
    auto filter = [&](TierFilter tier) -> QWidget* {
        return sidebar() ? sidebar()->filterButton(tier) : nullptr;
    };
    auto toToolbar = [&] {
        QWidget* toolbarButton = main->content()->newScanButton();
        ASSERT_TRUE(tabInMainTo([&](QWidget* w) { return w == toolbarButton; }));
    };
    // A click on a filter of the screen shown, as a user picks one.
    auto chooseByClick = [&](TierFilter tier) {
        ASSERT_TRUE(waitUntil([&] { return filter(tier) && filter(tier)->isVisible(); }, 10000));
        QWidget* button = filter(tier);
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(main, button->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return sidebar() && sidebar()->tierFilter() == tier; }, 5000))
            << "the click did not choose the filter";
    };
    struct Case {
        const char* what;
        TierFilter chosen;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"from the overview", std::nullopt, [] {}},
        {"on that screen, the keys on the toolbar", std::nullopt, toToolbar},
        {"\"Safe\" chosen by a click, the keys left on it", CleanupTier::safe,
         [&] { ASSERT_NO_FATAL_FAILURE(chooseByClick(CleanupTier::safe)); }},
        {"\"Review\" chosen by a click, the keys on the toolbar", CleanupTier::review,
         [&] {
             ASSERT_NO_FATAL_FAILURE(chooseByClick(CleanupTier::review));
             ASSERT_NO_FATAL_FAILURE(toToolbar());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.before());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return page(); }, 10000)) << "no empty cleanup screen";
        ASSERT_EQ(sidebar()->tierFilter(), c.chosen) << "the filter chosen changed";
        ASSERT_NO_FATAL_FAILURE(assertKeysOn([&] { return filter(c.chosen); }));

        // Its ring, drawn.
        QWidget* chosen = filter(c.chosen);
        const QRect shown(chosen->mapTo(main, QPoint(0, 0)), chosen->size());
        const QImage ringed = picture(main);
        chosen->clearFocus();
        const QImage plain = picture(main);
        FocusRing::restore(chosen, true);
        const QRect area = shown.adjusted(-4, -4, 4, 4);
        EXPECT_GE(pixelsChangedBy(plain.copy(area), ringed.copy(area), FocusRing::kMinimumContrast),
                  shown.width() + shown.height())
            << "no ring round the filter";

        // On to the next filter, where there is one.
        const TierFilter next = !c.chosen                        ? TierFilter(CleanupTier::safe)
                                : *c.chosen == CleanupTier::safe ? TierFilter(CleanupTier::review)
                                                                 : std::nullopt;
        if (next) {
            QTest::keyClick(chosen, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), filter(next))
                << "Tab went to " << describe(QApplication::focusWidget()).toStdString();
        }
    }
}

// Tab into Largest Files with no current row: the keys rest on the first row with the ring,
// choosing nothing, and Return ticks it at once.
TEST_P(HomeStopTest, TabIntoLargestFilesRestsTheKeysOnTheFirstRow) {
    ASSERT_NO_FATAL_FAILURE(launchOverFiles());
    model->setViewMode(ViewMode::largest);
    ASSERT_TRUE(waitUntil([&] { return largestList(); }, 10000));
    model->setSelection({});
    // From the list's filters, before it in the order of Tab.
    main->content()->newScanButton()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(tabInMainTo([&](QWidget* w) { return w == largestList(); }));
    const NodeRef first = largestList()->files().front();
    EXPECT_EQ(largestList()->keysOn(), first);
    EXPECT_EQ(model->selection(), NodeRef()) << "Tab chose the row it rested on";
    EXPECT_TRUE(FocusRing::shows(largestList()));
    QTest::keyClick(largestList(), Qt::Key_Return);
    EXPECT_EQ(model->selectedLargeFiles(), SorvekModel::NodeList{first});
}

// A search hit opened with Return gives the keys to the treemap that shows it, the hit chosen;
// Escape in the search field gives them back to the treemap too. Neither leaves them in the
// emptied field (where Space would type a blank query), nor nowhere.
TEST_P(HomeStopTest, SearchGivesTheKeysBackToWhereTheHitShows) {
    ASSERT_NO_FATAL_FAILURE(launchOverFiles());
    struct Case {
        const char* what;
        const char* typed;
        Qt::Key key;
        const char* chosen; // the selection's name after the key; null: left as it was
    };
    const Case cases[] = {{"a hit opened with Return", "big", Qt::Key_Return, "big.bin"},
                          {"Escape", "mid", Qt::Key_Escape, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* field = qobject_cast<QLineEdit*>(
            tabInMainTo([](QWidget* w) { return qobject_cast<QLineEdit*>(w); }));
        ASSERT_TRUE(field);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        ASSERT_TRUE(waitUntil([&] { return model->searchText() == QLatin1String(c.typed); }));
        // The hits come from a pool.
        if (c.key == Qt::Key_Return)
            ASSERT_TRUE(waitUntil(
                [&] {
                    QTest::keyClick(field, Qt::Key_Return);
                    return model->searchText().isEmpty();
                },
                10000));
        else
            QTest::keyClick(field, c.key);
        ASSERT_NO_FATAL_FAILURE(assertKeysOn([&]() -> QWidget* { return treemap(); }));
        EXPECT_TRUE(model->searchText().isEmpty());
        if (c.chosen) {
            ASSERT_TRUE(model->selection());
            EXPECT_EQ(model->selection()->name(), c.chosen);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothAppearances, HomeStopTest,
                         ::testing::Values(AppAppearance::light, AppAppearance::dark),
                         [](const auto& info) {
                             return info.param == AppAppearance::dark ? "dark" : "light";
                         });

} // namespace
} // namespace homestop
} // namespace sorvek::test
