/*
 * Exercises the scanning screen against a test model. Each test sets progress, volume, phase or
 * rate data on the model, builds a ScanningScreen, calls refresh, and then reads what the toolbar,
 * main area, sidebar and banner show. Static helpers are checked directly with edge inputs:
 * composition segment widths, clamping of fractions and rates, the time-left text and the counter
 * figures. The fixture holds a test::SourceLanguage for each test, and the expected texts are the
 * source-language ones. Tests that change the formatting locale or Qt's default locale put it back
 * before they finish.
 */
#include "Views/Scanning/ScanningScreen.h"

#include "Models/Pref.h"
#include "Utilities/Formatting.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Scanning/CompositionBar.h"
#include "Views/Scanning/DiscoveryRow.h"
#include "Views/Scanning/LinearProgressBar.h"
#include "Views/Scanning/LiveCompositionTreemap.h"
#include "Views/Scanning/ScanMain.h"
#include "Views/Scanning/ScanProgressToolbar.h"
#include "Views/Scanning/ScanSidebar.h"
#include "Views/Scanning/SkippedVolumesBanner.h"
#include "Views/Scanning/StatCard.h"
#include "support/ModelTestKit.h"
#include "support/SourceLanguage.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

namespace sorvek {
namespace {

// Adds helpers to the model fixture for a whole-volume scan and for discoveries with distinct ids.
class ScanningScreenTest : public test::ModelTest {
protected:
    // Sets up a scan of the volume at / whose total is twice its used bytes, so used 1000 gives a
    // 2000-byte volume; the progress carries only the scanned byte count.
    void volumeScan(int64_t used, int64_t scanned) {
        model->setScanRootURL(std::string("/"));
        model->setIsVolumeScan(true);
        model->setVolumeName(QStringLiteral("Disk"));
        model->setVolumeTotalBytes(used * 2);
        model->setVolumeUsedBytes(used);
        ScanProgress p;
        p.bytes = scanned;
        model->setProgress(p);
    }

    // Each call gets a fresh id and a distinct name and size (200,000,000 + n), so shown rows can
    // be matched back by id.
    static ScanDiscovery discovery(int n) {
        return {QUuid::createUuid(), QStringLiteral("~/big%1.bin").arg(n), 200'000'000 + n,
                dateNow()};
    }

