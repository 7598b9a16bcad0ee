// single_move_question_bench: asks to move one snapshot of five made by links (each file has a
// link in every snapshot) and measures how long the window thread's event loop is kept from
// running from the call until the question's figure is in, and how long the figure takes.
// The target is no stall over 100 ms.
//
//   build/bench/single_move_question_bench [FILES [RUNS]]    (default 200000 files, 5 runs)
//
// Makes snap0 of FILES empty files (1,000 a folder) and snap1 … snap4 of links to them in a
// temporary folder (FILES × 5 links; 1,000,000 by default), scans it through the model, then
// asks about each snapshot in turn and answers Cancel once the figure is in.

#include "ModelDriver.h"
#include "Models/Pref.h"
#include "Platform/PlatformLayout.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sorvek;

namespace {

constexpr int kTickMs = 2;
constexpr int kSnapshots = 5;

// Waits for the figure of each question, then cancels it; notes when it was asked and filled.
class Measuring : public SilentModelInteraction {
public:
    QElapsedTimer clock;
    double askedMs = -1, filledMs = -1;
    QString message;

    int runAlert(const ModelAlert& alert) override {
        askedMs = double(clock.nsecsElapsed()) / 1e6;
        waitForFill(alert);
        filledMs = double(clock.nsecsElapsed()) / 1e6;
        message = alert.fill ? alert.fill->message() : alert.message;
        return declined(alert);
    }
};

bool makeSnapshots(const std::string& top, int files) {
    const std::string backup = top + "/backup";
    if (::mkdir(backup.c_str(), 0700) != 0)
        return false;
    // The snapshots' files are empty: something of a size, so the result is not an empty one.
    const int note = ::open((backup + "/notes.txt").c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (note < 0 || ::write(note, "snapshots\n", 10) != 10)
        return false;
    ::close(note);
    for (int s = 0; s < kSnapshots; ++s) {
        const std::string snap = backup + "/snap" + std::to_string(s);
        if (::mkdir(snap.c_str(), 0700) != 0)
            return false;
        for (int f = 0; f < files; ++f) {
            const std::string folder = snap + "/d" + std::to_string(f / 1000);
            if (f % 1000 == 0 && ::mkdir(folder.c_str(), 0700) != 0)
                return false;
            const std::string name = folder + "/f" + std::to_string(f);
            if (s == 0) {
                const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
                if (fd < 0)
                    return false;
                ::close(fd);
            } else {
                const std::string first =
                    backup + "/snap0/d" + std::to_string(f / 1000) + "/f" + std::to_string(f);
                if (::link(first.c_str(), name.c_str()) != 0)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir home;
    PlatformLayout::setCurrent(PlatformLayout::underHome(home.path().toStdString()));
    Pref::registerDefaults();
    const std::string top = home.path().toStdString();
    if (!makeSnapshots(top, files)) {
        std::fprintf(stderr, "could not make the snapshots under %s\n", top.c_str());
        return 2;
    }

    auto interaction = std::make_shared<Measuring>();
    JobPools pools;
    ModelServices services;
    services.interaction = interaction;
    services.pools = &pools;
    services.notify = [](const QString&, const QString&) {};
    SorvekModel model(std::move(services));
    if (!scanAndAnalyse(model, top + "/backup")) {
        std::fprintf(stderr, "the scan did not load a result\n");
        return 2;
    }
    NodeRef backup = model.root();
    std::printf("%d snapshots of %d files (%lld links), event-loop tick %d ms\n", kSnapshots, files,
                (long long)kSnapshots * files, kTickMs);
    std::printf("%-4s %-6s %12s %12s %12s\n", "run", "snap", "asked ms", "figure ms", "max stall");
    std::fflush(stdout);

    double worst = 0;
    for (int run = 0; run < runs; ++run) {
        std::vector<FileNode*> snaps;
        for (FileNode* child : backup->children())
            if (child->isDirectory())
                snaps.push_back(child);
        std::sort(snaps.begin(), snaps.end(),
                  [](const FileNode* a, const FileNode* b) { return a->name() < b->name(); });
        NodeRef snap = refInTree(backup, snaps[size_t(run) % snaps.size()]);
        std::vector<double> stalls;
        QElapsedTimer gap;
        gap.start();
        qint64 last = gap.nsecsElapsed();
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = gap.nsecsElapsed();
            stalls.push_back(std::max(0.0, double(now - last) / 1e6 - kTickMs));
            last = now;
        });
        ticker.start(kTickMs);
        // The call itself, up to the question, is a stall too.
        interaction->clock.start();
        QTimer::singleShot(0, &model, [&] { model.moveToTrash(snap); });
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        while (interaction->filledMs < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        const double stall = stalls.empty() ? 0 : *std::max_element(stalls.begin(), stalls.end());
        worst = std::max({worst, stall, interaction->askedMs});
        std::printf("%-4d %-6s %12.1f %12.1f %12.1f\n", run + 1, std::string(snap->name()).c_str(),
                    interaction->askedMs, interaction->filledMs, stall);
        interaction->askedMs = interaction->filledMs = -1;
    }
    std::printf("the question: %s\n", interaction->message.toUtf8().constData());
    std::printf("worst window-thread stall: %.1f ms (target: at most 100 ms) %s\n", worst,
                worst <= 100 ? "PASS" : "FAIL");
    pools.waitForDone();
    return worst <= 100 ? 0 : 1;
}
