#include "Models/StorageCategory.h"
#include "RenderTest/RenderTest.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/Palette.h"
#include "support/ColorText.h"
#include "support/PaintedTexts.h"
#include "support/PictureProbe.h"
#include "support/SourceLanguage.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string_view>

namespace sorvek {
namespace {

std::vector<std::string> lines(const std::string& printed) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < printed.size()) {
        const size_t end = printed.find('\n', start);
        out.push_back(printed.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// The capacity bar's first `count` segments, left to right, along its middle line.
std::vector<std::string> capacityBarColours(const QImage& image, size_t count) {
    std::vector<test::ColourRun> runs = test::colourRuns(image, 336, 502, 2284, 4);
    runs.resize(std::min(runs.size(), count));
    return test::runColours(runs);
}

std::vector<std::string> categoryColours(const std::vector<StorageCategory>& categories) {
    std::vector<std::string> out;
    for (StorageCategory c : categories)
        out.push_back(test::hexText(test::categoryColour(c)));
    return out;
}

// Spots inside the sample tree's treemap tiles of a whole screen.
const test::TileSpot kSampleTiles[] = {
    {"其他应用", {824, 770}, StorageCategory::apps},
    {"Photos Library", {1520, 861}, StorageCategory::photos},
    {"旅行 2024.mov", {2088, 623}, StorageCategory::videos},
    {"婚礼.mov", {2088, 900}, StorageCategory::videos},
    {"Caches", {1410, 1520}, StorageCategory::system},
    {"DerivedData", {1933, 1447}, StorageCategory::developer},
    {"论文.pdf", {2198, 1420}, StorageCategory::documents},
};

// The sidebar in its scheme, and its first row's name drawn in a colour that stands out from it.
void expectSidebarTextReadable(const QImage& image, bool dark) {
    EXPECT_EQ(
        test::hexText(image.pixelColor(20, 1700)),
        test::hexText(Palette::sidebar.resolve(dark ? ColorScheme::dark : ColorScheme::light)));
    EXPECT_TRUE(test::textStandsOut(image, QRect(90, 189, 102, 27), dark));
}

// Each screen mode writes a 1180 × 860 screen at two pixels a point; dark uses the dark panel.
TEST(ResultRendersTest, ScreensAreWrittenAtTheirSizeInTheirScheme) {
    test::SourceLanguage source;
    test::TempDir dir;
    using C = StorageCategory;
    using Regions = std::vector<std::vector<std::string>>;
    const QStringList regionClasses = {QStringLiteral("sorvek::ResultToolbar"),
                                       QStringLiteral("sorvek::ResultSidebar"),
                                       QStringLiteral("sorvek::MainPane")};
    const Regions overview = {{"Macintosh HD", "6 个项目", "搜索 (⌘F)"},
                              {"本层子项", "应用程序", "128 GB", "分类"},
                              {"空间概览", "347", "GB", "已用 · 165 GB 可用"}};
    const std::vector<StorageCategory> overviewBar = {
        C::apps, C::photos, C::videos, C::system, C::documents, C::developer, C::other};
    struct Mode {
        const char* file;
        std::function<int(const QString&)> run;
        bool dark;
        // Toolbar, sidebar and main pane (regionClasses): each region's texts are drawn there, in
        // this order. Regions side by side do not overlap, so the order between them is Qt's
        // stacking, not the screen's; what lies over another (the hit list over the main pane)
        // shares its region.
        Regions texts;
        std::vector<StorageCategory> bar; // the capacity bar's first segments
        std::function<void(const QImage&)> alsoShows;
    };
    const Mode modes[] = {
        {"dash.png", [](const QString& o) { return RenderTest::runDashboard(o, false); }, false,
         overview, overviewBar,
         [](const QImage& image) {
             EXPECT_EQ(test::untintedTiles(image, kSampleTiles), std::vector<std::string>{});
             expectSidebarTextReadable(image, false);
         }},
        {"dash-dark.png", [](const QString& o) { return RenderTest::runDashboard(o, true); }, true,
         overview, overviewBar,
         [](const QImage& image) {
             EXPECT_EQ(test::untintedTiles(image, kSampleTiles), std::vector<std::string>{});
             expectSidebarTextReadable(image, true);
         }},
        {"gap.png",
         [](const QString& o) { return RenderTest::runCapacityGap(o, true, true); },
         true,
         {{"Macintosh HD"},
          {"分类", "系统", "427 GB"},
          {"空间概览", "1.82", "TB", "实测占用", "系统报告已用 1.22 TB · 可用 780 GB", "收起",
           "可清除空间", "写时复制副本", "已跳过的文件夹"}},
         {C::other, C::system, C::photos, C::developer, C::apps, C::archives, C::videos,
          C::documents},
         [](const QImage& image) { expectSidebarTextReadable(image, true); }},
        {"search.png",
         [](const QString& o) { return RenderTest::runSearchPanel(o, false); },
         false,
         {{"mo"},
          {},
          {"329.2", "GB", "已用 · 189 GB 可用", "婚礼.mov", "/Users/brask/Movies/wedding.mov",
           "18 GB", "node_modules", "/Users/brask/Code/web-app/node_modules", "6.3 GB",
           "旅行 2024.mov", "/Users/brask/Movies/trip.mov", "22 GB"}},
         {C::apps, C::photos, C::videos, C::system}, // the hit list covers the rest
         [](const QImage& image) { expectSidebarTextReadable(image, false); }},
        {"browser.png",
         [](const QString& o) { return RenderTest::runBrowser(o); },
         false,
         {{"Macintosh HD", "Applications", "85 个项目"},
          {"本层子项", "Xcode.app", "18.4 GB", "选中项", "Xcode.app", "应用或包"},
          {"空间概览", "128", "GB", "本文件夹 · 占总 37%", "创意软件", "44.9 GB",
           "检测到 3 个长期未打开的 app", "共占 8.6 GB · DaVinci Resolve、GarageBand、iMovie",
           "去清理"}},
         {C::apps},
         [](const QImage& image) {
             // The selected application: its sidebar row filled with the accent fill, its tile
             // outlined in accent.
             EXPECT_EQ(test::hexText(image.pixelColor(40, 200)),
                       test::hexText(Palette::accentFill()));
             EXPECT_EQ(test::hexText(image.pixelColor(470, 600)),
                       test::hexText(Palette::accent.resolve(ColorScheme::light)));
         }},
    };
    std::map<std::string, QImage> images;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.file);
        const QString out = QString::fromStdString(dir / m.file);
        test::PaintedTexts painted(regionClasses);
        testing::internal::CaptureStdout();
        EXPECT_EQ(m.run(out), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("✅ 已写出 "), std::string::npos);
        const QImage image(out);
        ASSERT_EQ(image.size(), QSize(2360, 1720));
        // The main pane's background at the bottom right corner.
        const QColor panel =
            Palette::panel.resolve(m.dark ? ColorScheme::dark : ColorScheme::light);
        EXPECT_EQ(image.pixelColor(2355, 1715).name(), panel.name());
        ASSERT_EQ(m.texts.size(), size_t(regionClasses.size()));
        for (qsizetype i = 0; i < regionClasses.size(); ++i)
            EXPECT_EQ(painted.inOrder(m.texts[size_t(i)], regionClasses[i]), m.texts[size_t(i)])
                << regionClasses[i].toStdString();
        EXPECT_EQ(capacityBarColours(image, m.bar.size()), categoryColours(m.bar));
        m.alsoShows(image);
        images[m.file] = image;
    }
    // A search leaves its hits' tiles as they were and pales the others.
    const QImage& all = images["dash.png"];
    const QImage& search = images["search.png"];
    for (const test::TileSpot& tile : kSampleTiles) {
        const bool hit = std::string_view(tile.name).ends_with(".mov"); // "mo" finds both films
        SCOPED_TRACE(tile.name);
        if (hit) {
            EXPECT_EQ(test::hexText(search.pixelColor(tile.at)),
                      test::hexText(all.pixelColor(tile.at)));
        } else {
            EXPECT_GT(search.pixelColor(tile.at).lightness(), all.pixelColor(tile.at).lightness());
        }
    }
}

TEST(ResultRendersTest, SearchRenderPrintsItsThreeHits) {
    test::TempDir dir;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RenderTest::runSearchPanel(QString::fromStdString(dir / "s.png"), false), 0);
    const auto printed = lines(testing::internal::GetCapturedStdout());
    ASSERT_GE(printed.size(), 2u);
    const std::string& line = printed[0];
    const std::string head = "查询 \"mo\" 命中 3 条：";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    for (const char* name : {"婚礼.mov(", "旅行 2024.mov(", "node_modules("})
        EXPECT_NE(line.find(name), std::string::npos) << line;
    EXPECT_EQ(line.find(" · ", head.size()) != std::string::npos, true);
}

