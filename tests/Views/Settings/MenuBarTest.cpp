#include "MenuBarController.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Models/QuickLocation.h"
#include "Models/UsageHistoryStore.h"
#include "Platform/SystemVolumeProbe.h"
#include "Platform/TrayPresence.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/StateFile.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/PopupPlacement.h"
#include "Views/Settings/MenuBarContent.h"
#include "Views/Settings/MenuBarPopover.h"
#include "support/FakeVolumeProbe.h"
#include "support/ModelTestKit.h"
#include "support/SchemedFixture.h"
#include "support/ShownWindow.h"
#include "support/StoppedLockHolder.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <chrono>
#include <cmath>

namespace sorvek {
namespace {

TEST(MenuBarPopover, PercentageRoundsHalvesAwayFromZeroAndNeverDividesByZero) {
    const struct {
        int64_t used, available;
        int percent;
    } cases[] = {
        {504, 496, 50}, // 50.4 %
        {505, 495, 51}, // 50.5 %
        {0, 0, 0},      {0, 100, 0}, {100, 0, 100}, {322'800'000'000, 189'200'000'000, 63},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuBarPopover::percentage(c.used, c.available), c.percent)
            << c.used << " / " << c.available;
}

TEST(MenuBarPopover, WeeklyChangeHasASignAndTheMinusSignForFreedSpace) {
    EXPECT_EQ(MenuBarPopover::weeklyDeltaText(0), QStringLiteral("+") + Formatting::bytes(0));
    EXPECT_EQ(MenuBarPopover::weeklyDeltaText(1'200'000'000),
              QStringLiteral("+") + Formatting::bytes(1'200'000'000));
    EXPECT_EQ(MenuBarPopover::weeklyDeltaText(-5'000'000'000),
              QStringLiteral("\u2212") + Formatting::bytes(5'000'000'000));
    EXPECT_TRUE(MenuBarPopover::weeklyDeltaText(INT64_MIN).startsWith(QChar(0x2212)));
}

QStringList labelTexts(const QWidget& w) {
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(MenuBarPopover, HidesEmptySectionsAndShowsTheFooterState) {
    MenuBarPopover::Inputs in;
    in.volumeName = QStringLiteral("Data");
    in.cleanableBytes = 9'000'000'000; // no suggestion: not shown anyway
    MenuBarPopover popover(in);
    const QStringList texts = labelTexts(popover);
    EXPECT_FALSE(texts.contains(L("占用最多")));
    EXPECT_FALSE(texts.contains(Lf("可释放 %@", {Formatting::bytes(9'000'000'000)})));
    EXPECT_TRUE(texts.contains(L("尚未扫描")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0")));
    EXPECT_EQ(popover.width(), MenuBarPopover::kWidth);

    in.breakdown = {{StorageCategory::apps, 5}};
    in.cleanableCount = 2;
    int views = 0;
    in.onViewCleanup = [&] { ++views; };
    popover.setInputs(in);
    const QStringList shown = labelTexts(popover);
    EXPECT_TRUE(shown.contains(L("占用最多")));
    EXPECT_TRUE(shown.contains(Lf("%lld 项安全建议待清理", {2})));
}

NodeRef file(const std::string& path, int64_t size) {
    return FileNode::make(path, path.substr(path.rfind('/') + 1), false, size);
}

CleanupSuggestion suggestion(CleanupTier tier, std::vector<int64_t> sizes) {
    CleanupSuggestion s;
    s.tier = tier;
    int i = 0;
    for (int64_t size : sizes) {
        CleanupItem item;
        item.id = QUuid::createUuid();
        item.node = file("/tmp/item" + std::to_string(i++), size);
        s.items.push_back(item);
    }
    return s;
}

VolumeInfo volume(const char* name, int64_t total, int64_t used) {
    VolumeInfo v;
    v.id = "/";
    v.name = QString::fromUtf8(name);
    v.totalBytes = total;
    v.usedBytes = used;
    return v;
}

class MenuBarContentTest : public test::ModelTest {};

TEST_F(MenuBarContentTest, DerivesWhatThePopoverShows) {
    // Nothing known: the word for disk, nothing used.
    auto none = MenuBarContent::derive(*model, std::nullopt);
    EXPECT_EQ(none.volumeName, L("磁盘"));
    EXPECT_EQ(none.usedBytes, 0);
    EXPECT_EQ(none.availableBytes, 0);
    EXPECT_FALSE(none.volumeKnown);
    EXPECT_FALSE(none.lastScan);

    // Before a scan: the boot volume.
    auto boot = MenuBarContent::derive(*model, volume("root", 1000, 600));
    EXPECT_EQ(boot.volumeName, QStringLiteral("root"));
    EXPECT_EQ(boot.availableBytes, 400);
    EXPECT_TRUE(boot.isBootVolume);

    // The model's volume wins; its free space never goes below 0.
    model->setVolumeName(QStringLiteral("USB"));
    model->setVolumeTotalBytes(500);
    model->setVolumeUsedBytes(700);
    auto usb = MenuBarContent::derive(*model, volume("root", 1000, 600));
    EXPECT_EQ(usb.volumeName, QStringLiteral("USB"));
    EXPECT_EQ(usb.usedBytes, 700);
    EXPECT_EQ(usb.availableBytes, 0);
    EXPECT_FALSE(usb.isBootVolume);

    model->setCategoryBreakdown({{StorageCategory::apps, 50},
                                 {StorageCategory::photos, 40},
                                 {StorageCategory::videos, 30},
                                 {StorageCategory::documents, 20},
                                 {StorageCategory::other, 10}});
    model->setCleanupSuggestions({suggestion(CleanupTier::safe, {1, 2, 3}),
                                  suggestion(CleanupTier::review, {1000}),
                                  suggestion(CleanupTier::safe, {10, 20, 30})});
    model->setRecentScans({{"/home", QStringLiteral("home"), 1, dateNow()}});
    auto full = MenuBarContent::derive(*model, std::nullopt);
    ASSERT_EQ(full.topCategories.size(), 3u);
    EXPECT_EQ(full.topCategories[2].category, StorageCategory::videos);
    EXPECT_EQ(full.cleanableCount, 2);
    EXPECT_EQ(full.cleanableBytes, 66);
    EXPECT_TRUE(full.lastScan);
}

// The start page's disk button and the popover call the system disk by one name, labelled or
// not, before a scan (the boot volume) and after a scan of it (the model's volume).
TEST_F(MenuBarContentTest, TheStartPageAndThePopoverNameTheDiskAlike) {
    std::vector<MountEntry> mounts(1);
    mounts[0].mountPoint = "/";
    mounts[0].fsType = "ext4";
    test::FakeVolumeProbe probe;
    probe.capacityAnswer = VolumeProbe::Capacity{1000, 400};
    for (const auto& label : {std::optional<std::string>(), std::optional<std::string>("System")}) {
        probe.labelAnswer = label;
        const std::vector<VolumeInfo> volumes = VolumeInfo::fromMounts(mounts, probe);
        ASSERT_EQ(volumes.size(), 1u);
        const QString startPage = QuickLocation::standard(std::nullopt, volumes[0]).at(0).name;
        EXPECT_EQ(MenuBarContent::derive(*model, volumes[0]).volumeName, startPage);
        EXPECT_EQ(SorvekModel::volumeFigures("/", mounts, probe).name, startPage);
    }
}

// The popover counts what df counts, before a scan (the boot volume) and after a scan of the
// disk (the model's volume, which the window's header and the receipt read too).
TEST_F(MenuBarContentTest, UsedAndShareAreDfsOnADiskWithBlocksKeptForRoot) {
    std::vector<MountEntry> mounts(1);
    mounts[0].mountPoint = "/";
    mounts[0].fsType = "ext4";
    const struct {
        const char* what;
        fsblkcnt_t blocks, freeBlocks, availableBlocks;
        int percent; // df's share, to the nearest whole
    } cases[] = {
        {"5 % kept for root", 1'000'000, 600'000, 550'000, 42},                  // 400 / 950
        {"most of the free space kept", 66'053'021, 60'682'203, 19'713'479, 21}, // 21.4 %
        {"nothing kept", 1'000'000, 250'000, 250'000, 75},
        {"full but for root's share", 1'000'000, 50'000, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct statvfs sv {};
        sv.f_bsize = sv.f_frsize = 4096;
        sv.f_blocks = c.blocks;
        sv.f_bfree = c.freeBlocks;
        sv.f_bavail = c.availableBlocks;
        const int64_t dfUsed = int64_t(c.blocks - c.freeBlocks) * 4096;
        const int64_t dfAvailable = int64_t(c.availableBlocks) * 4096;
        test::FakeVolumeProbe probe;
        probe.capacityAnswer = SystemVolumeProbe::capacityOf(sv);

        const std::vector<VolumeInfo> volumes = VolumeInfo::fromMounts(mounts, probe);
        ASSERT_EQ(volumes.size(), 1u);
        model->setVolumeTotalBytes(0);
        const MenuBarContent::Derived before = MenuBarContent::derive(*model, volumes[0]);

        const SorvekModel::VolumeFigures figures = SorvekModel::volumeFigures("/", mounts, probe);
        model->setVolumeName(figures.name);
        model->setVolumeTotalBytes(figures.totalBytes);
        model->setVolumeUsedBytes(figures.usedBytes);
        const MenuBarContent::Derived after = MenuBarContent::derive(*model, volumes[0]);

        for (const MenuBarContent::Derived& d : {before, after}) {
            EXPECT_EQ(d.usedBytes, dfUsed);
            EXPECT_EQ(d.availableBytes, dfAvailable);
            EXPECT_EQ(MenuBarPopover::percentage(d.usedBytes, d.availableBytes), c.percent);
        }
        EXPECT_TRUE(after.isBootVolume);
        EXPECT_EQ(MenuBarController::percentText(model->volumeUsedBytes(),
                                                 model->volumeTotalBytes(), std::nullopt),
                  MenuBarController::percentText(0, 0, volumes[0]));
    }
}

TEST_F(MenuBarContentTest, RecordsOnlyARealBootVolumeSample) {
    EXPECT_FALSE(MenuBarContent::usageSample(std::nullopt));
    EXPECT_FALSE(MenuBarContent::usageSample(volume("root", 1000, 0)));
    EXPECT_EQ(MenuBarContent::usageSample(volume("root", 1000, 600)), 600);
}

// A scan that finds nothing leaves no result: the popover must not go on listing the last
// result's categories, nor may a cancelled scan with nothing to return to.
TEST_F(MenuBarContentTest, NoResultListsNoCategories) {
    MenuBarContent content(*model, {});
    auto listsCategories = [&] {
        QCoreApplication::processEvents();
        return labelTexts(*content.popover()).contains(L("占用最多"));
    };
    ASSERT_TRUE(scanToEnd(folderWithFiles("full")));
    ASSERT_EQ(model->phase(), SorvekModel::Phase::loaded);
    ASSERT_TRUE(QTest::qWaitFor(listsCategories));

    ASSERT_TRUE(scanToEnd(tmp.makeDir("empty")));
    ASSERT_EQ(model->phase(), SorvekModel::Phase::empty);
    QTest::qWait(50); // a late breakdown of the earlier tree would land meanwhile
    EXPECT_TRUE(model->categoryBreakdown().empty());
    EXPECT_FALSE(listsCategories());

    // A cancelled scan with no result to return to shows the start page: no categories either.
    ASSERT_TRUE(scanToEnd(folderWithFiles("again")));
    ASSERT_TRUE(QTest::qWaitFor(listsCategories));
    model->setResultCache({});
    model->startScan(folderWithFiles("next"));
    model->cancelScan();
    EXPECT_EQ(model->phase(), SorvekModel::Phase::idle);
    QTest::qWait(50);
    EXPECT_FALSE(listsCategories());
}

TEST_F(MenuBarContentTest, ViewCleanupLeavesAnIdleModelAlone) {
    int dismissed = 0;
    MenuBarContent content(*model, [&] { ++dismissed; });
    content.popover()->inputs().onViewCleanup();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);

    model->setPhase(SorvekModel::Phase::loaded);
    content.refresh();
    content.popover()->inputs().onViewCleanup();
    EXPECT_EQ(model->viewMode(), ViewMode::cleanup);
    EXPECT_FALSE(model->lastCleanupResult());
}

// The popover is rebuilt on the main thread at every volume, breakdown, cleanup or recents
// change and when it shows (which records a sample): with the history's lock held by a stopped
// process, neither waits, and the weekly change counts the sample whose write is held up.
// A call that waited would end no sooner than the lock's own wait (a write gives another
// holder StateFile::kLockPatience, 2 s), which a busy machine only makes longer: each call must
// end within one such wait, with the lock still held.
TEST_F(MenuBarContentTest, ThePopoverNeverWaitsForTheHistorysLock) {
    using namespace std::chrono;
    const std::optional<VolumeInfo> boot = VolumeInfo::cachedBootVolume();
    if (!boot || boot->usedBytes <= 1000)
        GTEST_SKIP() << "no boot volume to show here";
    MenuBarContent content(*model, {});
    const std::string history = StateFile::pathInDataFolder("usage.json");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dataFolder())));
    test::StoppedLockHolder holder(history + ".lock");
    ASSERT_TRUE(holder.held());

    const int64_t weekAgo = boot->usedBytes - 1000;
    // Each call on its own: one that waited takes the whole wait by itself, while a busy machine
    // spreads its slowness over all of them.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"record", [&] { UsageHistoryStore::record(weekAgo, dateNow() - hours(24 * 7)); }},
        {"refresh", [&] { content.refresh(); }},
        {"show", [&] { content.show(); }},
        {"refresh after show", [&] { content.refresh(); }},
    };
    for (const auto& [what, call] : calls) {
        const auto started = steady_clock::now();
        call();
        const auto answered = steady_clock::now() - started;
        EXPECT_LT(answered, milliseconds(2000))
            << what << ": " << duration_cast<milliseconds>(answered).count() << " ms";
    }
    const MenuBarPopover::Inputs& shown = content.popover()->inputs();
    EXPECT_EQ(shown.weeklyDelta, shown.usedBytes - weekAgo);
    EXPECT_TRUE(holder.held());
    EXPECT_FALSE(exists(history));
    content.hide();
    holder.release();
}

TEST(MenuBarContent, FindsTheCtrlCommaItemInSubmenusOnly) {
    QMenu top;
    QMenu* app = top.addMenu(QStringLiteral("App"));
    QAction* wrong = app->addAction(QStringLiteral("Other"));
    wrong->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Comma));
    QAction* settings = app->addAction(QStringLiteral("Settings"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QSignalSpy wrongSpy(wrong, &QAction::triggered);
    QSignalSpy settingsSpy(settings, &QAction::triggered);
    EXPECT_TRUE(MenuBarContent::triggerSettingsItem(top.actions()));
    EXPECT_EQ(settingsSpy.count(), 1);
    EXPECT_EQ(wrongSpy.count(), 0);

    settings->setShortcut({});
    EXPECT_FALSE(MenuBarContent::triggerSettingsItem(top.actions()));
}

TEST(MenuBarController, PercentUsesTheModelUncappedAndTheBootVolumeCapped) {
    EXPECT_EQ(MenuBarController::percentText(63, 100, volume("root", 100, 10)),
              Formatting::percent(0.63));
    EXPECT_EQ(MenuBarController::percentText(150, 100, std::nullopt), Formatting::percent(1.5));
    EXPECT_EQ(MenuBarController::percentText(0, 0, volume("root", 100, 150)),
              Formatting::percent(1.0));
    EXPECT_EQ(MenuBarController::percentText(0, 0, std::nullopt), QString());
}

// How wide the soft rim of a round shape is, in device pixels: its pixels neither clear nor
// fully covered, over the circumference of a disc of the same area. About 1 for an edge drawn
// at the device's own resolution, more for a bitmap of another size scaled to it.
double rimWidth(const QImage& picture) {
    double area = 0;
    int rim = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            area += alpha / 255.0;
            rim += alpha > 8 && alpha < 247;
        }
    return rim / (2 * std::sqrt(M_PI * area));
}

// A panel draws the icon in its slot at the screen's pixel ratio: at 1.5, 22 pixels are 33,
// a size of its own, which the pie must not be scaled to.
TEST(MenuBarController, TheTrayIconIsDrawnSharpAtAnyPixelRatio) {
    const QIcon icon = MenuBarController::trayIcon(1.0); // one opaque disc
    for (auto [side, ratio] : {std::pair(22, 1.5), std::pair(22, 2.0), std::pair(24, 1.25)}) {
        const int pixels = int(std::lround(side * ratio));
        QImage slot(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        slot.setDevicePixelRatio(ratio);
        slot.fill(Qt::transparent);
        QPainter painter(&slot);
        icon.paint(&painter, QRect(0, 0, side, side));
        painter.end();
        EXPECT_LT(rimWidth(slot), 1.15) << side << " at " << ratio;
        const QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
        EXPECT_EQ(pixmap.size(), QSize(pixels, pixels)) << side << " at " << ratio;
        EXPECT_LT(rimWidth(pixmap.toImage()), 1.15) << side << " at " << ratio;
    }
}

class MenuBarControllerTest : public test::ModelTest {
protected:
    void TearDown() override {
        MenuBarController::setTrayAvailableForTesting(std::nullopt);
        qApp->setQuitOnLastWindowClosed(true);
        test::ModelTest::TearDown();
    }
};

namespace {
QStringList warnings;
void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
    warnings << text;
}
} // namespace

TEST_F(MenuBarControllerTest, FollowsThePreferenceAndQuitsWithTheWindowWithoutATray) {
    Pref::registerDefaults();
    MenuBarController::setTrayAvailableForTesting(true);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    MenuBarController controller(*model);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(controller.isInstalled());
    // The item has its icon before it is shown.
    EXPECT_FALSE(warnings.join('\n').contains(QStringLiteral("No Icon set")))
        << warnings.join('\n').toStdString();
    EXPECT_FALSE(qApp->quitOnLastWindowClosed());

    controller.togglePopover();
    EXPECT_TRUE(controller.isPopoverShown());
    Pref::setBool(Pref::showInMenuBar, false);
    EXPECT_FALSE(controller.isInstalled());
    EXPECT_FALSE(controller.isPopoverShown());
    EXPECT_TRUE(qApp->quitOnLastWindowClosed());

    Pref::setBool(Pref::showInMenuBar, true);
    EXPECT_TRUE(controller.isInstalled());

    // No tray: the preference on acts as off.
    MenuBarController::setTrayAvailableForTesting(false);
    controller.preferencesChanged();
    EXPECT_FALSE(controller.isInstalled());
    EXPECT_TRUE(qApp->quitOnLastWindowClosed());
}

// An autostarted program may come up before the panel that hosts tray icons: the item appears
// once the desktop says a tray exists, and goes when it says the tray went, so that closing the
// window still quits when no icon is shown; a tray lost under a shown item is said.
TEST_F(MenuBarControllerTest, TheItemFollowsATrayThatAppearsOrGoesLater) {
    Pref::registerDefaults();
    Pref::setBool(Pref::showInMenuBar, true);
    MenuBarController::setTrayAvailableForTesting(false);
    MenuBarController controller(*model);
    QSignalSpy lost(&controller, &MenuBarController::trayLost);
    EXPECT_FALSE(controller.isInstalled());
    EXPECT_TRUE(qApp->quitOnLastWindowClosed());

    MenuBarController::setTrayAvailableForTesting(true);
    emit controller.trayPresence().changed();
    EXPECT_TRUE(controller.isInstalled());
    EXPECT_FALSE(qApp->quitOnLastWindowClosed());
    EXPECT_EQ(lost.count(), 0);

    MenuBarController::setTrayAvailableForTesting(false);
    emit controller.trayPresence().changed();
    EXPECT_FALSE(controller.isInstalled());
    EXPECT_TRUE(qApp->quitOnLastWindowClosed());
    EXPECT_EQ(lost.count(), 1);

    // The preference turned off is no lost tray.
    MenuBarController::setTrayAvailableForTesting(true);
    emit controller.trayPresence().changed();
    ASSERT_TRUE(controller.isInstalled());
    Pref::setBool(Pref::showInMenuBar, false);
    EXPECT_FALSE(controller.isInstalled());
    EXPECT_EQ(lost.count(), 1);
}

// A scan that ends under the open popover changes its content while it is shown: it stays
// shown, at the new height, on the screen, and opens again after it is closed.
TEST_F(MenuBarControllerTest, APopoverOpenWhileAScanEndsStaysShownAndOpensAgain) {
    Pref::registerDefaults();
    MenuBarController::setTrayAvailableForTesting(true);
    MenuBarController controller(*model);
    QWidget* popover = controller.popoverWindow();
    // With no icon place known it opens at the pointer: near the bottom of the screen it sits
    // above the pointer, where growing downwards would leave the screen.
    const QPoint pointer = QCursor::pos();
    const QRect area = PopupPlacement::availableArea(QPoint(0, 0));
    QCursor::setPos(area.center().x(), area.bottom() - 4);
    controller.togglePopover();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    const int shortHeight = popover->height();

    ASSERT_TRUE(scanToEnd(folderWithFiles("scanned")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover->height() > shortHeight; }))
        << popover->height();
    EXPECT_TRUE(controller.isPopoverShown());
    ASSERT_TRUE(popover->windowHandle());
    EXPECT_TRUE(popover->windowHandle()->isVisible());
    EXPECT_TRUE(area.contains(popover->frameGeometry()));

    controller.togglePopover();
    EXPECT_FALSE(controller.isPopoverShown());
    QTest::qWait(300); // past the guard for the click that closed it
    controller.togglePopover();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(popover));
    EXPECT_GT(popover->height(), shortHeight);
    QCursor::setPos(pointer);
}

// Whether `w` shows the keyboard's ring that a look sees: a line's worth of its pixels change by
// 3:1 when it loses the keys, which come back to it after.
bool ringDrawn(QWidget* w) {
    if (!FocusRing::shows(w))
        return false;
    const QImage ringed = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    w->clearFocus();
    const QImage plain = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    FocusRing::restore(w, true);
    return test::pixelsChangedBy(plain, ringed, FocusRing::kMinimumContrast) >=
           w->width() + w->height();
}

// The popover from the keys, in either scheme: Tab, Shift+Tab and the arrows move a ring over its
// actions, Return and Space press the ringed one, and nothing before a row is ringed.
using PopoverKeysTest = test::InEachScheme<MenuBarControllerTest>;

TEST_P(PopoverKeysTest, TabAndTheArrowsRingItsActionsAndReturnOrSpacePressesTheRingedOne) {
    Pref::registerDefaults();
    MenuBarController::setTrayAvailableForTesting(true);
    MenuBarController controller(*model);
    QWidget* window = controller.popoverWindow();
    controller.togglePopover();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activePopupWidget() == window; }));
    auto* popover = window->findChild<MenuBarPopover*>();
    ASSERT_TRUE(popover);
    // The suggestion's line among the actions, and each action noted instead of run.
    std::vector<std::string> pressed;
    MenuBarPopover::Inputs in = popover->inputs();
    in.cleanableCount = 2;
    in.cleanableBytes = 5'000'000;
    in.onViewCleanup = [&] { pressed.push_back("view"); };
    in.onScan = [&] { pressed.push_back("scan"); };
    in.onOpenMain = [&] { pressed.push_back("open"); };
    in.onPreferences = [&] { pressed.push_back("settings"); };
    in.onQuit = [&] { pressed.push_back("quit"); };
    popover->setInputs(in);
    const std::vector<std::string> order = {"view", "scan", "open", "settings", "quit"};

    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at && at->window() == window ? at : window, k, m);
    };
    // Which action the keys are on: the one a press of Return would run, found by pressing it.
    auto ringed = [&]() -> std::string {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != window || !ringDrawn(focus))
            return "nothing";
        pressed.clear();
        QTest::keyClick(focus, Qt::Key_Return);
        return pressed.size() == 1 ? pressed.front() : "nothing";
    };

    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_TRUE(pressed.empty()) << "a key pressed an action nobody ringed";

    key(Qt::Key_Tab);
    EXPECT_EQ(ringed(), "view");
    for (size_t i = 1; i < order.size(); ++i) {
        key(i % 2 ? Qt::Key_Down : Qt::Key_Tab);
        EXPECT_EQ(ringed(), order[i]) << i;
    }
    key(Qt::Key_Up);
    EXPECT_EQ(ringed(), "settings");
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ringed(), "open");

    pressed.clear();
    key(Qt::Key_Space);
    EXPECT_EQ(pressed, std::vector<std::string>{"open"});

    // The same row holding the keys without its ring (given them by the pointer) presses nothing.
    QWidget* row = QApplication::focusWidget();
    ASSERT_TRUE(row);
    row->clearFocus();
    row->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), row);
    ASSERT_FALSE(FocusRing::shows(row));
    pressed.clear();
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_TRUE(pressed.empty()) << "a key pressed a row that shows no ring";

    // Escape still closes it.
    key(Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return !controller.isPopoverShown(); }));
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, PopoverKeysTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

} // namespace
} // namespace sorvek
