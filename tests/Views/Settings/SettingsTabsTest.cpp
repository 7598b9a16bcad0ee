#include "Models/CleanupExclusionsStore.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Platform/AppMetadataProvider.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/IgnoredPathRows.h"
#include "Views/Cleanup/IgnoredPathsList.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Settings/AdvancedSettings.h"
#include "Views/Settings/CleanupSettings.h"
#include "Views/Settings/GeneralSettings.h"
#include "Views/Settings/PrefToggle.h"
#include "Views/Settings/ScanSettings.h"
#include "Views/Settings/SettingsStepper.h"
#include "Views/Settings/SettingsView.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/TreeBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

class SettingsTabsTest : public test::ModelTest {
protected:
    void SetUp() override {
        test::ModelTest::SetUp();
        Pref::registerDefaults();
        Formatting::setUseBinaryUnits(false);
    }
    void TearDown() override {
        Formatting::setUseBinaryUnits(false);
        test::ModelTest::TearDown();
    }

    // The settings view alone in a shown top-level window, as the application shows it.
    SettingsView* showInWindow(QWidget& window) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new SettingsView(*model);
        layout->addWidget(view);
        return test::showExposed(window, window.sizeHint()) ? view : nullptr;
    }

    struct Counts {
        int sizeUnit = 0, login = 0, language = 0;
        std::optional<SizeUnit> lastUnit;
    };
    GeneralSettings::Handlers counting(Counts& c) {
        return {[&c](SizeUnit u) {
                    ++c.sizeUnit;
                    c.lastUnit = u;
                    Formatting::setUseBinaryUnits(u == SizeUnit::binary);
                },
                [&c](bool) { ++c.login; }, [&c](AppLanguage) { ++c.language; }};
    }
};

TEST_F(SettingsTabsTest, BuildingTheGeneralTabRunsNoHandler) {
    Preferences::setValue(Pref::sizeUnit, QStringLiteral("GiB"));
    Pref::setBool(Pref::launchAtLogin, true);
    Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
    Counts counts;
    GeneralSettings general(*model, nullptr, counting(counts));
    EXPECT_EQ(counts.sizeUnit + counts.login + counts.language, 0);
    EXPECT_EQ(general.sizeUnitPicker()->currentText(), QStringLiteral("GiB"));
    EXPECT_TRUE(general.launchAtLoginToggle()->isOn());

    // A change of an unrelated preference runs none either.
    Pref::setBool(Pref::skipHidden, true);
    EXPECT_EQ(counts.sizeUnit + counts.login + counts.language, 0);
}

TEST_F(SettingsTabsTest, ChoosingGiBSwitchesTheUnitAndItsNoteAndBack) {
    Counts counts;
    GeneralSettings general(*model, nullptr, counting(counts));
    EXPECT_EQ(general.sizeUnitNote()->text(), GeneralSettings::sizeUnitNoteText(SizeUnit::decimal));
    general.sizeUnitPicker()->setCurrentIndex(general.sizeUnitPicker()->findText("GiB"));
    EXPECT_EQ(counts.sizeUnit, 1);
    EXPECT_TRUE(Formatting::useBinaryUnits());
    EXPECT_EQ(Pref::currentSizeUnit(), SizeUnit::binary);
    EXPECT_EQ(general.sizeUnitNote()->text(), GeneralSettings::sizeUnitNoteText(SizeUnit::binary));
    EXPECT_NE(GeneralSettings::sizeUnitNoteText(SizeUnit::binary),
              GeneralSettings::sizeUnitNoteText(SizeUnit::decimal));

    general.sizeUnitPicker()->setCurrentIndex(general.sizeUnitPicker()->findText("GB"));
    EXPECT_EQ(counts.sizeUnit, 2);
    EXPECT_FALSE(Formatting::useBinaryUnits());
}

