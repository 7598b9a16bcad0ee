// Typing into the result screen's search field over a 1,000,000-node tree: how long the main
// thread's event loop is kept from running while keys arrive, the debounced searches run and
// their hits, the item count and the treemap's dimming are applied. The target is no stall
// over 50 ms.
#include "BenchTree.h"

#include "RenderTest/RenderTest.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Result/ResultController.h"
#include "Views/Result/ResultScreen.h"
#include "Views/Result/ResultSearchField.h"
#include "Views/Result/ResultToolbar.h"
#include "Views/Result/ResultView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sorvek;

namespace {

// Period of the ticker that probes the event loop. Any lateness of a tick beyond this period
// counts as a stall, so a tick arriving 12 ms after the previous one records 7 ms.
constexpr int kTickMs = 5;
// makeTree's build predicate stays true until this many children have been made, which fixes the
// tree's size.
constexpr int kNodes = 1'000'000;

// Runs the event loop for `ms`.
void wait(int ms) {
    // A nested loop keeps timers, key handling and queued search results running while the
    // benchmark waits. A plain sleep would stop the ticker and show up as one long stall.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// sendEvent delivers press and release synchronously, so the line edit has handled the key before
// this returns.
void key(QWidget* target, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// There are twelve stems, and makeTree picks one with id % 12, so the array and that modulus must
// stay the same length.
const char* const kWords[] = {"report", "movie", "node",  "module", "photo",  "backup",
                              "cache",  "build", "notes", "draft",  "mobile", "model"};

BenchTree makeTree(int rootChildren) {
    int made = 0;
    return BenchTree::build(
        "/bench", "bench", [&] { return made < kNodes; },
        [&](uint64_t id, bool isDir, BenchTree::Child& child) {
            // Counts every child made. The predicate passed to build reads it, so the tree stops
            // at kNodes children.
            ++made;
            // For example, id 26 gives "node_26.txt" (26 % 12 = 2, and 26 % 3 is not 0), and id 27
            // gives "module_27.mov". Folders get no extension, so "mov" matches both "movie" stems
            // and ".mov" files.
            child.name = std::string(kWords[id % 12]) + "_" + std::to_string(id) +
                         (isDir ? "" : (id % 3 ? ".txt" : ".mov"));
            // File sizes run from 1000 to 100999 bytes; id 3 gives 1000 + 23757 = 24757. Folders
            // start at 0 and get their sizes later from total().
            child.size = isDir ? 0 : int64_t(1000 + (id * 7919) % 100000);
            child.mtime = 0;
            (void)rootChildren;
        });
}

// Folder sizes are the sums of their files, as after a scan.
void total(const NodeRef& root) {
    // A breadth-first list always places parents before their children, so walking it backwards
    // reaches every child before its parent.
    std::vector<FileNode*> order{root.get()};
    for (size_t i = 0; i < order.size(); ++i)
        for (FileNode* c : order[i]->children())
            order.push_back(c);
    // In reverse order a folder's children already hold their final sizes when it sums them. A
    // subfolder with files of 1000 and 2000 bytes contributes 3000 to its parent.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        FileNode* n = *it;
        if (!n->isDirectory())
            continue;
        int64_t sum = 0;
        for (FileNode* c : n->children())
            sum += c->size();
        n->setSize(sum);
        // The sort runs after the children's sizes are final, so the order reflects the totals.
        n->sortChildrenBySize();
    }
}

// Results for one typed text: stall statistics from the ticker, plus the hit count read once the
// full text's search has settled.
struct Figures {
    double maxStallMs = 0;
    double p99StallMs = 0;
    int over50 = 0;
    size_t ticks = 0;
    size_t hits = 0;
};

Figures typeAndMeasure(ResultView& view, SorvekModel& model, const QString& text) {
    // Keys go straight to the toolbar search field's line edit, bypassing focus handling.
    QLineEdit* entry = view.screen()->toolbar()->searchField()->entry();
    std::vector<double> stalls;
    QElapsedTimer clock;
    clock.start();
    // Each tick measures from the previous tick; the first tick measures from here.
    qint64 last = clock.nsecsElapsed();
    QTimer ticker;
    // PreciseTimer keeps coarse timer slack from being mistaken for stalls.
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // The clamp at 0 stops early ticks from offsetting late ones. For example, a 61.3 ms gap
        // records 56.3 ms, which counts toward over50.
        stalls.push_back(std::max(0.0, double(now - last) / 1e6 - kTickMs));
        last = now;
    });
    ticker.start(kTickMs);

