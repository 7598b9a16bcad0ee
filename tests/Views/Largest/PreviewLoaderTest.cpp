#include "Views/Largest/PreviewLoader.h"

#include "LargestTestKit.h"
#include "Models/CancellationFlag.h"
#include "PreviewFixtures.h"
#include "Utilities/L10n.h"
#include "Utilities/PoolsAtExit.h"
#include "Views/Largest/NativeFilePreview.h"
#include "Views/Largest/PreviewWindowController.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorvek {
namespace {

using Kind = PreviewContent::Kind;

std::string writePng(const test::TempDir& dir, const char* name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x2A, 0x9D, 0x8F));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 3; ++x)
            image.setPixel(x, y, qRgb(0xE9, 0xC4, 0x6A));
    const std::string path = dir / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

TEST(PreviewLoaderTest, TextReadsAtMostItsCap) {
    test::TempDir dir;
    const std::string small = dir.writeFile("notes.txt", "first line\nsecond line\n");
    PreviewContent c = PreviewLoader::load(small);
    EXPECT_EQ(c.kind, Kind::text);
    EXPECT_EQ(c.text, QStringLiteral("first line\nsecond line\n"));
    EXPECT_FALSE(c.textTruncated);

    // A megabyte of text cut in the middle of a three-byte character.
    std::string big(size_t(PreviewLoader::kTextLimit) - 1, 'a');
    big += "中";
    big += std::string(1 << 20, 'b');
    const std::string large = dir.writeFile("big.log", big);
    c = PreviewLoader::load(large);
    EXPECT_EQ(c.kind, Kind::text);
    EXPECT_EQ(c.bytesRead, PreviewLoader::kTextLimit);
    EXPECT_TRUE(c.textTruncated);
    EXPECT_EQ(c.text.size(), PreviewLoader::kTextLimit - 1); // no broken character at the end
    EXPECT_FALSE(c.text.contains(QChar::ReplacementCharacter));
}

TEST(PreviewLoaderTest, ImagesDecodeWithinTheirCaps) {
    test::TempDir dir;
    PreviewContent c = PreviewLoader::load(writePng(dir, "photo.png", QSize(120, 80)));
    EXPECT_EQ(c.kind, Kind::image);
    EXPECT_EQ(c.image.size(), QSize(120, 80));

    c = PreviewLoader::load(writePng(dir, "wide.png", QSize(8200, 10)));
    EXPECT_EQ(c.kind, Kind::image);
    EXPECT_LE(c.image.width(), PreviewLoader::kImageMaxSide);

    // A file above the byte cap is never read.
    const std::string huge = dir / "huge.png";
    {
        QFile f(QString::fromStdString(huge));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(PreviewLoader::kImageFileLimit + 1));
    }
    c = PreviewLoader::load(huge);
    EXPECT_EQ(c.kind, Kind::generic);
    EXPECT_EQ(c.bytesRead, 0);
    EXPECT_EQ(c.size, PreviewLoader::kImageFileLimit + 1);

    // Not an image after all: a card, not a crash.
    c = PreviewLoader::load(dir.writeFile("fake.png", "not a png"));
    EXPECT_EQ(c.kind, Kind::generic);
}

TEST(PreviewLoaderTest, SpecialFilesMissingOnesAndFoldersGetCards) {
    test::TempDir dir;
    const std::string fifo = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir / "link.txt";
    const std::string target = dir.writeFile("target.txt", "hello");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string socketPath = dir / "s.sock";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    // Names that would ask for a PDF page or a player.
    std::vector<std::string> fifos = {fifo};
    for (const char* name : {"pipe.pdf", "pipe.ogv", "pipe.wav"}) {
        fifos.push_back(dir / name);
        ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0600), 0);
    }
    std::vector<std::string> paths = {link, socketPath, "/dev/null", dir / "missing.txt"};
    paths.insert(paths.end(), fifos.begin(), fifos.end());
    for (const std::string& path : paths) {
        const PreviewContent c = PreviewLoader::load(path);
        EXPECT_EQ(c.kind, Kind::generic) << path;
        EXPECT_EQ(c.bytesRead, 0) << path;
        EXPECT_FALSE(c.size) << path;
        EXPECT_FALSE(c.media) << path;
    }
    ::close(sock);

    dir.writeFile("Folder.app/a", "1");
    dir.writeFile("Folder.app/b", "2");
    const PreviewContent folder = PreviewLoader::load(dir / "Folder.app");
    EXPECT_EQ(folder.kind, Kind::folder);
    EXPECT_EQ(folder.items, 2);
    EXPECT_EQ(folder.name, QStringLiteral("Folder.app"));
}

