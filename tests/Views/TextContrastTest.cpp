/*
 * Launches the full app with its main window and measures the contrast of every drawn text against
 * its background, first in light and then in dark appearance. Each screen is reached by setting
 * model state through preview helpers and setters. The test then waits for ContentView to switch
 * to the expected route, reads the texts with test::textsOn, and lists those under 4.5:1. The
 * screens run in a fixed order, and several undo what the one before set (search text, trash
 * notice, cleanup result), so reordering them changes what each screen shows. A second test covers
 * settings tabs, the tray popover, the ignored-paths popup and each onboarding step.
 */
#include "AppDelegate.h"

#include "Models/Pref.h"
#include "RenderTest/RenderTest.h"
#include "Utilities/L10n.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/LinkButton.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"
#include "Views/Result/SearchResultRow.h"
#include "Views/Settings/MenuBarPopover.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Start/OnboardingView.h"

#include "Views/Shell/LaunchedAppTest.h"
#include "support/ShownWindow.h"
#include "support/TextContrast.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek {
namespace {

using Route = ContentView::Route;

// Every file below `root`, as the largest-files list shows them.
SorvekModel::NodeList filesUnder(const NodeRef& root) {
    SorvekModel::NodeList files;
    // Depth-first walk with an explicit stack: directories are pushed to visit later, and files
    // are collected.
    std::vector<NodeRef> pending{root};
    while (!pending.empty()) {
        const NodeRef node = pending.back();
        pending.pop_back();
        for (FileNode* child : node->children()) {
            const NodeRef ref = refInTree(root, child);
            if (child->isDirectory())
                pending.push_back(ref);
            else
                files.push_back(ref);
        }
    }
    // Largest first; files of equal size keep no set order, since std::sort is not stable.
    std::sort(files.begin(), files.end(),
              [](const NodeRef& a, const NodeRef& b) { return a->size() > b->size(); });
    return files;
}

const char* named(AppAppearance appearance) {
    // The leading space lets it append straight onto a screen name in trace messages.
    return appearance == AppAppearance::dark ? " dark" : " light";
}

// What of `view` reads below 4.5:1, one text a line; empty when every text reaches it.
std::string faintTexts(QWidget& view) {
    QTest::qWait(60); // pending paints and relayouts
    const std::vector<test::TextOnScreen> texts = test::textsOn(view);
    // Fewer than three texts means the screen hardly drew, which would otherwise pass as having no
    // faint text.
    if (texts.size() < 3)
        return "hardly any text drawn";
    return test::fainterThan(texts, 4.5);
}

class TextContrastTest : public test::LaunchedAppTest {};

// Every text the main window draws on its screens, with sample data, reads at 4.5:1 against what
// it is drawn on, in both appearances: labels, hints, captions, sizes, sidebar rows, cards,
// receipt lines, banners and notices.
TEST_F(TextContrastTest, EveryTextOfTheMainScreensStandsOutInBothAppearances) {
    launchWithMainWindow(AppAppearance::light);
    // Whatever fades or folds in shows at once, as it rests.
    Motion::setReduceMotionHook([] { return true; });
    MainWindow* window = delegate->mainWindow();
    ASSERT_TRUE(test::showExposed(*window, {1180, 780}));
    SorvekModel& model = delegate->model();
    auto* content = window->findChild<ContentView*>();
    ASSERT_NE(content, nullptr);
    const NodeRef root = RenderTest::syntheticTree();
    // Computed once; the largest screen indexes files[0] and files[1], so the synthetic tree must
    // hold at least two files.
    const SorvekModel::NodeList files = filesUnder(root);

    struct Screen {
        const char* what;
        Route route;
        std::function<void()> go;
        // `then` runs after the route is reached, for steps that need the screen built first, such
        // as expanding cards.
        std::function<void()> then = [] {};
    } screens[] = {
        {"start", Route::start,
         [&] {
             model.setRecentScans({{"/tmp", QStringLiteral("tmp"), 42'000'000, dateNow()}});
             model.setPhase(SorvekModel::Phase::idle);
         }},
        {"scanning", Route::scanning, [&] { model.applyPreviewScan(); }},
        {"result", Route::result,
         [&] {
             model.setRoot(root);
             model.setPhase(SorvekModel::Phase::loaded);
             model.setViewMode(ViewMode::dashboard);
             // Selects the root's first child, so texts tied to a selection are drawn and measured
             // too.
             model.setSelection(refInTree(root, root->children()[0]));
         }},
        {"search", Route::result, [&] { model.setSearchText(QStringLiteral("mo")); },
         [&] {
             // The route alone does not show results are drawn, so this waits up to 5000 ms for a
             // visible search row.
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] {
                     for (SearchResultRow* row : window->findChildren<SearchResultRow*>())
                         if (row->isVisible())
                             return true;
                     return false;
                 },
                 5000));
         }},
        {"incomplete scan", Route::result,
         [&] {
             // Clears the search left by the previous screen.
             model.setSearchText(QString());
             model.applyPreviewIncompleteScan(false);
             model.setRoot(root);
             model.setTrashNotice(
                 TrashNotice{QUuid::createUuid(), QStringLiteral("Docker.raw"), 12'800'000'000});
         }},
        {"largest", Route::largest,
         [&] {
             // Removes the notice set by the previous screen.
             model.setTrashNotice(std::nullopt);
             model.setLargestFiles(files);
             model.setSelectedLargeFiles({files[0], files[1]});
             model.setViewMode(ViewMode::largest);
         }},
        {"cleanup", Route::cleanup,
         [&] {
             model.setLastCleanupResult(std::nullopt);
             model.applyPreviewCleanup();
             model.setCleanupExclusions({"/Users/brask/Library/Caches/com.example.Tool"});
         },
         [&] {
             // Cards are expanded once the screen is built, so the texts inside them are measured
             // too.
             for (CleanupCard* card : window->findChildren<CleanupCard*>())
                 card->setExpanded(true);
         }},
        {"receipt", Route::receipt,
         [&] {
             model.applyPreviewCleanupResult();
             CleanupResult receipt = *model.lastCleanupResult();
             // Adds a failure line so the receipt draws its failure texts as well.
             receipt.failures.push_back({QUuid::createUuid(), LocalText(QStringLiteral("Xcode")),
                                         "/Applications/Xcode.app",
                                         LocalText(QStringLiteral("The item is in use."))});
             model.setLastCleanupResult(receipt);
         }},
        {"empty", Route::empty,
         [&] {
             // Clears the receipt's result before switching to the empty phase.
             model.setLastCleanupResult(std::nullopt);
             model.setPhase(SorvekModel::Phase::empty);
         }},
    };
    // Each appearance walks all screens in order, light first.
    for (AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        Pref::setAppearance(appearance);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.what) + named(appearance));
            screen.go();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return content->currentRoute() == screen.route; }, 5000));
            // A short wait for the screen's own rebuilds after the model changes, before `then`
            // and the measurement.
            QTest::qWait(30); // the screen's own rebuilds after the model's changes
            screen.then();
            const std::string faint = faintTexts(*window);
            EXPECT_TRUE(faint.empty()) << faint;
        }
    }
}

