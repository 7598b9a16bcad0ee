/*
 * Tests the main content view in two layers: a table test of the static routing rules, then widget
 * tests that build a ContentView over the shared test model, drive the model through setters,
 * scans, drops and preference writes, and check which page, toolbar items, banner, status bar
 * texts and trash toast follow. Pages are told apart by their "route" property, not by their type.
 * The fixture clears the service provider's pending folder before and after each test so one
 * test's delivery cannot start a scan in another. It also destroys the view before the model's own
 * teardown. Scans, repaints and toast animations finish on the event loop, so many checks wait for
 * them.
 */
#include "Views/Shell/ContentView.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "ServiceProvider.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Motion.h"
#include "Views/Shell/IncompleteScanBanner.h"
#include "Views/Shell/StatusBar.h"
#include "Views/Shell/TrashToast.h"
#include "support/ModelTestKit.h"
#include "support/PaintedTexts.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/TrashFixture.h"

#include <QApplication>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

namespace sorvek::test {
namespace {

using Phase = SorvekModel::Phase;
using Route = ContentView::Route;

// ContentView::route is a pure function of four inputs, so every combination that matters is
// checked without building a widget: onboarding beats everything, scanning beats every mode, and
// the receipt only changes a loaded cleanup. For example, loaded and cleanup give cleanup with no
// receipt and receipt with one, while idle with a receipt still gives start.
TEST(ContentViewRouting, TableOfPhaseModeReceiptAndOnboarding) {
    struct Case {
        bool onboarded;
        Phase phase;
        ViewMode mode;
        bool receipt;
        Route expected;
    };
    const Case cases[] = {
        // Onboarding wins over everything, a running scan included.
        {false, Phase::idle, ViewMode::dashboard, false, Route::onboarding},
        {false, Phase::scanning, ViewMode::cleanup, true, Route::onboarding},
        {false, Phase::loaded, ViewMode::largest, false, Route::onboarding},
        // The scanning screen whatever the mode.
        {true, Phase::scanning, ViewMode::dashboard, false, Route::scanning},
        {true, Phase::scanning, ViewMode::cleanup, true, Route::scanning},
        {true, Phase::idle, ViewMode::largest, true, Route::start},
        {true, Phase::empty, ViewMode::cleanup, true, Route::empty},
        {true, Phase::loaded, ViewMode::dashboard, true, Route::result},
        {true, Phase::loaded, ViewMode::largest, true, Route::largest},
        {true, Phase::loaded, ViewMode::cleanup, false, Route::cleanup},
        {true, Phase::loaded, ViewMode::cleanup, true, Route::receipt},
    };
    // The enums are printed as integers so that a failing row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(ContentView::route(c.onboarded, c.phase, c.mode, c.receipt), c.expected)
            << int(c.phase) << " " << int(c.mode) << " " << c.onboarded << " " << c.receipt;

    // Among the routes checked, only onboarding and scanning are drawn without the frame.
    EXPECT_FALSE(ContentView::isFramed(Route::onboarding));
    EXPECT_FALSE(ContentView::isFramed(Route::scanning));
    for (Route r : {Route::start, Route::result, Route::largest, Route::cleanup, Route::receipt,
                    Route::empty})
        EXPECT_TRUE(ContentView::isFramed(r));
    // The banner needs both a loaded phase and at least one unreadable folder: a count of 3 still
    // shows nothing while empty or scanning.
    EXPECT_TRUE(ContentView::showsBanner(Phase::loaded, 1));
    EXPECT_FALSE(ContentView::showsBanner(Phase::loaded, 0));
    EXPECT_FALSE(ContentView::showsBanner(Phase::empty, 3));
    EXPECT_FALSE(ContentView::showsBanner(Phase::scanning, 3));
}

// Each test builds at most one view through make; keeping it in a member lets TearDown delete it
// before ModelTest tears down the model it observes.
class ContentViewTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Pref::registerDefaults();
        // Discards a folder left pending by anything that ran earlier, so no view scans it on
        // construction.
        SorvekServiceProvider::shared().takePendingURL();
    }
    void TearDown() override {
        view.reset();
        SorvekServiceProvider::shared().takePendingURL();
        ModelTest::TearDown();
    }
    // The onboarding preference is written before the view exists, so the first route is chosen
    // with it; the fixed 1000 by 700 size gives every test the same layout.
    ContentView& make(bool onboarded = true) {
        Pref::setBool(Pref::hasCompletedOnboarding, onboarded);
        view = std::make_unique<ContentView>(*model, nullptr, false);
        view->resize(1000, 700);
        return *view;
    }
    // Yields an empty string when no page is shown, so a comparison fails cleanly instead of
    // dereferencing null.
    static QString routeOf(const ContentView& v) {
        return v.page() ? v.page()->property("route").toString() : QString();
    }
    std::unique_ptr<ContentView> view;
};

