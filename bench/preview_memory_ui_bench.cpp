// preview_memory_ui_bench: memory the preview window keeps as the user walks the largest files
// with Space, Space, Down: each preview opens, shows its content and closes, one after another.
// Makes its own files (a 45 MB PDF whose page is 4000 × 3800 points, a 1280 × 720 H.264 video
// of 600 frames at 8 Mbit/s made with GStreamer, a 1600 × 1200 PNG of noise, a text file),
// warms up, then opens and closes 100 previews of that mix and prints how much the resident
// size grew. Target: at most 5 MB per 100 previews after the warm-up; exit status 1 when missed.
//
//   build/bench/preview_memory_ui_bench [PREVIEWS [WARM_UP [FOLDER]]]   (default 100 and 40)
//
// FOLDER: where to make the files, or take them from when it holds them already (poster.pdf,
// clip.mp4, noise.png, notes.txt); a temporary folder when not given.
//
// Set up as the program's main sets it up. Runs on the platform QT_QPA_PLATFORM names
// (offscreen when unset); gst-launch-1.0 with x264enc must be installed (scripts/setup).

#include "../tests/support/PdfBytes.h"
#include "../tests/support/ProcessMemory.h"
#include "Platform/HeapRelease.h"
#include "Views/Largest/NativeFilePreview.h"
#include "Views/Largest/PreviewWindowController.h"
#include "Views/Largest/VideoFrameView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace sorvek;
using test::allocatorInUseMb;
using test::statusKb;

