// model_scan_bench: scans a corpus through the application model and measures how long the
// main thread's event loop is kept from running while the scan, its progress reports and the
// finish run. The target is no stall over 50 ms.
//
//   build/bench/model_scan_bench [CORPUS [RUNS]]     (default /tmp/corpus-1m, 3 runs)
//
// Make the corpus first with bench/corpus/make-corpus.sh /tmp/corpus-1m 1000000 (from the
// repository's root). Runs after the first rescan the same folder, so the finish also replaces
// the cached tree of the previous run.

#include "Platform/PlatformLayout.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/SorvekModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    size_t ticks = 0;
};

// Runs the event loop until `done`, sampling the gap between timer ticks; keeps sampling for
// `tailMs` more so the work that follows the finish is measured too.
RunFigures measure(SorvekModel& model, const std::string& corpus, int tailMs) {
    std::vector<double> stalls;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        qint64 now = clock.nsecsElapsed();
        stalls.push_back(std::max(0.0, double(now - last) / 1e6 - kTickMs));
        last = now;
    });
    ticker.start(kTickMs);

    QElapsedTimer scan;
    scan.start();
    model.startScan(corpus, true);
    double scanSeconds = 0;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (model.phase() != SorvekModel::Phase::scanning && scanSeconds == 0) {
            scanSeconds = double(scan.nsecsElapsed()) / 1e9;
            QTimer::singleShot(tailMs, &loop, &QEventLoop::quit);
        }
    });
    poll.start(1);
    loop.exec();
    ticker.stop();

    RunFigures f;
    f.scanSeconds = scanSeconds;
    f.files = model.progress().files;
    f.ticks = stalls.size();
    if (!stalls.empty()) {
        std::vector<double> sorted = stalls;
        std::sort(sorted.begin(), sorted.end());
        f.maxStallMs = sorted.back();
        f.p99StallMs = sorted[size_t(double(sorted.size() - 1) * 0.99)];
        f.stallsOver50 =
            int(std::count_if(sorted.begin(), sorted.end(), [](double s) { return s > 50; }));
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string corpus = argc > 1 ? argv[1] : "/tmp/corpus-1m";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    // Stores write into a home of their own.
    QTemporaryDir home;
    PlatformLayout::setCurrent(PlatformLayout::underHome(home.path().toStdString()));

    SorvekModel model;
    std::printf("corpus %s, event-loop tick %d ms\n", corpus.c_str(), kTickMs);
    std::printf("%-4s %10s %10s %10s %10s %8s %8s\n", "run", "files", "scan s", "max ms", "p99 ms",
                ">50ms", "ticks");
    double worst = 0;
    for (int run = 1; run <= runs; ++run) {
        RunFigures f = measure(model, corpus, 1000);
        if (model.phase() != SorvekModel::Phase::loaded) {
            std::fprintf(stderr, "the scan did not load a result (is the corpus there?)\n");
            return 2;
        }
        worst = std::max(worst, f.maxStallMs);
        std::printf("%-4d %10lld %10.2f %10.1f %10.1f %8d %8zu\n", run, (long long)f.files,
                    f.scanSeconds, f.maxStallMs, f.p99StallMs, f.stallsOver50, f.ticks);
    }
    std::printf("worst main-thread stall: %.1f ms (target: at most 50 ms) %s\n", worst,
                worst <= 50 ? "PASS" : "FAIL");
    JobPools::shared().waitForDone();
    return worst <= 50 ? 0 : 1;
}