    // Quick typing (every key cancels the search before it), a pause that lets the last one
    // finish, then deleting back to empty one key at a time, slowly enough for every search.
    for (QChar c : text) {
        // Characters that are neither digit nor letter, such as the underscore in "node_mo", are
        // sent as Key_Underscore. The event's text still carries the character itself.
        int code = Qt::Key_Underscore;
        if (c.isDigit())
            code = Qt::Key_0 + (c.unicode() - '0');
        else if (c.isLetter())
            code = Qt::Key_A + (c.toLower().unicode() - 'a');
        key(entry, code, QString(c));
        wait(60);
    }
    // Waits at most 1000 × 10 ms = 10 s for the last search. The 300 ms after it lets its hits,
    // count and dimming be applied.
    for (int i = 0; i < 1000 && view.controller()->isSearching(); ++i)
        wait(10);
    wait(300);
    Figures f;
    // Read before the deletions start, so the count belongs to the full text.
    f.hits = view.controller()->searchHits().size();
    for (int i = 0; i < text.size(); ++i) {
        key(entry, Qt::Key_Backspace, QString());
        // 350 ms per backspace; "mov" takes three deletions to reach the empty field.
        wait(350);
    }
    wait(200);
    // Sampling ends here, so the sorting below is not measured.
    ticker.stop();
    (void)model;

    f.ticks = stalls.size();
    if (!stalls.empty()) {
        std::sort(stalls.begin(), stalls.end());
        f.maxStallMs = stalls.back();
        // The index is floor((n−1)·0.99); with 1000 ticks that is index 989.
        f.p99StallMs = stalls[size_t(double(stalls.size() - 1) * 0.99)];
        f.over50 =
            int(std::count_if(stalls.begin(), stalls.end(), [](double s) { return s > 50; }));
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    // The platform has to be set before QApplication is constructed, because the platform plugin
    // is chosen at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RenderTest::isolateUserFolders();
    QApplication app(argc, argv);
    // A first argument that is not a number gives atoi 0, which is raised to 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    BenchTree tree = makeTree(0);
    // Sizes are summed and children sorted before the model receives the root.
    total(tree.root);
    SorvekModel model;
    model.setRoot(tree.root);
    // The phase is set directly; no scan runs.
    model.setPhase(SorvekModel::Phase::loaded);

    ResultView view(model);
    view.resize(1180, 860);
    view.show();
    // Lets the window show and paint once before anything is timed.
    wait(500);

    // PHASES=1: one query's steps timed apart (model, screen rebuild, paint before and after
    // its hits), instead of the typing runs.
    if (qEnvironmentVariableIsSet("PHASES")) {
        QElapsedTimer t;
        t.start();
        // PHASES=1 searches "mov"; any other value is used as the query itself.
        model.setSearchText(qEnvironmentVariable("PHASES") == QStringLiteral("1")
                                ? QStringLiteral("mov")
                                : qEnvironmentVariable("PHASES"));
        std::printf("setSearchText %.1f ms\n", t.nsecsElapsed() / 1e6);
        t.restart();
        view.refresh();
        std::printf("refresh %.1f ms\n", t.nsecsElapsed() / 1e6);
        t.restart();
        view.repaint();
        std::printf("repaint %.1f ms\n", t.nsecsElapsed() / 1e6);
        for (int i = 0; i < 1000 && view.controller()->isSearching(); ++i)
            wait(10);
        t.restart();
        view.refresh();
        std::printf("refresh with %zu hits %.1f ms\n", view.controller()->searchHits().size(),
                    t.nsecsElapsed() / 1e6);
        t.restart();
        view.repaint();
        std::printf("repaint with hits %.1f ms\n", t.nsecsElapsed() / 1e6);
        t.restart();
        // A second repaint with nothing changed, timed separately from the first.
        view.repaint();
        std::printf("repaint again %.1f ms\n", t.nsecsElapsed() / 1e6);
        return 0;
    }
    std::printf("%d nodes, event-loop tick %d ms\n", kNodes, kTickMs);
    std::printf("%-4s %-10s %8s %8s %6s %7s %5s\n", "run", "typed", "max ms", "p99 ms", ">50ms",
                "ticks", "hits");
    const QString typed[] = {QStringLiteral("node_mo"), QStringLiteral("mov"),
                             QStringLiteral("backup_9")};
    double worst = 0;
    // Texts run in order on the same view; each starts with the field that the previous text's
    // deletions emptied.
    for (int run = 1; run <= runs; ++run)
        for (const QString& text : typed) {
            const Figures f = typeAndMeasure(view, model, text);
            // Only the maximum stall decides PASS; p99 and over50 are printed for information.
            worst = std::max(worst, f.maxStallMs);
            std::printf("%-4d %-10s %8.1f %8.1f %6d %7zu %5zu\n", run, text.toUtf8().constData(),
                        f.maxStallMs, f.p99StallMs, f.over50, f.ticks, f.hits);
        }
    std::printf("worst main-thread stall while typing: %.1f ms (target: at most 50 ms) %s\n", worst,
                worst <= 50 ? "PASS" : "FAIL");
    // Lets the shared pool's background jobs finish before the view and model are destroyed on
    // return.
    JobPools::shared().waitForDone();
    return worst <= 50 ? 0 : 1;
}