TEST_F(ContentViewTest, SwapsOnlyThePageWhoseRouteChangedAndFramesItsContent) {
    ContentView& v = make();
    EXPECT_EQ(routeOf(v), "NewScanView");
    EXPECT_FALSE(v.statusBar()->isHidden());
    EXPECT_TRUE(v.toolbar()->isHidden()); // nothing in it on the start page

    model->setPhase(Phase::loaded);
    EXPECT_EQ(routeOf(v), "ResultView");
    QPointer<QWidget> resultPage = v.page();
    // A change that keeps the route keeps the page.
    model->setScanRootURL(std::string("/tmp"));
    EXPECT_EQ(v.page(), resultPage.data());

    model->setViewMode(ViewMode::largest);
    EXPECT_EQ(routeOf(v), "LargestFilesView");
    model->setViewMode(ViewMode::cleanup);
    EXPECT_EQ(routeOf(v), "CleanupView");
    // Setting the last cleanup result is what turns cleanup into the receipt page, and clearing it
    // returns to cleanup.
    model->setLastCleanupResult(CleanupResult{});
    EXPECT_EQ(routeOf(v), "CleanupSuccessView");
    model->setLastCleanupResult(std::nullopt);
    EXPECT_EQ(routeOf(v), "CleanupView");

    // The banner only over a loaded result with unreadable folders.
    EXPECT_TRUE(v.banner()->isHidden());
    // One unreadable directory in the progress is enough to show the banner over a loaded result.
    ScanProgress p;
    p.unreadableDirectories = 1;
    model->setProgress(p);
    EXPECT_FALSE(v.banner()->isHidden());

    model->setPhase(Phase::scanning);
    EXPECT_EQ(routeOf(v), "ScanningScreen");
    EXPECT_TRUE(v.banner()->isHidden());
    EXPECT_TRUE(v.statusBar()->isHidden());

    // The empty page keeps the status bar visible but gives it no texts.
    model->setPhase(Phase::empty);
    EXPECT_EQ(routeOf(v), "EmptyResultView");
    EXPECT_TRUE(v.banner()->isHidden());
    EXPECT_FALSE(v.statusBar()->isHidden());
    EXPECT_TRUE(v.statusBar()->shownTexts().isEmpty());
}

TEST_F(ContentViewTest, OnboardingHidesTheToolbarUntilItsFinishSetsThePreference) {
    ContentView& v = make(false);
    model->setPhase(Phase::loaded);
    EXPECT_EQ(routeOf(v), "OnboardingView");
    EXPECT_TRUE(v.toolbar()->isHidden());
    EXPECT_TRUE(v.statusBar()->isHidden());

    // Only the preference changes here, with no model call, so the view must be listening to the
    // preference itself.
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    EXPECT_EQ(routeOf(v), "ResultView");
    EXPECT_FALSE(v.toolbar()->isHidden());
}

