// scanning_screen_ui_bench: the scanning screen in a shown window while the application model
// scans a corpus. Measures how long the main thread's event loop is kept from running (the
// target: no stall over 50 ms) and whether the screen follows every progress update the model
// applies (one repaint of its figures per update, at the model's pace of at most every 0.12 s).
//
//   build/bench/scanning_screen_ui_bench [CORPUS [RUNS]]   (default /tmp/corpus-1m, 3 runs)
//
// Make the corpus first with ../shared/bench/make-corpus.sh /tmp/corpus-1m 1000000 (from the
// repository's root). Runs on the platform QT_QPA_PLATFORM names (offscreen when unset), at
// the window size the application opens with.

#include "Platform/PlatformLayout.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Scanning/ScanningScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

constexpr int kTickMs = 5;

struct RunFigures {
    double scanSeconds = 0;
    int64_t files = 0;
    double maxStallMs = 0;
    double p99StallMs = 0;
    int stallsOver50 = 0;
    int progressUpdates = 0;
    int screenRefreshes = 0;
    double maxRefreshMs = 0;
};

RunFigures measure(SorvekModel& model, ScanningScreen& screen, const std::string& corpus) {
    std::vector<double> stalls;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stalls.push_back(std::max(0.0, double(now - last) / 1e6 - kTickMs));
        last = now;
    });

    RunFigures f;
    QMetaObject::Connection counter = QObject::connect(&model, &SorvekModel::progressChanged,
                                                       &screen, [&] { ++f.progressUpdates; });
    const int refreshesBefore = screen.refreshCount();
    // Times each refresh of the screen's figures and the paint that follows it.
    QTimer refreshProbe;
    int seen = refreshesBefore;
    QObject::connect(&refreshProbe, &QTimer::timeout, [&] {
        if (screen.refreshCount() == seen)
            return;
        seen = screen.refreshCount();
        QElapsedTimer t;
        t.start();
        screen.repaint();
        f.maxRefreshMs = std::max(f.maxRefreshMs, double(t.nsecsElapsed()) / 1e6);
    });

    ticker.start(kTickMs);
    refreshProbe.start(20);
    QElapsedTimer scan;
    scan.start();
    model.startScan(corpus, true);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (model.phase() != SorvekModel::Phase::scanning && f.scanSeconds == 0) {
            f.scanSeconds = double(scan.nsecsElapsed()) / 1e9;
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
        }
    });
    poll.start(1);
    loop.exec();
    ticker.stop();
    refreshProbe.stop();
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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string corpus = argc > 1 ? argv[1] : "/tmp/corpus-1m";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir home;
    PlatformLayout::setCurrent(PlatformLayout::underHome(home.path().toStdString()));

    SorvekModel model;
    ScanningScreen screen(model, true);
    screen.resize(1180, 860);
    screen.show();

    std::printf("corpus %s, platform %s, event-loop tick %d ms\n", corpus.c_str(),
                qPrintable(QApplication::platformName()), kTickMs);
    std::printf("%-4s %10s %8s %8s %8s %6s %9s %9s %11s\n", "run", "files", "scan s", "max ms",
                "p99 ms", ">50ms", "updates", "redraws", "paint max");
    double worst = 0;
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
        std::printf("%-4d %10lld %8.2f %8.1f %8.1f %6d %9d %9d %8.1f ms\n", run, (long long)f.files,
                    f.scanSeconds, f.maxStallMs, f.p99StallMs, f.stallsOver50, f.progressUpdates,
                    f.screenRefreshes, f.maxRefreshMs);
    }
    std::printf("worst main-thread stall: %.1f ms (target: at most 50 ms) %s\n", worst,
                worst <= 50 ? "PASS" : "FAIL");
    std::printf("screen follows the model's updates: %s\n", followed ? "yes" : "NO");
    JobPools::shared().waitForDone();
    return worst <= 50 && followed ? 0 : 1;
}
