// Moves every file of a folder to the Trash and then deletes them for good, through the model
// exactly as the window does (one cleanup suggestion holding each file, the run with its
// progress, the receipt, the deletion from the receipt), and prints how long each took, for
// run-trash-bench.sh to compare with other tools. Uses the Trash of $XDG_DATA_HOME: run it in
// a private one. Each timed part begins and ends with a look at a path that names it
// ("/sorvek-bench/move-begin" ...), so that a system call trace can be cut into the parts.
//
//   trash_total [--keep] [--named NAME] FOLDER
//     --keep         move only, leave the items in the Trash
//     --named NAME   the suggestion holds every item called NAME anywhere below FOLDER (a
//                    cleanup's items that share one name) instead of the files directly in it
#include "ModelDriver.h"
#include "Models/CleanupSuggestion.h"
#include "Models/Pref.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

using namespace sorvek;

namespace {

using Clock = std::chrono::steady_clock;

// A system call a trace shows with `what` in it, and nothing else does.
void mark(const char* what) {
    (void)::access((std::string("/sorvek-bench/") + what).c_str(), F_OK);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    bool keep = false;
    const char* named = nullptr;
    const char* folder = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
        else if (std::strcmp(argv[i], "--named") == 0 && i + 1 < argc)
            named = argv[++i];
        else if (argv[i][0] != '-' && !folder)
            folder = argv[i];
        else
            folder = nullptr, i = argc;
    }
    if (!folder) {
        std::fprintf(stderr, "usage: trash_total [--keep] [--named NAME] FOLDER\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    Pref::registerDefaults();

    JobPools pools;
    ModelServices services;
    services.interaction = std::make_shared<Confirming>();
    services.pools = &pools;
    services.notify = [](const QString&, const QString&) {};
    SorvekModel model(std::move(services));

    if (!scanAndAnalyse(model, folder)) {
        std::fprintf(stderr, "trash_total: cannot scan %s\n", folder);
        return 1;
    }

    // One suggestion of every file, as a caches folder of many files is offered; or of every
    // item of one name, as a card of build folders or bytecode caches is.
    CleanupSuggestion all{
        QUuid::createUuid(), LocalText(QStringLiteral("files")), {}, {}, CleanupTier::safe, {}};
    SorvekModel::UuidSet ids;
    const auto offer = [&](FileNode* node) {
        all.items.push_back({QUuid::createUuid(), refInTree(model.root(), node),
                             node->displayName(), std::nullopt});
        ids.insert(all.items.back().id);
    };
    if (named) {
        const std::function<void(FileNode*)> walk = [&](FileNode* folderNode) {
            for (FileNode* child : folderNode->children()) {
                if (child->isAggregate())
                    continue;
                if (child->name() == named)
                    offer(child);
                else if (child->isDirectory())
                    walk(child);
            }
        };
        walk(model.root().get());
    } else {
        for (FileNode* child : model.root()->children())
            if (!child->isDirectory() && !child->isAggregate())
                offer(child);
    }
    const size_t items = all.items.size();
    model.setCleanupSuggestions({std::move(all)});
    model.setSelectedItemIDs(std::move(ids));

    // What reaches the screen: every change of the progress counter.
    int progressUpdates = 0;
    QObject::connect(&model, &SorvekModel::cleaningDoneChanged, &app, [&] { ++progressUpdates; });

    mark("move-begin");
    const auto moveStart = Clock::now();
    model.performCleanup();
    if (!runUntil(model, &SorvekModel::isCleaningChanged, [&] { return !model.isCleaning(); }))
        return 1;
    const double moveSeconds = secondsSince(moveStart);
    mark("move-end");
    const int moveUpdates = progressUpdates;
    const auto& receipt = model.lastCleanupResult();
    const size_t moved = receipt ? receipt->trashedItems.size() : 0;
    std::printf("items=%zu moved=%zu move_s=%.3f move_progress_updates=%d\n", items, moved,
                moveSeconds, moveUpdates);
    if (moved != items) {
        std::fprintf(stderr, "trash_total: %zu of %zu items moved\n", moved, items);
        return 1;
    }
    if (keep)
        return 0;

    progressUpdates = 0;
    mark("delete-begin");
    const auto deleteStart = Clock::now();
    // The model first looks at what is still in the Trash, then asks, then deletes.
    model.permanentlyDeleteTrashedItems();
    if (!runUntil(model, &SorvekModel::isCleaningChanged, [&] { return model.isCleaning(); }) ||
        !runUntil(model, &SorvekModel::isCleaningChanged, [&] { return !model.isCleaning(); }))
        return 1;
    const double deleteSeconds = secondsSince(deleteStart);
    mark("delete-end");
    const int64_t deleted = model.lastCleanupResult()->permanentlyDeletedCount;
    std::printf("deleted=%lld delete_s=%.3f delete_progress_updates=%d\n", (long long)deleted,
                deleteSeconds, progressUpdates);
    if (size_t(deleted) != items) {
        std::fprintf(stderr, "trash_total: %lld of %zu items deleted\n", (long long)deleted, items);
        return 1;
    }
    pools.waitForDone();
    return 0;
}
