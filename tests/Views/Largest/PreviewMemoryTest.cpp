#include "Platform/HeapRelease.h"
#include "PreviewFixtures.h"
#include "Views/Largest/NativeFilePreview.h"
#include "Views/Largest/PreviewWindowController.h"
#include "support/ChildRole.h"
#include "support/ProcessMemory.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sorvek {
namespace {

// Opens and closes the preview window on the files of SORVEK_TEST_MIX in turn, as Space, Space,
// Down does, in a process set up as the program's main sets it up. After a warm-up that loads
// what every kind of preview uses once, 24 more previews may add at most 1.5 MB (the loaders and
// the player leave 0.1 to 0.3 MB each free in the heaps when nothing gives it back).
// Prints its figures.
int previewsOfAMix() {
    HeapRelease::configure();
    PreviewWindowController& controller = PreviewWindowController::shared();
    const QStringList mix = qEnvironmentVariable("SORVEK_TEST_MIX").split(u':');
    auto walk = [&](int count) {
        for (int i = 0; i < count; ++i) {
            controller.show(
                mix[i % mix.size()].toStdString(), [] {}, [] {});
            NativeFilePreview* view = controller.sheet()->preview();
            const bool shown = test::waitUntil([view] {
                if (view->isLoading())
                    return false;
                return view->content()->kind != PreviewContent::Kind::video ||
                       view->isShowingVideo() || view->isShowingCard();
            });
            if (!shown || view->isShowingCard())
                return false;
            controller.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // What the last close queued has run.
        QTest::qWait(10);
        return NativeFilePreview::waitForLoads(20'000);
    };
    if (!walk(8))
        return 2;
    const long warm = test::anonymousMemoryKb();
    if (!walk(24))
        return 2;
    const long last = test::anonymousMemoryKb();
    std::printf("anonymous memory after the warm-up %ld kB, after 24 more previews %ld kB\n", warm,
                last);
    return last - warm <= 1536 ? 0 : 6;
}
const bool mixRoleRegistered = test::registerChildRole("previews-of-a-mix", previewsOfAMix);

TEST(PreviewMemoryTest, ClosedPreviewsLeaveNothingInTheHeaps) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator holds on to freed memory by design";
#endif
    test::TempDir files;
    // A page of noise 4000 × 3800 points, a short H.264 video, a PNG of noise and a text.
    QByteArray pixels(1200 * 1140 * 3, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(pixels.data()), pixels.size() / 4);
    const QByteArray draw = "q 3900 0 0 3700 50 50 cm /Im Do Q";
    const std::string pdf = files.writeFile(
        "poster.pdf",
        previewtest::pdfFile(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 4000 3800] /Resources << /XObject << "
             "/Im 4 0 R >> >> /Contents 5 0 R >>",
             "<< /Type /XObject /Subtype /Image /Width 1200 /Height 1140 /ColorSpace /DeviceRGB "
             "/BitsPerComponent 8 /Length " +
                 QByteArray::number(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream",
             "<< /Length " + QByteArray::number(draw.size()) + " >>\nstream\n" + draw +
                 "\nendstream"},
            QByteArray())
            .toStdString());
    const std::string video =
        previewtest::gstMake(files, "clip.mp4",
                             QStringLiteral("videotestsrc num-buffers=15 pattern=ball ! "
                                            "video/x-raw,width=1280,height=720,framerate=30/1 ! "
                                            "x264enc speed-preset=ultrafast ! mp4mux"));
    QImage noise(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
    const std::string png = files / "noise.png";
    ASSERT_TRUE(noise.save(QString::fromStdString(png)));
    const std::string text = files.writeFile("notes.txt", std::string(60'000, 'x'));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SORVEK_TEST_MIX"),
               QString::fromStdString(pdf + ":" + video + ":" + png + ":" + text));
    auto [status, output] = test::runChildRoleProcess("previews-of-a-mix", env);
    EXPECT_EQ(status, 0) << output;
    std::printf("%s", output.c_str());
}

} // namespace
} // namespace sorvek