TEST_F(ContentViewTest, ToolbarItemsFollowThePhaseAndTheRescanButtonItsMode) {
    ContentView& v = make();
    model->setPhase(Phase::empty);
    EXPECT_FALSE(v.newScanButton()->isHidden());
    EXPECT_TRUE(v.rescanButton()->isHidden());
    // In the empty phase the whole mode switcher is hidden through its parent, not button by
    // button.
    EXPECT_TRUE(v.modeButton(ViewMode::dashboard)->parentWidget()->isHidden());

    const std::string folder = folderWithFiles("docs");
    ASSERT_TRUE(scanToEnd(folder));
    ASSERT_EQ(model->phase(), Phase::loaded);
    EXPECT_FALSE(v.rescanButton()->isHidden());
    EXPECT_TRUE(v.rescanButton()->isEnabled());
    EXPECT_TRUE(v.modeButton(ViewMode::dashboard)->isChecked());

    // The segments are exclusive and set the mode.
    v.modeButton(ViewMode::largest)->click();
    EXPECT_EQ(model->viewMode(), ViewMode::largest);
    EXPECT_FALSE(v.modeButton(ViewMode::dashboard)->isChecked());
    model->setViewMode(ViewMode::cleanup);
    EXPECT_TRUE(v.modeButton(ViewMode::cleanup)->isChecked());

    // In cleanup mode the button analyses again instead of scanning.
    waitUntil([&] { return !model->isAnalyzingCleanup(); });
    // Waiting for any earlier analysis first means these spies count only what the click starts;
    // analysis without a phase change shows the click did not rescan.
    QSignalSpy analysing(model.get(), &SorvekModel::isAnalyzingCleanupChanged);
    QSignalSpy phases(model.get(), &SorvekModel::phaseChanged);
    v.rescanButton()->click();
    EXPECT_GE(analysing.count(), 1);
    EXPECT_EQ(phases.count(), 0);
    waitUntil([&] { return !model->isAnalyzingCleanup(); });

    // In the other modes it scans the same root again.
    model->setViewMode(ViewMode::dashboard);
    // Back in the overview mode the same button starts a scan of the current root instead.
    v.rescanButton()->click();
    EXPECT_EQ(model->phase(), Phase::scanning);
    EXPECT_EQ(model->scanRootURL(), folder);
    waitUntil([&] { return model->phase() != Phase::scanning; });

    // Without a scan root it cannot be used.
    model->setScanRootURL(std::nullopt);
    EXPECT_FALSE(v.rescanButton()->isEnabled());
}

// The toolbar's buttons are drawn by a style sheet: Tab still rings the view switcher, a click
// does not.
TEST_F(ContentViewTest, TheViewSwitcherShowsTheKeyboardFocusOnly) {
    // Rings are drawn only while focus changes are being followed, so this must run before any
    // focus moves.
    FocusRing::followFocusChanges();
    ContentView& v = make();
    model->setPhase(Phase::loaded);
    ASSERT_TRUE(test::showExposed(v, {1000, 700}));
    QApplication::setActiveWindow(&v);
    QToolButton* overview = v.modeButton(ViewMode::dashboard);
    v.newScanButton()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.newScanButton()->hasFocus(); }, 2000));
    // The button's look without focus is the reference both later pictures are compared against.
    const QImage unfocused = test::picture(overview);

    QTest::keyClick(&v, Qt::Key_Tab);
    ASSERT_TRUE(overview->hasFocus());
    // Width plus height is half the button's outline: a keyboard ring must change at least that
    // many pixels by the minimum contrast, while mouse focus must change under a quarter of it.
    const int perimeter = overview->width() + overview->height();
    EXPECT_GE(
        test::pixelsChangedBy(unfocused, test::picture(overview), FocusRing::kMinimumContrast),
        perimeter);

    // The mouse takes the focus elsewhere and back (the switcher is no stop of a click's own):
    // no ring.
    v.newScanButton()->setFocus(Qt::MouseFocusReason);
    overview->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(overview->hasFocus());
    EXPECT_LT(
        test::pixelsChangedBy(unfocused, test::picture(overview), FocusRing::kMinimumContrast),
        perimeter / 4);
}

TEST_F(ContentViewTest, DropTakesTheFirstLocalFolderOnlyAndIgnoresRemoteUrls) {
    ContentView& v = make();
    const std::string a = folderWithFiles("a"), b = folderWithFiles("b"), c = folderWithFiles("c");
    QSignalSpy scans(model.get(), &SorvekModel::scanRootURLChanged);

    // A remote first item: nothing starts.
    EXPECT_FALSE(v.acceptDrop(
        {QUrl("https://example.com/a"), QUrl::fromLocalFile(QString::fromStdString(a))}));
    // A file URL naming another host is not treated as local, so it starts nothing even though the
    // path exists.
    EXPECT_FALSE(v.acceptDrop({QUrl("file://otherhost/" + QString::fromStdString(a))}));
    EXPECT_FALSE(v.acceptDrop({QUrl::fromLocalFile("/no/such/folder")}));
    EXPECT_FALSE(v.acceptDrop({}));
    EXPECT_EQ(scans.count(), 0);
    EXPECT_EQ(model->phase(), Phase::idle);

    // Three local folders, delivered as a real drop: one scan, of the first.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                  QUrl::fromLocalFile(QString::fromStdString(b)),
                  QUrl::fromLocalFile(QString::fromStdString(c))});
    // A drop goes to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The entry event is sent first because a drop reaches only a widget that accepted the drag's
    // entry.
    QCoreApplication::sendEvent(&v, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&v, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Three folders dropped give exactly one scan, and it is of the first.
    EXPECT_EQ(scans.count(), 1);
    EXPECT_EQ(model->scanRootURL(), a);
    ASSERT_TRUE(waitUntil([&] { return model->phase() != Phase::scanning; }));

    // A dropped file scans its folder.
    EXPECT_TRUE(v.acceptDrop({QUrl::fromLocalFile(QString::fromStdString(b + "/file0.txt"))}));
    // A dropped file is scanned through its containing folder, here b.
    EXPECT_EQ(model->scanRootURL(), b);
    ASSERT_TRUE(waitUntil([&] { return model->phase() != Phase::scanning; }));
}

