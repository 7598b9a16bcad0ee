/*
 * Tests the render-test helpers in four areas: the synthetic sample tree, the first-leaf descent,
 * the tooltip render and the file writer. The sample tree is walked depth first and compared node
 * by node against the kSample table, along with its parent links and size sums. The tooltip render
 * is checked by its image size, by probing pixels for frame, tile tints, hover outline and card
 * face, and by the line it prints. The writer tests check that a failed write leaves the folder
 * untouched and that any target that is not a regular file is refused and left exactly as it was.
 */
#include "RenderTest/RenderTest.h"
#include "Models/StorageCategory.h"
#include "Views/Kit/Palette.h"
#include "support/ColorText.h"
#include "support/PictureProbe.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

namespace sorvek {
namespace {

// One expected node of the sample tree. depth counts from the root at 0, and rows sit in the order
// the depth-first walk below visits nodes, so a row's position is its index in that walk.
struct Row {
    int depth;
    const char* name;
    const char* path;
    int64_t size;
    bool isDirectory;
};

// The sample tree in tree order.
const Row kSample[] = {
    {0, "Macintosh HD", "/", 329'200'000'000, true},
    {1, "应用程序", "/Applications", 128'000'000'000, true},
    {2, "Xcode.app", "/Applications/Xcode.app", 18'400'000'000, true},
    {2, "Final Cut Pro.app", "/Applications/Final Cut Pro.app", 12'800'000'000, true},
    {2, "Logic Pro.app", "/Applications/Logic Pro.app", 8'100'000'000, true},
    {2, "Adobe Photoshop.app", "/Applications/Adobe Photoshop.app", 14'200'000'000, true},
    {2, "Android Studio.app", "/Applications/Android Studio.app", 9'200'000'000, true},
    {2, "其他应用", "/Applications/_other", 65'300'000'000, false},
    {1, "Photos Library.photoslibrary", "/Users/brask/Pictures/Photos Library.photoslibrary",
     84'200'000'000, true},
    {1, "影片", "/Users/brask/Movies", 56'000'000'000, true},
    {2, "旅行 2024.mov", "/Users/brask/Movies/trip.mov", 22'000'000'000, false},
    {2, "婚礼.mov", "/Users/brask/Movies/wedding.mov", 18'000'000'000, false},
    {2, "讲座.mp4", "/Users/brask/Movies/lecture.mp4", 16'000'000'000, false},
    {1, "Code", "/Users/brask/Code", 17'000'000'000, true},
    {2, "web-app", "/Users/brask/Code/web-app", 7'500'000'000, true},
    {3, "node_modules", "/Users/brask/Code/web-app/node_modules", 6'300'000'000, false},
    {3, "bundle.js", "/Users/brask/Code/web-app/bundle.js", 1'200'000'000, false},
    {2, "DerivedData", "/Users/brask/Library/Developer/Xcode/DerivedData", 9'500'000'000, false},
    {1, "文档", "/Users/brask/Documents", 12'000'000'000, true},
    {2, "论文.pdf", "/Users/brask/Documents/thesis.pdf", 6'000'000'000, false},
    {2, "数据.xlsx", "/Users/brask/Documents/data.xlsx", 4'000'000'000, false},
    {2, "笔记.md", "/Users/brask/Documents/notes.md", 2'000'000'000, false},
    {1, "资源库", "/Library", 32'000'000'000, true},
    {2, "Caches", "/Library/Caches", 24'000'000'000, false},
    {2, "Logs", "/Library/Logs", 8'000'000'000, false},
};

// Beyond per-node fields, this checks that each parent's size equals the sum of its children and
// that every child points back to its parent.
TEST(RenderTestTest, SampleTreeIsTheFixedTree) {
    const NodeRef root = RenderTest::syntheticTree();
    // Walk depth first, children in stored order.
    std::vector<std::pair<const FileNode*, int>> order;
    // The stack starts with the root at depth 0. Children are pushed last to first so the first
    // child is popped next, giving pre-order with children in stored order: for kids A and B, B is
    // pushed first and A is visited first.
    std::vector<std::pair<const FileNode*, int>> stack{{root.get(), 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        order.emplace_back(node, depth);
        auto kids = node->children();
        // Counting down with `i-- > 0` visits size-1 down to 0 and never wraps the unsigned index,
        // even when kids is empty.
        for (size_t i = kids.size(); i-- > 0;)
            stack.emplace_back(kids[i], depth + 1);
    }
    // ASSERT rather than EXPECT because the loop below indexes kSample by position; a count
    // mismatch would read past the table.
    ASSERT_EQ(order.size(), std::size(kSample));
    int leaves = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& [node, depth] = order[i];
        const Row& row = kSample[i];
        EXPECT_EQ(depth, row.depth) << row.name;
        EXPECT_EQ(node->name(), row.name);
        EXPECT_EQ(node->path(), row.path);
        EXPECT_EQ(node->size(), row.size) << row.name;
        EXPECT_EQ(node->isDirectory(), row.isDirectory) << row.name;
        EXPECT_FALSE(node->hasModificationDate());
        EXPECT_EQ(node->fileID(), 0u);
        // Leaves are nodes with no children, whatever isDirectory says; the six .app rows and the
        // photo library count too, making 18 of the 25 rows.
        leaves += node->childCount() == 0 ? 1 : 0;
        int64_t sum = 0;
        for (const FileNode* c : node->children()) {
            sum += c->size();
            EXPECT_EQ(c->parent(), node);
        }
        // The sum is checked only where there are children, so childless directories keep their
        // own size. For example, 影片 is 22 + 18 + 16 = 56 GB, and the root is 128 + 84.2 + 56 + 17
        // + 12 + 32 = 329.2 GB.
        if (node->childCount() > 0) {
            EXPECT_EQ(node->size(), sum) << row.name;
        }
    }
    EXPECT_EQ(leaves, 18);
    EXPECT_EQ(root->parent(), nullptr);
    // children()[0]->children()[0] is Xcode.app and children()[1] is the photo library, so both a
    // nested and a top-level entry must count as packages.
    EXPECT_TRUE(root->children()[0]->children()[0]->isPackage());
    EXPECT_TRUE(root->children()[1]->isPackage());
    // A new tree on every call.
    EXPECT_NE(RenderTest::syntheticTree().get(), root.get());
}

TEST(RenderTestTest, FirstLeafFollowsTheFirstChildren) {
    const NodeRef root = RenderTest::syntheticTree();
    // firstLeaf follows first children down the tree: root, then 应用程序, then Xcode.app, which has
    // no children.
    EXPECT_EQ(RenderTest::firstLeaf(root)->name(), "Xcode.app");
    const NodeRef code = refInTree(root, root->children()[3]);
    // children()[3] is Code; its first child is web-app, whose first child is node_modules.
    EXPECT_EQ(RenderTest::firstLeaf(code)->name(), "node_modules");
    const NodeRef logs = refInTree(root, root->children()[5]->children()[1]);
    // A node with no children is its own first leaf, the very same object rather than a copy.
    EXPECT_EQ(RenderTest::firstLeaf(logs).get(), logs.get());
}

TEST(RenderTestTest, TooltipRenderWritesTheWholeMap) {
    test::TempDir dir;
    const QString out = QString::fromStdString(dir / "tooltip.png");
    // A file already exists at the output path, so the checks below show the render replaces it.
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    testing::internal::CaptureStdout();
    const int status = RenderTest::runTreemapTooltip(out);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    const QImage image(out);
    ASSERT_FALSE(image.isNull());
    // 2064 × 1344 device pixels.
    EXPECT_EQ(image.size(), QSize(2064, 1344));
    // The size in plain digits, as scripts read it: the picture holds far more than 999 bytes.
    const auto bytes = std::filesystem::file_size(dir / "tooltip.png");
    // At least 1000 bytes, so the expected line below would fail if the count were printed with
    // digit grouping.
    ASSERT_GE(bytes, 1000u);
    EXPECT_EQ(printed, "✅ 已写出 " + std::to_string(bytes) + " 字节 → " + out.toStdString() + "\n");
    // The frame's light grey shows at the corner, inside the 16 px inset.
    EXPECT_EQ(image.pixelColor(4, 4).name(), QColor::fromRgbF(0.96f, 0.96f, 0.96f).name());

    // Every tile is tinted with its category's colour (in device pixels).
    const test::TileSpot tiles[] = {
        {"其他应用", {421, 391}, StorageCategory::apps},
        {"Photos Library", {1173, 481}, StorageCategory::photos},
        {"旅行 2024.mov", {1786, 271}, StorageCategory::videos},
        {"Caches", {1053, 1143}, StorageCategory::system},
        {"DerivedData", {1504, 1053}, StorageCategory::developer},
        {"论文.pdf", {1850, 1038}, StorageCategory::documents},
    };
    // Each spot's pixel must carry its category's tint; the check expects no tile names back.
    EXPECT_EQ(test::untintedTiles(image, tiles), std::vector<std::string>{});
    // The hovered "node_modules" leaf is outlined in the accent colour, and its card covers the
    // documents tile beside it with its near-white face.
    const QColor outline = image.pixelColor(1455, 1249);
    // The hue must be within 6 of the accent, and the saturation check stops a near-grey pixel
    // from passing on hue alone.
    EXPECT_LE(test::hueDistance(outline, Palette::accent.resolve(ColorScheme::light)), 6)
        << test::hexText(outline);
    EXPECT_GE(outline.hslSaturation(), 40) << test::hexText(outline);
    // Two points on the card's face must both be near white: lightness at least 245 and saturation
    // at most 40.
    for (QPoint face : {QPoint(1955, 1150), QPoint(1600, 1150)}) {
        const QColor shown = image.pixelColor(face);
        EXPECT_GE(shown.lightness(), 245) << test::hexText(shown);
        EXPECT_LE(shown.hslSaturation(), 40) << test::hexText(shown);
    }
}

// The output's parent folder does not exist. The render must end with status 1 and print the
// failure prefix followed by a reason; the size check rules out a bare prefix.
TEST(RenderTestTest, FailedWriteLeavesNothing) {
    test::TempDir dir;
    const std::string folder = dir / "missing";
    const QString out = QString::fromStdString(folder + "/tooltip.png");
    testing::internal::CaptureStdout();
    const int status = RenderTest::runTreemapTooltip(out);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printed.rfind("❌ 写文件失败：", 0), 0u) << printed;
    EXPECT_GT(printed.size(), std::string("❌ 写文件失败：\n").size());
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The temporary folder stays empty, so neither the missing folder nor any partial or temporary
    // file is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A render lands only in a new file or over a regular one: a pipe, a device node or a folder in
// its place (or at the end of a link) fails and stays exactly as it was.
TEST(RenderTestTest, WritesOnlyOverRegularFiles) {
    test::TempDir dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = dir / "null";
    // Making a device node can fail without privilege. haveDevice gates that case here and the
    // skip at the end.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    dir.makeDir("folder");
    ::symlink("pipe", (dir / "to-pipe").c_str());
    dir.writeFile("real.png", "old");
    ::symlink("real.png", (dir / "to-real").c_str());

    struct Case {
        std::string path;
        mode_t kind;
    };
    // kind is the type expected after following links, so to-pipe expects a FIFO.
    std::vector<Case> refused{
        {pipe, S_IFIFO}, {dir / "folder", S_IFDIR}, {dir / "to-pipe", S_IFIFO}};
    if (haveDevice)
        refused.push_back({device, S_IFCHR});
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (const Case& c : refused) {
        struct stat before;
        // lstat describes the entry itself, a link included, so its inode is the one the write
        // must not replace.
        ASSERT_EQ(::lstat(c.path.c_str(), &before), 0);
        testing::internal::CaptureStdout();
        const int status = RenderTest::write(image, QString::fromStdString(c.path));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 1) << c.path;
        EXPECT_EQ(printed.rfind("❌ 写文件失败：", 0), 0u) << printed;
        struct stat after;
        ASSERT_EQ(::lstat(c.path.c_str(), &after), 0);
        // An unchanged inode shows the entry was neither replaced nor renamed over.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.path;
        struct stat target;
        // stat follows the link and confirms the target's type is also unchanged.
        ASSERT_EQ(::stat(c.path.c_str(), &target), 0);
        EXPECT_EQ(target.st_mode & S_IFMT, c.kind) << c.path;
    }

    // Through a link to a regular file: the file gets the picture, the link stays a link.
    testing::internal::CaptureStdout();
    EXPECT_EQ(RenderTest::write(image, QString::fromStdString(dir / "to-real")), 0);
    // The captured success line is discarded.
    testing::internal::GetCapturedStdout();
    struct stat link;
    ASSERT_EQ(::lstat((dir / "to-real").c_str(), &link), 0);
    // Still a link: the picture went to real.png instead of a regular file replacing the link.
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_FALSE(QImage(QString::fromStdString(dir / "real.png")).isNull());
    // The skip comes only after every other case has run, so a missing device case shows as
    // skipped, not passed.
    if (!haveDevice)
        GTEST_SKIP() << "no device node could be made here; the other cases passed";
}

} // namespace
} // namespace sorvek
