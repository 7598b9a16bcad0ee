/*
 * Checks SelfTest::run and SelfTest::validate: the report for missing, empty and filled folders,
 * the SCAN_METRICS line meant for scripts, the listing of the largest top-level items, the report
 * of unreadable folders, the tolerances of the geometry check, and the escaping of control
 * characters in names. The fixture pins the interface language to zh-Hans in SetUp and returns to
 * the system's in TearDown, so the expected Chinese lines match. run forwards the concurrency and
 * the bulk flag: bulk true shows backend=bulk in the metrics line, false shows backend=foundation.
 */
#include "SelfTest.h"

#include "Layout/TreemapNode.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "support/CapturedLines.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace sorvek {
namespace {

class SelfTestTest : public ::testing::Test {
protected:
    void SetUp() override { L10nOverride::set("zh-Hans"); }
    void TearDown() override { L10nOverride::followSystem(); }

    // Runs the self-check and answers its exit status and its lines.
    static std::pair<int, std::vector<std::string>>
    run(const std::string& path, std::optional<int64_t> concurrency = {}, bool bulk = true) {
        return test::captureLines(
            [&](std::FILE* out) { return SelfTest::run(path, concurrency, bulk, out); });
    }
};

std::string bytes(int64_t n) {
    return Formatting::bytes(n).toStdString();
}

TEST_F(SelfTestTest, MissingFolderFailsTheScan) {
    test::TempDir dir;
    auto [status, lines] = run(dir / "missing");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"== Sorvek 自检 ==", "扫描：" + (dir / "missing"),
                                               "❌ 扫描失败或被取消"}));
}

TEST_F(SelfTestTest, EmptyFolder) {
    test::TempDir dir;
    // With concurrency 3 and bulk off, the report has seven lines: header, path with "（并发 3）",
    // summary, metrics, top-level count, layout and geometry verdict.
    auto [status, lines] = run(dir.path(), 3, false);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "扫描：" + dir.path() + "（并发 3）");
    EXPECT_EQ(lines[2].rfind("扫描完成：" + bytes(0) + "（约 0 个文件，", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("SCAN_METRICS backend=foundation seconds=", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" files=0 bytes=0"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], "顶层子项：0");
    // Even an empty tree lays out one rectangle, the root's.
    EXPECT_EQ(lines[5].rfind("布局完成：1 个矩形（", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6], "✅ 几何校验通过：兄弟矩形不重叠、子矩形均在父矩形内");
}

// The metrics line is read by scripts: its figures stay plain digits, where the summary above
// it, read by a person, groups the same count. 1,200 files of one byte each.
TEST_F(SelfTestTest, MetricsLineWritesPlainDigits) {
    test::TempDir dir;
    int64_t total = 0;
    struct stat st;
    for (int i = 0; i < 1200; ++i) {
        const std::string path = dir.writeFile("f" + std::to_string(i), "x");
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        total += int64_t(st.st_blocks) * 512;
    }
    // With at least four digits, a grouped byte figure would carry a separator, so the plain-digit
    // check on the metrics line means something.
    ASSERT_GE(total, 1000);
    // The locale is set only around the run and the building of the summary it should group as
    // 1,200. It is reset before any assertion can end the test early.
    Formatting::syncLocale(QStringLiteral("zh-Hans"));
    auto [status, lines] = run(dir.path());
    const std::string summary = "扫描完成：" + bytes(total) + "（约 1,200 个文件，";
    Formatting::syncLocale(std::nullopt);
    EXPECT_EQ(status, 0);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2].rfind(summary, 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("SCAN_METRICS backend=bulk seconds=", 0), 0u) << lines[3];
    // The figures are compared at the line's end, since the seconds before them vary from run to
    // run.
    const std::string figures = " files=1200 bytes=" + std::to_string(total);
    ASSERT_GE(lines[3].size(), figures.size());
    EXPECT_EQ(lines[3].substr(lines[3].size() - figures.size()), figures) << lines[3];
}

