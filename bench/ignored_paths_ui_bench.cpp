// The cleanup settings' ignored paths with 10,000 and 30,000 entries: the time to open the tab
// with its list painted, to restore one path from the keys until the list is painted again, and
// to restore all of them by "Restore All" until the tab is painted again (the store's write runs
// on its own queue). Then "Restore All" with a scan open whose 30,000 "__pycache__" folders were
// all ignored, the cleanup page shown beside the tab: from the click until the page shows the
// card of all of them again (the analysis runs off the window's thread), the wall clock and the
// window thread's processor time. The target for each is 100 ms.
#include "BenchTree.h"
#include "Models/CleanupExclusionsStore.h"
#include "RenderTest/RenderTest.h"
#include "TimedRows.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Cleanup/IgnoredPathRows.h"
#include "Views/Cleanup/IgnoredPathsList.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Settings/CleanupSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

constexpr double kTargetMs = 100;

std::vector<std::string> projectPaths(size_t count) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; ++i)
        paths.push_back("/home/user/Projects/project-" + std::to_string(100'000 + i) +
                        "/node_modules");
    return paths;
}

// The processor time the calling thread has had, in milliseconds.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop, waiting without spinning, until `done` holds (at most 10 minutes).
template <typename Done> bool runUntil(Done done) {
    QTimer wake; // a wait never outlasts a second without looking again
    wake.start(1000);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 600'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Opening the tab, restoring one path and Restore All, with `count` ignored paths: prints their
// rows; false when a step did not land.
bool timeTheTab(int count, int runs) {
    const std::vector<std::string> paths = projectPaths(size_t(count));
    CleanupExclusionsStore::add(paths);
    CleanupExclusionsStore::flush();
    SorvekModel model;

    // The first run also loads the fonts and the style's pictures, as a launch does: it is
    // shown apart.
    std::vector<double> open, restore, restoreAll, firstOpen, firstRestore;
    for (int run = 0; run <= runs; ++run) {
        model.setCleanupExclusions(SorvekModel::PathSet(paths.begin(), paths.end()));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        window.resize(540, 760);

        QElapsedTimer clock;
        clock.start();
        auto* tab = new CleanupSettings(model);
        layout->addWidget(tab);
        window.show();
        window.repaint();
        open.push_back(double(clock.nsecsElapsed()) / 1e6);

        auto* list = dynamic_cast<IgnoredPathsList*>(tab->ignoredContent());
        if (!list) {
            std::printf("no list of ignored paths\n");
            return false;
        }
        IgnoredPathRows* rows = list->rows();
        window.activateWindow();
        for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        rows->setFocus(Qt::TabFocusReason);
        // Halfway down, as a user scrolls to the path to restore.
        rows->setCurrentRow(count / 2);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &down);
        window.repaint();

        clock.restart();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &press);
        window.repaint();
        restore.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (model.cleanupExclusions().size() != size_t(count - 1)) {
            std::printf("the restore did not land\n");
            return false;
        }
        CleanupExclusionsStore::add(paths); // back to all of them
        model.setCleanupExclusions(SorvekModel::PathSet(paths.begin(), paths.end()));
        QCoreApplication::processEvents();
        window.repaint();
        list = dynamic_cast<IgnoredPathsList*>(tab->ignoredContent());
        if (!list || list->rows()->paths().size() != size_t(count)) {
            std::printf("the list did not take the paths back\n");
            return false;
        }

        clock.restart();
        list->restoreAllButton()->click();
        QCoreApplication::processEvents();
        window.repaint();
        restoreAll.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!model.cleanupExclusions().empty() || !CleanupExclusionsStore::load().empty()) {
            std::printf("Restore All did not land\n");
            return false;
        }
        CleanupExclusionsStore::add(paths); // back to all of them for the next run
        if (run == 0) {
            firstOpen = {open.back()};
            firstRestore = {restore.back()};
            open.clear();
            restore.clear();
            restoreAll.clear();
        }
    }
    CleanupExclusionsStore::removeAll();
    CleanupExclusionsStore::flush();

    std::printf("%d ignored paths, %d runs\n", count, runs);
    std::printf("%-48s %9s %9s %9s\n", "", "median ms", "max ms", "target ms");
    bench::printTimedRow("open the Cleanup tab with its list painted", open, kTargetMs);
    bench::printTimedRow("restore one path (Return) until painted", restore, kTargetMs);
    bench::printTimedRow("Restore All until painted", restoreAll, kTargetMs);
    bench::printTimedRow("the same, first in the process: open", firstOpen, kTargetMs);
    bench::printTimedRow("the same, first in the process: restore", firstRestore, kTargetMs);
    return true;
}

