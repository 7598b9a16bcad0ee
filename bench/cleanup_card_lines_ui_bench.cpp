// A cleanup card of thousands of lines (folders of compiled Python caches, one a parent) on the
// cleanup screen, shown in a window: the time from End on the first line to the last line
// painted, for cards of 1,000, 5,000 and 10,000 lines, and the time "Ignore This Suggestion"
// keeps the window busy on a card of 10,000 and of 30,000 items, until the page is built again.
// The target of each is 100 ms.
#include "RenderTest/RenderTest.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/Motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

using namespace sorvek;

namespace {

constexpr double kTargetMs = 100;

// Runs the event loop until `done` holds (at most 10 minutes).
template <typename Done> bool runUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 600'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

CleanupSuggestion caches(size_t count) {
    CleanupSuggestion s{QUuid::createUuid(),
                        QStringLiteral("Python Bytecode Caches (__pycache__)"),
                        QStringLiteral("Compiled caches, rebuilt when needed"),
                        QStringLiteral("tray.full.fill"),
                        CleanupTier::safe,
                        {}};
    for (size_t i = 0; i < count; ++i) {
        const std::string path = "/bench/project" + std::to_string(i) + "/__pycache__";
        s.items.push_back({QUuid::createUuid(),
                           FileNode::make(path, "__pycache__", true, int64_t(count - i) * 4096),
                           QStringLiteral("__pycache__"), std::nullopt});
    }
    return s;
}

// Marks when a widget is first painted.
class PaintSeen : public QObject {
public:
    bool seen = false;
    qint64 at = 0;
    const QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            at = clock->nsecsElapsed();
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Screen {
    SorvekModel model;
    std::unique_ptr<CleanupView> view;
    CleanupSuggestion suggestion;

    explicit Screen(size_t lines) : suggestion(caches(lines)) {
        model.setRoot(FileNode::make("/bench", "bench", true, 0));
        model.setCleanupSuggestions({suggestion});
        SorvekModel::UuidSet all;
        for (const CleanupItem& item : suggestion.items)
            all.insert(item.id);
        model.setSelectedItemIDs(std::move(all));
        view = std::make_unique<CleanupView>(model, true);
        view->resize(1100, 800);
        view->show();
        runUntil([&] { return view->isVisible() && !view->cards().empty(); });
        view->cards().front()->setExpanded(true);
        runUntil([&] { return !view->cards().front()->rows().empty(); });
        QCoreApplication::processEvents();
    }
    CleanupCard* card() const { return view->cards().front(); }
};

// From End pressed on the first line to the last line painted.
double endToLastLinePainted(size_t lines) {
    Screen screen(lines);
    QWidget* first = screen.card()->rows().front()->mainRow();
    first->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    PaintSeen painted;
    painted.clock = &clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(first, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    ItemRow* last = screen.card()->rowAt(lines - 1);
    if (!last || QApplication::focusWidget() != last->mainRow()) {
        std::printf("End did not reach the last line\n");
        return -1;
    }
    last->mainRow()->installEventFilter(&painted);
    runUntil([&] { return painted.seen; });
    return painted.at / 1e6;
}

// The processor time the calling thread has had, in milliseconds.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Ignored {
    double call = 0;    // the call, wall clock
    double rebuilt = 0; // until the page is built again, wall clock
    double busy = 0;    // the window's thread's processor time until all is settled
};

// "Ignore This Suggestion" on a card of `items` items, every one ticked: the call, until the
// page has been built again, and the processor time the window's thread spends until the old
// card is gone and the analysis that follows has been shown (waiting without spinning).
Ignored ignoreCard(size_t items) {
    Screen screen(items);
    QPointer<CleanupCard> old = screen.card();
    QTimer wake; // a wait never outlasts a second without looking again
    wake.start(1000);
    Ignored figures;
    const double startBusy = threadMs();
    QElapsedTimer clock;
    clock.start();
    screen.model.ignore(screen.suggestion.items);
    figures.call = clock.nsecsElapsed() / 1e6;
    // The page is built again on the next turn of the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    figures.rebuilt = clock.nsecsElapsed() / 1e6;
    while ((old || screen.model.isAnalyzingCleanup()) && clock.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // What the settled analysis posted (its rebuild) runs too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    figures.busy = threadMs() - startBusy;
    return figures;
}

// A click on the card's box, unticking then ticking all its lines, until the page has taken
// the change; the slower of the two.
double tickAll(size_t lines) {
    Screen screen(lines);
    double worst = 0;
    for (int turn = 0; turn < 2; ++turn) {
        QElapsedTimer clock;
        clock.start();
        screen.card()->checkBox()->click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        worst = std::max(worst, clock.nsecsElapsed() / 1e6);
    }
    return worst;
}

} // namespace

int main(int argc, char** argv) {
    RenderTest::isolateUserFolders();
    QApplication app(argc, argv);
    QApplication::setStyle(new ApplicationStyle);
    Motion::setReduceMotionHook([] { return true; });

    std::printf("%-44s %10s %10s\n", "case", "ms", "target ms");
    // IGNORE_ONLY=1: only the ignore (to profile it).
    const bool ignoreOnly = qEnvironmentVariableIsSet("IGNORE_ONLY");
    for (size_t lines : {size_t(1000), size_t(5000), size_t(10000)}) {
        if (ignoreOnly)
            break;
        const double ms = endToLastLinePainted(lines);
        std::printf("%-44s %10.1f %10.0f\n",
                    ("End to last line painted, " + std::to_string(lines) + " lines").c_str(), ms,
                    kTargetMs);
    }
    std::printf("%-44s %10.1f %10.0f\n", "Untick or tick all of 10000 lines (box)", tickAll(10000),
                kTargetMs);
    for (size_t items : {size_t(10000), size_t(30000)}) {
        const Ignored ignored = ignoreCard(items);
        const std::string card = "Ignore a card of " + std::to_string(items) + " items";
        std::printf("%-44s %10.1f %10.0f\n", (card + " (the call)").c_str(), ignored.call,
                    kTargetMs);
        std::printf("%-44s %10.1f %10.0f\n", (card + " (page rebuilt)").c_str(), ignored.rebuilt,
                    kTargetMs);
        std::printf("%-44s %10.1f %10.0f\n", (card + " (thread busy)").c_str(), ignored.busy,
                    kTargetMs);
    }
    return 0;
}