TEST(PreviewLoaderTest, PdfShowsItsFirstPageFittedWithThePageCount) {
    test::TempDir dir;
    const struct {
        const char* name;
        std::vector<QColor> pages;
    } cases[] = {
        {"one.pdf", {QColor(0xE7, 0x6F, 0x51)}},
        {"three.pdf",
         {QColor(0x26, 0x46, 0x53), QColor(0xE7, 0x6F, 0x51), QColor(0x2A, 0x9D, 0x8F)}},
    };
    for (const auto& c : cases) {
        const std::string path = previewtest::writePdf(dir, c.name, c.pages);
        const PreviewContent content = PreviewLoader::load(path, QSize(600, 400));
        ASSERT_EQ(content.kind, Kind::pdf) << c.name;
        EXPECT_EQ(content.pageCount, int(c.pages.size())) << c.name;
        // A6 is portrait: the page takes the whole height asked for.
        EXPECT_EQ(content.image.height(), 400) << c.name;
        EXPECT_NEAR(content.image.width(),
                    400 * content.pageSize.width() / content.pageSize.height(), 1)
            << c.name;
        const QColor centre = content.image.pixelColor(content.image.rect().center());
        EXPECT_EQ(centre, c.pages.front()) << c.name; // the first page, not another
        EXPECT_EQ(content.image.pixelColor(1, 1), QColor(Qt::white)) << c.name;
        EXPECT_LE(content.bytesRead, int64_t(QFile(QString::fromStdString(path)).size()));
    }
}

// A long document shows its first page having read little more than that page: not the
// pictures of the pages after it.
TEST(PreviewLoaderTest, LongPdfShowsItsFirstPageWithoutReadingTheRest) {
    test::TempDir dir;
    const std::string path = previewtest::writeLongPdf(dir, "long.pdf", 300);
    const int64_t size = QFileInfo(QString::fromStdString(path)).size();
    const PreviewContent c = PreviewLoader::load(path, QSize(400, 400));
    ASSERT_EQ(c.kind, Kind::pdf);
    EXPECT_EQ(c.pageCount, 300);
    EXPECT_GE(c.image.pixelColor(c.image.rect().center()).red(), 0xE0); // the first page's
    EXPECT_GT(c.bytesRead, 0);
    EXPECT_LT(c.bytesRead, size / 20) << "of " << size;
}

