// putback_memory_bench: memory the program takes on when the items of a cleanup come back into
// one folder. Makes COUNT files in one folder of a private home, scans it through the model,
// moves every file to the Trash as one cleanup, puts them all back as a Trash tool restores
// them (each entry renamed back, its record removed), then lets the model look, as it does when
// the window is activated, and waits until every one is back in the tree. Prints what the look
// and the put-backs left in the allocator's blocks in use (what the program keeps), the growth
// of the resident size (which also holds free heap space the passing copies leave in the
// threads' heaps), the most the allocator held meanwhile (sampled every millisecond: the look's
// copies, the cleanup history read and written again) and the growth of the tree's arenas.
// Target, for 10,000 items put back into one folder: at most 4 MB kept, 8 MB resident and 30 MB
// at the peak; for another count, in proportion (at least 2 MB each); exit status 1 when missed.
//
//   build/bench/putback_memory_bench [COUNT]  (10000)

#include "../tests/support/ProcessMemory.h"
#include "ModelDriver.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/CleanupSuggestion.h"
#include "Models/FileTree.h"
#include "Models/Pref.h"
#include "Platform/FileIdentity.h"
#include "Platform/HeapRelease.h"
#include "Platform/PlatformLayout.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace sorvek;
using test::allocatorInUseMb;
using test::statusKb;

namespace {

// For 10,000 items.
constexpr double kKeptTargetMb = 4.0;
constexpr double kResidentTargetMb = 8.0;
constexpr double kPeakTargetMb = 30.0;

bool writeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "put back", 8) == 8;
    return ::close(fd) == 0 && written;
}

// Waits until the clock has moved past the last change of `path`: items changed at or after
// a scan's start are not the ones it saw.
void waitPast(const std::string& path) {
    const auto id = FileIdentity::of(AT_FDCWD, path.c_str());
    for (int i = 0; i < 1000; ++i) {
        const Date now = FileIdentity::clockNow();
        if (!id || !id->changeNs || FileIdentity::stampedBefore(*id->changeNs, now))
            return;
        ::usleep(1000);
    }
}

struct Figures {
    long rssKb;
    double heapMb;
    static Figures now() { return {statusKb("VmRSS:"), allocatorInUseMb()}; }
};

} // namespace

