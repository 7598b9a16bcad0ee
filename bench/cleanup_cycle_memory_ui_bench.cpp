// cleanup_cycle_memory_ui_bench: memory the program keeps as the user cleans up again and again
// in the main window: tick two suggested items, move them to the Trash (confirmed in the
// dialog), read the receipt, delete them for good (confirmed), press Done and go back to the
// cleanup screen; and as the interface language is switched on that screen. Makes its own
// corpus (folders of compiled Python caches) in a temporary folder, under private XDG folders,
// warms up, then prints how much the resident size grew.
// Target: at most 1 MB per 30 cycles, and per 30 switches, after the warm-up, in the resident
// size and in the allocator's blocks in use; exit status 1 when missed.
//
//   build/bench/cleanup_cycle_memory_ui_bench [CYCLES [WARM_UP [SWITCHES]]]  (30, 10, 30)
//
// Set up as the program's main sets it up. Runs on the platform QT_QPA_PLATFORM names
// (offscreen when unset).

#include "../tests/support/CleanupCycles.h"
#include "../tests/support/ProcessMemory.h"
#include "Platform/HeapRelease.h"
#include "RenderTest/RenderTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace sorvek;
using test::allocatorInUseMb;
using test::statusKb;

namespace {

constexpr double kTargetMb = 1.0;
constexpr int kPerFigure = 30; // the target is per this many cycles, and switches

struct Figures {
    long rssKb, anonKb;
    double heapMb;
    static Figures now() { return {statusKb("VmRSS:"), statusKb("RssAnon:"), allocatorInUseMb()}; }
};

// Per kPerFigure, in MB: the resident size's growth and the allocator's, whichever is larger
// (growth can land in free space the heaps already hold, which the resident size does not show).
double growthPer(const Figures& from, const Figures& to, int done) {
    const double mb = std::max(double(to.rssKb - from.rssKb) / 1024, to.heapMb - from.heapMb);
    return mb * kPerFigure / done;
}

void print(const char* what, int done, const Figures& from, const Figures& to) {
    std::printf("%s: resident %.1f -> %.1f MB, anonymous %.1f -> %.1f MB, allocator's blocks in "
                "use %.1f -> %.1f MB; %.1f kB resident, %.1f kB in use per one (%.2f MB per %d, "
                "target <= %.0f MB)\n",
                what, double(from.rssKb) / 1024, double(to.rssKb) / 1024,
                double(from.anonKb) / 1024, double(to.anonKb) / 1024, from.heapMb, to.heapMb,
                double(to.rssKb - from.rssKb) / done, (to.heapMb - from.heapMb) * 1024 / done,
                growthPer(from, to, done), kPerFigure, kTargetMb);
}

} // namespace

int main(int argc, char** argv) {
    HeapRelease::configure();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!RenderTest::isolateUserFolders())
        return 2;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvek"));
    const int cycles = argc > 1 ? std::atoi(argv[1]) : kPerFigure;
    const int warmUp = argc > 2 ? std::atoi(argv[2]) : 10;
    const int switches = argc > 3 ? std::max(3, std::atoi(argv[3]) / 3 * 3) : kPerFigure;

    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/sorvek-cycles-XXXXXX"));
    const QDir corpus(temporary.path());
    // One corpus for up to 98 cycles in all, so that runs of different lengths compare.
    if (!test::CleanupCycles::makeCorpus(
            corpus,
            std::max(200, (warmUp + 2 + cycles) * test::CleanupCycles::kItemsPerCycle + 4))) {
        std::fprintf(stderr, "could not make the corpus\n");
        return 2;
    }
    test::CleanupCycles run(corpus.path());
    auto cycleMany = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (!run.cycle())
                return false;
            if (i % 10 == 9)
                std::printf("  %d: rss %.1f MB anon %.1f MB in use %.1f MB\n", i + 1,
                            double(statusKb("VmRSS:")) / 1024, double(statusKb("RssAnon:")) / 1024,
                            allocatorInUseMb());
        }
        test::CleanupCycles::spin(100);
        return true;
    };
    const char* const languages[] = {"zh-Hans", "zh-Hant", "en"};
    auto switchMany = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (!run.switchLanguage(languages[i % 3]))
                return false;
        test::CleanupCycles::spin(100);
        return true;
    };

    const Figures start = Figures::now();
    QElapsedTimer clock;
    clock.start();
    // Warm-up: every kind of screen, dialog and language has been built once. Each figure is
    // taken between two like states: after a cycle (which last showed the overview and its
    // treemap), and after a switch. Cycles first: the style's pictures of 30 switches would
    // fill its cache to the limit, after which nothing more is kept and no growth shows.
    if (!cycleMany(warmUp) || !switchMany(3) || !cycleMany(2))
        return 2;
    const Figures warm = Figures::now();
    if (!cycleMany(cycles))
        return 2;
    const Figures cycled = Figures::now();
    if (!switchMany(3))
        return 2;
    const Figures switchStart = Figures::now();
    if (!switchMany(switches))
        return 2;
    const Figures switched = Figures::now();
    std::printf("resident size %.1f MB at start, %.1f MB after %d cycles and 3 switches of "
                "warm-up (%.1f s in all)\n",
                double(start.rssKb) / 1024, double(warm.rssKb) / 1024, warmUp,
                double(clock.elapsed()) / 1000);
    print("cycles", cycles, warm, cycled);
    print("language switches", switches, switchStart, switched);
    malloc_trim(0);
    std::printf("resident after malloc_trim %.1f MB\n", double(statusKb("VmRSS:")) / 1024);
    const bool met = growthPer(warm, cycled, cycles) <= kTargetMb &&
                     growthPer(switchStart, switched, switches) <= kTargetMb;
    return met ? 0 : 1;
}
