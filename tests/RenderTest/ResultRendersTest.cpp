#include "RenderTest/RenderTest.h"
#include "Views/Kit/Palette.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

// Each screen mode writes a 1180 × 860 screen at two pixels a point; dark uses the dark panel.
TEST(ResultRendersTest, ScreensAreWrittenAtTheirSizeInTheirScheme) {
    test::TempDir dir;
    struct Mode {
        const char* file;
        std::function<int(const QString&)> run;
        bool dark;
    };
    const Mode modes[] = {
        {"dash.png", [](const QString& o) { return RenderTest::runDashboard(o, false); }, false},
        {"dash-dark.png", [](const QString& o) { return RenderTest::runDashboard(o, true); }, true},
        {"gap.png", [](const QString& o) { return RenderTest::runCapacityGap(o, true, true); },
         true},
        {"search.png", [](const QString& o) { return RenderTest::runSearchPanel(o, false); },
         false},
        {"browser.png", [](const QString& o) { return RenderTest::runBrowser(o); }, false},
    };
    for (const Mode& m : modes) {
        const QString out = QString::fromStdString(dir / m.file);
        testing::internal::CaptureStdout();
        EXPECT_EQ(m.run(out), 0) << m.file;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("✅ 已写出 "), std::string::npos) << m.file;
        const QImage image(out);
        ASSERT_EQ(image.size(), QSize(2360, 1720)) << m.file;
        // The main pane's background at the bottom right corner.
        const QColor panel =
            Palette::panel.resolve(m.dark ? ColorScheme::dark : ColorScheme::light);
        EXPECT_EQ(image.pixelColor(2355, 1715).name(), panel.name()) << m.file;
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

TEST(ResultRendersTest, RealDashboardListsTheTopItemsOrFailsWithoutAFile) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "three");
    for (const auto& [name, size] : {std::pair{"big", 40000}, {"mid", 20000}, {"small", 9000}}) {
        std::ofstream(dir / (std::string("three/") + name)) << std::string(size_t(size), 'x');
    }
    const QString out = QString::fromStdString(dir / "real.png");
    testing::internal::CaptureStdout();
    EXPECT_EQ(RenderTest::runDashboardScan(dir / "three", out), 0);
    auto printed = lines(testing::internal::GetCapturedStdout());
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
