// The cleanup settings' ignored paths with 10,000 entries: the time to open the tab with its
// list painted, to restore one path from the keys until the list is painted again, and to
// restore all of them by "Restore All" until the tab is painted again (the store's write runs on
// its own queue). The target for each is 100 ms.
#include "Models/CleanupExclusionsStore.h"
#include "RenderTest/RenderTest.h"
#include "TimedRows.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/IgnoredPathRows.h"
#include "Views/Cleanup/IgnoredPathsList.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Settings/CleanupSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

constexpr int kPaths = 10'000;
constexpr double kTargetMs = 100;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RenderTest::isolateUserFolders();
    QApplication app(argc, argv);
    FocusRing::followFocusChanges();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::vector<std::string> paths;
    for (int i = 0; i < kPaths; ++i)
        paths.push_back("/home/user/Projects/project-" + std::to_string(100'000 + i) +
                        "/node_modules");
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
            return 1;
        }
        IgnoredPathRows* rows = list->rows();
        window.activateWindow();
        for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        rows->setFocus(Qt::TabFocusReason);
        // Halfway down, as a user scrolls to the path to restore.
        rows->setCurrentRow(kPaths / 2);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &down);
        window.repaint();

        clock.restart();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &press);
        window.repaint();
        restore.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (model.cleanupExclusions().size() != size_t(kPaths - 1)) {
            std::printf("the restore did not land\n");
            return 1;
        }
        CleanupExclusionsStore::add(paths); // back to 10,000
        model.setCleanupExclusions(SorvekModel::PathSet(paths.begin(), paths.end()));
        QCoreApplication::processEvents();
        window.repaint();
        list = dynamic_cast<IgnoredPathsList*>(tab->ignoredContent());
        if (!list || list->rows()->paths().size() != size_t(kPaths)) {
            std::printf("the list did not take the paths back\n");
            return 1;
        }

        clock.restart();
        list->restoreAllButton()->click();
        QCoreApplication::processEvents();
        window.repaint();
        restoreAll.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!model.cleanupExclusions().empty() || !CleanupExclusionsStore::load().empty()) {
            std::printf("Restore All did not land\n");
            return 1;
        }
        CleanupExclusionsStore::add(paths); // back to 10,000 for the next run
        if (run == 0) {
            firstOpen = {open.back()};
            firstRestore = {restore.back()};
            open.clear();
            restore.clear();
            restoreAll.clear();
        }
    }
    CleanupExclusionsStore::flush();

    std::printf("%d ignored paths, %d runs\n", kPaths, runs);
    std::printf("%-48s %9s %9s %9s\n", "", "median ms", "max ms", "target ms");
    bench::printTimedRow("open the Cleanup tab with its list painted", open, kTargetMs);
    bench::printTimedRow("restore one path (Return) until painted", restore, kTargetMs);
    bench::printTimedRow("Restore All until painted", restoreAll, kTargetMs);
    bench::printTimedRow("the same, first in the process: open", firstOpen, kTargetMs);
    bench::printTimedRow("the same, first in the process: restore", firstRestore, kTargetMs);
    return 0;
}