// A load cancelled before it starts reads nothing; one cancelled while it reads a large picture
// stops there and shows nothing.
TEST(PreviewLoaderTest, CancelledLoadsStopAtTheirNextStep) {
    test::TempDir dir;
    const std::string picture = previewtest::writeSlowPicture(dir, "large.png");
    const std::string items[] = {
        picture,
        previewtest::writeLongPdf(dir, "long.pdf", 20),
        dir.writeFile("notes.txt", std::string(1000, 'x')),
        previewtest::writeWav(dir, "tone.wav", 200),
        dir.makeDir("Folder"),
    };
    for (const std::string& path : items) {
        const auto cancel = CancellationFlag::make();
        cancel->cancel();
        const PreviewContent c = PreviewLoader::load(path, {}, cancel.get());
        EXPECT_TRUE(c.cancelled) << path;
        EXPECT_EQ(c.kind, Kind::generic) << path;
        EXPECT_EQ(c.bytesRead, 0) << path;
        EXPECT_FALSE(c.media) << path;
    }

    const auto cancel = CancellationFlag::make();
    PreviewContent c;
    std::thread load([&] { c = PreviewLoader::load(picture, {}, cancel.get()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancel->cancel();
    load.join();
    EXPECT_TRUE(c.cancelled);
    EXPECT_EQ(c.kind, Kind::generic);
    EXPECT_TRUE(c.image.isNull());
    EXPECT_LT(c.bytesRead, QFileInfo(QString::fromStdString(picture)).size());
}

class NativeFilePreviewTest : public ::testing::Test {
protected:
    static void waitLoaded(NativeFilePreview& view) {
        ASSERT_TRUE(test::waitUntil([&] { return !view.isLoading(); }));
    }
    test::TempDir dir;
};

TEST_F(NativeFilePreviewTest, ShowsImageTextAndCardsAndDropsStaleLoads) {
    NativeFilePreview view(writePng(dir, "photo.png", QSize(300, 200)));
    waitLoaded(view);
    EXPECT_EQ(view.content()->kind, Kind::image);
    largesttest::expectPng(view, QSize(640, 420), QStringLiteral("preview-image"));

    std::string code;
    for (int i = 1; i <= 40; ++i)
        code += "line " + std::to_string(i) + ": int answer = " + std::to_string(i * 7) + ";\n";
    view.setPath(dir.writeFile("main.cpp", code));
    waitLoaded(view);
    EXPECT_TRUE(view.textShown().startsWith(QStringLiteral("line 1: int answer = 7;")));
    largesttest::expectPng(view, QSize(640, 420), QStringLiteral("preview-text"));
    largesttest::expectPng(view, QSize(640, 420), QStringLiteral("preview-text-dark"),
                           ColorScheme::dark);

    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    view.setPath(fifo);
    waitLoaded(view);
    EXPECT_EQ(view.cardNote(), L("无法预览"));
    largesttest::expectPng(view, QSize(640, 420), QStringLiteral("preview-card"));

    // Two paths in a row: only the later one is shown.
    view.setPath(writePng(dir, "a.png", QSize(10, 10)));
    const std::string later = dir.writeFile("later.txt", "later");
    view.setPath(later);
    waitLoaded(view);
    QTest::qWait(50);
    EXPECT_EQ(view.content()->path, later);
    EXPECT_EQ(view.textShown(), QStringLiteral("later"));
}

// The user walks down a list of large pictures with the preview open, then leaves it: the loads
// no one will see stop, so the pool is soon empty, though each would read for about a second.
TEST_F(NativeFilePreviewTest, LoadsNoOneWillSeeStop) {
    const std::string picture = previewtest::writeSlowPicture(dir, "large.png");
    const std::vector<std::string> items = previewtest::moreNames(dir, picture, 6);
    // The bound is one whole load of the picture, timed here as the machine is now. Stopped,
    // the loads end at their next read, a small part of that; left to run, the six or seven of
    // them on the pool's two threads would take three or four such loads one after the other.
    QElapsedTimer oneLoad;
    oneLoad.start();
    ASSERT_EQ(PreviewLoader::load(picture).kind, Kind::image);
    const int boundMs = int(oneLoad.elapsed());
    const std::string note = dir.writeFile("note.txt", "note");
    struct Way {
        const char* name;
        // Walks down the list in a view (made here, or none for the preview window) and
        // leaves it.
        std::function<void(std::unique_ptr<NativeFilePreview>&)> run;
    };
    const Way ways[] = {
        {"another item",
         [&](std::unique_ptr<NativeFilePreview>& view) {
             view = std::make_unique<NativeFilePreview>(picture);
             for (const std::string& item : items)
                 view->setPath(item);
             view->setPath(note);
         }},
        {"the view goes",
         [&](std::unique_ptr<NativeFilePreview>& view) {
             view = std::make_unique<NativeFilePreview>(picture);
             for (const std::string& item : items)
                 view->setPath(item);
             view.reset();
         }},
        {"the window closes",
         [&](std::unique_ptr<NativeFilePreview>&) {
             PreviewWindowController& controller = PreviewWindowController::shared();
             for (const std::string& item : items)
                 controller.show(
                     item, [] {}, [] {});
             controller.close();
         }},
    };
    for (const Way& way : ways) {
        std::unique_ptr<NativeFilePreview> view;
        way.run(view);
        EXPECT_TRUE(NativeFilePreview::waitForLoads(boundMs))
            << way.name << ": the pool still loads after one whole load's time, " << boundMs
            << " ms";
        ASSERT_TRUE(NativeFilePreview::waitForLoads(60'000));
        if (view) { // the item it went on to is shown
            EXPECT_TRUE(test::waitUntil([&] { return view->textShown() == "note"; })) << way.name;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NativeFilePreviewTest, PdfPageIsRenderedForTheViewSize) {
    const std::string pdf =
        previewtest::writePdf(dir, "three.pdf", {QColor(0x26, 0x46, 0x53), Qt::white, Qt::white});
    NativeFilePreview view(pdf);
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const qreal dpr = view.devicePixelRatioF();
    // The first page may come drawn for another size (it was asked for before the view showed);
    // the view then asks for one drawn for its own.
    auto drawnHeight = [&](QSize size) {
        EXPECT_TRUE(test::waitUntil([&] {
            return view.size() == size && view.isPageDrawnForItsSize();
        })) << "no page drawn for "
            << size.width() << " x " << size.height();
        return view.content() ? view.content()->image.height() : -1;
    };
    const int small = drawnHeight({700, 500});
    EXPECT_EQ(view.pageNote(), Lf("共 %lld 页", {3}));
    EXPECT_LT(small, 500 * dpr);
    EXPECT_GT(small, 400 * dpr);

    view.resize(900, 800);
    const int large = drawnHeight({900, 800});
    EXPECT_NEAR(large - small, 300 * dpr, 1); // height-bound: every added row is rendered
    largesttest::expectPng(view, QSize(640, 420), QStringLiteral("preview-pdf"));
}

// A quit cancels what loads, then waits for the pools within its bound. A PDF page that takes
// long to draw (the engine cannot be stopped inside it; here one held back until let go) does
// not hold the load, nor the quit: the load ends at its cancel and the page is drawn on unseen.
TEST_F(NativeFilePreviewTest, CancelledPdfLoadLeavesItsPageBehind) {
    const std::string pdf = previewtest::writePdf(dir, "page.pdf", {Qt::red});
    struct LetGo {
        ~LetGo() { PreviewLoader::holdPages(false); }
    } letGo;
    PreviewLoader::holdPages(true);
    // Far more than the load's cancel needs, on any machine: the drain waits for no page.
    constexpr int boundMs = 10'000;
    {
        NativeFilePreview view(pdf);
        ASSERT_TRUE(test::waitUntil([] { return PreviewLoader::pagesHeld() == 1; }));
        view.stop(); // as the quit does
        QElapsedTimer drain;
        drain.start();
        PoolsAtExit::drainForQuit(2 * boundMs);
        EXPECT_LT(drain.elapsed(), boundMs) << "the quit waited for the page";
        EXPECT_TRUE(NativeFilePreview::waitForLoads(0)) << "the load waits for its page";
        EXPECT_EQ(PreviewLoader::pagesHeld(), 1) << "the page is not left behind";

        PreviewLoader::holdPages(false);
        ASSERT_TRUE(PreviewLoader::waitForPages(60'000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.isLoading()) << "the page drawn for a cancelled load was shown";
    }
    // The next preview of it is drawn as before.
    NativeFilePreview view(pdf);
    ASSERT_TRUE(test::waitUntil([&] { return !view.isLoading(); }, 60'000));
    EXPECT_EQ(view.content()->kind, Kind::pdf);
}

TEST_F(NativeFilePreviewTest, DamagedAndLockedPdfsGetTheCardWithTheirReason) {
    const std::string good = previewtest::writePdf(dir, "good.pdf", {Qt::red});
    QFile goodFile(QString::fromStdString(good));
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const struct {
        std::string path;
        PreviewContent::Problem problem;
        QString note;
    } cases[] = {
        {dir.writeFile("cut.pdf", goodFile.read(goodFile.size() / 2).toStdString()),
         PreviewContent::Problem::damaged, L("文件已损坏，无法预览")},
        {dir.writeFile("noise.pdf", "%PDF-1.4\nnot really a document\n"),
         PreviewContent::Problem::damaged, L("文件已损坏，无法预览")},
        {previewtest::writeLockedPdf(dir, "locked.pdf"), PreviewContent::Problem::passwordProtected,
         L("文件受密码保护，无法预览")},
    };
    NativeFilePreview view(good);
    for (const auto& c : cases) {
        view.setPath(c.path);
        waitLoaded(view);
        EXPECT_EQ(view.content()->kind, Kind::generic) << c.path;
        EXPECT_EQ(view.content()->problem, c.problem) << c.path;
        EXPECT_EQ(view.cardNote(), c.note) << c.path;
        EXPECT_EQ(view.pageNote(), QString()) << c.path;
    }
    largesttest::expectPng(view, QSize(640, 420), QStringLiteral("preview-pdf-locked"));
}

} // namespace
} // namespace sorvek
