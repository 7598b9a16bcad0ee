#include "Views/Largest/PreviewWindowController.h"

#include "LargestTestKit.h"
#include "Models/TempLayout.h"
#include "PreviewFixtures.h"
#include "Views/Kit/WindowGeometry.h"
#include "Views/Largest/FilePreviewSheet.h"
#include "Views/Largest/NativeFilePreview.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {
namespace {

class PreviewWindowControllerTest : public test::TempLayoutTest {
protected:
    void SetUp() override {
        TempLayoutTest::SetUp();
        a = files.writeFile("a.txt", "A");
        b = files.writeFile("b.txt", "B");
    }
    void TearDown() override {
        controller.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TempLayoutTest::TearDown();
    }

    PreviewWindowController& controller = PreviewWindowController::shared();
    test::TempDir files;
    std::string a, b;
};

TEST_F(PreviewWindowControllerTest, EveryWayOfClosingCallsOnCloseOnce) {
    struct Way {
        const char* name;
        std::function<void(PreviewWindowController&)> close;
    };
    const Way ways[] = {
        {"close box", [](PreviewWindowController& c) { c.window()->close(); }},
        {"close button", [](PreviewWindowController& c) { c.sheet()->closeButton()->click(); }},
        {"Escape",
         [](PreviewWindowController& c) { QTest::keyClick(c.sheet()->preview(), Qt::Key_Escape); }},
        {"close()", [](PreviewWindowController& c) { c.close(); }},
    };
    for (const Way& way : ways) {
        int calls = 0;
        controller.show(
            a, [] {},
            [&] {
                ++calls;
                controller.close(); // as the model does when it clears its preview: nothing more
            });
        ASSERT_TRUE(controller.window()) << way.name;
        way.close(controller);
        EXPECT_EQ(calls, 1) << way.name;
        EXPECT_FALSE(controller.window()) << way.name;
        controller.close(); // nothing to close
        EXPECT_EQ(calls, 1) << way.name;
    }
}

TEST_F(PreviewWindowControllerTest, SecondItemReusesTheOpenWindow) {
    int firstCalls = 0, secondCalls = 0, reveals = 0;
    controller.show(
        a, [] {}, [&] { ++firstCalls; });
    QWidget* window = controller.window();
    window->setGeometry(QRect(40, 50, 700, 520));
    controller.show(
        b, [&] { ++reveals; }, [&] { ++secondCalls; });
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(window->geometry(), QRect(40, 50, 700, 520));
    EXPECT_EQ(controller.sheet()->path(), b);
    EXPECT_EQ(controller.sheet()->preview()->path(), b);
    controller.sheet()->revealButton()->click();
    EXPECT_EQ(reveals, 1);
    controller.close();
    EXPECT_EQ(firstCalls, 0); // replaced, never called
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(PreviewWindowControllerTest, SavedFrameWinsOverCentring) {
    QWidget main;
    main.setGeometry(300, 200, 1000, 800);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_FALSE(WindowGeometry::has(QString::fromLatin1(PreviewWindowController::kGeometryName)));
    controller.show(
        a, [] {}, [] {});
    const QPoint offset =
        controller.window()->frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y(); // rounding
    controller.window()->setGeometry(QRect(60, 70, 680, 500));
    controller.close();
    EXPECT_TRUE(WindowGeometry::has(QString::fromLatin1(PreviewWindowController::kGeometryName)));

    controller.show(
        b, [] {}, [] {});
    EXPECT_EQ(controller.window()->geometry(), QRect(60, 70, 680, 500));
}

TEST_F(PreviewWindowControllerTest, HeaderShowsTildePathWithFullPathTooltip) {
    const std::string path = PlatformLayout::current()->home + "/Documents/report.txt";
    controller.show(
        path, [] {}, [] {});
    FilePreviewSheet* sheet = controller.sheet();
    EXPECT_EQ(sheet->shownName(), QStringLiteral("report.txt"));
    EXPECT_EQ(sheet->shownFolder(), QStringLiteral("~/Documents/report.txt"));
}

TEST_F(PreviewWindowControllerTest, SheetRendersHeaderAndPreview) {
    QImage image(QSize(360, 240), QImage::Format_RGB32);
    image.fill(QColor(0x26, 0x46, 0x53));
    const std::string photo = files / "photo.png";
    ASSERT_TRUE(image.save(QString::fromStdString(photo)));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        FilePreviewSheet sheet(
            photo, [] {}, [] {});
        ASSERT_TRUE(test::waitUntil([&] { return !sheet.preview()->isLoading(); }));
        largesttest::expectPng(sheet, QSize(760, 600),
                               scheme == ColorScheme::dark ? QStringLiteral("sheet-dark")
                                                           : QStringLiteral("sheet-light"),
                               scheme);
    }
}

TEST_F(PreviewWindowControllerTest, DrivesTheModel) {
    JobPools pools;
    ModelServices services;
    services.preview = PreviewWindowController::presenter();
    services.pools = &pools;
    SorvekModel model(services);
    model.setPreviewURL(a);
    ASSERT_TRUE(controller.window());
    controller.window()->close(); // the user closes it: the model forgets the item
    EXPECT_EQ(model.previewURL(), std::nullopt);
    model.setPreviewURL(b);
    ASSERT_TRUE(controller.window());
    model.setPreviewURL(std::nullopt);
    EXPECT_FALSE(controller.window());
    pools.waitForDone();
}

// Runs the smoke mode with standard output sent to a file; answers status and output.
std::pair<int, QString> runSmoke(const std::vector<std::string>& paths) {
    test::TempDir dir;
    const std::string out = dir / "out.txt";
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    const int status = RenderTest::runPreviewSmoke(paths);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    QFile f(QString::fromStdString(out));
    f.open(QIODevice::ReadOnly);
    return {status, QString::fromUtf8(f.readAll())};
}

TEST_F(PreviewWindowControllerTest, SmokeRun) {
    auto [usage, usageText] = runSmoke({a});
    EXPECT_EQ(usage, 2);
    EXPECT_EQ(usageText, QStringLiteral("用法: --smoke-preview <文件A> <文件B>\n"));

    const std::string fifo = files / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string pdf = previewtest::writePdf(files, "doc.pdf", {Qt::red, Qt::blue});
    const std::string video = previewtest::makeRedVideo(files, "clip.ogv");
    const std::pair<std::string, std::string> pairs[] = {{a, b}, {fifo, b}, {pdf, video}};
    for (const auto& [first, second] : pairs) {
        auto [status, text] = runSmoke({first, second});
        EXPECT_EQ(status, 0) << text.toStdString();
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 9) << text.toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("2  关闭预览"));
        EXPECT_EQ(lines[2], QStringLiteral("   onClose 回调"));
        EXPECT_EQ(text.count(QStringLiteral("onClose 回调")), 1);
        EXPECT_EQ(lines[7], QStringLiteral("10 全部关闭"));
        EXPECT_TRUE(lines[8].startsWith(QStringLiteral("✅ 冒烟通过：")));
    }
}

} // namespace
} // namespace sorvek