// A delivery while a view exists is scanned at once and consumed, so a view made later finds
// nothing pending.
TEST_F(ContentViewTest, HandedOverFolderIsScannedOnceAndNotAgainByALaterWindow) {
    ContentView& v = make();
    const std::string a = folderWithFiles("a");
    // Delivered while the window is open: scanned by the observer, and no longer pending.
    SorvekServiceProvider::shared().deliver(a);
    EXPECT_EQ(model->scanRootURL(), a);
    ASSERT_TRUE(waitUntil([&] { return model->phase() != Phase::scanning; }));
    EXPECT_FALSE(SorvekServiceProvider::shared().takePendingURL());

    // A window made later runs its first task from the launch arguments instead.
    model->newScan();
    // With only the program name in the arguments there is no folder to scan, so the later view's
    // first task leaves the phase idle.
    ContentView::setLaunchArguments({QStringLiteral("sorvek")});
    ContentView later(*model, nullptr, false);
    later.runFirstTask();
    EXPECT_EQ(model->phase(), Phase::idle);
    Q_UNUSED(v);
}

// A folder delivered before any view exists waits until runFirstTask, which prefers it over the
// folder in the launch arguments.
TEST_F(ContentViewTest, FirstTaskScansAPendingFolderBeforeTheLaunchArguments) {
    const std::string a = folderWithFiles("a"), b = folderWithFiles("b");
    SorvekServiceProvider::shared().deliver(a); // before any window exists
    ContentView::setLaunchArguments({QStringLiteral("sorvek"), QString::fromStdString(b)});
    ContentView& v = make(false);
    v.runFirstTask();
    // Scanned even while onboarding still shows.
    EXPECT_EQ(model->scanRootURL(), a);
    // The scan starts although the route still shows onboarding.
    EXPECT_EQ(v.currentRoute(), Route::onboarding);
    ASSERT_TRUE(waitUntil([&] { return model->phase() != Phase::scanning; }));
    EXPECT_FALSE(SorvekServiceProvider::shared().takePendingURL());

    model->newScan();
    v.runFirstTask();
    EXPECT_EQ(model->scanRootURL(), b);
    ASSERT_TRUE(waitUntil([&] { return model->phase() != Phase::scanning; }));
    // Restores bare arguments so b does not leak into later tests' first tasks.
    ContentView::setLaunchArguments({QStringLiteral("sorvek")});
}

TEST_F(ContentViewTest, StatusBarShowsTheFocusedPathOnlyBelowTheRoot) {
    ContentView& v = make();
    // Before any scan the status bar holds only the start hint.
    EXPECT_EQ(v.statusBar()->shownTexts(), QStringList{L("选择一个文件夹或磁盘开始分析")});
    const std::string folder = folderWithFiles("top/inner");
    ASSERT_TRUE(scanToEnd(tmp / "top"));
    QStringList texts = v.statusBar()->shownTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("top"));
    // After a scan it shows two texts: the root's name and its formatted total size.
    EXPECT_EQ(texts[1], Formatting::bytes(model->root()->size()));
    EXPECT_TRUE(v.statusBar()->focusPath().isEmpty());

    // Entering a child below the root sets the focus path, shortened with a tilde, which stays
    // empty at the root itself.
    model->enter(refInTree(model->root(), model->root()->children()[0]));
    EXPECT_EQ(v.statusBar()->focusPath(), Formatting::tildePath(folder));
}