TEST_F(SettingsTabsTest, CancellingTheResetChangesNothingAndAResetShowsTheDefaults) {
    Counts counts;
    GeneralSettings general(*model, nullptr, counting(counts));
    CleanupSettings cleanup(*model);
    AdvancedSettings advanced(*model);
    Preferences::setValue(Pref::sizeUnit, QStringLiteral("GiB"));
    Pref::setInteger(Pref::activeRepoDays, 14);
    Pref::setInteger(Pref::unusedAppDays, 120);
    Pref::setBool(Pref::notifyCleanupDone, false);
    Pref::setLargeFileThresholdGB(20);
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    counts = {};

    interaction->answers = {1}; // 取消
    advanced.confirmReset();
    ASSERT_EQ(interaction->alerts.size(), 1u);
    EXPECT_EQ(interaction->alerts[0].buttons, (QStringList{L("恢复默认"), L("取消")}));
    EXPECT_EQ(Pref::integerValue(Pref::activeRepoDays), 14);
    EXPECT_EQ(cleanup.activeDaysStepper()->value(), 14);
    EXPECT_EQ(Pref::currentSizeUnit(), SizeUnit::binary);
    EXPECT_EQ(counts.sizeUnit, 0);

    interaction->answers = {0}; // 恢复默认
    advanced.confirmReset();
    EXPECT_EQ(cleanup.activeDaysStepper()->value(), 90);
    EXPECT_EQ(cleanup.unusedDaysStepper()->value(), 30);
    EXPECT_TRUE(cleanup.notifyToggle()->isOn());
    EXPECT_TRUE(cleanup.largeFileToggle()->isOn());
    EXPECT_EQ(cleanup.thresholdSlider()->value(), 5);
    EXPECT_EQ(cleanup.thresholdText()->text(), QStringLiteral("> 5 GB"));
    EXPECT_EQ(general.sizeUnitPicker()->currentText(), QStringLiteral("GB"));
    EXPECT_EQ(general.appearancePicker()->currentIndex(), 0);
    EXPECT_EQ(general.languagePicker()->currentIndex(), 0);
    EXPECT_EQ(counts.sizeUnit, 1); // the reset changed the unit while the tab was shown
    EXPECT_FALSE(Formatting::useBinaryUnits());
    EXPECT_TRUE(Pref::boolValue(Pref::hasCompletedOnboarding));
}

TEST_F(SettingsTabsTest, RestoringAnIgnoredPathWithoutAScanRunsNoAnalysis) {
    CleanupExclusionsStore::add({"/home/a/node_modules", "/home/b/cache"});
    model->setCleanupExclusions({"/home/a/node_modules", "/home/b/cache"});
    CleanupSettings cleanup(*model);
    ASSERT_NE(dynamic_cast<IgnoredPathsList*>(cleanup.ignoredContent()), nullptr);
    const int token = model->cleanupToken();

    cleanup.restore("/home/a/node_modules");
    EXPECT_EQ(model->cleanupExclusions(), (SorvekModel::PathSet{"/home/b/cache"}));
    EXPECT_EQ(CleanupExclusionsStore::load(), (CleanupExclusionsStore::Paths{"/home/b/cache"}));
    EXPECT_EQ(model->cleanupToken(), token);
    EXPECT_FALSE(model->isAnalyzingCleanup());

    cleanup.restoreAll();
    EXPECT_TRUE(model->cleanupExclusions().empty());
    EXPECT_TRUE(CleanupExclusionsStore::load().empty());
    EXPECT_EQ(model->cleanupToken(), token);
    // Back to the hint.
    auto* hint = qobject_cast<QLabel*>(cleanup.ignoredContent());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), L("在清理页对某项点「忽略」后会记在这里，不再进入建议"));
}