// Scripts read the search line's number of hits: plain digits in every language, where a count
// a person reads would be grouped. The render's own search finds three; here 1,234 hits.
TEST(ResultRendersTest, SearchLineGivesItsHitCountInPlainDigits) {
    const NodeRef film = FileNode::make("/Users/brask/Movies/trip.mov", "旅行.mov", false, 4096);
    const std::vector<SearchHit> hits(1234, SearchHit{film, 7.9});
    std::string sixHits = "旅行.mov(7)";
    for (int i = 1; i < 6; ++i)
        sixHits += " · 旅行.mov(7)";
    const struct {
        const char* language;
        const char* head;
    } cases[] = {
        {"zh-Hans", "查询 \"mo\" 命中 1234 条："},
        {"zh-Hant", "查詢「mo」命中 1234 筆："},
        {"en", "Search \"mo\": 1234 hits: "},
    };
    for (const auto& c : cases) {
        L10nOverride::set(QString::fromUtf8(c.language));
        Formatting::syncLocale(QString::fromUtf8(c.language));
        EXPECT_EQ(RenderTest::searchLine(QStringLiteral("mo"), hits).toStdString(),
                  c.head + sixHits)
            << c.language;
    }
    L10nOverride::followSystem();
    Formatting::syncLocale(std::nullopt);
}

