// The folded items' sheet of a folder of 30,000 files, shown in a window: what one step of the
// wheel costs until the window's next frame is painted, over many steps down and back up, and
// how much of the list a step paints. Targets: a step paints no more than it brings into view,
// its median frame is within 1 ms, and no step takes over 16 ms.
#include "RenderTest/RenderTest.h"
#include "TimedRows.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Result/FoldedItemsList.h"
#include "Views/Result/FoldedItemsSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace sorvek;

namespace {

constexpr int kFiles = 30'000;
constexpr int kSteps = 400;
constexpr double kStepTargetMs = 1;
constexpr double kStretchTargetMs = 16;

std::vector<NodeRef> files(const NodeRef& folder) {
    const char* const kinds[] = {".jpg", ".txt", ".mov", ".py", ".pdf", ".zip", ""};
    std::vector<NodeRef> out;
    const Date start{std::chrono::seconds(1'700'000'000)};
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "IMG_" + std::to_string(100'000 + i) + kinds[i % 7];
        out.push_back(FileNode::make(folder, name, false, int64_t(kFiles - i) * 512,
                                     start + std::chrono::seconds(i * 61)));
    }
    return out;
}

// Adds up the heights painted on a widget.
class PaintedHeight : public QObject {
public:
    int height = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            height += static_cast<QPaintEvent*>(event)->rect().height();
        return QObject::eventFilter(watched, event);
    }
};

void wheel(QWidget* viewport, int delta) {
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RenderTest::isolateUserFolders();
    QApplication app(argc, argv);
    QApplication::setStyle(new ApplicationStyle);

    const NodeRef folder = FileNode::make("/bench/photos", "photos", true, 0);
    FoldedItemsSheet sheet(QStringLiteral("photos"), files(folder));
    sheet.show();
    QCoreApplication::processEvents();
    FoldedItemsList* list = sheet.list();
    QWidget* viewport = list->viewport();
    viewport->repaint();

    std::vector<double> steps, painted;
    PaintedHeight paints;
    viewport->installEventFilter(&paints);
    for (int turn = 0; turn < 2 * kSteps; ++turn) {
        paints.height = 0;
        QElapsedTimer clock;
        clock.start();
        wheel(viewport, turn < kSteps ? -120 : 120);
        // The window's next frame: what the step asked to be painted, and no more.
        QCoreApplication::processEvents();
        steps.push_back(clock.nsecsElapsed() / 1e6);
        painted.push_back(paints.height);
    }
    if (list->verticalScrollBar()->value() != 0) {
        std::printf("the wheel did not bring the list back to its top\n");
        return 1;
    }

    const int step = 3 * list->verticalScrollBar()->singleStep();
    const double longest = *std::max_element(steps.begin(), steps.end());
    std::printf("%d files, %d wheel steps down and up, %d px a step, the list %d px tall\n", kFiles,
                2 * kSteps, step, viewport->height());
    std::printf("%-40s %9s %9s\n", "", "figure", "target");
    std::printf("%-40s %9.0f %9d\n", "px of the list painted a step (median)",
                bench::median(painted), step);
    std::printf("%-40s %9.2f %9.0f\n", "ms a step, painted (median)", bench::median(steps),
                kStepTargetMs);
    std::printf("%-40s %9.1f %9.0f\n", "ms of the longest step", longest, kStretchTargetMs);
    return 0;
}