int main(int argc, char** argv) {
    HeapRelease::configure(); // as the program's main does
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/sorvek-putback-XXXXXX"));
    const std::string root = temporary.path().toStdString();
    const std::string home = root + "/home", folder = root + "/data";
    if (!QDir().mkpath(QString::fromStdString(home)) ||
        !QDir().mkpath(QString::fromStdString(folder))) {
        std::fprintf(stderr, "could not make the folders\n");
        return 2;
    }
    // A private home: the data folder, the settings and the Trash are the run's own.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/.config"));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(home + "/.cache"));
    PlatformLayout::setCurrent(PlatformLayout::underHome(home));
    Pref::registerDefaults();

    std::string last;
    for (int i = 0; i < count; ++i) {
        last = folder + "/item-" + std::to_string(i) + ".bin";
        if (!writeFile(last)) {
            std::fprintf(stderr, "could not write %s\n", last.c_str());
            return 2;
        }
    }
    waitPast(last);

    JobPools pools;
    ModelServices services;
    services.interaction = std::make_shared<Confirming>();
    services.pools = &pools;
    services.notify = [](const QString&, const QString&) {};
    SorvekModel model(std::move(services));
    if (!scanAndAnalyse(model, folder)) {
        std::fprintf(stderr, "could not scan %s\n", folder.c_str());
        return 2;
    }

    CleanupSuggestion all{
        QUuid::createUuid(), LocalText(QStringLiteral("files")), {}, {}, CleanupTier::safe, {}};
    SorvekModel::UuidSet ids;
    for (FileNode* child : model.root()->children()) {
        all.items.push_back({QUuid::createUuid(), refInTree(model.root(), child),
                             child->displayName(), std::nullopt});
        ids.insert(all.items.back().id);
    }
    model.setCleanupSuggestions({std::move(all)});
    model.setSelectedItemIDs(std::move(ids));
    model.performCleanup();
    if (!runUntil(model, &SorvekModel::isCleaningChanged, [&] { return !model.isCleaning(); }) ||
        !model.lastCleanupResult() ||
        model.lastCleanupResult()->trashedItems.size() != size_t(count) ||
        model.root()->childCount() != 0) {
        std::fprintf(stderr, "the cleanup did not move all %d items\n", count);
        return 2;
    }

    // Put back as a Trash tool does.
    for (const TrashedItem& item : model.lastCleanupResult()->trashedItems) {
        const std::string& inTrash = item.request.url;
        const std::string info = inTrash.substr(0, inTrash.rfind("/files/")) + "/info/" +
                                 inTrash.substr(inTrash.rfind('/') + 1) + ".trashinfo";
        if (::rename(inTrash.c_str(), item.originalPath.c_str()) != 0 ||
            ::unlink(info.c_str()) != 0) {
            std::fprintf(stderr, "could not put back %s\n", item.originalPath.c_str());
            return 2;
        }
    }

    // Measured from a settled state: the cleanup's record written, its jobs gone.
    pools.waitForDone();
    CleanupHistoryStore::flush();
    QCoreApplication::processEvents();
    FileTree* tree = FileTree::owning(model.root().get());
    const size_t arenaBefore = tree->bytesAllocated();
    const Figures before = Figures::now();
    // The most the allocator holds while the look and its writes run.
    std::atomic<bool> sampling{true};
    std::atomic<double> peakMb{before.heapMb};
    std::thread sampler([&] {
        while (sampling.load()) {
            const double now = allocatorInUseMb();
            if (now > peakMb.load())
                peakMb.store(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    model.checkTrashedItems();
    if (!runUntil(model, &SorvekModel::treeVersionChanged,
                  [&] { return model.root()->childCount() == size_t(count); })) {
        std::fprintf(stderr, "only %zu of %d items came back\n", model.root()->childCount(), count);
        return 1;
    }
    // What the look left queued (its copies, the history's write) has gone.
    QCoreApplication::processEvents();
    pools.waitForDone();
    CleanupHistoryStore::flush();
    QCoreApplication::processEvents();
    sampling.store(false);
    sampler.join();
    const Figures after = Figures::now();
    const size_t arenaAfter = tree->bytesAllocated();

    const double keptMb = after.heapMb - before.heapMb;
    const double peakGrowthMb = peakMb.load() - before.heapMb;
    const double residentMb = double(after.rssKb - before.rssKb) / 1024;
    auto target = [&](double forTenThousand) {
        return std::max(forTenThousand * count / 10000, 2.0);
    };
    std::printf("%d items put back into one folder: allocator's blocks in use %.1f -> %.1f MB "
                "(%+.2f MB kept, target <= %.1f MB), resident %.1f -> %.1f MB (%+.2f MB, target "
                "<= %.1f MB), %+.2f MB in use at the peak (target <= %.1f MB), tree arenas "
                "%+.2f MB; %.0f bytes an item kept\n",
                count, before.heapMb, after.heapMb, keptMb, target(kKeptTargetMb),
                double(before.rssKb) / 1024, double(after.rssKb) / 1024, residentMb,
                target(kResidentTargetMb), peakGrowthMb, target(kPeakTargetMb),
                (double(arenaAfter) - double(arenaBefore)) / 1048576.0, keptMb * 1048576.0 / count);
    const bool met = keptMb <= target(kKeptTargetMb) && residentMb <= target(kResidentTargetMb) &&
                     peakGrowthMb <= target(kPeakTargetMb);
    malloc_trim(0);
    std::printf("resident after malloc_trim %.1f MB\n", double(statusKb("VmRSS:")) / 1024);
    return met ? 0 : 1;
}
