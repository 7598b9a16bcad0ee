// An open folder chooser on a folder where another thread creates and deletes about 1,000 files a
// second (200 more files staying there, two sub-folders): the window thread's processor time and
// its wake-ups per second, with the chooser as the program prepares it, and with Qt's own watcher
// switched on again as it was before (the model then reads every entry of the folder again at
// each change and hands each to the window's thread). A quiet folder gives the floor. The target:
// the window thread pays nothing for files coming and going, at most 10 ms and 10 wake-ups a
// second over the quiet floor.
#include "RenderTest/RenderTest.h"
#include "Views/Kit/FolderChooser.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr double kTargetMsPerSecond = 10;
constexpr double kTargetWakeUpsPerSecond = 10;
constexpr int kSeconds = 5;

// The processor time (ms) and the context switches (each one a wake-up of a sleeping thread or a
// preemption) of the calling thread so far.
struct ThreadFigures {
    double ms = 0;
    long switches = 0;
};

ThreadFigures threadFigures() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    ThreadFigures figures;
    figures.ms = double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    std::ifstream status("/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:") ||
            line.starts_with("nonvoluntary_ctxt_switches:"))
            figures.switches += std::stol(line.substr(line.find(':') + 1));
    return figures;
}

enum class Watcher { ours, qts };

// Creates and deletes about `perSecond` files a second in `folder` until `stop`.
void churn(const std::string& folder, int perSecond, const std::atomic<bool>& stop) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    for (long i = 0; !stop; ++i) {
        const std::string made = folder + "/passing-" + std::to_string(i % 500) + ".tmp";
        const std::string gone = folder + "/passing-" + std::to_string((i + 250) % 500) + ".tmp";
        ::close(::open(made.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
        ::unlink(gone.c_str());
        if (i % 100 == 99) {
            next += std::chrono::microseconds(100'000'000 / perSecond);
            std::this_thread::sleep_until(next);
        }
    }
}

// The window thread's figures per second over kSeconds with a chooser open on a folder that
// changes (`perSecond` files made and deleted) or not.
ThreadFigures perSecond(Watcher watcher, int filesPerSecond) {
    QTemporaryDir tmp;
    const std::string folder = QFile::encodeName(tmp.path()).toStdString();
    QDir(tmp.path()).mkpath(QStringLiteral("sub-a"));
    QDir(tmp.path()).mkpath(QStringLiteral("sub-b"));
    for (int i = 0; i < 200; ++i)
        ::close(::open((folder + "/staying-" + std::to_string(i) + ".txt").c_str(),
                       O_CREAT | O_WRONLY | O_CLOEXEC, 0600));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    sorvek::FolderChooser::prepare(dialog);
    if (watcher == Watcher::qts)
        dialog.findChild<QFileSystemModel*>()->setOption(QFileSystemModel::DontWatchForChanges,
                                                         false);
    dialog.setDirectory(tmp.path());
    dialog.show();

    std::atomic<bool> stop = false;
    std::thread changes;
    if (filesPerSecond > 0)
        changes = std::thread([&] { churn(folder, filesPerSecond, stop); });
    // A second to settle (the first reading of the folder), then the measure.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    const ThreadFigures start = threadFigures();
    QEventLoop measure;
    QTimer::singleShot(kSeconds * 1000, &measure, &QEventLoop::quit);
    measure.exec();
    const ThreadFigures end = threadFigures();
    stop = true;
    if (changes.joinable())
        changes.join();
    dialog.hide();
    return {(end.ms - start.ms) / kSeconds, (end.switches - start.switches) / kSeconds};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    sorvek::RenderTest::isolateUserFolders();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    std::printf("an open folder chooser, %d s a run, %d runs\n", kSeconds, runs);
    std::printf("%-56s %14s %14s\n", "", "window ms/s", "wake-ups/s");
    bool met = true;
    for (int run = 0; run < runs; ++run) {
        const ThreadFigures quiet = perSecond(Watcher::ours, 0);
        const ThreadFigures ours = perSecond(Watcher::ours, 1000);
        const ThreadFigures qts = perSecond(Watcher::qts, 1000);
        std::printf("%-56s %14.1f %14ld\n", "a quiet folder", quiet.ms, quiet.switches);
        std::printf("%-56s %14.1f %14ld\n", "1,000 files a second, folders alone watched", ours.ms,
                    ours.switches);
        std::printf("%-56s %14.1f %14ld\n", "the same with Qt's own watcher (before)", qts.ms,
                    qts.switches);
        met = met && ours.ms - quiet.ms <= kTargetMsPerSecond &&
              double(ours.switches - quiet.switches) <= kTargetWakeUpsPerSecond;
    }
    std::printf("target: at most %.0f ms and %.0f wake-ups a second over the quiet folder: %s\n",
                kTargetMsPerSecond, kTargetWakeUpsPerSecond, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