TEST(ResultRendersTest, RealDashboardListsTheTopItemsOrFailsWithoutAFile) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "three");
    for (const auto& [name, size] : {std::pair{"big", 40000}, {"mid", 20000}, {"small", 9000}}) {
        std::ofstream(dir / (std::string("three/") + name)) << std::string(size_t(size), 'x');
    }
    const QString out = QString::fromStdString(dir / "real.png");
    test::PaintedTexts painted;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RenderTest::runDashboardScan(dir / "three", out), 0);
    auto printed = lines(testing::internal::GetCapturedStdout());
    // The screen shows the scanned folder and its items, largest first.
    const std::vector<std::string> shown = {"three", "big", "mid", "small"};
    EXPECT_EQ(painted.inOrder(shown), shown);
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[0], "扫描并渲染仪表盘：" + (dir / "three") + " → " + out.toStdString());
    EXPECT_EQ(printed[1].rfind("分类：", 0), 0u);
    ASSERT_EQ(printed[2].rfind("顶层项：big ", 0), 0u) << printed[2];
    EXPECT_NE(printed[2].find(" · mid "), std::string::npos);
    EXPECT_NE(printed[2].find(" · small "), std::string::npos);
    EXPECT_EQ(QImage(out).size(), QSize(2360, 1720));

    const QString none = QString::fromStdString(dir / "none.png");
    testing::internal::CaptureStdout();
    EXPECT_EQ(RenderTest::runDashboardScan(dir / "missing", none), 1);
    printed = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1], "❌ 扫描失败");
    EXPECT_FALSE(QFile::exists(none));
}

