/*
 * Tests the `FileIcons` cache, which maps a path to a 96×96 image at device pixel ratio 2. It can
 * be filled synchronously by `loadAndCache`, or in the background by `prefetch` and `icon`, and it
 * holds at most 600 entries, evicted oldest first. Each test starts and ends with
 * `clearForTesting`, because the cache is shared static state. `FileIconView` and `AppIconStrip`
 * read from the same cache. A cached path shows at once; otherwise the widget waits on the
 * background queue, which `waitForQueue` drains.
 */
#include "Views/Kit/FileIcons.h"
#include "Views/Kit/AppIconStrip.h"
#include "Views/Kit/FileIconView.h"
#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorvek {
namespace {

// Clearing before and after each test stops entries from one test from satisfying lookups in
// another; `dir` is a fresh temporary directory for each test.
class FileIconsTest : public ::testing::Test {
protected:
    void SetUp() override { FileIcons::clearForTesting(); }
    void TearDown() override { FileIcons::clearForTesting(); }

    // Writes a one-byte file and returns its full path.
    std::string touch(const std::string& name) { return dir.writeFile(name, "x"); }

    test::TempDir dir;
};

TEST_F(FileIconsTest, MissingPathCachesNothing) {
    const std::string path = dir.path() + "/later.txt";
    // A missing path yields a null image and leaves no entry, so the later call after the file
    // exists loads it anew.
    EXPECT_TRUE(FileIcons::loadAndCache(path).isNull());
    EXPECT_EQ(FileIcons::count(), 0u);
    touch("later.txt"); // asked again, it is found
    const QImage img = FileIcons::loadAndCache(path);
    ASSERT_FALSE(img.isNull());
    // 96×96 pixels at ratio 2.0 is a 48×48 logical icon.
    EXPECT_EQ(img.size(), QSize(96, 96));
    EXPECT_DOUBLE_EQ(img.devicePixelRatio(), 2.0);
    // An equal `cacheKey` shows that `cached` hands back the very image `loadAndCache` returned.
    EXPECT_EQ(FileIcons::cached(path).cacheKey(), img.cacheKey());
}

// Files 0–599 fill the cache; adding file 600 evicts file 0 even though it was just read, and
// `order()` runs from oldest to newest.
TEST_F(FileIconsTest, HoldsAtMostSixHundredFirstInFirstOut) {
    std::vector<std::string> paths;
    for (int i = 0; i < 601; ++i)
        paths.push_back(touch("f" + std::to_string(i) + ".txt"));
    for (int i = 0; i < 600; ++i)
        FileIcons::loadAndCache(paths[size_t(i)]);
    EXPECT_EQ(FileIcons::count(), 600u);
    // A hit does not refresh an entry's place.
    EXPECT_FALSE(FileIcons::cached(paths[0]).isNull());
    FileIcons::loadAndCache(paths[600]);
    EXPECT_EQ(FileIcons::count(), 600u);
    EXPECT_TRUE(FileIcons::cached(paths[0]).isNull());
    EXPECT_FALSE(FileIcons::cached(paths[1]).isNull());
    EXPECT_EQ(FileIcons::order().front(), paths[1]);
    EXPECT_EQ(FileIcons::order().back(), paths[600]);
}

// A FIFO, a dangling symlink and a directory must each still get a non-null icon.
TEST_F(FileIconsTest, SpecialFilesAreNeverOpened) {
    // Opening a FIFO for reading would block until a writer comes; the icon comes from lstat.
    const std::string fifo = dir.path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.path() + "/dangling";
    ASSERT_EQ(::symlink("/nonexistent/target", link.c_str()), 0);
    EXPECT_FALSE(FileIcons::loadAndCache(fifo).isNull());
    EXPECT_FALSE(FileIcons::loadAndCache(link).isNull());
    EXPECT_FALSE(FileIcons::loadAndCache(dir.path()).isNull());
}

TEST_F(FileIconsTest, PrefetchLoadsOnlyWhatIsMissing) {
    const std::string a = touch("a.pdf"), b = touch("b.png");
    FileIcons::loadAndCache(a);
    bool done = false;
    // With every path already cached, the callback runs before `prefetch` returns.
    FileIcons::prefetch({a}, nullptr, [&] { done = true; });
    EXPECT_TRUE(done); // everything cached: answered at once, nothing queued

    done = false;
    FileIcons::prefetch({a, b}, nullptr, [&] { done = true; });
    // `qWaitFor` spins the event loop until the background load calls back, for up to five
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_FALSE(FileIcons::cached(b).isNull());
}

TEST_F(FileIconsTest, IconViewNeverShowsAnEarlierPathsIcon) {
    const std::string cachedPath = touch("shown.txt"), later = touch("later.txt");
    FileIcons::loadAndCache(cachedPath);
    FileIconView view(cachedPath, "doc.fill", Qt::gray, 16);
    EXPECT_FALSE(view.showsFallback()); // a cached icon shows in the first frame
    view.show();
    QSignalSpy changed(&view, &FileIconView::imageChanged);
    // Switching to an uncached path drops the old image at once and shows the fallback until the
    // new icon arrives.
    view.setPath(later);
    EXPECT_TRUE(view.showsFallback());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.showsFallback(); }, 5000));
    EXPECT_EQ(view.image().cacheKey(), FileIcons::cached(later).cacheKey());

    view.setPath(dir.path() + "/missing");
    // Draining the queue and then delivering queued events proves that a failed load leaves the
    // fallback in place.
    FileIcons::waitForQueue();
    QTest::qWait(20);
    EXPECT_TRUE(view.showsFallback());
}