// file1 to file8 hold 1 to 8 blocks of 4096 bytes, box holds 20 blocks, and twin.bin holds 8. The
// eight largest are box, then file8 and twin, then file7 down to file3; file2 and file1 are left
// out.
TEST_F(SelfTestTest, PrintsTheEightLargestTopLevelItems) {
    test::TempDir dir;
    // Ten items: folders and files of distinct sizes, two files of equal size.
    for (int i = 1; i <= 8; ++i)
        dir.writeFile("file" + std::to_string(i) + ".bin", std::string(4096 * i, 'x'));
    dir.writeFile("box/inner.bin", std::string(4096 * 20, 'b'));
    dir.writeFile("twin.bin", std::string(4096 * 8, 't'));
    auto [status, lines] = run(dir.path());
    EXPECT_EQ(status, 0);
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[3].rfind("SCAN_METRICS backend=bulk ", 0), 0u);
    EXPECT_EQ(lines[4], "顶层子项：10");
    // A row is two spaces, a folder mark or two spaces, a space, the padded size, a space and the
    // name.
    auto row = [](bool folder, int64_t size, const std::string& name) {
        QString sized = Formatting::bytes(size).leftJustified(10, u' ', true);
        return "  " + std::string(folder ? "📁" : "  ") + " " + sized.toStdString() + " " + name;
    };
    struct stat st;
    // box's expected size is that of its only file, so the folder's figure is the sum of what lies
    // in it.
    auto size = [&](const std::string& rel) {
        ::lstat((dir / rel).c_str(), &st);
        return int64_t(st.st_blocks) * 512;
    };
    std::vector<std::string> top(lines.begin() + 5, lines.begin() + 13);
    EXPECT_EQ(top[0], row(true, size("box/inner.bin"), "box"));
    // Equal sizes keep the tree's order (the listing order), so compare the set of the two.
    std::vector<std::string> equal{top[1], top[2]};
    std::sort(equal.begin(), equal.end());
    std::vector<std::string> expected{row(false, size("file8.bin"), "file8.bin"),
                                      row(false, size("twin.bin"), "twin.bin")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(equal, expected);
    // For k from 3 to 7, the expected names are file7.bin down to file3.bin.
    for (int k = 3; k < 8; ++k) {
        std::string name = "file" + std::to_string(10 - k) + ".bin";
        EXPECT_EQ(top[size_t(k)], row(false, size(name), name));
    }
    EXPECT_EQ(lines[13].rfind("布局完成：", 0), 0u) << lines[13];
}

TEST_F(SelfTestTest, ListsUnreadableFolders) {
    test::TempDir dir;
    dir.writeFile("open/a.bin", "a");
    dir.writeFile("locked/b.bin", "b");
    ::chmod((dir / "locked").c_str(), 0000);
    // Root reads a folder with mode 0000 anyway, so the scan runs without privileges, and the test
    // is skipped where that cannot be arranged.
    test::makeReachable(dir.path());
    std::string why;
    auto result = test::runUnprivileged(
        [&] {
            auto [status, lines] = run(dir.path(), 2);
            std::string joined = std::to_string(status);
            for (const auto& l : lines)
                joined += "\n" + l;
            return joined;
        },
        &why);
    ::chmod((dir / "locked").c_str(), 0755);
    if (!result)
        GTEST_SKIP() << why;
    EXPECT_EQ(result->rfind("0\n", 0), 0u) << *result; // unreadable folders do not fail the check
    // The block shows one unreadable folder, none that authorisation would open and one held by
    // system permissions, then its path. The top-level count of 2 still includes the locked
    // folder.
    EXPECT_NE(result->find("\nUNREADABLE 总计=1 授权可解=0 系统权限保护=1\n  · " +
                           (dir / "locked") + "\n顶层子项：2\n"),
              std::string::npos)
        << *result;
}

// Only the rectangle matters to validate. The file behind each node is a placeholder.
std::shared_ptr<TreemapNode> rectNode(const QRectF& rect) {
    auto node = std::make_shared<TreemapNode>(FileNode::make("/x", "x", false, 1), 0,
                                              std::weak_ptr<TreemapNode>());
    node->rect = rect;
    return node;
}