// Items whose files are counted at another link are listed as the window lists them, at what
// they hold: photos/ beside the snapshot that carries its picture, and a file whose size is
// counted at its other link.
TEST(ResultRendersTest, RealDashboardListsWhatIsCountedAtAnotherLink) {
    test::TempDir dir;
    const std::string photo =
        dir.writeFile("home/backup/snap1/photos/IMG_0001.jpg", std::string(60000, 'p'));
    std::filesystem::create_directory(dir / "home/photos");
    ASSERT_EQ(::link(photo.c_str(), (dir / "home/photos/IMG_0001.jpg").c_str()), 0);
    const std::string film = dir.writeFile("home/backup/film.mp4", std::string(200000, 'v'));
    ASSERT_EQ(::link(film.c_str(), (dir / "home/film-copy.mp4").c_str()), 0);
    const QString out = QString::fromStdString(dir / "real.png");
    test::PaintedTexts painted;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RenderTest::runDashboardScan(dir / "home", out), 0);
    const auto printed = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(printed.size(), 4u);
    const std::string listed = printed[2];
    ASSERT_EQ(listed.rfind("顶层项：backup ", 0), 0u) << listed;
    for (const char* item : {" · film-copy.mp4 ", " · photos "})
        EXPECT_NE(listed.find(item), std::string::npos) << item << " missing: " << listed;
    EXPECT_LT(listed.find(" · film-copy.mp4 "), listed.find(" · photos ")) << listed;
    const std::vector<std::string> texts = painted.texts();
    for (const char* name : {"backup", "film-copy.mp4", "photos", "3 个项目"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
}

// A folder with nothing to show renders the page the window shows for it, and ends 0: on a
// pseudo file system (/proc, and /proc/self, a link into it) the reason scans leave it out; an
// empty folder, also named through a link, that it is empty.
TEST(ResultRendersTest, RealDashboardOfAFolderWithNothingToShowDrawsTheWindowsEmptyPage) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "empty");
    std::filesystem::create_directory_symlink(dir / "empty", dir / "link");
    const std::string pseudo = "这个文件夹位于系统的虚拟文件系统上（如 /proc、/sys）：里面的内容由"
                               "系统即时生成，不占用磁盘空间，扫描不计入这类文件系统。";
    const bool hasProc = std::filesystem::is_directory("/proc/self/fd");
    const struct {
        std::string folder;
        std::string says;
    } cases[] = {{"/proc", pseudo},
                 {"/proc/self", pseudo},
                 {dir / "empty", "该文件夹为空。"},
                 {dir / "link", "该文件夹为空。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.folder.starts_with("/proc") && !hasProc)
            continue;
        const QString out = QString::fromStdString(dir / "page.png");
        QFile::remove(out);
        test::PaintedTexts painted;
        testing::internal::CaptureStdout();
        EXPECT_EQ(RenderTest::runDashboardScan(c.folder, out), 0);
        const auto printed = lines(testing::internal::GetCapturedStdout());
        ASSERT_EQ(printed.size(), 3u);
        EXPECT_EQ(printed[1], c.says);
        const std::vector<std::string> page = {"没有可显示的内容", c.says, "回到起始页"};
        EXPECT_EQ(painted.inOrder(page), page);
        EXPECT_EQ(QImage(out).size(), QSize(2360, 1720));
    }
}

TEST(ResultRendersTest, CapacityGapLineNamesTheExplanationState) {
    test::TempDir dir;
    for (bool expanded : {false, true}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(
            RenderTest::runCapacityGap(QString::fromStdString(dir / "g.png"), expanded, false), 0);
        const auto printed = lines(testing::internal::GetCapturedStdout());
        ASSERT_FALSE(printed.empty());
        const std::string tail = expanded ? "，说明展开" : "，说明收起";
        EXPECT_EQ(printed[0].rfind("实测 ", 0), 0u);
        EXPECT_EQ(printed[0].substr(printed[0].size() - tail.size()), tail);
    }
}

} // namespace
} // namespace sorvek