// Restoring one of many ignored paths from the keys leaves the list where it was: the same
// lines in view, the keys and the ring on the line that took the restored one's place.
TEST_F(SettingsTabsTest, RestoringAnIgnoredPathKeepsTheListWhereItWas) {
    FocusRing::followFocusChanges();
    std::vector<std::string> paths;
    for (int i = 0; i < 2'000; ++i)
        paths.push_back("/srv/p" + std::to_string(10'000 + i) + "/cache");
    CleanupExclusionsStore::add(paths);
    model->setCleanupExclusions(SorvekModel::PathSet(paths.begin(), paths.end()));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* cleanup = new CleanupSettings(*model);
    layout->addWidget(cleanup);
    ASSERT_TRUE(test::showExposed(window, {540, 760}));
    auto* list = dynamic_cast<IgnoredPathsList*>(cleanup->ignoredContent());
    ASSERT_NE(list, nullptr);
    IgnoredPathRows* rows = list->rows();
    rows->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(rows, Qt::Key_PageDown);
    const int at = rows->currentRow();
    const int scrolled = rows->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    ASSERT_TRUE(rows->ringsCurrent());
    const std::string restored = paths[size_t(at)];
    const std::string next = paths[size_t(at) + 1];

    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_EQ(model->cleanupExclusions().size(), 1'999u);
    EXPECT_EQ(model->cleanupExclusions().count(restored), 0u);
    EXPECT_EQ(cleanup->ignoredContent(), static_cast<QWidget*>(list));
    EXPECT_TRUE(rows->hasFocus());
    EXPECT_EQ(rows->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(rows->currentRow(), at);
    EXPECT_EQ(rows->paths()[size_t(at)], next);
    EXPECT_TRUE(rows->ringsCurrent());
    EXPECT_TRUE(rows->viewport()->rect().contains(rows->rowRect(at)));
    CleanupExclusionsStore::flush();
    EXPECT_EQ(CleanupExclusionsStore::load().count(restored), 0u);
}

// Tab reaches the ignored paths where they stand: after the rules above them, before the
// notification below.
TEST_F(SettingsTabsTest, TabReachesTheIgnoredPathsWhereTheyStand) {
    FocusRing::followFocusChanges();
    CleanupExclusionsStore::add({"/srv/a/cache", "/srv/b/cache"});
    model->setCleanupExclusions({"/srv/a/cache", "/srv/b/cache"});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* cleanup = new CleanupSettings(*model);
    layout->addWidget(cleanup);
    ASSERT_TRUE(test::showExposed(window, {540, 760}));
    auto* list = dynamic_cast<IgnoredPathsList*>(cleanup->ignoredContent());
    ASSERT_NE(list, nullptr);
    window.activateWindow();
    QCheckBox* notify = cleanup->notifyToggle()->toggle();
    notify->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(notify->hasFocus());
    QTest::keyClick(notify, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(list->rows()->hasFocus());
    EXPECT_TRUE(list->rows()->ringsCurrent());
    QTest::keyClick(list->rows(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(list->restoreAllButton()->hasFocus());
    QTest::keyClick(list->restoreAllButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(list->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(cleanup->isAncestorOf(QApplication::focusWidget()));
    EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget*>(notify));
}

TEST_F(SettingsTabsTest, DependentControlsAreGreyedOutButKeepTheirValues) {
    ScanSettings scan;
    EXPECT_FALSE(SettingsTab::isAvailable(scan.locationRow()));
    EXPECT_FALSE(scan.locationField()->text().isEmpty());
    scan.launchPicker()->setCurrentIndex(1); // autoScan
    EXPECT_EQ(Pref::currentLaunchBehavior(), LaunchBehavior::autoScan);
    EXPECT_TRUE(SettingsTab::isAvailable(scan.locationRow()));
    scan.locationField()->setText(QString());
    emit scan.locationField()->textEdited(QString());
    EXPECT_EQ(Pref::defaultLocationPath(), QString()); // an empty field stores an empty path

    EXPECT_FALSE(SettingsTab::isAvailable(scan.intervalRow()));
    scan.reminderToggle()->toggle()->setChecked(true);
    EXPECT_TRUE(SettingsTab::isAvailable(scan.intervalRow()));

    CleanupSettings cleanup(*model);
    EXPECT_TRUE(SettingsTab::isAvailable(cleanup.activeDaysStepper()));
    cleanup.activeProjectsToggle()->toggle()->setChecked(false);
    EXPECT_FALSE(SettingsTab::isAvailable(cleanup.activeDaysStepper()));
    EXPECT_EQ(cleanup.activeDaysStepper()->value(), 90);
    cleanup.largeFileToggle()->toggle()->setChecked(false);
    EXPECT_FALSE(SettingsTab::isAvailable(cleanup.thresholdBlock()));
}

TEST_F(SettingsTabsTest, SteppersStayInTheirBoundsAndSteps) {
    CleanupSettings cleanup(*model);
    SettingsStepper* active = cleanup.activeDaysStepper();
    active->showValue(14);
    active->stepBy(-1);
    active->stepBy(-1);
    EXPECT_EQ(active->value(), 7);
    EXPECT_EQ(Pref::integerValue(Pref::activeRepoDays), 7);
    active->showValue(364);
    active->stepBy(1);
    EXPECT_EQ(active->value(), 365);
    active->stepBy(1);
    EXPECT_EQ(active->value(), 365);

    SettingsStepper* unused = cleanup.unusedDaysStepper();
    unused->stepBy(1);
    EXPECT_EQ(unused->value(), 60);
    EXPECT_EQ(Pref::integerValue(Pref::unusedAppDays), 60);
}

class RecordedUse : public SystemAppMetadataProvider {
public:
    bool recordsLastUse() const override { return true; }
};

// Without last-use records no application is ever found unused: the number is greyed out and
// a line says why.
TEST_F(SettingsTabsTest, UnusedAppsDaysAreOffWhereNothingRecordsLastUse) {
    struct Case {
        const char* what;
        std::shared_ptr<const AppMetadataProvider> provider; // null: this platform's own
        bool available;
    } cases[] = {
        {"this platform", nullptr, false},
        {"a platform that records use", std::make_shared<RecordedUse>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppMetadataProvider::setCurrent(c.provider);
        CleanupSettings cleanup(*model);
        EXPECT_EQ(SettingsTab::isAvailable(cleanup.unusedDaysStepper()), c.available);
        if (c.available) {
            EXPECT_EQ(cleanup.unusedAppsNote(), nullptr);
            continue;
        }
        ASSERT_NE(cleanup.unusedAppsNote(), nullptr);
        EXPECT_TRUE(cleanup.unusedAppsNote()->isVisibleTo(&cleanup));
        EXPECT_EQ(cleanup.unusedAppsNote()->text(),
                  L("系统不记录应用的上次打开时间，此项设置不会生效"));
        // Other preferences changing never bring it back.
        Pref::setInteger(Pref::unusedAppDays, 60);
        Pref::setBool(Pref::excludeActiveGit, false);
        EXPECT_FALSE(SettingsTab::isAvailable(cleanup.unusedDaysStepper()));
    }
    AppMetadataProvider::setCurrent(nullptr);
}

// Linux has no gate on disk access: the Advanced tab's row says there is nothing to check and
// offers no button to check again.
TEST_F(SettingsTabsTest, TheDiskAccessRowHasNothingToCheck) {
    AdvancedSettings advanced(*model);
    QStringList labels;
    for (const QLabel* label : advanced.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(L("无需检查"))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.contains(L("已授予完整磁盘访问")));
    QStringList buttons;
    for (const QAbstractButton* button : advanced.findChildren<QAbstractButton*>())
        buttons << button->text();
    EXPECT_FALSE(buttons.contains(L("重新检查"))) << buttons.join(u'|').toStdString();
}

// The large-file slider counts whole units of the size unit (truncated), its text and scale
// name that unit, and what it stores stays gigabytes of 10^9 bytes.
// Whether the new-large-file alert reports a new file of `size` bytes under a root of its own,
// with the threshold the preferences hold now, as a finished scan checks it.
bool alertReports(int64_t size) {
    static int roots = 0;
    const std::string root = "/data/alert-" + std::to_string(++roots);
    auto scanned = [&](bool withFile) {
        test::TreeBuilder tree(root);
        if (withFile)
            tree.file(tree.root(), "new.bin", size);
        return tree.finish();
    };
    int posts = 0;
    auto post = [&](const QString&, const QString&) { ++posts; };
    // The first scan of a root only records what it holds.
    SorvekModel::checkNewLargeFiles(scanned(false), root, Pref::largeFileThresholdBytes(), {},
                                    post);
    SorvekModel::checkNewLargeFiles(scanned(true), root, Pref::largeFileThresholdBytes(), {}, post);
    return posts == 1;
}

// The slider stops at whole units of the size unit; its label states the threshold the alert
// checks, rounded up to a hundredth of the unit: a file larger than the figure shown is
// reported, and a figure a hundredth lower would be untrue (a file above it is not reported).
TEST_F(SettingsTabsTest, TheLargeFileSliderFollowsTheSizeUnit) {
    CleanupSettings cleanup(*model);
    constexpr int64_t gib = 1073741824;
    auto inGB = [](double gibs) { return gibs * double(gib) / 1e9; };
    const struct {
        const char* unit;
        double stored;
        int position;
        const char* text;
    } cases[] = {
        {"GB", 5.0, 5, "> 5 GB"},          {"GiB", 5.0, 4, "> 4.66 GiB"}, // the default: 4.657 GiB
        {"GiB", inGB(5), 5, "> 5 GiB"},    {"GB", inGB(5), 5, "> 5.37 GB"},
        {"GiB", 3.0, 2, "> 2.8 GiB"},      // 2.794 GiB: up, not to the nearer 2.79
        {"GiB", inGB(15), 15, "> 15 GiB"}, // checked as a byte less
        {"GB", 12.5, 12, "> 12.5 GB"},     {"GiB", 60.0, 50, "> 55.88 GiB"},
        {"GB", 1.0, 1, "> 1 GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.stored));
        Preferences::setValue(Pref::sizeUnit, QString::fromLatin1(c.unit));
        Pref::setLargeFileThresholdGB(c.stored);
        EXPECT_EQ(cleanup.thresholdSlider()->value(), c.position);
        const QString text = cleanup.thresholdText()->text();
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_EQ(cleanup.thresholdScale(),
                  (QStringList{QStringLiteral("1 ") + c.unit, QStringLiteral("50 ") + c.unit}));

        // What the label says against what the alert reports.
        const QStringList parts = text.split(u' ');
        ASSERT_EQ(parts.size(), 3);
        const int64_t unit = parts[2] == QStringLiteral("GiB") ? gib : 1'000'000'000;
        const auto hundredths = int64_t(std::llround(parts[1].toDouble() * 100));
        const int64_t shown = hundredths * unit / 100;
        const int64_t lower = (hundredths - 1) * unit / 100;
        EXPECT_TRUE(alertReports(shown + 1)) << "larger than " << text.toStdString();
        EXPECT_FALSE(alertReports(lower + 1)) << "a hundredth lower is said too soon";
    }

    // Moved while the unit is GiB: whole GiB, kept as gigabytes of 10^9 bytes.
    Preferences::setValue(Pref::sizeUnit, QStringLiteral("GiB"));
    cleanup.thresholdSlider()->setValue(10);
    EXPECT_DOUBLE_EQ(Preferences::value(Pref::largeFileThresholdGB).toDouble(),
                     10.0 * 1073741824 / 1e9);
    EXPECT_EQ(cleanup.thresholdText()->text(), QStringLiteral("> 10 GiB"));
    Preferences::setValue(Pref::sizeUnit, QStringLiteral("GB"));
    cleanup.thresholdSlider()->setValue(12);
    EXPECT_DOUBLE_EQ(Preferences::value(Pref::largeFileThresholdGB).toDouble(), 12.0);
    EXPECT_EQ(cleanup.thresholdText()->text(), QStringLiteral("> 12 GB"));
}

TEST_F(SettingsTabsTest, ClearingRecentEmptiesTheModelAndTheStore) {
    RecentScansStore::add("/home/x", QStringLiteral("x"), 10);
    model->setRecentScans(RecentScansStore::load());
    AdvancedSettings advanced(*model);
    advanced.clearRecent();
    EXPECT_TRUE(model->recentScans().empty());
    EXPECT_TRUE(RecentScansStore::load().empty());

    advanced.openConfigFolder();
    ASSERT_EQ(interaction->opened.size(), 1u);
    EXPECT_EQ(interaction->opened[0], dataFolder());
}

TEST_F(SettingsTabsTest, TheWindowHasFourTabsAndIsRebuiltInANewLanguage) {
    SettingsView view(*model);
    ASSERT_EQ(view.tabs()->count(), 4);
    EXPECT_EQ(view.width(), 540);
    QTabWidget* before = view.tabs();
    Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
    ASSERT_TRUE(test::waitUntil([&] { return view.tabs() != before; }, 5000));
    EXPECT_EQ(view.tabs()->count(), 4);
    Pref::applyAppLanguage(AppLanguage::system);
}

// The settings window as shown, in English: each tab shows all of its text, and the window
// is as tall as the tab shown, growing and shrinking as the tabs change; a tab taller than the
// screen leaves the window as tall as the screen, and scrolls.
TEST_F(SettingsTabsTest, ShownWindowFitsEachTabAndCutsNoText) {
    L10nOverride::set(QStringLiteral("en"));
    QWidget window(nullptr, Qt::Window);
    SettingsView* view = showInWindow(window);
    ASSERT_TRUE(view);
    const QRect screen = window.screen()->availableGeometry();
    QTabWidget* tabs = view->tabs();
    // The tallest tab first, so every later one must shrink the window.
    for (int index : {1, 2, 0, 3, 1, 0}) {
        tabs->setCurrentIndex(index);
        QTest::qWait(50);
        auto* scroller = qobject_cast<QScrollArea*>(tabs->currentWidget());
        ASSERT_TRUE(scroller);
        QWidget* page = scroller->widget();
        const std::string what = tabs->tabText(index).toStdString();
        EXPECT_EQ(window.width(), 540) << what;
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << what;
        const int needed = page->hasHeightForWidth() ? page->heightForWidth(page->width())
                                                     : page->sizeHint().height();
        EXPECT_GE(page->height(), needed) << what;
        // A few pixels are the tab widget's own allowance for a frame the document mode omits.
        if (window.frameGeometry().height() < screen.height())
            EXPECT_LE(std::abs(scroller->height() - needed), 6)
                << what << ": window does not fit the tab";
        else // what the window cannot show is scrolled to
            EXPECT_EQ(scroller->verticalScrollBar()->maximum(),
                      needed - scroller->viewport()->height())
                << what;
        const QRect shown = page->rect();
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QString text = label->text().left(40).toHtmlEscaped();
            const QRect at(label->mapTo(page, QPoint(0, 0)), label->size());
            EXPECT_TRUE(shown.contains(at))
                << what << ": \"" << text.toStdString() << "\" lies outside the tab";
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << what << ": \"" << text.toStdString() << "\" is cut";
            else
                EXPECT_GE(label->contentsRect().width(),
                          label->fontMetrics().horizontalAdvance(label->text()))
                    << what << ": \"" << text.toStdString() << "\" is cut";
        }
    }
    L10nOverride::followSystem();
}

// Choosing a taller tab keeps the window on its screen: it moves up, and where the screen is
// shorter than the tab (a small screen at a large scale) it stays as tall as the screen and the
// tab scrolls.
TEST_F(SettingsTabsTest, ATallerTabKeepsTheWindowOnTheScreen) {
    L10nOverride::set(QStringLiteral("en"));
    QWidget window(nullptr, Qt::Window);
    SettingsView* view = showInWindow(window);
    ASSERT_TRUE(view);
    const QRect screen = window.screen()->availableGeometry();
    QTabWidget* tabs = view->tabs();
    const int general = window.frameGeometry().height();
    // Low on the screen, with just room for the first tab.
    window.move(screen.left() + 20, screen.bottom() + 1 - general - 10);
    QTest::qWait(20);
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().height() > general; }, 1000));
    QTest::qWait(20);
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().bottom() << " below " << screen.bottom();

    auto* scroller = qobject_cast<QScrollArea*>(tabs->currentWidget());
    ASSERT_TRUE(scroller);
    const int tall = scroller->widget()->sizeHint().height();
    const QRect shortScreen(screen.left(), screen.top() + 40, screen.width(), tall / 2 + 100);
    SettingsView::keepInside(window, shortScreen);
    QTest::qWait(20);
    EXPECT_TRUE(shortScreen.contains(window.frameGeometry()));
    EXPECT_GE(scroller->widget()->height(), tall);
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(),
              scroller->widget()->height() - scroller->viewport()->height());
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
    L10nOverride::followSystem();
}

// The ignored paths in the cleanup tab as shown: whatever the language and the path's length,
// every restore button shows its whole text inside the tab, and a long path elides instead.
TEST_F(SettingsTabsTest, ShownIgnoredPathsKeepTheirButtonsWholeInEachLanguage) {
    const std::string shortPath = "/home/a/.cache";
    const std::string longPath =
        "/home/a/Projects/a-rather-long-project-name/packages/frontend/node_modules";
    CleanupExclusionsStore::add({shortPath, longPath});
    model->setCleanupExclusions({shortPath, longPath});
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        L10nOverride::set(QString::fromLatin1(language));
        QWidget window(nullptr, Qt::Window);
        SettingsView* view = showInWindow(window);
        ASSERT_TRUE(view);
        view->tabs()->setCurrentIndex(2);
        QTest::qWait(50);
        QWidget* page = view->tabs()->currentWidget();
        auto* list = page->findChild<IgnoredPathsList*>();
        ASSERT_NE(list, nullptr);
        QAbstractScrollArea* scroll = list->rows();
        ASSERT_NE(scroll, nullptr);
        // Whether `child` spans no further left or right than `container` shows.
        auto across = [](const QWidget* child, const QWidget* container) {
            const int left = child->mapTo(container, QPoint(0, 0)).x();
            return child->isVisible() && left >= 0 && left + child->width() <= container->width();
        };
        std::vector<QAbstractButton*> buttons = list->restoreButtons();
        buttons.push_back(list->restoreAllButton());
        for (QAbstractButton* button : buttons) {
            const std::string what = button->text().toStdString();
            EXPECT_TRUE(across(button, page)) << what;
            EXPECT_TRUE(across(button, list)) << what;
            // A row's button also within what the list's scrolling area shows.
            if (button != list->restoreAllButton()) {
                EXPECT_TRUE(across(button, scroll->viewport())) << what;
            }
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << what;
        }
        for (ToneLabel* label : list->findChildren<ToneLabel*>()) {
            if (label->text() != Formatting::tildePath(longPath))
                continue;
            EXPECT_TRUE(across(label, page));
            EXPECT_LT(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << "the long path is expected to elide";
        }
    }
    L10nOverride::followSystem();
}

} // namespace
} // namespace sorvek