namespace {

constexpr double kTargetMb = 5.0;
constexpr int kPerFigure = 100; // the target is per this many previews

// Runs the event loop for `ms` milliseconds.
void spin(int ms) {
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

int arenaCount() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (const char* p = text; (p = std::strstr(p, "<heap nr=")); ++p)
        ++count;
    std::free(text);
    return count;
}

bool writeAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// One page of 4000 × 3800 points filled with a picture of noise stored uncompressed: 45 MB.
bool writePdf(const QString& path) {
    constexpr int width = 3900, height = 3840;
    QByteArray pixels(qsizetype(width) * height * 3, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(pixels.data()), pixels.size() / 4);
    const QByteArray draw = "q 3900 0 0 3700 50 50 cm /Im Do Q";
    const std::vector<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 4000 3800] /Resources << /XObject << /Im 4 "
        "0 R >> >> /Contents 5 0 R >>",
        "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(width) + " /Height " +
            QByteArray::number(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
            QByteArray::number(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream",
        "<< /Length " + QByteArray::number(draw.size()) + " >>\nstream\n" + draw + "\nendstream",
    };
    return writeAll(path, previewtest::pdfFile(objects, QByteArray()));
}

// 20 seconds of 1280 × 720 at 30 frames a second, H.264 at 8 Mbit/s in MP4.
bool writeVideo(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (tool.isEmpty())
        return false;
    const QString pipeline =
        QStringLiteral("videotestsrc num-buffers=600 pattern=snow ! "
                       "video/x-raw,width=1280,height=720,framerate=30/1 ! "
                       "x264enc bitrate=8000 pass=cbr speed-preset=ultrafast ! mp4mux ! filesink");
    QProcess gst;
    gst.start(tool, QStringList{QStringLiteral("-q")} + pipeline.split(u' ') +
                        QStringList{QStringLiteral("location=") + path});
    return gst.waitForFinished(300'000) && gst.exitStatus() == QProcess::NormalExit &&
           gst.exitCode() == 0 && QFile(path).size() > 0;
}

bool writeNoisePng(const QString& path) {
    QImage image(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < image.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
    return image.save(path, "PNG");
}

bool writeText(const QString& path) {
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += "Line " + QByteArray::number(i) + " of a plain text file to preview.\n";
    return writeAll(path, text);
}

// Shows `path` in the preview window until its content is on screen (a video: its first frame
// or its card), then closes the window as Space does and lets it go.
bool previewAndClose(const std::string& path) {
    PreviewWindowController& controller = PreviewWindowController::shared();
    controller.show(
        path, [] {}, [] {});
    NativeFilePreview* view = controller.sheet()->preview();
    const QDeadlineTimer deadline(30'000);
    auto shown = [view] {
        if (view->isLoading())
            return false;
        const PreviewContent::Kind kind = view->content()->kind;
        return kind != PreviewContent::Kind::video || view->isShowingVideo() ||
               view->isShowingCard();
    };
    while (!shown() && !deadline.hasExpired())
        spin(5);
    const bool ok = shown();
    spin(30); // painted, as a user's glance takes longer still
    controller.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    HeapRelease::configure();
    VideoFrameView::prepareApplication();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int previews = argc > 1 ? std::atoi(argv[1]) : kPerFigure;
    const int warmUp = argc > 2 ? std::atoi(argv[2]) : 40;

    QTemporaryDir temporary;
    const QDir dir(argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path());
    const QString pdf = dir.filePath(QStringLiteral("poster.pdf"));
    const QString video = dir.filePath(QStringLiteral("clip.mp4"));
    const QString png = dir.filePath(QStringLiteral("noise.png"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    auto made = [](const QString& path, bool (*write)(const QString&)) {
        return QFile::exists(path) || write(path);
    };
    if (!made(pdf, writePdf) || !made(video, writeVideo) || !made(png, writeNoisePng) ||
        !made(text, writeText)) {
        std::fprintf(stderr,
                     "could not make the files (gst-launch-1.0 and x264enc: scripts/setup)\n");
        return 2;
    }
    std::printf("files: PDF %.1f MB, video %.1f MB, PNG %.1f MB, text %.1f kB\n",
                double(QFile(pdf).size()) / 1e6, double(QFile(video).size()) / 1e6,
                double(QFile(png).size()) / 1e6, double(QFile(text).size()) / 1e3);
    const std::vector<std::string> mix = {pdf.toStdString(), video.toStdString(), png.toStdString(),
                                          text.toStdString()};

    auto walk = [&](int count, int& failed) {
        for (int i = 0; i < count; ++i) {
            if (!previewAndClose(mix[size_t(i) % mix.size()]))
                ++failed;
            if (i % 20 == 19)
                std::printf("  %d: rss %.1f anon %.1f arenas %d\n", i + 1,
                            double(statusKb("VmRSS:")) / 1024, double(statusKb("RssAnon:")) / 1024,
                            arenaCount());
        }
        // What the last close queued has run.
        spin(10);
        NativeFilePreview::waitForLoads(20'000);
    };
    int failed = 0;
    const long startKb = statusKb("VmRSS:");
    walk(warmUp, failed);
    const long warmKb = statusKb("VmRSS:");
    const long warmAnonKb = statusKb("RssAnon:");
    const double warmHeap = allocatorInUseMb();
    QElapsedTimer clock;
    clock.start();
    walk(previews, failed);
    const double seconds = double(clock.elapsed()) / 1000;
    const long endKb = statusKb("VmRSS:");
    std::printf("anonymous: %.1f MB after the warm-up, %.1f MB at the end\n",
                double(warmAnonKb) / 1024, double(statusKb("RssAnon:")) / 1024);
    const double endHeap = allocatorInUseMb();
    malloc_trim(0);
    const long trimmedKb = statusKb("VmRSS:");

    const double growthMb = double(endKb - warmKb) / 1024;
    const double per100 = growthMb * kPerFigure / previews;
    std::printf("resident size: %.1f MB at start, %.1f MB after %d previews of warm-up, "
                "%.1f MB after %d more (%.1f s)\n",
                double(startKb) / 1024, double(warmKb) / 1024, warmUp, double(endKb) / 1024,
                previews, seconds);
    std::printf("allocator's blocks in use: %.1f MB after the warm-up, %.1f MB at the end; "
                "resident after malloc_trim %.1f MB\n",
                warmHeap, endHeap, double(trimmedKb) / 1024);
    std::printf("growth: %.1f MB over %d previews (%.2f MB per %d, target <= %.0f MB)%s\n",
                growthMb, previews, per100, kPerFigure, kTargetMb,
                failed ? " — some previews never showed their content" : "");
    return per100 <= kTargetMb && failed == 0 ? 0 : 1;
}