// Each case puts two children into a 100 × 100 parent, so validate counts 3 rectangles. Siblings
// that touch, or overlap by 1 point, count as no overlap. A 10-point overlap is reported as 9.5.
// Half a point outside is not an overflow, while 2 points outside count once, with 1.5 as the
// largest. A child of width 0 counts as neither, however far outside it lies.
TEST_F(SelfTestTest, GeometryCheckTolerances) {
    struct Case {
        const char* what;
        QRectF a, b;
        int64_t overlaps, overflows;
        double maxOverlap, maxOverflow;
    } cases[] = {
        {"touching siblings", {0, 0, 50, 100}, {50, 0, 50, 100}, 0, 0, 0, 0},
        {"overlap of 1 point along one axis", {0, 0, 51, 100}, {50, 0, 50, 100}, 0, 0, 0, 0},
        {"real overlap", {0, 0, 60, 100}, {50, 0, 50, 100}, 1, 0, 9.5, 0},
        {"half a point outside", {0, 0, 50, 100}, {50, 0, 50.5, 100}, 0, 0, 0, 0},
        {"two points outside", {0, 0, 50, 100}, {50, 0, 52, 100}, 0, 1, 0, 1.5},
        {"empty child far outside", {0, 0, 50, 100}, {500, 500, 0, 10}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto parent = rectNode({0, 0, 100, 100});
        parent->children = {rectNode(c.a), rectNode(c.b)};
        SelfTest::Stats s = SelfTest::validate(*parent);
        EXPECT_EQ(s.rectangles, 3) << c.what;
        EXPECT_EQ(s.overlaps, c.overlaps) << c.what;
        EXPECT_EQ(s.overflows, c.overflows) << c.what;
        EXPECT_DOUBLE_EQ(s.maxOverlap, c.maxOverlap) << c.what;
        EXPECT_DOUBLE_EQ(s.maxOverflow, c.maxOverflow) << c.what;
    }
}

// Names are printed with their control characters escaped: a file name cannot start a line of
// its own (a forged metrics line) or send escape codes to the terminal.
TEST_F(SelfTestTest, NamesCannotForgeLines) {
    test::TempDir dir;
    const std::string forged = "SCAN_METRICS backend=bulk seconds=0 files=9 bytes=9";
    // The root folder's name holds a newline, a whole metrics line and a terminal escape. The file
    // inside holds a newline, a tab and a backslash.
    std::string root = dir.makeDir("evil\n" + forged + "\x1b[2J");
    dir.writeFile("evil\n" + forged + "\x1b[2J/x\n" + forged + "\tz\\", std::string(8192, 'x'));
    auto [status, lines] = run(root);
    EXPECT_EQ(status, 0);
    int metrics = 0;
    for (const auto& line : lines) {
        // Exactly one line may start with SCAN_METRICS, the program's own, and no line may keep an
        // escape character or a tab.
        metrics += line.rfind("SCAN_METRICS", 0) == 0 ? 1 : 0;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
    EXPECT_EQ(metrics, 1);
    ASSERT_GE(lines.size(), 6u);
    // In the path, a newline is shown as \n and the escape character as \x1b.
    EXPECT_EQ(lines[1], "扫描：" + dir.path() + "/evil\\n" + forged + "\\x1b[2J");
    // The file's row ends with its name: the tab is written as \t and the backslash is doubled.
    const std::string shown = " x\\n" + forged + "\\tz\\\\";
    ASSERT_GE(lines[5].size(), shown.size());
    EXPECT_EQ(lines[5].substr(lines[5].size() - shown.size()), shown);

    // The cleanup check escapes the same path and writes no metrics line at all.
    auto [cleanupStatus, cleanupLines] =
        test::captureLines([&](std::FILE* out) { return SelfTest::runCleanup(root, out); });
    EXPECT_EQ(cleanupStatus, 0);
    ASSERT_GE(cleanupLines.size(), 2u);
    EXPECT_EQ(cleanupLines[1], "扫描：" + dir.path() + "/evil\\n" + forged + "\\x1b[2J");
    for (const auto& line : cleanupLines)
        EXPECT_NE(line.rfind("SCAN_METRICS", 0), 0u) << line;
}

} // namespace
} // namespace sorvek