TEST_F(ContentViewTest, EveryFigureFollowsANewSizeUnitAtOnce) {
    ContentView& v = make();
    const NodeRef root = FileNode::make(tmp / "top", "top", true, 1'500'000'000);
    model->setScanRootURL(root->path());
    model->setRoot(root);
    model->setFocus(root);
    model->setPhase(Phase::loaded);
    model->setTrashNotice(TrashNotice{QUuid::createUuid(), QStringLiteral("a.mov"), 2'000'000});
    // The assertion guarantees the unit switch is visible in these figures: 1,500,000,000 bytes is
    // 1.5 GB but 1,500,000,000 / 1,073,741,824 ≈ 1.397, shown as 1.4 GiB.
    const QString decimal = Formatting::bytes(1'500'000'000, false);
    const QString binary = Formatting::bytes(1'500'000'000, true);
    ASSERT_NE(decimal, binary);
    v.show(); // the toast's text at its full width
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_TRUE(v.statusBar()->shownTexts().contains(decimal));
    QPointer<QWidget> page = v.page();

    // The raw preference string is written the way the settings tab writes it, so the view must
    // react to the preference and not to a setter.
    Preferences::setValue(Pref::sizeUnit, QStringLiteral("GiB")); // as the settings write it
    EXPECT_TRUE(v.statusBar()->shownTexts().contains(binary));
    // In binary units, with their own unit words.
    EXPECT_TRUE(v.statusBar()->shownTexts().contains(QStringLiteral("1.4 GiB")))
        << v.statusBar()->shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(v.statusBar()->shownTexts().contains(decimal));
    // The page is rebuilt so its figures are formatted again, yet the route stays the same.
    EXPECT_NE(v.page(), page.data()); // the page is built again with the new unit
    EXPECT_EQ(routeOf(v), "ResultView");
    ASSERT_TRUE(v.toast());
    // The toast's 2,000,000 bytes become 2,000,000 / 1,048,576 ≈ 1.907, shown as 1.9 MiB.
    EXPECT_TRUE(v.toast()->shownText().contains(Formatting::bytes(2'000'000, true)))
        << v.toast()->shownText().toStdString();
    EXPECT_TRUE(v.toast()->shownText().contains(QStringLiteral("1.9 MiB")))
        << v.toast()->shownText().toStdString();

    Preferences::setValue(Pref::sizeUnit, QStringLiteral("GB"));
    EXPECT_TRUE(v.statusBar()->shownTexts().contains(decimal));
    // The global formatting flag is reset so later tests start with decimal units.
    Formatting::setUseBinaryUnits(false);
}

// A file moved to the Trash from the largest files may lie far from the folder on screen: the
// selection stays in that folder (its parent elsewhere is not shown), and the selection panel
// gives a share of the shown folder only for what lies in it.
TEST_F(ContentViewTest, AfterAMoveFromTheLargestFilesTheSelectionStaysInTheShownFolder) {
    SourceLanguage source;
    std::vector<std::string> fixture{tmp.writeFile("data/big/huge.bin", std::string(300000, 'h')),
                                     tmp.writeFile("data/big/other.bin", std::string(200000, 'o')),
                                     tmp.writeFile("data/small/a.txt", std::string(10000, 'a')),
                                     tmp.writeFile("data/small/b.txt", std::string(8000, 'b'))};
    for (const char* folder : {"data", "data/big", "data/small"})
        fixture.push_back(tmp / folder);
    scanStartAfter(fixture);
    ASSERT_TRUE(scanToEnd(tmp / "data"));
    ContentView& v = make();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));

    auto child = [](const NodeRef& folder, std::string_view name) {
        for (FileNode* c : folder->children())
            if (c->name() == name)
                return refInTree(folder, c);
        return NodeRef();
    };
    // The shares the window draws, as whole percentages.
    auto drawnShares = [&] {
        // Pending events are handled first so the grab paints the current state of the model.
        QCoreApplication::processEvents();
        PaintedTexts painted;
        v.grab();
        std::vector<int> shares;
        // Captures the whole percentage from each drawn share text; the regular expression is
        // static so it is compiled once.
        static const QRegularExpression share(QStringLiteral("占本层 (\\d+)%"));
        for (const std::string& text : painted.texts()) {
            // The drawn text may carry a word joiner and no-break spaces, so both are normalised
            // before matching.
            QString plain = QString::fromStdString(text).remove(QChar(0x2060));
            plain.replace(QChar(0x00A0), u' ');
            if (const auto match = share.match(plain); match.hasMatch())
                shares.push_back(match.captured(1).toInt());
        }
        return shares;
    };
    // Picked and moved from the largest files, as a row does it.
    auto moveFromLargest = [&](const NodeRef& file) {
        // Mirrors a row in the largest files: that mode, the file selected, then moved; the wait
        // holds until the asynchronous move ends and a notice exists.
        model->setViewMode(ViewMode::largest);
        model->setSelection(file);
        model->moveToTrash(file);
        ASSERT_TRUE(waitUntil([&] { return !model->isCleaning(); }));
        ASSERT_TRUE(model->trashNotice());
        model->setViewMode(ViewMode::dashboard);
    };

    // The small folder on screen; the largest file lies in the big one.
    const NodeRef big = child(model->root(), "big"), small = child(model->root(), "small");
    model->enter(small);
    moveFromLargest(child(big, "huge.bin"));
    // The moved file's folder was never on screen, so focus stays on small and the selection must
    // lie inside it.
    EXPECT_EQ(model->focus(), small);
    ASSERT_TRUE(model->selection());
    EXPECT_TRUE(SorvekModel::isAttached(model->selection().get(), small.get()));
    // The screen updates from the model's signals, so a short wait lets it catch up before the
    // shares are read.
    QTest::qWait(50); // the screen follows the model's signals
    EXPECT_TRUE(drawnShares().empty());

    // Moved from inside the folder on screen: the selection is the moved file's folder, and
    // its share is drawn.
    model->reset();
    moveFromLargest(child(small, "a.txt"));
    EXPECT_EQ(model->selection(), small);
    std::vector<int> shares;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(shares = drawnShares()).empty(); }));
    // The one expected share is small's size over the root's size, rounded to a whole percent the
    // way the panel shows it.
    EXPECT_EQ(shares,
              std::vector<int>{int(std::lround(100.0 * small->size() / model->root()->size()))});
}