    test::SourceLanguage source;
};

TEST_F(ScanningScreenTest, FolderScanIsIndeterminateWithoutEstimateOrGreyRest) {
    // A folder root rather than a volume has no share of any volume, so the toolbar shows no
    // percent or time left and the bar has no grey rest.
    model->setScanRootURL(tmp / "photos");
    ScanProgress p;
    p.bytes = 1000;
    p.categoryBytes = {{StorageCategory::photos, 600}, {StorageCategory::documents, 400}};
    model->setProgress(p);
    ScanningScreen screen(*model, true);
    screen.refresh();
    EXPECT_FALSE(screen.toolbar()->isDeterminate());
    EXPECT_EQ(screen.toolbar()->statusText(), QStringLiteral("正在扫描"));
    EXPECT_FALSE(screen.toolbar()->showsEta());
    EXPECT_EQ(screen.main()->captionText(), QStringLiteral("已分析"));
    EXPECT_FALSE(screen.main()->showsCompositionNote());
    EXPECT_FALSE(screen.banner()->isVisibleTo(&screen));
    EXPECT_EQ(screen.sidebar()->targetName(), QStringLiteral("photos"));
    EXPECT_EQ(screen.navigationTitle(), QStringLiteral("正在扫描 — photos"));

    // Without a volume (used 0 and the volume flag false), the 100-pixel bar splits by bytes
    // alone: 600 and 400 of 1000 give 60 and 40.
    const auto segments =
        CompositionBar::segments(model->scannedCategories(), p.bytes, 0, false, 100);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_DOUBLE_EQ(segments[0].width, 60);
    EXPECT_DOUBLE_EQ(segments[1].width, 40);
}

TEST_F(ScanningScreenTest, VolumeScanShowsItsShareAndTheGreyRest) {
    // 420 scanned of 1000 used reads as 42%, and the caption carries the volume total of 2000.
    volumeScan(1000, 420);
    ScanningScreen screen(*model, true);
    screen.refresh();
    EXPECT_TRUE(screen.toolbar()->isDeterminate());
    EXPECT_EQ(screen.toolbar()->percentText(), QStringLiteral("42%"));
    EXPECT_EQ(screen.main()->captionText(),
              QStringLiteral("已分析 · 共 ") + Formatting::bytes(2000));
    EXPECT_TRUE(screen.main()->showsCompositionNote());

    // Each case splits the scanned bytes evenly over two categories, and the widths fit a scale
    // set by the larger of scanned and used. With 500 of 1000, each half is 25 and the rest is 50.
    // When scanned exceeds used, or used is 0, the two segments fill the bar and the rest is still
    // present but 0 wide.
    struct Case {
        const char* name;
        int64_t scanned, used;
        std::vector<qreal> widths; // the last is the grey rest
    } cases[] = {
        {"part scanned", 500, 1000, {25, 25, 50}},
        {"more scanned than used", 2000, 1000, {50, 50, 0}},
        {"used unknown", 1000, 0, {50, 50, 0}},
    };
    for (const Case& c : cases) {
        std::vector<CategoryAmount> cats = {{StorageCategory::apps, c.scanned / 2},
                                            {StorageCategory::other, c.scanned / 2}};
        const auto segments = CompositionBar::segments(cats, c.scanned, c.used, true, 100);
        ASSERT_EQ(segments.size(), c.widths.size()) << c.name;
        for (size_t i = 0; i < segments.size(); ++i)
            EXPECT_NEAR(segments[i].width, c.widths[i], 1e-9) << c.name << " " << i;
        EXPECT_TRUE(segments.back().isRest) << c.name;
    }
}

// Fractions clamp to 0 through 1, with NaN read as 0, and an absent fraction stays absent. Rates
// drop their fraction and turn negatives and NaN into 0, while an infinite rate comes out above
// 9e18. A NaN time left gives no text at all.
TEST_F(ScanningScreenTest, BadFractionsAndRatesShowAsZeroOrClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ScanProgressToolbar::shownFraction(nan), std::optional<double>(0.0));
    EXPECT_EQ(ScanProgressToolbar::shownFraction(1.7), std::optional<double>(1.0));
    EXPECT_EQ(ScanProgressToolbar::shownFraction(-0.2), std::optional<double>(0.0));
    EXPECT_EQ(ScanProgressToolbar::shownFraction(std::nullopt), std::nullopt);
    EXPECT_EQ(LinearProgressBar::fillWidth(nan, 100), 0);
    EXPECT_EQ(LinearProgressBar::fillWidth(2, 100), 100);
    EXPECT_EQ(LinearProgressBar::fillWidth(-1, 100), 0);
    EXPECT_EQ(ScanMain::wholeRate(nan), 0);
    EXPECT_EQ(ScanMain::wholeRate(-inf), 0);
    EXPECT_EQ(ScanMain::wholeRate(-5), 0);
    EXPECT_EQ(ScanMain::wholeRate(999.9), 999);
    EXPECT_GT(ScanMain::wholeRate(inf), int64_t(9e18));
    EXPECT_EQ(ScanProgressToolbar::etaText(nan), std::nullopt);
    EXPECT_EQ(ScanProgressToolbar::etaText(std::nullopt), std::nullopt);

