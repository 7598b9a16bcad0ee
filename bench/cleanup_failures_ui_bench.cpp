// The cleanup receipt of a cleanup that left 10,000 items where they were (in use, permission
// denied): the time to open the receipt with its list of failures painted, and to scroll the page
// to its end until painted. The target for each is 100 ms.
#include "RenderTest/RenderTest.h"
#include "TimedRows.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupSuccessView.h"
#include "Views/Cleanup/FailuresList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

// Each failure becomes one line of the receipt's list; the last one, index 9,999, is what the
// scroll must bring into view.
constexpr int kFailures = 10'000;
constexpr double kTargetMs = 100;

// Numbering the projects from 100,000 gives every path six digits, so no row is shorter than the
// rest.
CleanupResult receipt() {
    CleanupResult r;
    r.id = QUuid::createUuid();
    r.itemCount = kFailures;
    r.duration = 3;
    const QString reasons[] = {
        QStringLiteral("Permission denied"),
        QStringLiteral("The item is in use by another program"),
        QStringLiteral("The item could not be moved to the Trash because the folder that holds it "
                       "does not allow changes; check who owns it and try again")};
    // Reasons cycle through the three texts, short to long: failure 4 gets the second, 5 the
    // third.
    for (int i = 0; i < kFailures; ++i)
        r.failures.push_back(
            {QUuid::createUuid(), QStringLiteral("__pycache__"),
             "/home/user/Projects/project-" + std::to_string(100'000 + i) + "/__pycache__",
             reasons[i % 3]});
    return r;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RenderTest::isolateUserFolders();
    QApplication app(argc, argv);
    // A count that is zero, negative or not a number is read as 0 by atoi and raised to one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    SorvekModel model;
    model.setLastCleanupResult(receipt());
    // Lets anything the model posted settle before the first timing starts.
    QCoreApplication::processEvents();

    // The first run also loads the fonts and the style's pictures, as a launch does: it is
    // shown apart.
    std::vector<double> open, end, firstOpen, firstEnd;
    // Runs one more time than asked: run 0 is kept apart, so the medians cover exactly `runs`
    // runs.
    for (int run = 0; run <= runs; ++run) {
        // The window and, through the layout, the view are rebuilt on each turn, so every run
        // times a fresh open.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.resize(1180, 800);

        QElapsedTimer clock;
        clock.start();
        // The clock covers building the view, showing it and the forced repaint, not only
        // painting.
        auto* view = new CleanupSuccessView(model, true);
        layout->addWidget(view);
        window.show();
        window.repaint();
        open.push_back(double(clock.nsecsElapsed()) / 1e6);

        auto* area = view->findChild<QScrollArea*>();
        if (!area) {
            std::printf("no page to scroll\n");
            return 1;
        }
        clock.restart();
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // Paints at once rather than on a later turn of the loop, so the time includes the paint.
        window.repaint();
        end.push_back(double(clock.nsecsElapsed()) / 1e6);
        const auto* list = view->findChild<FailuresList*>();
        if (!list || !list->rowFor(kFailures - 1)) {
            std::printf("the last failure is not shown at the page's end\n");
            return 1;
        }
        // With the default of 5 runs, 5 figures remain per row and the median is the third
        // smallest.
        if (run == 0) {
            firstOpen = {open.back()};
            firstEnd = {end.back()};
            open.clear();
            end.clear();
        }
    }

    std::printf("%d failures on the receipt, %d runs\n", kFailures, runs);
    std::printf("%-48s %9s %9s %9s\n", "", "median ms", "max ms", "target ms");
    bench::printTimedRow("open the receipt with its failures painted", open, kTargetMs);
    bench::printTimedRow("scroll the page to its end until painted", end, kTargetMs);
    bench::printTimedRow("the same, first in the process: open", firstOpen, kTargetMs);
    bench::printTimedRow("the same, first in the process: end", firstEnd, kTargetMs);
    return 0;
}