TEST_F(FileIconsTest, StripShowsTheFirstIconsItHas) {
    const std::string one = touch("1.txt"), three = touch("3.txt"), four = touch("4.txt");
    const std::string missing = dir.path() + "/2.txt", five = touch("5.txt");
    // Only the first three paths are wanted: the missing one drops out, leaving two icons, and
    // `four` is never loaded.
    AppIconStrip strip({one, missing, three, four, five}, 20, 3);
    strip.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip.icons().size() == 2; }, 5000));
    FileIcons::waitForQueue();
    QTest::qWait(20);
    EXPECT_EQ(strip.icons().size(), 2u); // the first and the third, closed up
    EXPECT_TRUE(FileIcons::cached(four).isNull());

    // All wanted icons cached: set at once.
    FileIcons::loadAndCache(four);
    // When every wanted icon is cached, the strip fills in its constructor without being shown or
    // waiting.
    AppIconStrip cachedStrip({one, three, four}, 20, 3);
    EXPECT_EQ(cachedStrip.icons().size(), 3u);
}

} // namespace
} // namespace sorvek

namespace sorvek {
namespace {

// Theme icons come from the theme's files, read on the icon queue.
TEST(FileIconsTheme, AThemeIconIsReadFromItsFileOnTheQueue) {
    // Builds a minimal icon theme, "Probe", whose only icon is a red 32×32 `text-plain` image.
    test::TempDir icons;
    icons.writeFile("Probe/index.theme",
                    "[Icon Theme]\nDirectories=32x32/mimetypes\n[32x32/mimetypes]\nSize=32\n");
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    icons.makeDir("Probe/32x32/mimetypes");
    ASSERT_TRUE(red.save(QString::fromStdString(icons / "Probe/32x32/mimetypes/text-plain.png")));
    QIcon::setThemeSearchPaths({QString::fromStdString(icons.path())});
    QIcon::setThemeName(QStringLiteral("Probe"));
    // Cleared after the theme switch so no icon cached under the earlier theme answers the
    // request.
    FileIcons::clearForTesting();

    test::TempDir dir;
    const std::string path = dir.writeFile("notes.txt", "x");
    QImage got;
    // The callback is the only way to get the result, so the loop below pumps events until it
    // fires or five seconds pass.
    FileIcons::icon(path, nullptr, [&](LoadedIcon icon) { got = icon.image; });
    for (QDeadlineTimer deadline(5000); got.isNull() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.size(), QSize(96, 96));
    // A red centre pixel at the 96×96 size shows the image came from the theme's file, scaled up.
    EXPECT_EQ(got.pixelColor(48, 48), QColor(Qt::red));
}

} // namespace
} // namespace sorvek