TEST_F(ContentViewTest, ToastFollowsTheModelsNoticeAndItsButtonsCallTheModel) {
    ContentView& v = make();
    EXPECT_FALSE(v.toast());
    model->setTrashNotice(TrashNotice{QUuid::createUuid(), QStringLiteral("a.mov"), 2'000'000});
    ASSERT_TRUE(v.toast());
    EXPECT_EQ(v.toast()->notice().name, QStringLiteral("a.mov"));
    // Drawn over the scanning screen too.
    model->setPhase(Phase::scanning);
    EXPECT_TRUE(v.toast());
    // Dismissing goes through the model: the notice is cleared there, and the view drops the toast
    // in response.
    v.toast()->dismissButton()->click();
    EXPECT_FALSE(model->trashNotice());
    EXPECT_FALSE(v.toast());

    model->setTrashNotice(TrashNotice{QUuid::createUuid(), QStringLiteral("b"), 1});
    ASSERT_TRUE(v.toast());
    model->setTrashNotice(std::nullopt);
    EXPECT_FALSE(v.toast());
}

TEST_F(ContentViewTest, ANewNoticeTakesThePlaceAtOnceWhileTheOldToastSlidesAway) {
    // Forces motion on, so presence ramps up over time instead of jumping to 1.
    Motion::setReduceMotionHook([] { return false; });
    ContentView& v = make();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    model->setTrashNotice(TrashNotice{QUuid::createUuid(), QStringLiteral("a.mov"), 1});
    QPointer<TrashToast> first = v.toast();
    ASSERT_TRUE(first);
    EXPECT_LT(first->presence(), 1); // coming up
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->presence() == 1; }, 3000));

    // A new notice gets a new toast at once, while the old one goes on sliding away.
    model->setTrashNotice(TrashNotice{QUuid::createUuid(), QStringLiteral("b.mov"), 2});
    ASSERT_TRUE(v.toast());
    EXPECT_EQ(v.toast()->notice().name, QStringLiteral("b.mov"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isLeaving());
    // The old one no longer answers: its close button would dismiss the new notice.
    EXPECT_TRUE(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The QPointer reads null once the leaving toast deletes itself, which must happen within
    // three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.toast()->presence() == 1; }, 3000));
    EXPECT_EQ(model->trashNotice()->name, QStringLiteral("b.mov"));
    // Restores the default motion hook so later tests follow the system setting.
    Motion::setReduceMotionHook({});
}

} // namespace
} // namespace sorvek::test