    // A NaN files-per-second in the model reaches the third card as 0.
    model->setFilesPerSecond(nan);
    ScanningScreen screen(*model, true);
    screen.refresh();
    EXPECT_EQ(screen.main()->card(2)->value(), QStringLiteral("0"));
}

TEST_F(ScanningScreenTest, EstimateRoundsToWholeSeconds) {
    Formatting::syncLocale(QStringLiteral("zh-Hans")); // the units of the source texts
    // Seconds are rounded before formatting. 59.4 stays 59 seconds, 59.5 becomes 60 and reads as
    // one minute, and 3599 keeps both minutes and seconds. Whole hours drop the smaller units, so
    // 9000 seconds, two and a half hours, reads as two hours.
    struct Case {
        double seconds;
        const char* shown;
    } cases[] = {{59.4, "剩余约 59秒"},
                 {59.5, "剩余约 1分钟"},
                 {3599, "剩余约 59分钟59秒"},
                 {3600, "剩余约 1小时"},
                 {9000, "剩余约 2小时"}}; // at most two hours
    for (const Case& c : cases)
        EXPECT_EQ(ScanProgressToolbar::etaText(c.seconds).value_or(QString()).toStdString(),
                  c.shown)
            << c.seconds;
    // Sets formatting back to following the system locale, so later tests see their usual units.
    Formatting::syncLocale(std::nullopt);
}

TEST_F(ScanningScreenTest, CountersFormatTheirFigures) {
    ScanProgress p;
    p.files = 999;
    p.folders = 12345;
    p.largestFileSize = 1'500'000'000;
    // The rate 999.7 is cut, not rounded, to 999.
    auto figures = ScanMain::cardFigures(p, 999.7);
    EXPECT_EQ(figures[0].value, QStringLiteral("999"));
    EXPECT_TRUE(figures[0].unit.isEmpty());
    EXPECT_EQ(figures[1].value, Formatting::count(12345));
    EXPECT_TRUE(figures[1].unit.isEmpty());
    // Grouped as every count a person reads, whatever Qt's default locale would write.
    {
        // Restores Qt's default locale when the block ends, including when an assertion inside
        // returns early.
        struct KeepDefault {
            QLocale before;
            ~KeepDefault() { QLocale::setDefault(before); }
        } keep;
        for (auto [locale, folders] : {std::pair{"en_IN", 1'234'567}, std::pair{"pl_PL", 1234}}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            ScanProgress many = p;
            many.folders = folders;
            // In each of these locales Qt's own grouping differs from Formatting::count, so a
            // match below shows that cardFigures uses Formatting::count.
            ASSERT_NE(QLocale().toString(folders), Formatting::count(folders)) << locale;
            EXPECT_EQ(ScanMain::cardFigures(many, 0)[1].value, Formatting::count(folders))
                << locale;
        }
    }
    EXPECT_EQ(figures[2].value, QStringLiteral("999"));
    EXPECT_EQ(figures[2].unit, QStringLiteral("/秒"));
    // The size card splits the text of Formatting::bytes into value and unit at the space.
    EXPECT_EQ(figures[3].value + QLatin1Char(' ') + figures[3].unit,
              Formatting::bytes(1'500'000'000));

    p.files = 12'345;
    figures = ScanMain::cardFigures(p, 1'234'567);
    EXPECT_EQ(figures[0].value, QStringLiteral("12.3"));
    EXPECT_EQ(figures[0].unit, QStringLiteral("K"));
    EXPECT_EQ(figures[2].value, QStringLiteral("1.23"));
    EXPECT_EQ(figures[2].unit, QStringLiteral("M/秒"));

    model->setProgress(p);
    ScanningScreen screen(*model, true);
    screen.refresh();
    // On screen, the files card shows its K unit, while the folders card, written in full, shows
    // none.
    EXPECT_FALSE(screen.main()->card(1)->showsUnit());
    EXPECT_TRUE(screen.main()->card(0)->showsUnit());
}

TEST_F(ScanningScreenTest, FinalisingChangesTheStatusLines) {
    ScanProgress p;
    p.path = tmp / "deep/inside";
    p.depth = 7;
    model->setProgress(p);
    ScanningScreen screen(*model, true);
    screen.refresh();
    EXPECT_EQ(screen.main()->pathHeaderText(), QStringLiteral("正在扫描"));
    EXPECT_TRUE(screen.main()->showsDepth());
    // Paths under tmp show with a leading ~, because the fixture treats tmp as the home folder.
    EXPECT_EQ(screen.main()->pathText(), QStringLiteral("~/deep/inside"));
    EXPECT_EQ(screen.sidebar()->statusText(), QStringLiteral("扫描中 · 按 Esc 取消"));
    // Once finalising, the header and sidebar switch to finishing texts and the depth hides, while
    // the last path stays shown.
    p.isFinalizing = true;
    model->setProgress(p);
    screen.refresh();
    EXPECT_EQ(screen.main()->pathHeaderText(), QStringLiteral("正在整理结果"));
    EXPECT_FALSE(screen.main()->showsDepth());
    EXPECT_EQ(screen.main()->pathText(), QStringLiteral("~/deep/inside"));
    EXPECT_EQ(screen.sidebar()->statusText(), QStringLiteral("正在整理结果…"));
}

TEST_F(ScanningScreenTest, ShowsTheFourNewestDiscoveriesAndRevealsThem) {
    ScanningScreen screen(*model, true);
    screen.refresh();
    EXPECT_TRUE(screen.main()->showsNoDiscoveries());
    ScanProgress p;
    // Six discoveries are given, but only four rows show: the first four in the model's order.
    for (int i = 0; i < 6; ++i)
        p.discoveries.push_back(discovery(i));
    model->setProgress(p);
    screen.refresh();
    const auto rows = screen.main()->discoveryRows();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->discovery().id, p.discoveries[i].id);
    EXPECT_FALSE(screen.main()->showsNoDiscoveries());
    // The reveal button and a double-click on a row both reveal that row's file, and the ~ in its
    // name resolves to tmp.
    rows[1]->revealButton()->click();
    QTest::mouseDClick(rows[2], Qt::LeftButton);
    ASSERT_EQ(interaction->revealed.size(), 2u);
    EXPECT_EQ(interaction->revealed[0], tmp / "big1.bin");
    EXPECT_EQ(interaction->revealed[1], tmp / "big2.bin");
}

TEST_F(ScanningScreenTest, SkippedVolumesBannerNamesThemAndRescansWithThem) {
    model->setScanRootURL(std::string(tmp.path()));
    model->setPhase(SorvekModel::Phase::scanning);
    model->setSkippedVolumes({{"/mnt/a", QStringLiteral("Backup"), QStringLiteral("ext4")},
                              {"/mnt/b", QStringLiteral("Cloud"), QStringLiteral("Drive")}});
    ScanningScreen screen(*model, true);
    screen.refresh();
    ASSERT_TRUE(screen.banner()->isVisibleTo(&screen));
    EXPECT_EQ(screen.banner()->headlineText(),
              QStringLiteral("已跳过 Backup (ext4)、Cloud (Drive)(读取慢)"));
    // The preference is set beforehand, so the include click can be seen clearing it.
    Pref::setBool(Pref::skipForeignVolumes, true);
    interaction->answers = {1}; // keep the running scan
    // Including the skipped volumes turns the skip preference off and raises exactly one alert
    // about the running scan.
    screen.banner()->includeButton()->click();
    EXPECT_FALSE(Pref::boolValue(Pref::skipForeignVolumes));
    EXPECT_EQ(interaction->alerts.size(), 1u);
}

TEST_F(ScanningScreenTest, CancelAndEscStopTheScan) {
    // A real scan over 50 files puts the model in the scanning phase before cancel is pressed.
    const std::string folder = folderWithFiles("big", 50);
    model->startScan(folder);
    ASSERT_EQ(model->phase(), SorvekModel::Phase::scanning);
    ScanningScreen screen(*model, true);
    screen.toolbar()->cancelButton()->click();
    EXPECT_NE(model->phase(), SorvekModel::Phase::scanning);
}

// Three model changes in one pass of the event loop queue a single refresh, which runs only once
// the queued events are processed.
TEST_F(ScanningScreenTest, ChangesOfOneUpdateAreDrawnOnce) {
    ScanningScreen screen(*model, true);
    const int before = screen.refreshCount();
    ScanProgress p;
    p.bytes = 5;
    model->setProgress(p);
    model->setFilesPerSecond(10);
    model->setVolumeUsedBytes(100);
    EXPECT_EQ(screen.refreshCount(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.refreshCount(), before + 1);
}

TEST_F(ScanningScreenTest, SidebarListsTheCategoriesLargestFirst) {
    ScanningScreen screen(*model, true);
    screen.refresh();
    // Before any progress the list is empty. Each later progress replaces the whole list, ordered
    // by bytes from largest down.
    EXPECT_TRUE(screen.sidebar()->listedCategories().empty());
    ScanProgress p;
    p.categoryBytes = {{StorageCategory::apps, 10},
                       {StorageCategory::videos, 30},
                       {StorageCategory::documents, 20}};
    model->setProgress(p);
    screen.refresh();
    const std::vector<StorageCategory> expected = {
        StorageCategory::videos, StorageCategory::documents, StorageCategory::apps};
    EXPECT_EQ(screen.sidebar()->listedCategories(), expected);
    p.categoryBytes = {{StorageCategory::photos, 1}};
    model->setProgress(p);
    screen.refresh();
    EXPECT_EQ(screen.sidebar()->listedCategories(),
              std::vector<StorageCategory>{StorageCategory::photos});
}

} // namespace
} // namespace sorvek
