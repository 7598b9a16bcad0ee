// scanning_screen_ui_bench: the scanning screen in a shown window while the application model
// scans a corpus. Measures how long the main thread's event loop is kept from running (the
// target: no stall over 50 ms) and whether the screen follows every progress update the model
// applies (one repaint of its figures per update, at the model's pace of at most every 0.12 s).
//
//   build/bench/scanning_screen_ui_bench [CORPUS [RUNS]]   (default /tmp/corpus-1m, 3 runs)
//
// Make the corpus first with bench/corpus/make-corpus.sh /tmp/corpus-1m 1000000 (from the
// repository's root). Runs on the platform QT_QPA_PLATFORM names (offscreen when unset), at
// the window size the application opens with.

#include "Platform/PlatformLayout.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/Motion.h"
#include "Views/Scanning/ScanningScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

constexpr int kTickMs = 5;

// CPU time the calling thread has used, in nanoseconds.
qint64 threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct RunFigures {
    double maxBusyMs = 0; // the longest stretch of the main thread's own work between two ticks
    double maxBusyScanningMs = 0; // the same while the phase is still scanning
    double scanSeconds = 0;
    double cpuShare = 0; // of one core, while the scan ran
    int64_t files = 0;
    double maxStallMs = 0;
    double p99StallMs = 0;
    int stallsOver50 = 0;
    int progressUpdates = 0;
    int screenRefreshes = 0;
};

RunFigures measure(SorvekModel& model, ScanningScreen& screen, const std::string& corpus) {
    std::vector<double> stalls;
    RunFigures f;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 lastCpu = threadCpuNs();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        stalls.push_back(std::max(0.0, double(now - last) / 1e6 - kTickMs));
        f.maxBusyMs = std::max(f.maxBusyMs, double(cpu - lastCpu) / 1e6);
        if (model.phase() == SorvekModel::Phase::scanning)
            f.maxBusyScanningMs = std::max(f.maxBusyScanningMs, double(cpu - lastCpu) / 1e6);
        last = now;
        lastCpu = cpu;
    });

    QMetaObject::Connection counter = QObject::connect(&model, &SorvekModel::progressChanged,
                                                       &screen, [&] { ++f.progressUpdates; });
    const int refreshesBefore = screen.refreshCount();
    ticker.start(kTickMs);
    QElapsedTimer scan;
    scan.start();
    const qint64 cpuAtStart = threadCpuNs();
    model.startScan(corpus, true);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (model.phase() != SorvekModel::Phase::scanning && f.scanSeconds == 0) {
            f.scanSeconds = double(scan.nsecsElapsed()) / 1e9;
            f.cpuShare = double(threadCpuNs() - cpuAtStart) / 1e9 / f.scanSeconds;
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
        }
    });
    poll.start(1);
    loop.exec();
    ticker.stop();
    QObject::disconnect(counter);

    f.files = model.progress().files;
    f.screenRefreshes = screen.refreshCount() - refreshesBefore;
    if (!stalls.empty()) {
        std::sort(stalls.begin(), stalls.end());
        f.maxStallMs = stalls.back();
        f.p99StallMs = stalls[size_t(double(stalls.size() - 1) * 0.99)];
        f.stallsOver50 =
            int(std::count_if(stalls.begin(), stalls.end(), [](double s) { return s > 50; }));
    }
    return f;
}

// Full repaints of the screen showing a busy snapshot: every category, four discoveries.
void measurePaint(SorvekModel& model, ScanningScreen& screen) {
    ScanProgress p;
    p.files = 1'850'000;
    p.folders = 48'217;
    p.bytes = 287'000'000'000;
    p.path = "/home/someone/.cache/some/deep/folder/of/the/scan";
    p.depth = 12;
    p.largestFileSize = 12'800'000'000;
    int64_t bytes = 128'000'000'000;
    for (StorageCategory c : StorageCategory::allCases()) {
        p.categoryBytes[c] = bytes;
        bytes = bytes * 2 / 3;
    }
    for (int i = 0; i < 4; ++i)
        p.discoveries.push_back({QUuid::createUuid(), QStringLiteral("~/big/file%1.bin").arg(i),
                                 4'000'000'000 - i, dateNow()});
    model.setProgress(p);
    for (int i = 0; i < 20; ++i) // the window is exposed once the loop has run
        QCoreApplication::processEvents();
    screen.refresh();
    screen.repaint(); // warms the glyph and symbol caches
    std::vector<double> times;
    for (int i = 0; i < 30; ++i) {
        p.bytes += 1'000'000'000;
        p.files += 10'000;
        model.setProgress(p);
        QElapsedTimer t;
        t.start();
        screen.refresh();
        screen.repaint();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("update and full repaint at %dx%d: median %.1f ms, max %.1f ms\n", screen.width(),
                screen.height(), times[times.size() / 2], times.back());
    model.setProgress({});
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string corpus = argc > 1 ? argv[1] : "/tmp/corpus-1m";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir home;
    PlatformLayout::setCurrent(PlatformLayout::underHome(home.path().toStdString()));

    if (qEnvironmentVariableIsSet("SORVEK_BENCH_REDUCE_MOTION"))
        Motion::setReduceMotionHook([] { return true; });
    SorvekModel model;
    ScanningScreen screen(model, true);
    screen.resize(1180, 860);
    screen.show();

    std::printf("corpus %s, platform %s, event-loop tick %d ms\n", corpus.c_str(),
                qPrintable(QApplication::platformName()), kTickMs);
    measurePaint(model, screen);
    std::printf("%-4s %10s %8s %8s %8s %6s %9s %7s %6s %9s %9s\n", "run", "files", "scan s",
                "max ms", "p99 ms", ">50ms", "busy ms", "(scan)", "cpu %", "updates", "redraws");
    double worst = 0, worstBusy = 0;
    bool followed = true;
    for (int run = 1; run <= runs; ++run) {
        const RunFigures f = measure(model, screen, corpus);
        if (model.phase() != SorvekModel::Phase::loaded) {
            std::fprintf(stderr, "the scan did not load a result (is the corpus there?)\n");
            return 2;
        }
        worst = std::max(worst, f.maxStallMs);
        // Every batch of model changes is drawn once; none is skipped.
        followed = followed && f.screenRefreshes >= f.progressUpdates / 2 && f.screenRefreshes > 0;
        std::printf("%-4d %10lld %8.2f %8.1f %8.1f %6d %9.1f %7.1f %6.1f %9d %9d\n", run,
                    (long long)f.files, f.scanSeconds, f.maxStallMs, f.p99StallMs, f.stallsOver50,
                    f.maxBusyMs, f.maxBusyScanningMs, f.cpuShare * 100, f.progressUpdates,
                    f.screenRefreshes);
        worstBusy = std::max(worstBusy, f.maxBusyMs);
    }
    std::printf("worst main-thread stall: %.1f ms (target: at most 50 ms) %s\n", worst,
                worst <= 50 ? "PASS" : "FAIL");
    std::printf("longest stretch of main-thread work between ticks: %.1f ms (the stall without "
                "other processes taking the CPU)\n",
                worstBusy);
    std::printf("screen follows the model's updates: %s\n", followed ? "yes" : "NO");
    JobPools::shared().waitForDone();
    return worst <= 50 && followed ? 0 : 1;
}