// The settings window's tabs, the popover of the tray icon, the cleanup sidebar's popover of
// ignored paths and the steps of the onboarding read at 4.5:1 too, in both appearances.
TEST_F(TextContrastTest, SettingsPopoversAndOnboardingStandOutInBothAppearances) {
    launchWithMainWindow(AppAppearance::light);
    MainWindow* window = delegate->mainWindow();
    ASSERT_TRUE(test::showExposed(*window, {1180, 780}));
    SorvekModel& model = delegate->model();
    for (AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        SCOPED_TRACE(named(appearance));
        Pref::setAppearance(appearance);

        delegate->showSettings();
        QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow"));
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        QTabWidget* tabs = settings->findChild<SettingsView*>()->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE(tabs->tabText(i).toStdString());
            // Each tab is shown in turn and measured on its own.
            tabs->setCurrentIndex(i);
            const std::string faint = faintTexts(*settings);
            EXPECT_TRUE(faint.empty()) << faint;
        }
        settings->close();

        QWidget frame;
        // The popover is measured in its own frame, with the appearance forced on that frame.
        Appearance::force(&frame, appearance == AppAppearance::dark ? ColorScheme::dark
                                                                    : ColorScheme::light);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        // Reparented to `frame` by addWidget, so it is deleted with the frame at the end of each
        // pass.
        auto* popover = new MenuBarPopover({});
        layout->addWidget(popover);
        popover->setInputs(RenderTest::samplePopoverInputs());
        ASSERT_TRUE(test::showExposed(frame, popover->sizeHint()));
        {
            SCOPED_TRACE("tray popover");
            const std::string faint = faintTexts(frame);
            EXPECT_TRUE(faint.empty()) << faint;
        }

        model.setLastCleanupResult(std::nullopt);
        model.applyPreviewCleanup();
        // Two ignored paths give the popup rows to measure.
        model.setCleanupExclusions({"/Users/brask/Library/Caches/com.example.Tool",
                                    "/Users/brask/Code/site/node_modules"});
        CleanupSidebar* sidebar = nullptr;
        LinkButton* manage = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                sidebar = window->findChild<CleanupSidebar*>();
                if (!sidebar)
                    return false;
                for (LinkButton* link : sidebar->findChildren<LinkButton*>())
                    if (link->isVisible() && link->text() == L("管理…"))
                        manage = link;
                return manage != nullptr;
            },
            5000));
        manage->click();
        QWidget* list = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The ignored-paths list opens as a popup, found as the active popup widget.
                list = QApplication::activePopupWidget();
                return list && list->isVisible();
            },
            5000));
        {
            SCOPED_TRACE("ignored paths");
            const std::string faint = faintTexts(*list);
            EXPECT_TRUE(faint.empty()) << faint;
        }
        // Closed so the next pass opens a new one.
        list->close();

        // Every step from 0 to kLastStep, each in a fresh frame with the appearance forced on it.
        for (int step = 0; step <= OnboardingView::kLastStep; ++step) {
            SCOPED_TRACE("onboarding step " + std::to_string(step));
            QWidget onboarding;
            Appearance::force(&onboarding, appearance == AppAppearance::dark ? ColorScheme::dark
                                                                             : ColorScheme::light);
            auto* column = new QVBoxLayout(&onboarding);
            column->setContentsMargins(0, 0, 0, 0);
            // A probe that answers true makes the access step show its granted status.
            column->addWidget(new OnboardingView([] {}, step, nullptr, [] { return true; }));
            ASSERT_TRUE(test::showExposed(onboarding, {720, 560}));
            const std::string faint = faintTexts(onboarding);
            EXPECT_TRUE(faint.empty()) << faint;
        }
    }
}

} // namespace
} // namespace sorvek
