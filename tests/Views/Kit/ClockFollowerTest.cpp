#include "Views/Kit/ClockFollower.h"

#include "Models/Pref.h"
#include "Platform/ClockJumps.h"
#include "Utilities/Formatting.h"
#include "ViewModels/MinuteTicker.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Kit/Palette.h"
#include "Views/Scanning/ScanMain.h"
#include "Views/Settings/MenuBarContent.h"
#include "Views/Start/RecentSection.h"
#include "support/FakeLoginManager.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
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
    // Deaf to the time set by others on the machine, which would add wake-ups of their own.
    ClockJumps quietClock{QDBusConnection(QStringLiteral("no bus")),
                          ClockJumps::TimeSettings::leftOut};

    // A model on `clock` whose timed jobs wait in `jobs`.
    std::unique_ptr<SorvekModel> makeModel(ClockJumps* jumps = nullptr) {
        ModelServices services;
        services.clockJumps = jumps ? jumps : &quietClock;
        services.interaction = interaction;
        services.pools = &pools;
        services.now = [this] { return clock; };
        services.runAfter = [this](std::chrono::milliseconds delay, std::function<void()> job) {
            jobs.emplace_back(delay, std::move(job));
        };
        services.notify = [](const QString&, const QString&) {};
        return std::make_unique<SorvekModel>(std::move(services));
    }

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
    auto own = makeModel();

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
    auto own = makeModel();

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

