#include "Views/Kit/ClockFollower.h"

#include "Models/Pref.h"
#include "ViewModels/MinuteTicker.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Kit/Palette.h"
#include "Views/Scanning/ScanMain.h"
#include "Views/Settings/MenuBarContent.h"
#include "Views/Start/RecentSection.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace sorvek::test {
namespace {

using namespace std::chrono_literals;

// Every text the labels under `root` show, one after another.
QString shownTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            texts << label->text();
    return texts.join(u'|');
}

class ClockFollowerTest : public ModelTest {
protected:
    SourceLanguage source;
    Date clock = dateFromUnixSeconds(1'700'000'070); // 30 s past a minute's turn
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> jobs;

    // Runs what is waiting, as its time would come; what those jobs schedule waits.
    void runWaitingJobs() {
        auto due = std::move(jobs);
        jobs.clear();
        for (auto& [delay, job] : due)
            job();
    }
};

// The cleanup history, the recent scans, the tray popover's footer and the scan's discoveries
// say how long ago in words that age with the clock. While they are shown, one timer for them
// all wakes just after each turn of the minute and they say it anew; hidden, nothing wakes and
// they are told again when shown.
TEST_F(ClockFollowerTest, RelativeTimesOnShownScreensFollowTheClock) {
    Pref::registerDefaults();
    ModelServices services;
    services.interaction = interaction;
    services.pools = &pools;
    services.now = [this] { return clock; };
    services.runAfter = [this](std::chrono::milliseconds delay, std::function<void()> job) {
        jobs.emplace_back(delay, std::move(job));
    };
    services.notify = [](const QString&, const QString&) {};
    auto own = std::make_unique<SorvekModel>(std::move(services));

    const Date minuteAgo = clock - 60s;
    own->setCleanupHistory({minuteAgo, 1000, 1});
    own->setRecentScans(
        {RecentScan{folderWithFiles("docs"), QStringLiteral("docs"), 1000, minuteAgo}});
    ScanProgress progress;
    progress.discoveries.push_back(
        {QUuid::createUuid(), QStringLiteral("~/big.iso"), 200'000'000, minuteAgo});
    own->setProgress(progress);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    const std::pair<const char*, QWidget*> screens[] = {
        {"cleanup history", new CleanupSidebar(*own, Palette::success, Palette::caution)},
        {"recent scans", new RecentSection(*own)},
        {"tray popover", new MenuBarContent(*own, {})},
        {"scan discoveries", new ScanMain(*own, false)},
    };
    for (const auto& [name, screen] : screens)
        column->addWidget(screen);
    auto expectEverywhere = [&](const QString& age) {
        for (const auto& [name, screen] : screens)
            EXPECT_TRUE(shownTexts(screen).contains(age))
                << name << " shows " << shownTexts(screen).toStdString();
    };
    ASSERT_TRUE(showExposed(window, {1000, 1600}));
    expectEverywhere(QStringLiteral("1 分钟前"));

    // One wake-up for all of them, 30 s away: just after the minute turns.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_GE(jobs.front().first, 30'000ms);
    EXPECT_LE(jobs.front().first, 30'100ms);

    // Four minutes on: each says so, and the next wake-up is again just after the turn.
    clock += 4min;
    runWaitingJobs();
    expectEverywhere(QStringLiteral("5 分钟前"));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_GE(jobs.front().first, 30'000ms);
    EXPECT_LE(jobs.front().first, 30'100ms);

    // Hidden, they neither wake nor change.
    window.hide();
    EXPECT_EQ(own->minuteTicker().holders(), 0);
    clock += 10min;
    runWaitingJobs();
    EXPECT_TRUE(jobs.empty());
    EXPECT_TRUE(shownTexts(screens[0].second).contains(QStringLiteral("5 分钟前")));

    // Shown again, they are told at once and wake again.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectEverywhere(QStringLiteral("15 分钟前"));
    EXPECT_EQ(jobs.size(), 1u);
}

// A cleanup screen with no cleanup in its history shows no time that ages: left alone it wakes
// nothing, as the overview does. The first cleanup's time follows the clock.
TEST_F(ClockFollowerTest, ACleanupHistoryWithoutACleanupWakesNothing) {
    Pref::registerDefaults();
    ModelServices services;
    services.interaction = interaction;
    services.pools = &pools;
    services.now = [this] { return clock; };
    services.runAfter = [this](std::chrono::milliseconds delay, std::function<void()> job) {
        jobs.emplace_back(delay, std::move(job));
    };
    auto own = std::make_unique<SorvekModel>(std::move(services));

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new CleanupSidebar(*own, Palette::success, Palette::caution));
    ASSERT_TRUE(showExposed(window, {400, 900}));
    EXPECT_EQ(own->minuteTicker().holders(), 0);
    EXPECT_TRUE(jobs.empty());

    own->setCleanupHistory({clock - 60s, 1000, 1});
    ASSERT_TRUE(waitUntil([&] { return shownTexts(&window).contains(QStringLiteral("1 分钟前")); }))
        << shownTexts(&window).toStdString();
    EXPECT_EQ(own->minuteTicker().holders(), 1);
    ASSERT_EQ(jobs.size(), 1u);
    clock += 2min;
    runWaitingJobs();
    EXPECT_TRUE(shownTexts(&window).contains(QStringLiteral("3 分钟前")))
        << shownTexts(&window).toStdString();
}

TEST(MinuteTickerTest, WakesJustAfterTheMinuteTurns) {
    struct Case {
        int64_t nanoseconds; // since 1970
        std::chrono::milliseconds wait;
    };
    const Case cases[] = {
        {1'700'000'040'000'000'000, 60'020ms}, // on the turn: the next one
        {1'700'000'070'000'000'000, 30'020ms}, // half-way
        {1'700'000'099'999'000'000, 21ms},     // a millisecond before it
        {-30'000'000'000, 30'020ms},           // before 1970 too
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinuteTicker::untilNextMinute(dateFromUnixNanoseconds(c.nanoseconds)).count(),
                  c.wait.count())
            << c.nanoseconds;
}

} // namespace
} // namespace sorvek::test