struct Restored {
    double wall = 0; // from the click until the page shows the card again
    double busy = 0; // the window thread's processor time meanwhile
};

// Restore All in the settings tab with a scan open of `count` projects whose "__pycache__"
// folders were all ignored, the cleanup page shown: until the page shows the card of all of them.
std::optional<Restored> restoreAllWithAScan(size_t count) {
    const BenchTree projects = BenchTree::pycacheProjects("/bench", count);
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; ++i)
        paths.push_back("/bench/project" + std::to_string(i) + "/__pycache__");
    CleanupExclusionsStore::add(paths);
    SorvekModel model;
    model.setCleanupExclusions(SorvekModel::PathSet(paths.begin(), paths.end()));
    model.setRoot(projects.root);
    model.setScanRootURL(std::string("/bench"));
    model.setPhase(SorvekModel::Phase::loaded);
    model.analyzeCleanup();
    if (!runUntil([&] { return !model.isAnalyzingCleanup(); }))
        return std::nullopt;

    CleanupView page(model, true);
    page.resize(1100, 800);
    page.show();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    window.resize(540, 760);
    auto* tab = new CleanupSettings(model);
    layout->addWidget(tab);
    window.show();
    QCoreApplication::processEvents();
    auto* list = dynamic_cast<IgnoredPathsList*>(tab->ignoredContent());
    if (!list || !page.cards().empty()) {
        std::printf("the ignored paths are not listed, or the page shows a card\n");
        return std::nullopt;
    }

    Restored figures;
    QElapsedTimer clock;
    const double startBusy = threadMs();
    clock.start();
    list->restoreAllButton()->click();
    const bool shown = runUntil([&] {
        return !model.isAnalyzingCleanup() && !page.cards().empty() &&
               page.cards().front()->suggestion().items.size() == count;
    });
    // What the shown result set going (the place kept, plans looked for) runs too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    page.repaint();
    window.repaint();
    figures.wall = double(clock.nsecsElapsed()) / 1e6;
    figures.busy = threadMs() - startBusy;
    CleanupExclusionsStore::removeAll();
    CleanupExclusionsStore::flush();
    if (!shown) {
        std::printf("the card did not come back\n");
        return std::nullopt;
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RenderTest::isolateUserFolders();
    QApplication app(argc, argv);
    FocusRing::followFocusChanges();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // SCAN_ONLY=1: only the restore with a scan open (to profile it).
    if (!qEnvironmentVariableIsSet("SCAN_ONLY"))
        for (int count : {10'000, 30'000})
            if (!timeTheTab(count, runs))
                return 1;

    constexpr size_t kScanned = 30'000;
    std::vector<double> wall, busy;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Restored> figures = restoreAllWithAScan(kScanned);
        if (!figures)
            return 1;
        wall.push_back(figures->wall);
        busy.push_back(figures->busy);
    }
    std::printf("a scan open, %zu ignored __pycache__ folders, %d runs\n", kScanned, runs);
    std::printf("%-48s %9s %9s %9s\n", "", "median ms", "max ms", "target ms");
    bench::printTimedRow("Restore All until the card is shown", wall, kTargetMs);
    bench::printTimedRow("the same, the window thread's processor time", busy, kTargetMs);
    return 0;
}