// The days the texts count turn at midnight in the local time zone: UTC here.
class UtcClock {
public:
    UtcClock() {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcClock() {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

// 2023-11-14 09:00:30 UTC: 14 h 59 min 30 s before midnight.
constexpr int64_t morning = 1'699'952'430;

// Times that read "3 days ago" wake nothing before midnight, however many there are; a scan
// made five minutes ago brings the wake back to the minute's turn, and gone, back to midnight.
TEST_F(ClockFollowerTest, TextsThatWillNotChangeForHoursWakeNothingUntilTheyDo) {
    const UtcClock utc;
    Pref::registerDefaults();
    clock = dateFromUnixSeconds(morning);
    auto own = makeModel();
    own->setCleanupHistory({clock - 72h, 1000, 1});
    const RecentScan old{folderWithFiles("docs"), QStringLiteral("docs"), 1000, clock - 74h};
    own->setRecentScans({old});

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new CleanupSidebar(*own, Palette::success, Palette::caution));
    column->addWidget(new RecentSection(*own));
    ASSERT_TRUE(showExposed(window, {1000, 1600}));
    ASSERT_EQ(shownTexts(&window).count(QStringLiteral("3 天前")), 2)
        << shownTexts(&window).toStdString();
    EXPECT_EQ(own->minuteTicker().holders(), 2);
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().first, 53'970'020ms); // midnight, and a little
    jobs.clear();

    own->setRecentScans(
        {RecentScan{folderWithFiles("new"), QStringLiteral("new"), 1000, clock - 5min}, old});
    ASSERT_TRUE(waitUntil([&] { return shownTexts(&window).contains(QStringLiteral("5 分钟前")); }))
        << shownTexts(&window).toStdString();
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().first, 30'020ms);

    // Woken at the turn, it wakes again at the next one.
    clock += 30s;
    runWaitingJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.back().first, 60'020ms);

    own->setRecentScans({old});
    ASSERT_TRUE(waitUntil([&] { return !shownTexts(&window).contains(QStringLiteral("分钟前")); }))
        << shownTexts(&window).toStdString();
    EXPECT_EQ(jobs.back().first, 53'940'020ms);
}

// The wake-up's timer runs on a clock that stops while the machine sleeps and ignores the time
// being set: after a night's sleep it would still be hours away, and the texts hours behind.
// Woken (the login manager's signal) or with the time set, the shown texts say it anew at once,
// those that were never to change too, and one wake-up is worked out again from the clock.
// Hidden, such news wakes nothing.
TEST_F(ClockFollowerTest, AfterASleepOrTheTimeSetTheTextsAreRightAtOnce) {
    const UtcClock utc;
    Pref::registerDefaults();
    test::PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    test::FakeLoginManager login(bus);
    ASSERT_TRUE(login.ok());
    const QDBusConnection client = bus.connect(QStringLiteral("client"));

    struct Case {
        const char* what;
        std::chrono::seconds ago; // the scan, before the clock moves
        std::chrono::seconds moved;
        bool woken; // told by the login manager; else the time was set
        const char* before;
        const char* after;
        std::chrono::milliseconds nextWake;
    };
    const Case cases[] = {
        {"a night's sleep", 5min, 8h, true, "5 分钟前", "8 小时前", 3'300'020ms},
        {"the time set a day on", 2h, 24h, false, "2 小时前", "昨天 07:00", 53'970'020ms},
        // A date that was never to change, and woke nothing, counts days again.
        {"the time set six days back", 8 * 24h, -6 * 24h, false, "11/6", "2 天前", 53'970'020ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock = dateFromUnixSeconds(morning);
        jobs.clear();
        // The time set by others is left out: this one tells only what the test sets off.
        ClockJumps jumps(client, ClockJumps::TimeSettings::leftOut);
        auto own = makeModel(&jumps);
        own->setRecentScans(
            {RecentScan{folderWithFiles("docs"), QStringLiteral("docs"), 1000, clock - c.ago}});
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new RecentSection(*own));
        ASSERT_TRUE(showExposed(window, {1000, 1600}));
        ASSERT_TRUE(shownTexts(&window).contains(QString::fromUtf8(c.before)))
            << shownTexts(&window).toStdString();
        const size_t waiting = jobs.size();

        // The clock moves on without the timer having woken.
        clock += c.moved;
        if (c.woken)
            login.prepareForSleep(false);
        else
            emit jumps.jumped();
        ASSERT_TRUE(waitUntil([&] {
            return shownTexts(&window).contains(QString::fromUtf8(c.after));
        })) << shownTexts(&window).toStdString();
        // One wake-up more, for the next change; the earlier one, come late, does nothing.
        ASSERT_EQ(jobs.size(), waiting + 1);
        EXPECT_EQ(jobs.back().first, c.nextWake);
        const QString after = shownTexts(&window);
        jobs.erase(jobs.begin() + waiting, jobs.end());
        runWaitingJobs();
        EXPECT_TRUE(jobs.empty());
        EXPECT_EQ(shownTexts(&window), after);

        // Hidden, it wakes nothing.
        window.hide();
        login.prepareForSleep(false);
        ASSERT_TRUE(login.reached(client));
        QCoreApplication::sendPostedEvents();
        emit jumps.jumped();
        EXPECT_TRUE(jobs.empty());
    }
}

// When a relative time next reads otherwise: the minute's turn while it counts minutes, the
// next hour since the event until midnight, then midnight or the day's count turning.
TEST(RelativeTimeChanges, FollowTheStepsTheTextTakes) {
    const UtcClock utc;
    const Date now = dateFromUnixSeconds(morning);
    struct Case {
        std::chrono::seconds ago;
        std::optional<std::chrono::seconds> changesIn;
    };
    const Case cases[] = {
        {5min, 30s},              // "5 min ago": the minute's turn
        {2h + 15min, 45min},      // "2 hours ago" till 3 h have passed
        {10h, 14h + 59min + 30s}, // "yesterday 23:00:30" till midnight
        {72h, 14h + 59min + 30s}, // "3 days ago" till midnight
        {71h, 1h},                // "2 days ago" till three have passed
        {8 * 24h, std::nullopt},  // the month and day: never
    };
    for (const Case& c : cases) {
        const std::optional<Date> at = Formatting::relativeTimeChanges(now - c.ago, now);
        ASSERT_EQ(at.has_value(), c.changesIn.has_value()) << c.ago.count();
        if (at) {
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(*at - now).count(),
                      c.changesIn->count())
                << c.ago.count();
        }
    }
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
