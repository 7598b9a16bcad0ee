#include "Models/PersistentStores.h"
#include "ViewModels/SorvekModel.h"

#include "Models/AppLeftovers.h"
#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/FileTree.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Models/RecentScansStore.h"
#include "Platform/TrashDirectory.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/TrashOperations.h"
#include "support/ModelTestKit.h"
#include "support/StoppedLockHolder.h"
#include "support/TrashFixture.h"
#include "support/TreeBuilder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fstream>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <sched.h>
#include <semaphore>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace sorvek;
using namespace sorvek::test;

namespace {

using Interaction = ScriptedInteraction;

// Timers that fire only when the test says so.
struct Timers {
    struct Pending {
        std::chrono::milliseconds delay;
        std::function<void()> job;
    };
    std::vector<Pending> pending;
    void fire(size_t index) { std::exchange(pending.at(index).job, {})(); }
};

struct Notification {
    QString title, body;
    bool operator==(const Notification&) const = default;
};

void resetStores() {
    RecentScansStore::resetForTesting();
    CleanupHistoryStore::flush();
    CleanupHistoryStore::resetForTesting();
    CleanupExclusionsStore::resetForTesting();
    Preferences::resetForTesting();
}

// Processes the main thread's events until the model is idle again.
bool waitIdle(SorvekModel& model) {
    QDeadlineTimer deadline(20000);
    while (model.isCleaning()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return true;
}

CleanupItem itemOf(const NodeRef& node, const char* name = nullptr) {
    return {QUuid::createUuid(), node, name ? QString::fromUtf8(name) : node->displayName(),
            std::nullopt};
}

CleanupSuggestion suggestion(const char* title, std::vector<CleanupItem> items) {
    return {QUuid::createUuid(), QString::fromUtf8(title), {}, {},
            CleanupTier::safe,   std::move(items)};
}

std::vector<std::string> entriesUnder(const std::string& folder) {
    std::vector<std::string> paths{folder};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.push_back(entry.path().string());
    return paths;
}

// A leftover folder as an uninstall plan that started at `planned` records it.
AppLeftover leftoverOf(const std::string& path, Date planned) {
    AppLeftover leftover;
    auto id = identityOf(path);
    EXPECT_TRUE(id) << path;
    if (!id)
        return leftover;
    leftover.url = path;
    leftover.isDirectory = true;
    leftover.fileID = id->inode;
    leftover.device = id->device;
    leftover.size = AppLeftovers::directorySize(path);
    leftover.modificationDate = dateFromUnixNanoseconds(*id->modificationNs);
    leftover.scanStarted = planned;
    return leftover;
}

std::string trashedName(const TrashedItem& item) {
    return item.request.url.substr(item.request.url.rfind('/') + 1);
}

class SorvekModelTrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetStores();
        Pref::registerDefaults();
        model = makeModel(pools);
    }

    void TearDown() override {
        pools.waitForDone();
        QCoreApplication::processEvents();
        model.reset();
        resetStores();
    }

    std::unique_ptr<SorvekModel> makeModel(JobPools& jobs) {
        ModelServices services;
        services.interaction = interaction;
        services.pools = &jobs;
        services.runAfter = [this](std::chrono::milliseconds delay, std::function<void()> job) {
            timers.pending.push_back({delay, std::move(job)});
        };
        services.notify = [this](const QString& title, const QString& body) {
            notifications.push_back({title, body});
        };
        return std::make_unique<SorvekModel>(std::move(services));
    }

    // A file of `size` real bytes under data/.
    std::string file(const std::string& relative, size_t size = 10000, char fill = 'x') {
        return home.dir().writeFile("data/" + relative, std::string(size, fill));
    }

    // Scans a folder through the model and waits for the result and its analysis. The
    // fixture's items (and `alsoBefore`) are stamped before the scan starts.
    NodeRef scan(const std::string& folder, std::vector<std::string> alsoBefore = {}) {
        std::vector<std::string> paths = entriesUnder(folder);
        paths.insert(paths.end(), alsoBefore.begin(), alsoBefore.end());
        scanStartAfter(paths);
        model->startScan(folder);
        QDeadlineTimer deadline(20000);
        while ((model->phase() == SorvekModel::Phase::scanning || model->isAnalyzingCleanup()) &&
               !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        EXPECT_EQ(model->phase(), SorvekModel::Phase::loaded) << folder;
        EXPECT_TRUE(model->rootScanStarted());
        scanStarted = model->rootScanStarted().value_or(Date{});
        return model->root();
    }
    NodeRef scanData(std::vector<std::string> alsoBefore = {}) {
        return scan(home.data(), std::move(alsoBefore));
    }
    // Another scanned folder, kept in the result cache, for results that land meanwhile.
    CachedResult otherResult() {
        std::string other = home.dir().writeFile("other/x.bin", std::string(3000, 'o'));
        scan(home.dir() / "other");
        return model->resultCache().front();
    }

    // The node at a path relative to the shown root ("a/b.txt").
    NodeRef node(std::string_view relative) const {
        FileNode* at = model->root().get();
        while (at && !relative.empty()) {
            size_t slash = relative.find('/');
            std::string_view part = relative.substr(0, slash);
            FileNode* next = nullptr;
            for (FileNode* child : at->children())
                if (child->name() == part)
                    next = child;
            at = next;
            relative =
                slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
        }
        EXPECT_TRUE(at) << relative;
        return at ? refInTree(model->root(), at) : nullptr;
    }

    void selectAll(std::vector<CleanupSuggestion> suggestions) {
        SorvekModel::UuidSet ids;
        for (const auto& s : suggestions)
            for (const auto& item : s.items)
                ids.insert(item.id);
        model->setCleanupSuggestions(std::move(suggestions));
        model->setSelectedItemIDs(std::move(ids));
    }

    std::string trashFiles() const { return home.trash() + "/files"; }

    // A cleanup of folders under data/, each holding a file of its own (30 KB, 40 KB, …): the
    // items its receipt lists.
    std::vector<TrashedItem> cleanFolders(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i)
            file(names[i] + "/f.bin", 30000 + 10000 * i, char('a' + i));
        scanData();
        std::vector<CleanupItem> items;
        for (const std::string& name : names)
            items.push_back(itemOf(node(name)));
        selectAll({suggestion("杂项", std::move(items))});
        model->performCleanup();
        EXPECT_TRUE(waitIdle(*model));
        const SorvekModel::OptionalCleanupResult& receipt = model->lastCleanupResult();
        return receipt ? receipt->trashedItems : std::vector<TrashedItem>{};
    }

    // Another program takes an entry of the Trash away and puts a file of its own in its place.
    static bool replaceInTrash(const std::string& entry, const std::string& away) {
        if (::rename(entry.c_str(), away.c_str()) != 0)
            return false;
        std::ofstream(entry) << "another program's file";
        return true;
    }

    // Asks for the deletion for good; true once the question was put (the model first looks
    // in the background at what is still in the Trash).
    bool askDeletion() {
        const size_t asked = interaction->alerts.size();
        model->permanentlyDeleteTrashedItems();
        QDeadlineTimer deadline(20000);
        while (interaction->alerts.size() == asked && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return interaction->alerts.size() > asked;
    }

    TempHome home;
    JobPools pools;
    Timers timers;
    std::vector<Notification> notifications;
    std::shared_ptr<Interaction> interaction = std::make_shared<Interaction>();
    std::unique_ptr<SorvekModel> model;
    Date scanStarted;
};

// ---- Cleanup run and receipt ------------------------------------------------------------------

TEST_F(SorvekModelTrashTest, ACleanupMovesTheSelectionShrinksTheTreeAndRecordsTheReceipt) {
    file("Caches/app1/a.bin", 40000);
    file("Caches/app1/b.bin", 20000);
    file("Caches/app2/c.bin", 30000);
    file("logs/x.log", 10000);
    file("Applications/Foo.app/Contents/exe", 50000);
    std::string kept = file("keep/k.txt", 5000);
    std::string leftoverPath = home.dir().makeDir("home/Library/Caches/com.foo");
    home.dir().writeFile("home/Library/Caches/com.foo/data.bin", std::string(7000, 'l'));
    NodeRef root = scanData(entriesUnder(leftoverPath));

    AppLeftover leftover = leftoverOf(leftoverPath, scanStarted);

    NodeRef app1 = node("Caches/app1"), app2 = node("Caches/app2"), log = node("logs/x.log");
    NodeRef app = node("Applications/Foo.app"), inner = node("Caches/app1/a.bin");
    NodeRef caches = node("Caches");
    const int64_t before = root->size();
    const int64_t moved = app1->size() + app2->size() + log->size() + app->size();
    // A file inside a selected folder is selected too, earlier: it goes with its folder, once.
    selectAll({suggestion("日志文件", {itemOf(inner), itemOf(log)}),
               suggestion("应用缓存", {itemOf(app1), itemOf(app2)}),
               suggestion("不常用的应用", {itemOf(app, "Foo")})});
    model->setUninstallPlans({{app->path(), AppUninstallPlan{{leftover}, {}}}});
    model->setViewMode(ViewMode::cleanup);
    model->setSelection(inner);
    model->setFocus(app1);
    const int version = model->treeVersion();

    model->performCleanup();
    EXPECT_TRUE(model->isCleaning());
    EXPECT_EQ(model->cleaningTotal(), 5); // app1, app2, x.log, Foo.app and its leftover
    ASSERT_TRUE(waitIdle(*model));

    EXPECT_TRUE(interaction->alerts.empty());
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.itemCount, 5);
    EXPECT_EQ(r.trashedBytes, moved + leftover.size);
    EXPECT_EQ(r.fileCount, 5); // the leftover's files are not counted
    EXPECT_EQ(r.usedBefore, before);
    EXPECT_EQ(r.usedAfter, before - moved);
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(r.untrackedTrashCount, 0);
    EXPECT_FALSE(r.isVolume);
    EXPECT_EQ(r.totalCapacity, 0);
    std::vector<CleanupResult::Detail> details{
        {QStringLiteral("应用缓存"), app1->size() + app2->size(), 2},
        {QStringLiteral("日志文件"), log->size(), 1},
        {QStringLiteral("不常用的应用"), app->size() + leftover.size, 2}};
    std::stable_sort(details.begin(), details.end(),
                     [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    EXPECT_EQ(r.details, details);

    // Every moved item is in the Trash with its record; the receipt knows where.
    std::vector<QString> names;
    for (const TrashedItem& item : r.trashedItems) {
        names.push_back(item.name);
        EXPECT_TRUE(exists(item.request.url)) << item.request.url;
        EXPECT_EQ(item.request.url.rfind(trashFiles() + "/", 0), 0u) << item.request.url;
        EXPECT_TRUE(exists(home.trash() + "/info/" + trashedName(item) + ".trashinfo"));
    }
    EXPECT_EQ(names, (std::vector<QString>{"x.log", "app1", "app2", "Foo",
                                           QStringLiteral("Foo — com.foo")}));
    // What a permanent deletion would count adds up to what was moved, nothing twice.
    int64_t recorded = 0;
    for (const TrashedItem& item : r.trashedItems)
        recorded += item.request.size;
    EXPECT_EQ(recorded, r.trashedBytes);
    EXPECT_EQ(namesIn(trashFiles()),
              (std::vector<std::string>{"Foo.app", "app1", "app2", "com.foo", "x.log"}));
    EXPECT_NE(readAll(home.trash() + "/info/app1.trashinfo")
                  .find("Path=" + TrashDirectory::encodePath(home.data() + "/Caches/app1")),
              std::string::npos);
    EXPECT_EQ(readAll(kept), std::string(5000, 'x'));

    // The tree and its ancestors shrank; the view moved out of what left.
    EXPECT_EQ(root->size(), before - moved);
    EXPECT_EQ(caches->size(), 0);
    EXPECT_EQ(caches->childCount(), 0u);
    EXPECT_FALSE(app1->parent());
    EXPECT_EQ(model->treeVersion(), version + 4);
    EXPECT_EQ(model->selection(), caches);
    EXPECT_EQ(model->focus(), caches);
    EXPECT_TRUE(model->selectedItemIDs().empty());
    EXPECT_EQ(model->viewMode(), ViewMode::cleanup);
    EXPECT_EQ(model->cleaningDone(), 5);
    EXPECT_EQ(namesIn(trashFiles() + "/app1"), (std::vector<std::string>{"a.bin", "b.bin"}));

    // The history is kept, on disk too, and the user is told.
    EXPECT_EQ(model->cleanupHistory().cleanupCount, 1);
    EXPECT_EQ(model->cleanupHistory().totalFreedBytes, r.trashedBytes);
    CleanupHistoryStore::flush();
    CleanupHistoryStore::resetForTesting();
    EXPECT_EQ(CleanupHistoryStore::load().totalFreedBytes, r.trashedBytes);
    EXPECT_EQ(notifications, (std::vector<Notification>{
                                 {L("清理完成"), Lf("已移到废纸篓 %@ · 清空废纸篓后即可释放",
                                                    {Formatting::bytes(r.trashedBytes)})}}));
}

TEST_F(SorvekModelTrashTest, LeftoversAndItemsInsideEachOtherMoveOnlyTheOuterOne) {
    file("Apps/Bar.app/exe", 30000);
    file("Library/com.bar/cache.db", 20000);
    file("Library/com.bar/other.db", 10000);
    file("Caches2/bar/bar.log", 8000);
    file("Caches2/misc.bin", 4000);
    NodeRef root = scanData();
    NodeRef app = node("Apps/Bar.app"), cache = node("Library/com.bar/cache.db");
    NodeRef caches2 = node("Caches2");
    // One leftover holds a selected item, another lies inside a selected item.
    AppLeftover holding = leftoverOf(home.data() + "/Library/com.bar", scanStarted);
    AppLeftover inside = leftoverOf(home.data() + "/Caches2/bar", scanStarted);
    const int64_t before = root->size();
    selectAll({suggestion("缓存", {itemOf(cache), itemOf(caches2)}),
               suggestion("应用", {itemOf(app, "Bar")})});
    model->setUninstallPlans({{app->path(), AppUninstallPlan{{holding, inside}, {}}}});

    model->performCleanup();
    EXPECT_EQ(model->cleaningTotal(), 3); // Caches2, Bar.app, com.bar
    ASSERT_TRUE(waitIdle(*model));

    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    std::vector<QString> names;
    for (const TrashedItem& item : r.trashedItems)
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<QString>{"Caches2", "Bar", QStringLiteral("Bar — com.bar")}));
    EXPECT_EQ(r.trashedBytes, caches2->size() + app->size() + holding.size);
    EXPECT_EQ(namesIn(trashFiles()), (std::vector<std::string>{"Bar.app", "Caches2", "com.bar"}));
    // The item inside the moved leftover left the tree with it.
    EXPECT_FALSE(cache->parent());
    const int64_t removed = caches2->size() + app->size() + cache->size();
    EXPECT_EQ(r.usedAfter, before - removed);
    EXPECT_EQ(root->size(), before - removed);
    EXPECT_TRUE(model->selectedItemIDs().empty());
}

TEST_F(SorvekModelTrashTest, VanishedReplacedAndUnmovableItemsEachEndTheirOwnWay) {
    std::string gone = file("gone.txt");
    std::string swapped = file("swapped.txt", 10000, 's');
    file("moved.txt");
    NodeRef root = scanData();
    NodeRef goneNode = node("gone.txt"), swappedNode = node("swapped.txt");
    NodeRef movedNode = node("moved.txt");
    NodeRef aggregate = FileNode::makeAggregate(root, "其他 (3 项)", 1, 3);
    ::unlink(gone.c_str());
    ::unlink(swapped.c_str());
    file("swapped.txt", 10000, 'n'); // same name, same size, another file
    model->setSelectedLargeFiles({swappedNode, movedNode});

    selectAll({suggestion("杂项", {itemOf(goneNode), itemOf(swappedNode), itemOf(root),
                                   itemOf(movedNode), itemOf(aggregate)})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));

    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.itemCount, 1);
    EXPECT_EQ(r.trashedBytes, movedNode->size());
    ASSERT_EQ(r.failures.size(), 2u);
    EXPECT_EQ(r.failures[0].name, QStringLiteral("swapped.txt"));
    EXPECT_EQ(r.failures[0].path, swapped);
    EXPECT_EQ(r.failures[0].reason,
              L("自扫描后已被替换成别的文件或文件夹，未删除；请重新扫描后再清理"));
    EXPECT_EQ(r.failures[1].name, Lf("%lld 项", {2}));
    EXPECT_EQ(r.failures[1].path, "");
    EXPECT_EQ(r.failures[1].reason, L("扫描根或聚合占位不可删除"));

    // The vanished item left the tree silently, the replaced one stays but is unselected.
    EXPECT_FALSE(goneNode->parent());
    EXPECT_EQ(swappedNode->parent(), root.get());
    EXPECT_EQ(readAll(swapped), std::string(10000, 'n'));
    EXPECT_TRUE(model->selectedLargeFiles().empty());
    EXPECT_EQ(root->size(), swappedNode->size());
    // What left the disk since the scan left the folder's figure too.
    EXPECT_EQ(r.usedAfter, root->size());
    // The notification tells what stayed: the replaced item, the root and the aggregate.
    EXPECT_EQ(notifications, (std::vector<Notification>{
                                 {L("清理完成"), Lfn("已移到废纸篓 %@ · %lld 项未能删除",
                                                     {Formatting::bytes(r.trashedBytes), 3})}}));
}

// The alert of a run that moved nothing lists what stayed in the order of their paths, whatever
// the order the run took them in.
TEST_F(SorvekModelTrashTest, ARunThatMovedNothingListsWhatStayedByPath) {
    std::vector<std::string> paths;
    for (const char* name : {"b/one.txt", "a.txt", "c.txt", "b.txt", "a/z.txt", "d.txt"})
        paths.push_back(file(name));
    scanData();
    std::vector<CleanupItem> items;
    for (const char* name : {"b/one.txt", "a.txt", "c.txt", "b.txt", "a/z.txt", "d.txt"})
        items.push_back(itemOf(node(name)));
    // Each replaced since the scan: no move may take it.
    for (const std::string& path : paths) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
        file(path.substr(home.data().size() + 1), 10000, 'n');
    }
    selectAll({suggestion("杂项", items)});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const QStringList lines = interaction->alerts[0].message.split(QLatin1Char('\n'));
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(lines.size(), qsizetype(paths.size()))
        << interaction->alerts[0].message.toStdString();
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_TRUE(lines[qsizetype(i)].startsWith(Formatting::tildePath(paths[i])))
            << i << ": " << lines[qsizetype(i)].toStdString();
}

TEST_F(SorvekModelTrashTest, ARunThatMovesNothingPublishesNoReceipt) {
    std::string a = file("a.txt");
    std::string b = file("b.txt");
    NodeRef root = scanData();
    NodeRef aNode = node("a.txt"), bNode = node("b.txt");
    CleanupHistory history = model->cleanupHistory();

    // Nothing selected: nothing happens.
    selectAll({suggestion("杂项", {})});
    model->performCleanup();
    EXPECT_FALSE(model->isCleaning());
    EXPECT_TRUE(interaction->alerts.empty());

    // Only the root: the alert, no run.
    selectAll({suggestion("杂项", {itemOf(root)})});
    model->performCleanup();
    EXPECT_FALSE(model->isCleaning());
    ASSERT_EQ(interaction->alerts.size(), 1u);
    EXPECT_EQ(interaction->alerts[0].title, L("操作失败"));
    EXPECT_EQ(interaction->alerts[0].message,
              Lf("有 %lld 项未能删除（可能无权限或正在使用）。", {1}));

    // An item that already left the tree: dropped from the selection without a word.
    TreeBuilder other("/elsewhere");
    other.file(other.root(), "x", 5);
    NodeRef otherRoot = other.finish();
    CleanupItem detached = itemOf(refInTree(otherRoot, otherRoot->children()[0]));
    selectAll({suggestion("杂项", {detached})});
    model->performCleanup();
    EXPECT_FALSE(model->isCleaning());
    EXPECT_TRUE(model->selectedItemIDs().empty());
    EXPECT_EQ(interaction->alerts.size(), 1u);

    // Everything vanished: the nodes leave the tree, nothing is shown or recorded.
    ::unlink(a.c_str());
    ::unlink(b.c_str());
    selectAll({suggestion("杂项", {itemOf(aNode), itemOf(bNode)})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_FALSE(model->lastCleanupResult());
    EXPECT_EQ(interaction->alerts.size(), 1u);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(model->cleanupHistory().cleanupCount, history.cleanupCount);
    EXPECT_TRUE(notifications.empty());
}

// The alert names each item by its place, home as ~: items of one suggestion often share a name.
TEST_F(SorvekModelTrashTest, WhenEveryMoveFailsTheFailuresAlertReplacesTheReceipt) {
    home.dir().writeFile("home/work/locked/one.txt", std::string(10000, 'x'));
    home.dir().writeFile("home/work/locked/two.txt", std::string(10000, 'x'));
    scan(home.home() + "/work");
    giveToNobody(home.dir(), home.home());
    ASSERT_EQ(::chmod((home.home() + "/work/locked").c_str(), 0555), 0);
    selectAll({suggestion(
        "杂项", {itemOf(node("locked/one.txt"), "same"), itemOf(node("locked/two.txt"), "same")})});

    // A fork copies every lock as it stands: background readers of the tree and store writes
    // still running here would hold locks the child can never get back.
    pools.waitForDone();
    PersistentStores::flushAll();
    std::string whyNot;
    auto answer = runUnprivileged(
        [&] {
            ::alarm(60); // a stuck child must not hang the suite
            JobPools childPools;
            auto childModel = makeModel(childPools);
            childModel->setResultCache(model->resultCache());
            childModel->returnToResult(model->resultCache().front());
            QDeadlineTimer deadline(20000);
            while (childModel->isAnalyzingCleanup() && !deadline.hasExpired())
                QCoreApplication::processEvents();
            childModel->setCleanupSuggestions(model->cleanupSuggestions());
            childModel->setSelectedItemIDs(model->selectedItemIDs());
            childModel->performCleanup();
            if (!waitIdle(*childModel))
                return std::string("still cleaning");
            std::string out;
            for (const ModelAlert& alert : interaction->alerts)
                out += alert.title.toStdString() + "|" + alert.message.toStdString() + "\n";
            out += childModel->lastCleanupResult() ? "receipt" : "no receipt";
            out += "|" + std::to_string(childModel->cleanupHistory().cleanupCount);
            out += "|" + std::to_string(notifications.size());
            return out;
        },
        &whyNot);
    if (!answer && whyNot.starts_with("cannot switch"))
        GTEST_SKIP() << whyNot;
    ASSERT_TRUE(answer) << whyNot;
    const QString reason = L("没有权限移动或删除这个项目。");
    EXPECT_EQ(*answer, (L("操作失败") + "|" + Lf("%@：%@", {"~/work/locked/one.txt", reason}) +
                        "\n" + Lf("%@：%@", {"~/work/locked/two.txt", reason}))
                               .toStdString() +
                           "\nno receipt|0|0");
    EXPECT_EQ(namesIn(home.home() + "/work/locked"),
              (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_TRUE(namesIn(trashFiles()).empty());
}

// ---- Single moves -----------------------------------------------------------------------------

TEST_F(SorvekModelTrashTest, ASingleMoveAsksMovesAndShowsANoticeForFiveSeconds) {
    std::string f = file("docs/report.txt", 12000);
    file("docs/more/a.txt");
    file("docs/more/b.txt");
    for (int i = 1; i <= 3; ++i)
        file("n" + std::to_string(i) + ".txt");
    NodeRef root = scanData();
    NodeRef report = node("docs/report.txt");
    NodeRef more = node("docs/more");
    const int64_t rootBefore = root->size();

    // Cancelled: nothing happens.
    interaction->answers = {1};
    model->moveToTrash(report);
    EXPECT_FALSE(model->isCleaning());
    EXPECT_TRUE(exists(f));
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const ModelAlert& ask = interaction->alerts[0];
    EXPECT_EQ(ask.title, Lf("将「%@」移到废纸篓？", {QStringLiteral("report.txt")}));
    EXPECT_EQ(ask.message, Formatting::tildePath(f) + "\n" + Formatting::bytes(report->size()) +
                               "\n" + L("可随时从废纸篓恢复。"));
    EXPECT_EQ(ask.buttons, (QStringList{L("移到废纸篓"), L("取消")}));
    EXPECT_EQ(ask.style, ModelAlert::Style::warning);

    // A folder is asked with its size and file count; moving the focused folder shows its
    // parent.
    model->setFocus(more);
    model->setSelection(node("docs/more/a.txt"));
    const int64_t moreSize = more->size();
    model->moveToTrash(more);
    EXPECT_EQ(interaction->alerts.back().message,
              Formatting::tildePath(home.data() + "/docs/more") + "\n" +
                  Lf("%@ · %lld 个文件", {Formatting::bytes(moreSize), 2}) + "\n" +
                  L("可随时从废纸篓恢复。"));
    EXPECT_TRUE(model->isCleaning());
    EXPECT_EQ(model->cleaningTotal(), 1);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(model->focus(), node("docs"));
    EXPECT_EQ(model->selection(), node("docs"));
    EXPECT_EQ(root->size(), rootBefore - moreSize);
    EXPECT_EQ(namesIn(trashFiles()), std::vector<std::string>{"more"});
    ASSERT_TRUE(model->trashNotice());
    EXPECT_EQ(model->trashNotice()->name, QStringLiteral("more"));
    EXPECT_EQ(model->trashNotice()->size, moreSize);
    ASSERT_EQ(timers.pending.size(), 1u);
    EXPECT_EQ(timers.pending[0].delay, std::chrono::milliseconds(5000));
    // A single move leaves no receipt and no history.
    EXPECT_FALSE(model->lastCleanupResult());
    EXPECT_EQ(model->cleanupHistory().cleanupCount, 0);

    // A second notice replaces the first; the first one's timer does not clear it.
    model->moveToTrash(node("n1.txt"));
    ASSERT_TRUE(waitIdle(*model));
    const TrashNotice second = *model->trashNotice();
    EXPECT_EQ(second.name, QStringLiteral("n1.txt"));
    timers.fire(0);
    EXPECT_EQ(model->trashNotice(), second);
    timers.fire(1);
    EXPECT_FALSE(model->trashNotice());

    // Dismissed, then a new notice: the dismissed one's timer leaves the new one alone.
    model->moveToTrash(node("n2.txt"));
    ASSERT_TRUE(waitIdle(*model));
    model->dismissTrashNotice();
    EXPECT_FALSE(model->trashNotice());
    model->moveToTrash(node("n3.txt"));
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(model->trashNotice()->name, QStringLiteral("n3.txt"));
    timers.fire(2);
    EXPECT_EQ(model->trashNotice()->name, QStringLiteral("n3.txt"));
    timers.fire(3);
    EXPECT_FALSE(model->trashNotice());
    EXPECT_EQ(model->trashNoticeToken(), 5);
    EXPECT_EQ(interaction->beeps, 0);
}

// A move that empties the folder chosen, or the folder that would take the choice of the item
// moved, leaves it unlisted: the choice goes up to the nearest folder still listed, else to the
// folder shown. A folder that still holds something keeps it.
TEST_F(SorvekModelTrashTest, AFolderAMoveEmptiedIsNoLongerChosen) {
    file("media/big.bin", 90000);
    file("docs/a.txt", 20000);
    file("deep/inner/only.bin", 30000);
    file("deep/keep.txt", 8000);
    file("photos/one.jpg", 12000);
    file("photos/two.jpg", 10000);
    file("music/song.mp3", 40000);
    NodeRef root = scanData();
    struct Case {
        const char* what;
        const char* moved;
        const char* chosen; // before the move
        const char* focus;  // the folder shown; null: the root
        const char* after;  // null: the root
        bool ticked;        // from Largest Files' ticks, else a single move
    };
    const Case cases[] = {
        {"the file moved was chosen (Largest Files)", "media/big.bin", "media/big.bin", nullptr,
         nullptr, false},
        {"its folder was chosen", "photos/one.jpg", "photos", nullptr, "photos", false},
        {"a folder two levels up from the file", "deep/inner/only.bin", "deep/inner", nullptr,
         "deep", false},
        {"ticked in Largest Files and chosen", "music/song.mp3", "music/song.mp3", nullptr, nullptr,
         true},
        {"the folder shown was emptied", "docs/a.txt", "docs/a.txt", "docs", "docs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NodeRef moved = node(c.moved);
        model->setFocus(c.focus ? node(c.focus) : root);
        model->setSelection(node(c.chosen));
        const NodeRef expected = c.after ? node(c.after) : root;
        if (c.ticked) {
            model->setViewMode(ViewMode::largest);
            model->setSelectedLargeFiles({moved});
            model->moveSelectedLargeFilesToTrash();
        } else {
            model->moveToTrash(moved);
        }
        ASSERT_TRUE(waitIdle(*model));
        ASSERT_FALSE(SorvekModel::isAttached(moved.get(), root.get()));
        EXPECT_EQ(model->selection() ? model->selection()->path() : "nothing", expected->path());
        model->setViewMode(ViewMode::dashboard);
    }
}

// A model nobody can see must never confirm on the user's behalf.
TEST_F(SorvekModelTrashTest, AModelWithoutAnInteractionDeclinesEveryMove) {
    ModelServices services;
    services.pools = &pools;
    model = std::make_unique<SorvekModel>(std::move(services));
    const std::string single = file("single.txt");
    const std::string ticked = file("ticked.txt");
    scanData();

    model->moveToTrash(node("single.txt"));
    model->setSelectedLargeFiles({node("ticked.txt")});
    model->moveSelectedLargeFilesToTrash();
    pools.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->isCleaning());
    EXPECT_TRUE(exists(single));
    EXPECT_TRUE(exists(ticked));
    EXPECT_FALSE(exists(trashFiles()));
}

TEST(SilentModelInteraction, AnswersTheButtonThatChangesNothing) {
    struct Case {
        QStringList buttons;
        int cancelButton;
        int answer;
    } cases[] = {
        {{"移到废纸篓", "取消"}, 1, 1},
        {{"取消当前并开始", "继续当前扫描"}, 1, 1},
        {{"甲", "乙", "丙"}, -1, 2}, // unmarked: the last one
        {{"好"}, -1, 0},
        {{}, -1, 0},
    };
    for (const Case& c : cases) {
        ModelAlert alert;
        alert.buttons = c.buttons;
        alert.cancelButton = c.cancelButton;
        EXPECT_EQ(SilentModelInteraction().runAlert(alert), c.answer)
            << c.buttons.join(',').toStdString();
    }
}

TEST_F(SorvekModelTrashTest, ASingleMoveIsRefusedOrReportedWhenItCannotBeTrusted) {
    std::string swapped = file("swapped.txt", 10000, 's');
    std::string gone = file("gone.txt");
    std::string stays = file("stays.txt");
    file("busy.txt");
    NodeRef root = scanData();
    NodeRef swappedNode = node("swapped.txt"), goneNode = node("gone.txt");
    NodeRef staysNode = node("stays.txt");
    const Date dataScanStarted = scanStarted;
    const CachedResult dataResult = model->resultCache().front();
    const CachedResult elsewhere = otherResult();
    model->returnToResult(dataResult);
    TreeBuilder other("/elsewhere");
    other.file(other.root(), "x", 5);
    NodeRef otherRoot = other.finish();

    // Refused with a beep, without asking.
    struct Refusal {
        const char* what;
        NodeRef node;
    };
    for (const Refusal& refusal :
         {Refusal{"an aggregate", FileNode::makeAggregate(root, "其他 (2 项)", 2, 2)},
          Refusal{"the root", root},
          Refusal{"a node of another tree", refInTree(otherRoot, otherRoot->children()[0])}}) {
        int beeps = interaction->beeps;
        model->moveToTrash(refusal.node);
        EXPECT_EQ(interaction->beeps, beeps + 1) << refusal.what;
    }
    EXPECT_TRUE(interaction->alerts.empty());

    // While a move runs, another is refused.
    model->moveToTrash(node("busy.txt"));
    model->moveToTrash(staysNode);
    EXPECT_EQ(interaction->beeps, 4);
    ASSERT_TRUE(waitIdle(*model));

    // Another result arrived while the question was open: nothing is moved.
    interaction->whileAsking = [&] { model->returnToResult(elsewhere); };
    model->moveToTrash(staysNode);
    EXPECT_FALSE(model->isCleaning());
    EXPECT_EQ(interaction->beeps, 5);
    EXPECT_TRUE(exists(stays));
    model->returnToResult(dataResult);
    EXPECT_EQ(model->rootScanStarted(), dataScanStarted); // the cache kept it

    // Replaced since the scan: beep and the alert; the node stays.
    ::unlink(swapped.c_str());
    file("swapped.txt", 10000, 'n');
    const size_t asked = interaction->alerts.size();
    model->moveToTrash(swappedNode);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(interaction->beeps, 6);
    ASSERT_EQ(interaction->alerts.size(), asked + 2);
    EXPECT_EQ(interaction->alerts.back().title, L("操作失败"));
    EXPECT_EQ(interaction->alerts.back().message,
              L("该项目自扫描后已被替换成别的文件或目录，未删除。请重新扫描后再操作。"));
    EXPECT_EQ(swappedNode->parent(), root.get());
    EXPECT_EQ(readAll(swapped), std::string(10000, 'n'));

    // Vanished: the node leaves the tree, without a notice.
    model->dismissTrashNotice();
    ::unlink(gone.c_str());
    model->moveToTrash(goneNode);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_FALSE(goneNode->parent());
    EXPECT_FALSE(model->trashNotice());
    EXPECT_EQ(interaction->beeps, 6);
    EXPECT_EQ(namesIn(trashFiles()), std::vector<std::string>{"busy.txt"});
}

TEST_F(SorvekModelTrashTest, TickedLargeFilesGoTogetherAfterOneQuestionWithTheFullList) {
    std::string big1 = file("big1.bin", 60000);
    std::string big2 = file("sub/big2.bin", 40000);
    std::string small = file("small.bin", 1000);
    NodeRef root = scanData();
    NodeRef b1 = node("big1.bin"), b2 = node("sub/big2.bin");
    const CachedResult dataResult = model->resultCache().front();
    const CachedResult elsewhere = otherResult();
    model->returnToResult(dataResult);
    TreeBuilder other("/elsewhere");
    other.file(other.root(), "x", 5);
    NodeRef otherRoot = other.finish();
    model->setViewMode(ViewMode::largest);
    model->setSelectedLargeFiles({b1, refInTree(otherRoot, otherRoot->children()[0]), root, b2});

    // Cancelled: the pruning stands, nothing moves.
    interaction->answers = {1};
    model->moveSelectedLargeFilesToTrash();
    EXPECT_EQ(model->selectedLargeFiles(), (SorvekModel::NodeList{b1, b2}));
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const ModelAlert& ask = interaction->alerts[0];
    EXPECT_EQ(ask.title, Lf("将所选 %lld 项移到废纸篓？", {2}));
    EXPECT_EQ(ask.message,
              Lf("共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。",
                 {Formatting::bytes(b1->size() + b2->size())}));
    EXPECT_EQ(ask.accessoryText,
              Formatting::bytes(b1->size()) + "  " + Formatting::tildePath(big1) + "\n\n" +
                  Formatting::bytes(b2->size()) + "  " + Formatting::tildePath(big2));
    EXPECT_EQ(ask.buttons, (QStringList{L("移到废纸篓"), L("取消")}));
    EXPECT_TRUE(exists(big1));

    // Another result arrived while the question was open: nothing moves.
    interaction->whileAsking = [&] { model->returnToResult(elsewhere); };
    model->moveSelectedLargeFilesToTrash();
    EXPECT_FALSE(model->isCleaning());
    EXPECT_EQ(interaction->beeps, 1);
    EXPECT_TRUE(exists(big1) && exists(big2));
    model->returnToResult(dataResult);
    model->setViewMode(ViewMode::largest);
    model->setSelectedLargeFiles({b1, b2});

    // Confirmed: one run, ending on the receipt.
    const int64_t total = b1->size() + b2->size();
    model->moveSelectedLargeFilesToTrash();
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(model->viewMode(), ViewMode::cleanup);
    ASSERT_TRUE(model->lastCleanupResult());
    EXPECT_EQ(model->lastCleanupResult()->itemCount, 2);
    EXPECT_EQ(model->lastCleanupResult()->details,
              (std::vector<CleanupResult::Detail>{{L("手动选择"), total, 2}}));
    EXPECT_TRUE(model->selectedLargeFiles().empty());
    EXPECT_EQ(namesIn(trashFiles()), (std::vector<std::string>{"big1.bin", "big2.bin"}));
    EXPECT_TRUE(exists(small));
    EXPECT_EQ(root->size(), node("small.bin")->size());
}

// A name holding a line break reads as one item wherever the model words it on one line: the
// confirmations, the list of ticked files and the notice after a move.
TEST_F(SorvekModelTrashTest, ANameWithALineBreakReadsAsOneItem) {
    file("line1\nline2.txt", 40000);
    file("plain.bin", 30000);
    scanData();
    const NodeRef broken = node("line1\nline2.txt");
    ASSERT_TRUE(broken);
    const QString shown = QStringLiteral("line1\u23CEline2.txt");

    model->setSelectedLargeFiles({broken, node("plain.bin")});
    interaction->answers = {1}; // cancel
    model->moveSelectedLargeFilesToTrash();
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const QStringList entries =
        interaction->alerts.back().accessoryText.split(QStringLiteral("\n\n"));
    ASSERT_EQ(entries.size(), 2);
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.contains(u'\n')) << entry.toStdString();
    EXPECT_TRUE(entries[0].endsWith(QStringLiteral("/") + shown)) << entries[0].toStdString();

    model->moveToTrash(broken); // confirmed
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_EQ(interaction->alerts.size(), 2u);
    const ModelAlert& ask = interaction->alerts.back();
    EXPECT_EQ(ask.title, Lf("将「%@」移到废纸篓？", {shown}));
    EXPECT_TRUE(ask.message.split(u'\n').first().endsWith(QStringLiteral("/") + shown))
        << ask.message.toStdString();
    ASSERT_TRUE(model->trashNotice());
    EXPECT_EQ(model->trashNotice()->name, shown);
    EXPECT_EQ(namesIn(trashFiles()), (std::vector<std::string>{"line1\nline2.txt"}));
}

TEST_F(SorvekModelTrashTest, AFollowedLinkIsMovedAsItselfAndFreesNothing) {
    std::string target = home.dir().makeDir("outside/target");
    home.dir().writeFile("outside/target/t1.bin", std::string(30000, 't'));
    home.dir().writeFile("outside/target/t2.bin", std::string(30000, 't'));
    std::string target2 = home.dir().makeDir("outside/target2");
    home.dir().writeFile("outside/target2/u.bin", std::string(20000, 'u'));
    home.dir().makeDir("data");
    ASSERT_EQ(::symlink(target.c_str(), (home.data() + "/link").c_str()), 0);
    ASSERT_EQ(::symlink(target2.c_str(), (home.data() + "/link2").c_str()), 0);
    file("plain.bin", 5000);
    Preferences::setValue(Pref::followSymlinks, true);
    NodeRef root = scanData(entriesUnder(home.dir() / "outside"));
    NodeRef link = node("link"), link2 = node("link2");
    ASSERT_TRUE(link->isSymlink() && link->isDirectory());
    ASSERT_GT(link->size(), 0);
    const int64_t before = root->size();

    // A cleanup: the link leaves, its target stays, and no bytes count as freed.
    selectAll({suggestion("杂项", {itemOf(link)})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.itemCount, 1);
    EXPECT_EQ(r.trashedBytes, 0);
    EXPECT_EQ(r.fileCount, 1);
    EXPECT_EQ(r.usedAfter, before);
    EXPECT_EQ(model->cleanupHistory().cleanupCount, 0);
    EXPECT_TRUE(notifications.empty());
    EXPECT_FALSE(link->parent());
    EXPECT_EQ(namesIn(target), (std::vector<std::string>{"t1.bin", "t2.bin"}));
    auto inTrash = identityOf(trashFiles() + "/link");
    ASSERT_TRUE(inTrash);
    EXPECT_TRUE(inTrash->isSymlink());

    // A single move says it moves only the link, and its notice counts nothing.
    model->moveToTrash(link2);
    EXPECT_NE(interaction->alerts.back().message.indexOf(
                  L("这是一个符号链接：只会移走链接本身，不动它指向的内容。")),
              -1);
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->trashNotice());
    EXPECT_EQ(model->trashNotice()->size, 0);
    EXPECT_EQ(namesIn(target2), std::vector<std::string>{"u.bin"});
}

// Nesting is decided on the scanned tree before anything moves: the ticked link holds the
// ticked file inside it, whichever comes first, and only the link goes.
TEST_F(SorvekModelTrashTest, ALinkAndAFileInsideItGoTheSameWayInEitherOrder) {
    Preferences::setValue(Pref::followSymlinks, true);
    for (bool linkFirst : {true, false}) {
        SCOPED_TRACE(linkFirst ? "link first" : "file first");
        const std::string tag = linkFirst ? "1" : "2";
        std::string target = home.dir().makeDir("outside" + tag + "/target");
        std::string real =
            home.dir().writeFile("outside" + tag + "/target/real.bin", std::string(30000, 'r'));
        std::string data = home.dir().makeDir("scanned" + tag);
        home.dir().writeFile("scanned" + tag + "/plain.bin", std::string(5000, 'p'));
        ASSERT_EQ(::symlink(target.c_str(), (data + "/link").c_str()), 0);
        NodeRef root = scan(data, entriesUnder(home.dir() / ("outside" + tag)));
        NodeRef link = node("link"), inner = node("link/real.bin");
        ASSERT_TRUE(link && inner);
        const int64_t before = root->size();

        std::vector<CleanupItem> items{itemOf(link), itemOf(inner)};
        if (!linkFirst)
            std::swap(items[0], items[1]);
        selectAll({suggestion("杂项", std::move(items))});
        model->performCleanup();
        EXPECT_EQ(model->cleaningTotal(), 1);
        ASSERT_TRUE(waitIdle(*model));

        EXPECT_EQ(readAll(real), std::string(30000, 'r')) << "the file behind the link moved";
        EXPECT_FALSE(exists(data + "/link"));
        ASSERT_TRUE(model->lastCleanupResult());
        const CleanupResult& r = *model->lastCleanupResult();
        EXPECT_EQ(r.itemCount, 1);
        EXPECT_EQ(r.trashedBytes, 0);
        EXPECT_EQ(r.usedAfter, before);
        ASSERT_EQ(r.trashedItems.size(), 1u);
        EXPECT_TRUE(identityOf(r.trashedItems[0].request.url)->isSymlink());
        EXPECT_FALSE(link->parent());
        EXPECT_TRUE(model->selectedItemIDs().empty());
        model->dismissCleanupResult();
    }
    for (const auto& name : namesIn(trashFiles()))
        EXPECT_TRUE(identityOf(trashFiles() + "/" + name)->isSymlink()) << name;
}

// With links followed, files reachable only through a link to their folder move like any
// other: what the confirmation counts, what the receipt records and what leaves the disk agree.
TEST_F(SorvekModelTrashTest, FilesBehindAFollowedFolderLinkMoveFromWhereTheyAre) {
    std::string real = home.dir().makeDir("outside/real");
    std::string one = home.dir().writeFile("outside/real/one.bin", std::string(30000, '1'));
    std::string big = home.dir().writeFile("outside/real/big.bin", std::string(60000, 'b'));
    std::string target = home.dir().writeFile("outside/target.bin", std::string(40000, 't'));
    home.dir().makeDir("data");
    ASSERT_EQ(::symlink(real.c_str(), (home.data() + "/L").c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), (home.data() + "/F").c_str()), 0);
    std::string plain = file("plain.bin", 20000);
    Preferences::setValue(Pref::followSymlinks, true);
    NodeRef root = scanData(entriesUnder(home.dir() / "outside"));
    NodeRef oneNode = node("L/one.bin"), bigNode = node("L/big.bin");
    NodeRef fileLink = node("F"), plainNode = node("plain.bin");
    ASSERT_TRUE(oneNode && bigNode && fileLink && plainNode);

    // A single move: moved from the real folder, with its real place on record.
    model->moveToTrash(oneNode);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(interaction->alerts.size(), 1u); // the question, no error
    EXPECT_FALSE(exists(one));
    EXPECT_FALSE(oneNode->parent());
    ASSERT_TRUE(model->trashNotice());
    EXPECT_EQ(model->trashNotice()->size, oneNode->size());
    EXPECT_NE(readAll(home.trash() + "/info/one.bin.trashinfo")
                  .find("Path=" + TrashDirectory::encodePath(one) + "\n"),
              std::string::npos);

    // The ticked largest files, one of them a link to a file (only the link goes).
    const int64_t leavingDisk = *identityOf(big)->allocatedSize + *identityOf(plain)->allocatedSize;
    model->setViewMode(ViewMode::largest);
    model->setSelectedLargeFiles({bigNode, fileLink, plainNode});
    model->moveSelectedLargeFilesToTrash();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_EQ(interaction->alerts.size(), 2u);
    EXPECT_EQ(interaction->alerts[1].title, Lf("将所选 %lld 项移到废纸篓？", {3}));
    EXPECT_EQ(interaction->alerts[1].message,
              Lf("共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。",
                 {Formatting::bytes(leavingDisk)}));
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(r.itemCount, 3);
    EXPECT_EQ(r.trashedBytes, leavingDisk);
    EXPECT_EQ(r.usedAfter, r.usedBefore - leavingDisk);
    EXPECT_FALSE(exists(big));
    EXPECT_FALSE(exists(plain));
    EXPECT_FALSE(exists(home.data() + "/F"));
    EXPECT_EQ(readAll(target), std::string(40000, 't'));
    EXPECT_EQ(namesIn(trashFiles()),
              (std::vector<std::string>{"F", "big.bin", "one.bin", "plain.bin"}));
}

// ---- What already lies in a Trash --------------------------------------------------------------

TEST_F(SorvekModelTrashTest, TrashContentsAreNotOfferedAndNeverMoveAgain) {
    // A home scan lists the Trash: an item trashed before, and a Python cache inside another.
    const std::string trash = home.trash();
    std::string old =
        home.dir().writeFile("home/.local/share/Trash/files/old.iso", std::string(90000, 'o'));
    home.dir().writeFile("home/.local/share/Trash/info/old.iso.trashinfo",
                         "[Trash Info]\nPath=/elsewhere/old.iso\n");
    home.dir().writeFile("home/.local/share/Trash/files/proj/__pycache__/m.pyc",
                         std::string(8000, 'p'));
    home.dir().writeFile("home/code/__pycache__/n.pyc", std::string(8000, 'n'));
    home.dir().writeFile("home/big.bin", std::string(50000, 'b'));
    NodeRef root = scan(home.home());
    ASSERT_TRUE(waitUntil([&] { return !model->isLoadingLargestFiles(); }));
    EXPECT_EQ(model->largestFiles().size(), 2u);
    for (const NodeRef& file : model->largestFiles())
        EXPECT_EQ(file->path().find(trash), std::string::npos) << file->path();
    std::vector<std::string> suggested;
    for (const CleanupSuggestion& s : model->cleanupSuggestions())
        for (const CleanupItem& item : s.items)
            suggested.push_back(item.node->path());
    EXPECT_EQ(suggested, std::vector<std::string>{home.home() + "/code/__pycache__"});

    // Picked anyway, in the treemap: the move says why and nothing changes.
    auto trashTree = [&] { return entriesUnder(trash); };
    const std::vector<std::string> before = trashTree();
    NodeRef oldNode = node(".local/share/Trash/files/old.iso");
    model->moveToTrash(oldNode);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(interaction->alerts.back().message,
              Lf("无法移到废纸篓：%@", {L("这个项目已在废纸篓中。")}));
    EXPECT_EQ(oldNode->parent(), node(".local/share/Trash/files").get());
    EXPECT_EQ(trashTree(), before);
    EXPECT_EQ(readAll(old), std::string(90000, 'o'));

    // In a cleanup run: a failure line, while the rest moves.
    selectAll(
        {suggestion("杂项", {itemOf(node(".local/share/Trash/info")), itemOf(node("big.bin"))})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.itemCount, 1);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].name, QStringLiteral("info"));
    EXPECT_EQ(r.failures[0].path, trash + "/info");
    EXPECT_EQ(r.failures[0].reason, L("这个项目已在废纸篓中。"));
    EXPECT_EQ(namesIn(trash + "/info"),
              (std::vector<std::string>{"big.bin.trashinfo", "old.iso.trashinfo"}));
}

// A mount made between a folder's checks and its rename comes along into the Trash: the user
// hears of it, and the receipt never offers that folder for deletion.
TEST_F(SorvekModelTrashTest, AFolderThatTookAMountAlongIsReportedAndNeverOfferedForDeletion) {
    std::string source = home.dir().makeDir("outside/source");
    home.dir().writeFile("outside/source/keep.txt", "keep");
    file("victim/own.bin", 10000);
    file("single/own.bin", 10000);
    home.dir().makeDir("data/victim/mnt");
    home.dir().makeDir("data/single/mnt");
    file("other.bin", 5000);
    scanData(entriesUnder(home.dir() / "outside"));
    NodeRef victim = node("victim"), single = node("single"), other = node("other.bin");

    // The mover's own thread gets a namespace of its own: nobody else ever sees this mount.
    std::string mountInto;
    bool mounted = false;
    struct Hook {
        explicit Hook(std::function<void()> hook) {
            TrashOperations::setBeforeMoveForTesting(std::move(hook));
        }
        ~Hook() { TrashOperations::setBeforeMoveForTesting({}); }
    } hook([&] {
        if (mountInto.empty())
            return;
        mounted = ::unshare(CLONE_NEWNS) == 0 &&
                  ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                  ::mount(source.c_str(), mountInto.c_str(), nullptr, MS_BIND, nullptr) == 0;
        mountInto.clear();
    });
    const QString note = L("移动时这个文件夹中出现了挂载点：它连同挂载点留在了废纸篓中，不会被永久"
                           "删除；清空废纸篓前请先卸载。");

    mountInto = home.data() + "/victim/mnt";
    selectAll({suggestion("杂项", {itemOf(victim), itemOf(other)})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    if (!mounted)
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.itemCount, 2);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].name, QStringLiteral("victim"));
    EXPECT_EQ(r.failures[0].reason, note);
    ASSERT_EQ(r.trashedItems.size(), 1u);
    EXPECT_EQ(r.trashedItems[0].name, QStringLiteral("other.bin"));
    EXPECT_FALSE(victim->parent());

    // A single move shows the note after the move.
    mountInto = home.data() + "/single/mnt";
    model->moveToTrash(single);
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(mounted);
    EXPECT_EQ(interaction->alerts.back().title, L("操作失败"));
    EXPECT_EQ(interaction->alerts.back().message, note);
    ASSERT_TRUE(model->trashNotice());
    EXPECT_EQ(model->trashNotice()->name, QStringLiteral("single"));
    EXPECT_EQ(readAll(source + "/keep.txt"), "keep");
}

// ---- Permanent deletion -----------------------------------------------------------------------

TEST_F(SorvekModelTrashTest, PermanentDeletionRemovesExactlyThisCleanupsItems) {
    // Something the user trashed before, under a name one of ours will want too.
    home.dir().writeFile("home/.local/share/Trash/files/a.txt", "older");
    home.dir().writeFile("home/.local/share/Trash/info/a.txt.trashinfo",
                         "[Trash Info]\nPath=/elsewhere/a.txt\n");
    std::string a = file("a.txt", 10000, 'a');
    file("build/obj/x.o", 20000);
    file("build/obj/y.o", 20000);
    file("c.txt", 30000, 'c');
    scanData();
    NodeRef aNode = node("a.txt"), build = node("build"), cNode = node("c.txt");
    const int64_t buildSize = build->size();
    selectAll({suggestion("杂项", {itemOf(aNode), itemOf(build), itemOf(cNode)})});
    model->setViewMode(ViewMode::cleanup);
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    const std::vector<TrashedItem> moved = model->lastCleanupResult()->trashedItems;
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(trashedName(moved[0]), "a 2.txt");
    const int64_t usedAfter = model->lastCleanupResult()->usedAfter;

    // Meanwhile the user restores one item and replaces another inside the Trash.
    ASSERT_EQ(::rename(moved[0].request.url.c_str(), a.c_str()), 0);
    ::unlink((home.trash() + "/info/a 2.txt.trashinfo").c_str());
    ::unlink(moved[2].request.url.c_str());
    home.dir().writeFile("home/.local/share/Trash/files/c.txt", "a different file");

    // Cancelled: nothing changes. The question counts only what the deletion takes: not the
    // replaced item, which is no longer this cleanup's. The restored one is known gone.
    interaction->answers = {1};
    ASSERT_TRUE(askDeletion());
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const ModelAlert& ask = interaction->alerts[0];
    EXPECT_EQ(ask.title, Lfn("永久删除这 %lld 项？", {1}));
    EXPECT_EQ(ask.message,
              Lf("将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。",
                 {Formatting::bytes(buildSize)}));
    EXPECT_EQ(ask.buttons, (QStringList{L("永久删除"), L("取消")}));
    EXPECT_EQ(ask.style, ModelAlert::Style::critical);
    EXPECT_FALSE(model->isCleaning());
    EXPECT_FALSE(model->lastCleanupResult()->hasAttemptedPermanentDeletion);
    EXPECT_TRUE(model->lastCleanupResult()->trashedItems[0].leftTrash);
    EXPECT_TRUE(model->lastCleanupResult()->trashedItems[0].restored);
    // Put back as it was scanned: back in the tree, and in the estimate that follows it.
    EXPECT_EQ(model->lastCleanupResult()->usedAfter, usedAfter + aNode->size());
    EXPECT_EQ(model->root()->size(), usedAfter + aNode->size());
    EXPECT_EQ(aNode->parent(), model->root().get());

    // Confirmed. While it runs, closing the receipt and a second deletion are refused.
    ASSERT_TRUE(askDeletion());
    EXPECT_TRUE(model->isCleaning());
    EXPECT_EQ(model->cleaningTotal(), 1);
    model->dismissCleanupResult();
    model->permanentlyDeleteTrashedItems();
    EXPECT_EQ(interaction->alerts.size(), 2u);
    ASSERT_TRUE(waitIdle(*model));

    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_TRUE(r.hasAttemptedPermanentDeletion);
    EXPECT_EQ(r.permanentlyDeletedCount, 1);
    EXPECT_EQ(r.permanentlyDeletedBytes, buildSize);
    // The restored item was put back, not a failure: nothing is left to do with it. The
    // replaced one is named where it still is, in the Trash, and nothing is left to do with it
    // either.
    EXPECT_TRUE(r.trashedItems.empty());
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].name, QStringLiteral("c.txt"));
    EXPECT_EQ(r.deletionFailures[0].reason,
              L("废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查"));
    EXPECT_EQ(r.deletionFailures[0].path, moved[2].request.url);
    EXPECT_EQ(r.systemUsedAfter, 0);
    EXPECT_EQ(r.systemAvailableAfter, 0);
    EXPECT_EQ(namesIn(trashFiles()), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(namesIn(home.trash() + "/info"),
              (std::vector<std::string>{"a.txt.trashinfo", "c.txt.trashinfo"}));
    EXPECT_EQ(readAll(trashFiles() + "/a.txt"), "older");
    EXPECT_EQ(readAll(trashFiles() + "/c.txt"), "a different file");
    EXPECT_EQ(readAll(a), std::string(10000, 'a'));

    // Nothing is left to ask about.
    model->permanentlyDeleteTrashedItems();
    QCoreApplication::processEvents();
    EXPECT_EQ(interaction->alerts.size(), 2u);
    EXPECT_FALSE(model->isCleaning());

    // Done: the receipt closes and the overview returns.
    model->dismissCleanupResult();
    EXPECT_FALSE(model->lastCleanupResult());
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
}

// After a cleanup of three folders another program puts a file of its own at the place one of
// them has in the Trash: the question counts and measures the two the deletion takes; after it,
// the receipt names the replaced one once, where it stands, counts it neither as deleted nor as
// left, and offers no retry. Neither the other file nor the folder taken away is touched.
TEST_F(SorvekModelTrashTest, AnItemReplacedInTheTrashIsNoLongerThisCleanupsToDelete) {
    const std::vector<TrashedItem> moved = cleanFolders({"one", "two", "three"});
    ASSERT_EQ(moved.size(), 3u);
    ASSERT_EQ(moved[1].name, QStringLiteral("two"));
    const int64_t taken = moved[0].movedBytes + moved[2].movedBytes;
    const std::string replaced = moved[1].request.url;
    const std::string away = home.dir() / "away";
    ASSERT_TRUE(replaceInTrash(replaced, away));

    interaction->answers = {0};
    ASSERT_TRUE(askDeletion());
    ASSERT_EQ(interaction->alerts.size(), 1u);
    EXPECT_EQ(interaction->alerts[0].title, Lfn("永久删除这 %lld 项？", {2}));
    EXPECT_EQ(interaction->alerts[0].message,
              Lf("将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。",
                 {Formatting::bytes(taken)}));
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.permanentlyDeletedCount, 2);
    EXPECT_EQ(r.permanentlyDeletedBytes, taken);
    EXPECT_TRUE(r.trashedItems.empty());
    EXPECT_EQ(r.itemsInTrash(), 0);
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].name, QStringLiteral("two"));
    EXPECT_EQ(r.deletionFailures[0].reason,
              L("废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查"));
    EXPECT_EQ(r.deletionFailures[0].path, replaced);

    // No retry: a further request asks nothing.
    model->permanentlyDeleteTrashedItems();
    QCoreApplication::processEvents();
    EXPECT_EQ(interaction->alerts.size(), 1u);
    EXPECT_FALSE(model->isCleaning());
    // Nothing of it is followed any more either.
    EXPECT_TRUE(CleanupHistoryStore::moves().empty());
    EXPECT_EQ(namesIn(trashFiles()), std::vector<std::string>{"two"});
    EXPECT_EQ(readAll(replaced), "another program's file");
    EXPECT_EQ(namesIn(away), std::vector<std::string>{"f.bin"});
}

// The answer covers what the question counted: an item found replaced in the Trash when asked
// and put back in its place before the answer is not deleted. Still this cleanup's, it waits
// for the next question, which counts it.
TEST_F(SorvekModelTrashTest, AnItemPutBackInItsTrashPlaceDuringTheQuestionWaitsForTheNext) {
    const std::vector<TrashedItem> moved = cleanFolders({"one", "two"});
    ASSERT_EQ(moved.size(), 2u);
    const int64_t twoBytes = moved[1].movedBytes;
    const std::string inTrash = moved[1].request.url;
    const std::string away = home.dir() / "away";
    ASSERT_TRUE(replaceInTrash(inTrash, away));

    bool putBack = false;
    interaction->whileAsking = [&] {
        putBack = ::unlink(inTrash.c_str()) == 0 && ::rename(away.c_str(), inTrash.c_str()) == 0;
    };
    interaction->answers = {0};
    ASSERT_TRUE(askDeletion());
    ASSERT_TRUE(putBack);
    EXPECT_EQ(interaction->alerts.back().title, Lfn("永久删除这 %lld 项？", {1}));
    ASSERT_TRUE(waitIdle(*model));
    {
        const CleanupResult& r = *model->lastCleanupResult();
        EXPECT_EQ(r.permanentlyDeletedCount, 1);
        ASSERT_EQ(r.trashedItems.size(), 1u);
        EXPECT_EQ(r.trashedItems[0].name, QStringLiteral("two"));
        EXPECT_EQ(r.itemsInTrash(), 1);
        ASSERT_EQ(r.deletionFailures.size(), 1u);
        EXPECT_EQ(r.deletionFailures[0].reason, L("操作未完成，请重试"));
    }
    EXPECT_EQ(namesIn(inTrash), std::vector<std::string>{"f.bin"});

    interaction->answers = {0};
    ASSERT_TRUE(askDeletion());
    EXPECT_EQ(interaction->alerts.back().title, Lfn("永久删除这 %lld 项？", {1}));
    EXPECT_EQ(interaction->alerts.back().message,
              Lf("将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。",
                 {Formatting::bytes(twoBytes)}));
    ASSERT_TRUE(waitIdle(*model));
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.permanentlyDeletedCount, 2);
    EXPECT_TRUE(r.trashedItems.empty());
    EXPECT_TRUE(r.deletionFailures.empty());
    EXPECT_TRUE(namesIn(trashFiles()).empty());
}

// An item replaced in the Trash while the question is open: the deletion refuses it, and it is
// done with as one found replaced before the question: named once, nothing left to retry.
TEST_F(SorvekModelTrashTest, AnItemReplacedInTheTrashDuringTheQuestionIsDoneWithToo) {
    const std::vector<TrashedItem> moved = cleanFolders({"one", "two"});
    ASSERT_EQ(moved.size(), 2u);
    const std::string inTrash = moved[1].request.url;
    const std::string away = home.dir() / "away";
    bool replaced = false;
    interaction->whileAsking = [&] { replaced = replaceInTrash(inTrash, away); };
    interaction->answers = {0};
    ASSERT_TRUE(askDeletion());
    ASSERT_TRUE(replaced);
    EXPECT_EQ(interaction->alerts.back().title, Lfn("永久删除这 %lld 项？", {2}));
    ASSERT_TRUE(waitIdle(*model));
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.permanentlyDeletedCount, 1);
    EXPECT_TRUE(r.trashedItems.empty());
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].reason,
              L("废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查"));
    EXPECT_EQ(readAll(inTrash), "another program's file");
    EXPECT_EQ(namesIn(away), std::vector<std::string>{"f.bin"});
}

// Puts an item back where it came from, as a Trash tool restores it: the entry renamed back,
// its record removed.
void restoreByHand(const std::string& inTrash, const std::string& original) {
    ASSERT_EQ(::rename(inTrash.c_str(), original.c_str()), 0) << inTrash;
    const std::string info = inTrash.substr(0, inTrash.rfind("/files/")) + "/info/" +
                             inTrash.substr(inTrash.rfind('/') + 1) + ".trashinfo";
    ASSERT_EQ(::unlink(info.c_str()), 0) << info;
}

// Every move the program recorded is followed alike, not only the receipt's: an item of an
// earlier cleanup put back leaves the cleaned totals, and so does one of an earlier run (the
// cleanup history keeps what tells it); put back as the scan saw it, an item of an earlier
// cleanup or of the overview's single move (which no total counts) returns to the tree on
// screen. The model looks when the window is activated.
TEST_F(SorvekModelTrashTest, PutBackItemsOfEarlierCleanupsAndSingleMovesAreFollowedToo) {
    file("early.bin", 40000, 'e');
    file("late.bin", 30000, 'l');
    file("gone.bin", 20000, 'g');
    file("moved/inner.bin", 20000, 'm');
    file("keep.txt", 5000, 'k');
    scanData();
    const NodeRef root = model->root();
    NodeRef early = node("early.bin"), late = node("late.bin"), gone = node("gone.bin");
    NodeRef moved = node("moved");
    auto clean = [&](const NodeRef& item) {
        selectAll({suggestion("杂项", {itemOf(item)})});
        model->performCleanup();
        EXPECT_TRUE(waitIdle(*model));
        EXPECT_TRUE(model->lastCleanupResult());
        return model->lastCleanupResult()->trashedItems.at(0);
    };
    // Three cleanups: each receipt replaces the one before.
    const TrashedItem earlyMove = clean(early);
    const TrashedItem goneMove = clean(gone);
    const TrashedItem lateMove = clean(late);
    const int64_t cleaned = earlyMove.movedBytes + goneMove.movedBytes + lateMove.movedBytes;
    ASSERT_EQ(model->cleanupHistory().totalFreedBytes, cleaned);
    interaction->answers = {0};
    model->moveToTrash(moved);
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_EQ(moved->parent(), nullptr);
    ASSERT_EQ(model->cleanupHistory().totalFreedBytes, cleaned);
    const int64_t left = root->size();

    restoreByHand(earlyMove.request.url, earlyMove.originalPath);
    restoreByHand(trashFiles() + "/moved", home.data() + "/moved");
    // Emptied from the Trash: no longer followed, still cleaned.
    ASSERT_EQ(::unlink(goneMove.request.url.c_str()), 0);
    model->checkTrashedItems();
    const int64_t stillCleaned = goneMove.movedBytes + lateMove.movedBytes;
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return model->cleanupHistory().totalFreedBytes == stillCleaned &&
               moved->parent() == root.get();
    })) << model->cleanupHistory().totalFreedBytes;
    EXPECT_EQ(early->parent(), root.get());
    EXPECT_EQ(moved->parent(), root.get());
    EXPECT_EQ(late->parent(), nullptr);
    EXPECT_EQ(root->size(), left + early->size() + moved->size());
    // The receipt on screen is the last cleanup's, untouched.
    EXPECT_EQ(model->lastCleanupResult()->itemsPutBack(), 0);

    // A later run: the history tells it the last cleanup's item, which the user puts back now.
    // It has no nodes of that scan to return; the totals follow.
    pools.waitForDone();
    QCoreApplication::processEvents();
    model.reset();
    ASSERT_TRUE(CleanupHistoryStore::flush(std::chrono::seconds(10)));
    CleanupHistoryStore::resetForTesting();
    model = makeModel(pools);
    EXPECT_EQ(model->cleanupHistory().totalFreedBytes, stillCleaned);
    restoreByHand(lateMove.request.url, lateMove.originalPath);
    model->checkTrashedItems();
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return model->cleanupHistory().totalFreedBytes == goneMove.movedBytes;
    })) << model->cleanupHistory().totalFreedBytes;
    ASSERT_TRUE(CleanupHistoryStore::flush(std::chrono::seconds(10)));
    CleanupHistoryStore::resetForTesting();
    EXPECT_EQ(CleanupHistoryStore::load().totalFreedBytes, goneMove.movedBytes);
    EXPECT_EQ(CleanupHistoryStore::load().cleanupCount, 3);
    EXPECT_TRUE(CleanupHistoryStore::moves().empty());
}

// An item recorded in the Trash of a disk that is not mounted now cannot be told about: it stays
// followed, so that its put-back, once the disk is back, still leaves the totals. One whose
// Trash is there and holds it no more is done with.
TEST_F(SorvekModelTrashTest, ItemsInTheTrashOfADiskNotMountedStayFollowed) {
    home.dir().makeDir("home/.local/share/Trash/files");
    home.dir().makeDir("home/.local/share/Trash/info");
    auto recorded = [](const std::string& trashPath, const std::string& original) {
        const auto id = identityOf(original);
        EXPECT_TRUE(id) << original;
        RecordedMove move;
        move.trashPath = trashPath;
        move.originalPath = original;
        move.arrived.device = id ? id->device : 0;
        move.arrived.inode = id ? id->inode : 0;
        move.arrived.birthNs = id ? id->birthNs : std::nullopt;
        move.arrived.bytes = 4096;
        return move;
    };
    // Put back already: the look's end shows in the totals.
    const RecordedMove back = recorded(trashFiles() + "/back.bin", file("back.bin", 4096));
    // Emptied from the Trash.
    const RecordedMove emptied = recorded(trashFiles() + "/emptied.bin", file("emptied.bin", 4096));
    ASSERT_EQ(::unlink(emptied.originalPath.c_str()), 0);
    // In the Trash of a disk that is away: the place it was mounted at (here the root, a top
    // directory that is always there) holds no such Trash now.
    const std::string diskTrash = "/.Trash-" + std::to_string(::getuid());
    if (::access(diskTrash.c_str(), F_OK) == 0)
        GTEST_SKIP() << diskTrash << " is there on this machine";
    const RecordedMove elsewhere =
        recorded(diskTrash + "/files/there.bin", home.dir().writeFile("disk/there.bin", "there"));
    ASSERT_EQ(::unlink(elsewhere.originalPath.c_str()), 0);
    CleanupHistoryStore::record(3 * 4096, dateNow(), {back, emptied, elsewhere});

    model->checkTrashedItems();
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return model->cleanupHistory().totalFreedBytes == 2 * 4096;
    })) << model->cleanupHistory().totalFreedBytes;
    pools.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(CleanupHistoryStore::moves(), std::vector<RecordedMove>{elsewhere});
}

// A look on the window's activation costs what changed, not what is followed: where no Trash
// folder of the followed items changed since the last look, none of them is looked for again.
TEST_F(SorvekModelTrashTest, ALookLooksForTheItemsOnlyWhereTheirTrashChanged) {
    constexpr int kItems = 200;
    home.dir().makeDir("home/.local/share/Trash/info");
    // An item of that name in the home Trash, and its record.
    auto trashed = [&](const std::string& name) {
        const std::string inTrash =
            home.dir().writeFile("home/.local/share/Trash/files/" + name, "x");
        home.dir().writeFile("home/.local/share/Trash/info/" + name + ".trashinfo",
                             "[Trash Info]\nPath=" + home.data() + "/" + name +
                                 "\nDeletionDate=2026-01-01T00:00:00\n");
        const auto id = identityOf(inTrash);
        EXPECT_TRUE(id) << inTrash;
        RecordedMove move;
        move.trashPath = inTrash;
        move.originalPath = home.data() + "/" + name;
        move.arrived.device = id ? id->device : 0;
        move.arrived.inode = id ? id->inode : 0;
        move.arrived.birthNs = id ? id->birthNs : std::nullopt;
        move.arrived.bytes = 4096;
        return move;
    };
    std::vector<RecordedMove> moves;
    for (int i = 0; i < kItems; ++i)
        moves.push_back(trashed("item-" + std::to_string(i) + ".bin"));
    home.dir().makeDir("data");
    CleanupHistoryStore::record(kItems * 4096, dateNow(), moves);
    // The Trash's time stamps are older than the looks' clock.
    scanStartAfter({trashFiles(), home.trash() + "/info"});

    auto look = [&](int64_t taken) {
        model->checkTrashedItems();
        return waitUntil([&] {
            QCoreApplication::processEvents();
            return model->trashLooksTaken() == taken;
        });
    };
    ASSERT_TRUE(look(1));
    EXPECT_EQ(model->trashItemsLookedFor(), kItems);
    // Activated again and again, nothing changed: nothing is looked for.
    ASSERT_TRUE(look(2));
    ASSERT_TRUE(look(3));
    EXPECT_EQ(model->trashItemsLookedFor(), kItems);
    EXPECT_EQ(CleanupHistoryStore::moves().size(), size_t(kItems));

    // One put back: its Trash changed, so the look looks for them all and finds it.
    restoreByHand(moves[7].trashPath, moves[7].originalPath);
    ASSERT_TRUE(look(4));
    EXPECT_EQ(model->trashItemsLookedFor(), 2 * kItems);
    EXPECT_EQ(model->cleanupHistory().totalFreedBytes, (kItems - 1) * 4096);
    EXPECT_EQ(CleanupHistoryStore::moves().size(), size_t(kItems - 1));

    // A move recorded only after a look, of an item put back before it: the Trash folders are as
    // that look found them, the list of items is not. The look looks, and finds it put back.
    const RecordedMove late = trashed("late.bin");
    restoreByHand(late.trashPath, late.originalPath);
    scanStartAfter({trashFiles(), home.trash() + "/info"});
    ASSERT_TRUE(look(5));
    ASSERT_TRUE(look(6));
    const int64_t lookedFor = model->trashItemsLookedFor();
    EXPECT_EQ(lookedFor, 3 * kItems - 1) << "looked again with nothing changed";
    CleanupHistoryStore::record(4096, dateNow(), {late});
    ASSERT_TRUE(look(7));
    EXPECT_EQ(model->trashItemsLookedFor(), lookedFor + kItems);
    EXPECT_EQ(CleanupHistoryStore::moves().size(), size_t(kItems - 1));

    // A look at the very instant its Trash changed (within the clock's granule; here another
    // item came) vouches for nothing: a later change in that instant would leave the folder's
    // stamps the same. The next look looks again, though nothing changed.
    home.dir().writeFile("home/.local/share/Trash/files/not-followed.bin", "x");
    const auto changed = identityOf(trashFiles());
    ASSERT_TRUE(changed && changed->changeNs);
    static Date changedAt;
    changedAt = dateFromUnixNanoseconds(*changed->changeNs);
    {
        struct TheChangesInstant {
            TheChangesInstant() {
                FileIdentity::setClockForTesting([] { return changedAt; });
            }
            ~TheChangesInstant() { FileIdentity::setClockForTesting(nullptr); }
        } instant;
        ASSERT_TRUE(look(8));
    }
    const int64_t afterTheChange = model->trashItemsLookedFor();
    EXPECT_EQ(afterTheChange, lookedFor + 2 * kItems - 1);
    scanStartAfter({trashFiles(), home.trash() + "/info"});
    ASSERT_TRUE(look(9));
    EXPECT_EQ(model->trashItemsLookedFor(), afterTheChange + kItems - 1)
        << "a look in the instant of a change vouched for the next";
    ASSERT_TRUE(look(10));
    EXPECT_EQ(model->trashItemsLookedFor(), afterTheChange + kItems - 1);
}

// A file that grew since the scan, and a folder that received files, are still the items the
// scan saw and move whole: the receipt, the question and the deletion count what really went.
TEST_F(SorvekModelTrashTest, ItemsThatGrewSinceTheScanAreCountedByWhatLeftTheDisk) {
    const std::string grown = file("video.mov", 20000);
    file("build/a.o", 10000);
    scanData();
    NodeRef video = node("video.mov"), build = node("build");
    const int64_t scanned = video->size() + build->size();
    std::ofstream(grown, std::ios::binary | std::ios::app) << std::string(300000, 'g');
    file("build/new/b.o", 50000);
    const int64_t leaving = *identityOf(grown)->allocatedSize +
                            *identityOf(home.data() + "/build/a.o")->allocatedSize +
                            *identityOf(home.data() + "/build/new/b.o")->allocatedSize;
    ASSERT_GT(leaving, scanned);
    selectAll({suggestion("杂项", {itemOf(video), itemOf(build)})});
    model->setViewMode(ViewMode::cleanup);
    const int64_t before = model->root()->size();
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.itemCount, 2);
    EXPECT_EQ(r.trashedBytes, leaving);
    EXPECT_EQ(r.details,
              (std::vector<CleanupResult::Detail>{{QStringLiteral("杂项"), leaving, 2}}));
    // What stays in the folder is what the scan counted there, less what it counted for the
    // items, however much they grew.
    EXPECT_EQ(r.usedAfter, before - scanned);
    EXPECT_EQ(model->cleanupHistory().totalFreedBytes, leaving);

    interaction->answers = {0};
    ASSERT_TRUE(askDeletion());
    EXPECT_EQ(interaction->alerts.back().message,
              Lf("将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。",
                 {Formatting::bytes(leaving)}));
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    EXPECT_EQ(model->lastCleanupResult()->permanentlyDeletedCount, 2);
    EXPECT_EQ(model->lastCleanupResult()->permanentlyDeletedBytes, leaving);
    EXPECT_TRUE(namesIn(trashFiles()).empty());
}

// Every figure is what the disk gives back, measured once: a file that grew beside an untouched
// one counts as it is now, a file whose other link stays outside frees nothing, and what stays
// in the folder is what the scan counted less what it counted for the items.
TEST_F(SorvekModelTrashTest, FiguresCountWhatTheDiskGivesBack) {
    file("kept.bin", 30000);
    const std::string grown = file("grows/a.bin", 20000);
    const std::string untouched = file("grows/b.bin", 10000);
    const std::string shared = file("linked/big.bin", 500000);
    const std::string own = file("linked/own.bin", 10000);
    const std::string single = file("single.bin", 10000);
    const std::string elsewhere = home.dir() / "elsewhere.bin";
    ASSERT_EQ(::link(shared.c_str(), elsewhere.c_str()), 0);
    scanData({elsewhere});
    NodeRef grows = node("grows"), linked = node("linked"), singleNode = node("single.bin");
    const int64_t before = model->root()->size();
    const int64_t scanned = grows->size() + linked->size();
    std::ofstream(grown, std::ios::binary | std::ios::app) << std::string(300000, 'g');
    std::ofstream(single, std::ios::binary | std::ios::app) << std::string(200000, 's');
    auto allocated = [](const std::string& path) { return *identityOf(path)->allocatedSize; };
    const int64_t leaving = allocated(grown) + allocated(untouched) + allocated(own);

    selectAll({suggestion("杂项", {itemOf(grows), itemOf(linked)})});
    model->setViewMode(ViewMode::cleanup);
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.itemCount, 2);
    EXPECT_EQ(r.trashedBytes, leaving);
    EXPECT_EQ(r.usedAfter, before - scanned);
    ASSERT_EQ(r.trashedItems.size(), 2u);
    EXPECT_EQ(r.trashedItems[0].request.freedBytes() + r.trashedItems[1].request.freedBytes(),
              leaving);

    // A single move tells what it measured leaving, not what the scan saw.
    interaction->answers = {0};
    model->moveToTrash(singleNode);
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->trashNotice());
    EXPECT_EQ(model->trashNotice()->size, allocated(trashFiles() + "/single.bin"));
    EXPECT_GT(model->trashNotice()->size, 200000);
}

// A file moved by one of its links frees nothing: the question, the receipt and the
// notification count the other file only; after the move the tree holds what a rescan finds,
// the file again at its other link where that lies in the scan (before or after the moved one in
// path order: the tree counts a file at its first link), without it otherwise.
TEST_F(SorvekModelTrashTest, AFileWithAnotherLinkFreesNothingAndARescanFindsTheEstimate) {
    struct Case {
        const char* name;
        const char* other; // the other link, under the scanned folder; none: outside it
    };
    const Case cases[] = {{"other link first in the scan", "a/w.bin"},
                          {"other link later in the scan", "z/y.bin"},
                          {"other link outside", nullptr}};
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string top = "t" + std::to_string(n);
        const std::string folder = home.dir() / top;
        const std::string linked = home.dir().writeFile(top + "/a/x.bin", std::string(900000, 'x'));
        const std::string own = home.dir().writeFile(top + "/b/own.bin", std::string(200000, 'o'));
        home.dir().writeFile(top + "/kept.bin", std::string(100000, 'k'));
        if (c.other)
            home.dir().makeDir(top + "/" + std::string(c.other).substr(0, 1));
        const std::string other =
            c.other ? folder + "/" + c.other : home.dir() / (top + "-elsewhere.bin");
        ASSERT_EQ(::link(linked.c_str(), other.c_str()), 0);
        scan(folder, {other});
        const NodeRef big = node("a/x.bin");
        const NodeRef small = node("b/own.bin");
        const int64_t bigBytes = *identityOf(linked)->allocatedSize;
        const int64_t before = model->root()->size();
        ASSERT_EQ(before, bigBytes + small->size() + node("kept.bin")->size());

        model->setViewMode(ViewMode::largest);
        model->setSelectedLargeFiles({big, small});
        // What the status bar and the overview show each time the tree tells of a change.
        std::vector<int64_t> shown;
        QMetaObject::Connection watch =
            QObject::connect(model.get(), &SorvekModel::treeVersionChanged, model.get(),
                             [&] { shown.push_back(model->root()->size()); });
        interaction->answers = {0};
        model->moveSelectedLargeFilesToTrash();
        ASSERT_TRUE(waitIdle(*model));
        QObject::disconnect(watch);
        const QString freed = Formatting::bytes(small->size());
        ASSERT_FALSE(interaction->alerts.empty());
        EXPECT_EQ(
            interaction->alerts.back().message,
            Lf("共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。",
               {freed}) +
                "\n" + Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {1}));
        ASSERT_TRUE(model->lastCleanupResult());
        const CleanupResult r = *model->lastCleanupResult();
        EXPECT_EQ(r.itemCount, 2);
        EXPECT_EQ(r.fileCount, 2);
        EXPECT_EQ(r.trashedBytes, small->size());
        ASSERT_FALSE(notifications.empty());
        EXPECT_EQ(notifications.back().body, Lf("已移到废纸篓 %@ · 清空废纸篓后即可释放", {freed}));
        EXPECT_EQ(r.usedAfter, before - small->size() - (c.other ? 0 : bigBytes));
        // The overview and the folders hold what the estimate says, the file where its other
        // link lies.
        EXPECT_EQ(model->root()->size(), r.usedAfter);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), r.usedAfter);
        const int64_t inA = c.other && c.other[0] == 'a' ? bigBytes : 0;
        const int64_t inZ = c.other && c.other[0] == 'z' ? bigBytes : 0;
        EXPECT_EQ(node("a")->size(), inA);
        if (c.other && c.other[0] == 'z') {
            EXPECT_EQ(node("z")->size(), inZ);
        }

        scan(folder);
        EXPECT_EQ(model->root()->size(), r.usedAfter);
        EXPECT_EQ(node("a")->size(), inA);
        if (c.other && c.other[0] == 'z') {
            EXPECT_EQ(node("z")->size(), inZ);
        }
    }
}

// What a folder holds follows a moved link, measured again off the window's thread once the links
// settle, as a rescan finds it: a link moved out of a snapshot leaves it holding one file less.
TEST_F(SorvekModelTrashTest, WhatFoldersHoldFollowsAMovedLinkAsARescanFindsIt) {
    for (int i = 0; i < 3; ++i) {
        const std::string name = "IMG_0" + std::to_string(i) + ".jpg";
        const std::string photo = file("photos/" + name, 40000);
        for (const char* snap : {"backup/snap1/photos/", "backup/snap2/photos/"}) {
            std::filesystem::create_directories(home.data() + "/" + snap);
            ASSERT_EQ(::link(photo.c_str(), (home.data() + "/" + snap + name).c_str()), 0);
        }
    }
    scanData();
    auto held = [&] {
        std::map<std::string, std::pair<int64_t, int64_t>> out;
        std::vector<const FileNode*> pending{model->root().get()};
        while (!pending.empty()) {
            const FileNode* at = pending.back();
            pending.pop_back();
            const FileTree::Held h = FileTree::held(*at);
            out[at->path()] = {h.bytes, h.elsewhereFiles};
            for (const FileNode* child : at->children())
                if (child->isDirectory())
                    pending.push_back(child);
        }
        return out;
    };
    const NodeRef snap2 = node("backup/snap2");
    const int64_t photo = FileTree::fileBytes(*node("photos/IMG_00.jpg"));
    ASSERT_EQ(FileTree::held(*snap2).elsewhereFiles, 3);
    ASSERT_EQ(FileTree::heldBytes(*snap2), 3 * photo);

    interaction->answers = {0};
    model->moveToTrash(node("backup/snap2/photos/IMG_00.jpg"));
    ASSERT_TRUE(waitIdle(*model));
    QDeadlineTimer deadline(20000);
    while (FileTree::held(*snap2).elsewhereFiles != 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(FileTree::held(*snap2).elsewhereFiles, 2);
    EXPECT_EQ(FileTree::heldBytes(*snap2), 2 * photo);
    EXPECT_EQ(FileTree::held(*node("photos")).elsewhereFiles, 3);
    const auto moved = held();
    scanData();
    EXPECT_EQ(held(), moved);
}

// The question before a single move says what the move frees, and how many of its files keep
// a link that stays and so free nothing: a snapshot whose files keep links in the others frees
// nothing; a folder holding every link of its files frees their size once.
TEST_F(SorvekModelTrashTest, ASingleMoveSaysWhatItFreesAndWhichFilesKeepALink) {
    struct Case {
        const char* name;
        const char* moved; // asked about
        int files;         // the figure's file count; 0: a file, no count
        bool ownFreed;     // the other files of the folder go too
        bool linkedFreed;  // the linked files' every link goes with it
        int kept;          // names of files with a link that stays
    };
    const Case cases[] = {{"a snapshot among others", "backup/snap1", 2, false, false, 2},
                          {"a folder holding both links", "pack", 3, true, true, 0},
                          {"a folder, other link outside the scan", "solo", 3, true, false, 2},
                          {"the file itself", "backup/snap1/f0.bin", 0, false, false, 1}};
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string top = "q" + std::to_string(n);
        const std::string folder = home.dir() / top;
        // Three snapshots made by links: each file has three links, one a snapshot.
        std::vector<std::string> linked;
        for (const char* name : {"f0.bin", "f1.bin"})
            linked.push_back(
                home.dir().writeFile(top + "/backup/snap0/" + name, std::string(90000, name[1])));
        for (const char* snap : {"snap1", "snap2"}) {
            home.dir().makeDir(top + "/backup/" + snap);
            for (const std::string& file : linked) {
                const std::string to = folder + "/backup/" + snap + file.substr(file.rfind('/'));
                ASSERT_EQ(::link(file.c_str(), to.c_str()), 0);
            }
        }
        const std::string packed =
            home.dir().writeFile(top + "/pack/x.bin", std::string(70000, 'p'));
        home.dir().writeFile(top + "/pack/own.bin", std::string(20000, 'o'));
        home.dir().makeDir(top + "/pack/deep");
        ASSERT_EQ(::link(packed.c_str(), (folder + "/pack/deep/x.bin").c_str()), 0);
        const std::string single =
            home.dir().writeFile(top + "/solo/x.bin", std::string(60000, 's'));
        home.dir().writeFile(top + "/solo/own.bin", std::string(30000, 'o'));
        const std::string outside = home.dir() / (top + "-elsewhere.bin");
        ASSERT_EQ(::link(single.c_str(), outside.c_str()), 0);
        // A second name of it in the folder: the note counts names, as the figure does.
        home.dir().makeDir(top + "/solo/deep");
        ASSERT_EQ(::link(single.c_str(), (folder + "/solo/deep/x.bin").c_str()), 0);
        scan(folder, {outside});
        const NodeRef moved = node(c.moved);
        ASSERT_TRUE(moved);
        const std::string movedPath = moved->path();
        auto blocks = [&](const std::string& relative) {
            return *identityOf(folder + "/" + relative)->allocatedSize;
        };
        int64_t freed = 0;
        if (c.ownFreed)
            freed += blocks(std::string(c.moved) + "/own.bin");
        if (c.linkedFreed)
            freed += blocks(std::string(c.moved) + "/x.bin");

        interaction->answers = {1};
        interaction->alerts.clear();
        model->moveToTrash(moved);
        ASSERT_EQ(interaction->alerts.size(), 1u);
        QStringList lines{Formatting::tildePath(movedPath)};
        lines << (c.files ? Lfn("%@ · %lld 个文件", {Formatting::bytes(freed), c.files})
                          : Formatting::bytes(freed));
        if (c.kept > 0)
            lines << Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {c.kept});
        lines << L("可随时从废纸篓恢复。");
        EXPECT_EQ(interaction->alerts[0].message, lines.join('\n'));
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(movedPath))) << "cancelled, yet moved";
    }
}

// A writer holding the tree for as long as the test says (10 s at most), on a thread of its own.
class HeldTree {
public:
    HeldTree()
        : thread_([this] {
              TreeAccess::write([this] {
                  held_ = true;
                  QDeadlineTimer deadline(10000);
                  while (!released_ && !deadline.hasExpired())
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
              });
          }) {
        while (!held_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HeldTree() {
        release();
        thread_.join();
    }
    void release() { released_ = true; }

private:
    std::atomic<bool> held_{false}, released_{false};
    std::thread thread_;
};

// The question shows at once, saying its figure is being measured, while the measure waits on a
// pool for the tree (here held by a writer): the window's thread keeps turning, and the figure
// fills in once the measure is in.
TEST_F(SorvekModelTrashTest, TheSingleMoveQuestionShowsAtOnceAndItsFigureIsMeasuredOnAPool) {
    const std::string moved = file("pack/a.bin", 50000);
    file("pack/b.bin", 30000);
    scanData();
    const NodeRef pack = node("pack");
    const int64_t size = pack->size();

    std::optional<HeldTree> writer(std::in_place);
    bool filledWhenAsked = true;
    QString shownWhileMeasuring;
    int turns = 0;
    interaction->answers = {0};
    interaction->whileAsking = [&] {
        filledWhenAsked = interaction->alerts.back().fill->isFilled();
        shownWhileMeasuring = interaction->alerts.back().message;
        // The event loop goes on while the tree is held.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] { ++turns; });
        tick.start(1);
        EXPECT_TRUE(waitUntil([&] { return turns >= 20; }));
        EXPECT_FALSE(interaction->alerts.back().fill->isFilled());
        writer->release();
    };
    model->moveToTrash(pack);
    writer.reset();
    EXPECT_FALSE(filledWhenAsked);
    EXPECT_GE(turns, 20);
    EXPECT_EQ(shownWhileMeasuring, Formatting::tildePath(home.data() + "/pack") + "\n" +
                                       L("正在计算移走后可释放的空间…") + "\n" +
                                       L("可随时从废纸篓恢复。"));
    ASSERT_EQ(interaction->alerts.size(), 1u);
    EXPECT_TRUE(interaction->alerts[0].message.contains(
        Lfn("%@ · %lld 个文件", {Formatting::bytes(size), 2})))
        << interaction->alerts[0].message.toStdString();
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(moved)));
    EXPECT_FALSE(pack->parent());
}

// An answer while the figure is still measured: Cancel (or Esc) ends the question at once and
// the measure that lands later fills nothing; the move button is not taken before the figure.
// Either way nothing moves and the model is free again.
TEST_F(SorvekModelTrashTest, AnAnswerBeforeTheFigureMovesNothing) {
    const std::string moved = file("pack/a.bin", 50000);
    scanData();
    const NodeRef pack = node("pack");
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        interaction->alerts.clear();
        interaction->answers = {answer};
        interaction->answerBeforeFill = true;
        {
            HeldTree writer;
            model->moveToTrash(pack);
            EXPECT_FALSE(model->isCleaning());
        }
        interaction->answerBeforeFill = false;
        pools.waitForDone();
        QCoreApplication::processEvents();
        ASSERT_EQ(interaction->alerts.size(), 1u);
        EXPECT_FALSE(interaction->alerts[0].fill->isFilled());
        EXPECT_FALSE(model->isCleaning());
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(moved)));
        EXPECT_EQ(pack->parent(), model->root().get());
    }
    // And asked again, it is measured and moves.
    interaction->answers = {0};
    model->moveToTrash(pack);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(moved)));
}

// A single move of a file's first link: its other link in the tree carries the file from then
// on, as a rescan finds it, and the folder's figure keeps the file that is still on the disk.
TEST_F(SorvekModelTrashTest, ASingleMoveLeavesTheFileAtItsOtherLink) {
    const std::string first = file("a/x.bin", 400000);
    home.dir().makeDir("data/z");
    ASSERT_EQ(::link(first.c_str(), (home.data() + "/z/y.bin").c_str()), 0);
    file("k/own.bin", 10000);
    scanData();
    const int64_t bytes = *identityOf(first)->allocatedSize;
    const int64_t before = model->root()->size();
    ASSERT_EQ(node("a")->size(), bytes);
    ASSERT_EQ(node("z")->size(), 0);

    interaction->answers = {0};
    model->moveToTrash(node("a/x.bin"));
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(node("z")->size(), bytes);
    EXPECT_EQ(node("z/y.bin")->size(), bytes);
    EXPECT_EQ(model->root()->size(), before);
    scanData();
    EXPECT_EQ(model->root()->size(), before);
}

// A deletion for good of items holding both links of a file: the question and the result count
// the file once, as the receipt did.
TEST_F(SorvekModelTrashTest, ADeletionOfBothLinksOfAFileCountsItOnce) {
    const std::string first = file("a/x.bin", 500000);
    home.dir().makeDir("data/b");
    ASSERT_EQ(::link(first.c_str(), (home.data() + "/b/x.bin").c_str()), 0);
    const std::string own = file("c/own.bin", 20000);
    const int64_t expected = *identityOf(first)->allocatedSize + *identityOf(own)->allocatedSize;
    scanData();
    model->setViewMode(ViewMode::largest);
    model->setSelectedLargeFiles({node("a/x.bin"), node("b/x.bin"), node("c/own.bin")});
    interaction->answers = {0};
    model->moveSelectedLargeFilesToTrash();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    ASSERT_EQ(model->lastCleanupResult()->trashedBytes, expected);

    interaction->answers = {0};
    ASSERT_TRUE(askDeletion());
    EXPECT_EQ(interaction->alerts.back().message,
              Lf("将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。",
                 {Formatting::bytes(expected)}));
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    EXPECT_EQ(model->lastCleanupResult()->permanentlyDeletedCount, 3);
    EXPECT_EQ(model->lastCleanupResult()->permanentlyDeletedBytes, expected);
}

// The ticked files' question lists what each line adds to its total, so the lines add up to it:
// a file ticked at both its links counts once, on the line that brings its last link; a file
// whose other link stays adds nothing, and the note says why.
TEST_F(SorvekModelTrashTest, TheTickedFilesLinesAddUpToTheirTotal) {
    const std::string first = file("a/x.bin", 500000);
    home.dir().makeDir("data/b");
    ASSERT_EQ(::link(first.c_str(), (home.data() + "/b/x.bin").c_str()), 0);
    const std::string kept = file("k/kept.bin", 300000);
    home.dir().makeDir("data/l");
    ASSERT_EQ(::link(kept.c_str(), (home.data() + "/l/kept.bin").c_str()), 0);
    const std::string own = file("c/own.bin", 20000);
    const int64_t x = *identityOf(first)->allocatedSize;
    const int64_t ownBytes = *identityOf(own)->allocatedSize;
    scanData();
    model->setViewMode(ViewMode::largest);
    model->setSelectedLargeFiles(
        {node("a/x.bin"), node("k/kept.bin"), node("b/x.bin"), node("c/own.bin")});
    interaction->answers = {1};
    model->moveSelectedLargeFilesToTrash();
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const ModelAlert& ask = interaction->alerts.back();
    QStringList figures;
    for (const QString& line : ask.accessoryText.split(QStringLiteral("\n\n")))
        figures << line.section(QStringLiteral("  "), 0, 0);
    EXPECT_EQ(figures, (QStringList{Formatting::bytes(0), Formatting::bytes(0),
                                    Formatting::bytes(x), Formatting::bytes(ownBytes)}));
    EXPECT_TRUE(ask.message.startsWith(
        Lf("共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。",
           {Formatting::bytes(x + ownBytes)})))
        << ask.message.toStdString();
    EXPECT_TRUE(ask.message.endsWith(Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {1})))
        << ask.message.toStdString();
}

// A card of __pycache__ folders holding linked files: the card, the selection's figure and its
// note, the receipt, the notification and the estimate after count a file only where every
// link goes with the move, also when its links lie in two of the card's folders; the receipt
// counts every name moved; after the move the tree holds what a rescan finds.
TEST_F(SorvekModelTrashTest, ACardWithLinkedFilesFreesWhatLeavesWithEveryLink) {
    struct Case {
        const char* name;
        std::vector<const char*> links; // more links of big.pyc; "~" for one outside the scan
        bool bigFreed;
        int64_t kept;          // files moved that keep a link
        int64_t names;         // names moved
        const char* keeps;     // the folder where big.pyc stays in the scan
        bool bigLeavesTheScan; // only its link outside the scan stays
    };
    const std::vector<Case> cases = {
        {"a link stays in the scan, first in path order",
         {"keep/big.pyc"},
         false,
         1,
         2,
         "keep",
         false},
        {"a link stays in the scan, later in path order", {"zz/big.pyc"}, false, 1, 2, "zz", false},
        {"a link stays outside the scan", {"~"}, false, 1, 2, nullptr, true},
        {"both links in one folder", {"proj/__pycache__/again.pyc"}, true, 0, 3, nullptr, false},
        {"links in two folders of the card",
         {"proj2/__pycache__/big.pyc"},
         true,
         0,
         3,
         nullptr,
         false},
        {"links in two folders and one outside",
         {"proj2/__pycache__/big.pyc", "~"},
         false,
         1,
         3,
         nullptr,
         true},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string top = "card" + std::to_string(n);
        const std::string folder = home.dir() / top;
        const std::string big =
            home.dir().writeFile(top + "/proj/__pycache__/big.pyc", std::string(900000, 'b'));
        const std::string small =
            home.dir().writeFile(top + "/proj2/__pycache__/small.pyc", std::string(200000, 's'));
        home.dir().writeFile(top + "/other.txt", std::string(100000, 'o'));
        std::vector<std::string> outside;
        for (const char* link : c.links) {
            std::string at;
            if (std::string_view(link) == "~") {
                at = home.dir() / (top + "-outside.pyc");
                outside.push_back(at);
            } else {
                at = folder + "/" + link;
                home.dir().makeDir(top + "/" +
                                   std::string(link).substr(0, std::string(link).rfind('/')));
            }
            ASSERT_EQ(::link(big.c_str(), at.c_str()), 0);
        }
        scan(folder, outside);
        const int64_t bigBytes = *identityOf(big)->allocatedSize;
        const int64_t smallBytes = *identityOf(small)->allocatedSize;
        const int64_t freed = smallBytes + (c.bigFreed ? bigBytes : 0);
        const int64_t before = model->root()->size();

        // Offered: the card and the selection (ticked by default) say the same.
        ASSERT_EQ(model->cleanupSuggestions().size(), 1u);
        const CleanupSuggestion& card = model->cleanupSuggestions()[0];
        ASSERT_EQ(card.items.size(), 2u);
        EXPECT_EQ(card.totalSize(), freed);
        EXPECT_EQ(CleanupSuggestion::freedBytes(model->cleanupSuggestions()), freed);
        EXPECT_EQ(model->selectedItemIDs().size(), 2u);
        EXPECT_EQ(model->selectedCleanupBytes(), freed);
        EXPECT_EQ(model->selectedCleanupKeptFiles(), c.kept);

        const int64_t cleanedBefore = model->cleanupHistory().totalFreedBytes;
        std::vector<int64_t> shown;
        QMetaObject::Connection watch =
            QObject::connect(model.get(), &SorvekModel::treeVersionChanged, model.get(),
                             [&] { shown.push_back(model->root()->size()); });
        model->performCleanup();
        ASSERT_TRUE(waitIdle(*model));
        QObject::disconnect(watch);
        ASSERT_TRUE(model->lastCleanupResult());
        const CleanupResult r = *model->lastCleanupResult();
        EXPECT_EQ(r.itemCount, 2);
        EXPECT_EQ(r.fileCount, c.names);
        EXPECT_EQ(r.keptFiles, c.kept); // as the question said
        EXPECT_EQ(r.trashedBytes, freed);
        ASSERT_EQ(r.details.size(), 1u);
        EXPECT_EQ(r.details[0].bytes, freed);
        EXPECT_EQ(model->cleanupHistory().totalFreedBytes - cleanedBefore, freed);
        ASSERT_FALSE(notifications.empty());
        EXPECT_EQ(notifications.back().body,
                  Lf("已移到废纸篓 %@ · 清空废纸篓后即可释放", {Formatting::bytes(freed)}));
        // What the folder holds after: less what the disk gives back, and less a file whose
        // only link left is outside the scan.
        const int64_t after = before - freed - (c.bigLeavesTheScan ? bigBytes : 0);
        EXPECT_EQ(r.usedAfter, after);
        EXPECT_EQ(model->root()->size(), after);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), after);
        if (c.keeps) {
            EXPECT_EQ(node(c.keeps)->size(), bigBytes);
        }

        scan(folder);
        EXPECT_EQ(model->root()->size(), after);
        if (c.keeps) {
            EXPECT_EQ(node(c.keeps)->size(), bigBytes);
        }
        model->dismissCleanupResult();
    }
}

// Two folders of a card sharing one file by two links, cleaned with a third folder, then put
// back by hand: the cleaned totals take off exactly what came back (the shared file with the
// first of the two, as it was freed only because both went), the receipt's put-back figure says
// that much whichever link came back first, and the third folder left in the Trash keeps its
// bytes on the receipt. The tree counts the shared file where a rescan does, whichever link
// came back.
TEST_F(SorvekModelTrashTest, APutBackTakesOffExactlyWhatItBroughtBack) {
    struct Case {
        const char* what;
        std::vector<std::vector<const char*>> looks; // put back by hand before each look
    } cases[] = {
        {"both back", {{"a", "b"}}},
        {"the link that carried the file back", {{"a"}}},
        {"the other link back", {{"b"}}},
        {"one link, then the other", {{"a"}, {"b"}}},
        {"the other link, then the first", {{"b"}, {"a"}}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.what);
        const std::string top = "shared" + std::to_string(n);
        const std::string folder = home.dir() / top;
        const std::string big =
            home.dir().writeFile(top + "/a/__pycache__/big.pyc", std::string(900000, 'b'));
        std::map<std::string, int64_t> own;
        own["a"] = *identityOf(home.dir().writeFile(top + "/a/__pycache__/own.pyc",
                                                    std::string(100000, 'a')))
                        ->allocatedSize;
        own["b"] = *identityOf(home.dir().writeFile(top + "/b/__pycache__/own.pyc",
                                                    std::string(200000, 'c')))
                        ->allocatedSize;
        own["c"] = *identityOf(home.dir().writeFile(top + "/c/__pycache__/own.pyc",
                                                    std::string(40000, 'd')))
                        ->allocatedSize;
        ASSERT_EQ(::link(big.c_str(), (folder + "/b/__pycache__/big.pyc").c_str()), 0);
        home.dir().writeFile(top + "/keep.txt", std::string(5000, 'k'));
        scan(folder);
        const int64_t bigBytes = *identityOf(big)->allocatedSize;
        const int64_t before = model->root()->size();
        ASSERT_EQ(model->cleanupSuggestions().size(), 1u);
        ASSERT_EQ(model->cleanupSuggestions()[0].items.size(), 3u);
        const int64_t freed = own["a"] + own["b"] + own["c"] + bigBytes;
        ASSERT_EQ(model->selectedCleanupBytes(), freed);
        const int64_t cleanedBefore = model->cleanupHistory().totalFreedBytes;
        model->performCleanup();
        ASSERT_TRUE(waitIdle(*model));
        ASSERT_TRUE(model->lastCleanupResult());
        ASSERT_EQ(model->cleanupHistory().totalFreedBytes, cleanedBefore + freed);

        int64_t returned = bigBytes;
        int64_t putBack = 0;
        for (const std::vector<const char*>& look : c.looks) {
            for (const char* name : look) {
                for (const TrashedItem& item : model->lastCleanupResult()->trashedItems)
                    if (item.originalPath == folder + "/" + name + "/__pycache__")
                        restoreByHand(item.request.url, item.originalPath);
                returned += own[name];
                ++putBack;
            }
            model->checkTrashedItems();
            EXPECT_TRUE(waitUntil([&] {
                QCoreApplication::processEvents();
                return model->lastCleanupResult()->itemsPutBack() == putBack &&
                       model->cleanupHistory().totalFreedBytes == cleanedBefore + freed - returned;
            })) << model->cleanupHistory().totalFreedBytes - cleanedBefore;
        }
        // The receipt, its row, its put-back figure and what is left to delete for good say the
        // same as the history.
        const CleanupResult& receipt = *model->lastCleanupResult();
        EXPECT_EQ(receipt.bytesPutBack(), returned);
        EXPECT_EQ(receipt.trashedBytes, freed - returned);
        ASSERT_EQ(receipt.details.size(), 1u);
        EXPECT_EQ(receipt.details[0].bytes, freed - returned);
        int64_t left = 0;
        for (const TrashedItem& item : receipt.trashedItems)
            left += item.restored ? 0 : item.movedBytes;
        EXPECT_EQ(left, freed - returned);
        // Back in the tree as a rescan finds it.
        const int64_t shown = model->root()->size();
        EXPECT_EQ(shown, before - freed + returned);
        scan(folder);
        EXPECT_EQ(model->root()->size(), shown);
        ASSERT_TRUE(CleanupHistoryStore::flush(std::chrono::seconds(10)));
        CleanupHistoryStore::resetForTesting();
        EXPECT_EQ(CleanupHistoryStore::load().totalFreedBytes, cleanedBefore + freed - returned);
        model->dismissCleanupResult();
    }
}

// The receipt's kept files after put-backs: the files of the items still in the Trash that keep
// a link out of it, whichever items came back and in which order. Two folders each hold a file
// linked outside them and share one more linked outside (counted once); a third keeps nothing.
// Where the two share a file with no other link, the one left in the Trash keeps it once the
// other came back with its link.
TEST_F(SorvekModelTrashTest, TheKeptFilesAreThoseOfTheItemsStillInTheTrash) {
    struct Case {
        const char* what;
        bool sharedKeptElsewhere;                    // else freed only by both
        std::vector<std::vector<const char*>> looks; // put back by hand before each look
        std::vector<int64_t> kept;                   // after the cleanup, then after each look
    } cases[] = {
        {"one back", true, {{"a"}}, {3, 2}},
        {"the other back", true, {{"b"}}, {3, 2}},
        {"one, then the other", true, {{"a"}, {"b"}}, {3, 2, 0}},
        {"the other, then the first", true, {{"b"}, {"a"}}, {3, 2, 0}},
        {"both at once", true, {{"a", "b"}}, {3, 0}},
        {"a folder that kept nothing", true, {{"c"}}, {3, 3}},
        {"sharing only with each other, one back", false, {{"a"}}, {2, 2}},
        {"sharing only with each other, the other back, then the first",
         false,
         {{"b"}, {"a"}},
         {2, 2, 0}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.what);
        const std::string top = "kept" + std::to_string(n);
        const std::string folder = home.dir() / top;
        home.dir().makeDir(top + "/keep");
        for (const char* name : {"a", "b"}) {
            const std::string own = home.dir().writeFile(top + "/" + name + "/__pycache__/own.pyc",
                                                         std::string(60000, name[0]));
            ASSERT_EQ(::link(own.c_str(), (folder + "/keep/" + name + ".pyc").c_str()), 0);
        }
        home.dir().writeFile(top + "/c/__pycache__/own.pyc", std::string(30000, 'c'));
        const std::string shared =
            home.dir().writeFile(top + "/a/__pycache__/shared.pyc", std::string(90000, 's'));
        ASSERT_EQ(::link(shared.c_str(), (folder + "/b/__pycache__/shared.pyc").c_str()), 0);
        if (c.sharedKeptElsewhere) {
            ASSERT_EQ(::link(shared.c_str(), (folder + "/keep/shared.pyc").c_str()), 0);
        }
        scan(folder);
        ASSERT_EQ(model->cleanupSuggestions().size(), 1u);
        ASSERT_EQ(model->cleanupSuggestions()[0].items.size(), 3u);
        ASSERT_EQ(model->selectedCleanupKeptFiles(), c.kept[0]);
        model->performCleanup();
        ASSERT_TRUE(waitIdle(*model));
        ASSERT_TRUE(model->lastCleanupResult());
        EXPECT_EQ(model->lastCleanupResult()->keptFiles, c.kept[0]); // as the question said

        int64_t putBack = 0;
        for (size_t look = 0; look < c.looks.size(); ++look) {
            for (const char* name : c.looks[look]) {
                for (const TrashedItem& item : model->lastCleanupResult()->trashedItems)
                    if (item.originalPath == folder + "/" + name + "/__pycache__")
                        restoreByHand(item.request.url, item.originalPath);
                ++putBack;
            }
            model->checkTrashedItems();
            EXPECT_TRUE(waitUntil([&] {
                QCoreApplication::processEvents();
                return model->lastCleanupResult()->itemsPutBack() == putBack;
            }));
            EXPECT_EQ(model->lastCleanupResult()->keptFiles, c.kept[look + 1])
                << "after look " << look + 1;
        }
        model->dismissCleanupResult();
    }
}

// Five snapshots of a project, each file linked in all five: the dependency card lists the
// five folders, and the card, the selection's figure and the receipt say what they free
// together.
TEST_F(SorvekModelTrashTest, SnapshotsOfAProjectAreOfferedAllAndFreeWhatTheyHoldTogether) {
    const std::string lib =
        home.dir().writeFile("backup/snap0/web/node_modules/lib/index.js", std::string(300000, 'i'));
    home.dir().writeFile("backup/snap0/web/package.json", "{}");
    for (int i = 1; i < 5; ++i) {
        const std::string to = "backup/snap" + std::to_string(i) + "/web";
        home.dir().writeFile(to + "/package.json", "{}");
        home.dir().makeDir(to + "/node_modules/lib");
        ASSERT_EQ(::link(lib.c_str(), (home.dir() / (to + "/node_modules/lib/index.js")).c_str()),
                  0);
    }
    Pref::setBool(Pref::excludeActiveGit, false);
    scan(home.dir() / "backup");
    const int64_t bytes = *identityOf(lib)->allocatedSize;
    ASSERT_EQ(model->cleanupSuggestions().size(), 1u);
    const CleanupSuggestion& card = model->cleanupSuggestions()[0];
    EXPECT_EQ(card.items.size(), 5u);
    EXPECT_EQ(card.totalSize(), bytes);
    model->toggleCleanup(card);
    EXPECT_EQ(model->selectedCleanupBytes(), bytes);
    EXPECT_EQ(model->selectedCleanupKeptFiles(), 0);
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    EXPECT_EQ(model->lastCleanupResult()->itemCount, 5);
    EXPECT_EQ(model->lastCleanupResult()->trashedBytes, bytes);
}

// What the deletion checks is the entry that arrived in the Trash: another link put in its
// place is kept, even one that was made before the scan.
TEST_F(SorvekModelTrashTest, ALinkReplacedInTheTrashByAnOlderLinkSurvives) {
    std::string target = home.dir().makeDir("outside/target");
    home.dir().writeFile("outside/target/t.bin", std::string(30000, 't'));
    std::string older = home.dir() / "outside/older";
    ASSERT_EQ(::symlink(target.c_str(), older.c_str()), 0);
    home.dir().makeDir("data");
    ASSERT_EQ(::symlink(target.c_str(), (home.data() + "/link").c_str()), 0);
    file("plain.bin", 5000);
    Preferences::setValue(Pref::followSymlinks, true);
    scanData(entriesUnder(home.dir() / "outside"));
    selectAll({suggestion("杂项", {itemOf(node("link"))})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    ASSERT_EQ(model->lastCleanupResult()->trashedItems.size(), 1u);
    const std::string inTrash = model->lastCleanupResult()->trashedItems[0].request.url;
    const uint64_t olderInode = identityOf(older)->inode;
    ASSERT_EQ(::rename(older.c_str(), inTrash.c_str()), 0);

    // Nothing of this cleanup's is left to delete: nothing is asked, and the receipt takes in
    // what stands at the item's place.
    model->permanentlyDeleteTrashedItems();
    ASSERT_TRUE(waitUntil([&] {
        return model->lastCleanupResult()->hasAttemptedPermanentDeletion && !model->isCleaning();
    }));
    EXPECT_TRUE(interaction->alerts.empty());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.permanentlyDeletedCount, 0);
    EXPECT_TRUE(r.trashedItems.empty());
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].reason,
              L("废纸篓中的项目已被替换，未永久删除；请在 Finder 中检查"));
    auto kept = identityOf(inTrash);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->inode, olderInode);
    EXPECT_EQ(namesIn(target), std::vector<std::string>{"t.bin"});
}

TEST_F(SorvekModelTrashTest, DeletionOutcomesLandOnlyOnTheListTheyBelongTo) {
    file("one.txt");
    file("two.txt");
    file("three.txt");
    scanData();
    selectAll({suggestion("杂项", {itemOf(node("one.txt")), itemOf(node("two.txt"))})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());

    // The receipt's list changes while the deletion runs: its outcomes are dropped.
    ASSERT_TRUE(askDeletion());
    ASSERT_TRUE(model->isCleaning());
    CleanupResult edited = *model->lastCleanupResult();
    edited.trashedItems.erase(edited.trashedItems.begin());
    model->setLastCleanupResult(edited);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_FALSE(model->isCleaning());
    const CleanupResult& r = *model->lastCleanupResult();
    EXPECT_EQ(r.trashedItems.size(), 1u);
    EXPECT_EQ(r.permanentlyDeletedCount, 0);
    EXPECT_FALSE(r.hasAttemptedPermanentDeletion);
    EXPECT_TRUE(r.deletionFailures.empty());

    // A receipt replaced by another one: the same. (The deletion above went through on the
    // disk, so another cleanup puts something in the Trash to ask about.)
    selectAll({suggestion("杂项", {itemOf(node("three.txt"))})});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    CleanupResult other = *model->lastCleanupResult();
    other.id = QUuid::createUuid();
    ASSERT_TRUE(askDeletion());
    ASSERT_TRUE(model->isCleaning());
    model->setLastCleanupResult(other);
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_FALSE(model->lastCleanupResult()->hasAttemptedPermanentDeletion);
}

TEST_F(SorvekModelTrashTest, AnUninstallPlanStampsItsLeftoversWithItsStart) {
    std::string app = home.dir().makeDir("data/Apps/Bazaar.app");
    home.dir().writeFile("home/Library/Caches/Bazaar/c.bin", "c");
    const Date before = FileIdentity::clockNow();
    AppLeftovers::invalidate(app);
    AppUninstallPlan plan = AppLeftovers::scan(app);
    AppLeftovers::invalidate(app);
    ASSERT_EQ(plan.leftovers.size(), 1u);
    ASSERT_TRUE(plan.leftovers[0].scanStarted);
    EXPECT_GE(*plan.leftovers[0].scanStarted, before);
    EXPECT_LE(*plan.leftovers[0].scanStarted, FileIdentity::clockNow());
}

// ---- Tree surgery -----------------------------------------------------------------------------

TEST(SorvekModelTree, DetachTakesANodeOutAndLowersEveryAncestor) {
    TreeBuilder tree("/r");
    FileNode* b = tree.folders("a/b");
    FileNode* a = tree.folders("a");
    FileNode* only = tree.file(b, "only.bin", 10);
    tree.file(a, "g.bin", 5);
    tree.file(tree.root(), "h.bin", 3);
    NodeRef root = tree.finish();

    EXPECT_TRUE(SorvekModel::detach(*only));
    EXPECT_EQ(b->size(), 0);
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_EQ(b->parent(), a); // the emptied folder stays
    EXPECT_EQ(a->size(), 5);
    EXPECT_EQ(root->size(), 8);
    EXPECT_FALSE(only->parent());
    EXPECT_EQ(only->size(), 10); // the removed node keeps its own size

    EXPECT_FALSE(SorvekModel::detach(*only));
    EXPECT_FALSE(SorvekModel::detach(*root));
    NodeRef aggregate = FileNode::makeAggregate(root, "其他", 1, 1);
    EXPECT_FALSE(SorvekModel::detach(*aggregate)); // not among the folder's children
    EXPECT_EQ(root->size(), 8);
}

// Results of earlier scans stay held for the start page's recent list and open at once: an item
// moved to the Trash from the shown result leaves them too, a held result inside it goes, and
// each row's size is that of the result it opens.
TEST_F(SorvekModelTrashTest, AnItemMovedToTheTrashLeavesEveryHeldResult) {
    file("Documents/a copy.bin", 60000);
    file("Documents/keep.txt", 4000);
    file("Documents/sub/deep.bin", 8000);
    file("other.txt", 2000);
    scan(home.data() + "/Documents/sub");
    scan(home.data() + "/Documents");
    NodeRef root = scanData();
    auto held = [&](const std::string& relative) -> const CachedResult* {
        for (const CachedResult& e : model->resultCache())
            if (e.url == home.data() + relative)
                return &e;
        return nullptr;
    };
    auto names = [](const CachedResult& e) {
        std::vector<std::string> out;
        for (const FileNode* child : e.root->children())
            out.emplace_back(child->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(model->resultCache().size(), 3u);
    ASSERT_TRUE(held("/Documents"));
    const int64_t documentsBefore = held("/Documents")->root->size();
    const int64_t copySize = node("Documents/a copy.bin")->size();

    model->moveToTrash(node("Documents/a copy.bin"));
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_EQ(namesIn(trashFiles()), std::vector<std::string>{"a copy.bin"});
    const CachedResult* documents = held("/Documents");
    ASSERT_TRUE(documents);
    EXPECT_EQ(names(*documents), (std::vector<std::string>{"keep.txt", "sub"}));
    EXPECT_EQ(documents->root->size(), documentsBefore - copySize);
    for (const CachedResult& e : model->resultCache())
        EXPECT_EQ(e.size, e.root->size()) << e.url;
    EXPECT_EQ(held("")->size, root->size());

    // The folder a held result shows is gone: that result goes with it.
    model->moveToTrash(node("Documents/sub"));
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_FALSE(held("/Documents/sub"));
    ASSERT_TRUE(held("/Documents"));
    EXPECT_EQ(names(*held("/Documents")), std::vector<std::string>{"keep.txt"});
    for (const CachedResult& e : model->resultCache())
        EXPECT_EQ(e.size, e.root->size()) << e.url;
    EXPECT_EQ(interaction->beeps, 0);
}

// ---- Stops (quit) -----------------------------------------------------------------------------

// Holds a cleanup job's task at one point (a file operation's test hook) until the main thread
// lets it go on; undoes the hooks and lets the task go when it goes.
class TaskPause {
public:
    TaskPause() {
        TrashOperations::setBeforeMoveForTesting([this] { maybePause(); });
        TrashOperations::setBetweenDeletionStepsForTesting([this](TrashOperations::DeletionStep s) {
            if (s == TrashOperations::DeletionStep::removed)
                maybePause();
        });
    }
    ~TaskPause() {
        TrashOperations::setBeforeMoveForTesting({});
        TrashOperations::setBetweenDeletionStepsForTesting({});
        resume();
    }
    // Pauses at the `n`-th step from now (moves: before the rename; deletions: once removed).
    void at(int n) {
        steps_ = 0;
        pauseAt_ = n;
    }
    bool waitReached() { return reached_.try_acquire_for(std::chrono::seconds(20)); }
    void resume() { resume_.release(); }

private:
    void maybePause() {
        if (++steps_ == pauseAt_) {
            reached_.release();
            resume_.acquire();
        }
    }
    std::atomic<int> steps_{0};
    std::atomic<int> pauseAt_{-1};
    std::counting_semaphore<> reached_{0}, resume_{0};
};

CleanupHistory historyOnDisk() {
    CleanupHistoryStore::flush();
    CleanupHistoryStore::resetForTesting();
    return CleanupHistoryStore::load();
}

// A stop (at quit) ends a run after the item in hand: every item is either in its place or in
// the Trash with its record, and the history holds exactly what moved, also when the run's result
// never reaches the model: a run stopped just after its last item, its result not yet taken,
// counts too. The model's end stops its run the same way.
TEST_F(SorvekModelTrashTest, AStoppedRunEndsAfterTheItemInHandAndRecordsWhatMoved) {
    enum class Stop { modelStays, modelGoesAfter, modelGoes, afterTheLastItem, quit };
    int round = 0;
    for (const Stop how : {Stop::modelStays, Stop::modelGoesAfter, Stop::modelGoes,
                           Stop::afterTheLastItem, Stop::quit}) {
        SCOPED_TRACE(round);
        if (!model)
            model = makeModel(pools);
        const std::string folder = "r" + std::to_string(++round);
        std::vector<std::string> names;
        for (int i = 0; i < 6; ++i) {
            names.push_back(folder + "-" + std::to_string(i) + ".bin");
            file(folder + "/" + names.back(), size_t(10000 * (i + 1)));
        }
        scan(home.data() + "/" + folder);
        std::vector<CleanupItem> items;
        for (const std::string& name : names)
            items.push_back(itemOf(node(name)));
        selectAll({suggestion("杂项", items)});
        const CleanupHistory before = historyOnDisk();

        TaskPause pause;
        const size_t moving = how == Stop::afterTheLastItem ? names.size() : 3;
        pause.at(how == Stop::afterTheLastItem ? -1 : 3);
        model->performCleanup();
        if (how != Stop::afterTheLastItem) {
            ASSERT_TRUE(pause.waitReached()); // the third item is in hand
        }
        std::thread late;
        switch (how) {
        case Stop::modelStays:
            EXPECT_FALSE(model->stopCleanupJobs());
            pause.resume();
            ASSERT_TRUE(waitIdle(*model));
            break;
        case Stop::modelGoesAfter:
            EXPECT_FALSE(model->stopCleanupJobs());
            pause.resume();
            EXPECT_TRUE(model->stopCleanupJobs(std::chrono::seconds(20)));
            model.reset();
            break;
        case Stop::modelGoes:
            late = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                pause.resume();
            });
            model.reset();
            late.join();
            break;
        case Stop::afterTheLastItem:
            pools.waitForDone(); // its result waits for the main thread
            EXPECT_TRUE(model->stopCleanupJobs());
            model.reset();
            break;
        case Stop::quit: // the quit's stop of every job reaches the run too
            model->cancelAllJobs();
            pause.resume();
            pools.waitForDone();
            EXPECT_TRUE(model->stopCleanupJobs());
            break;
        }
        pools.waitForDone();
        QCoreApplication::processEvents();

        const std::vector<std::string> moved(names.begin(), names.begin() + moving);
        const std::vector<std::string> stayed(names.begin() + moving, names.end());
        EXPECT_EQ(namesIn(home.data() + "/" + folder), stayed);
        int64_t movedBytes = 0;
        for (const std::string& name : moved) {
            ASSERT_TRUE(identityOf(trashFiles() + "/" + name)) << name;
            movedBytes += *identityOf(trashFiles() + "/" + name)->allocatedSize;
            EXPECT_TRUE(exists(home.trash() + "/info/" + name + ".trashinfo")) << name;
        }
        const CleanupHistory after = historyOnDisk();
        EXPECT_EQ(after.cleanupCount, before.cleanupCount + 1);
        EXPECT_EQ(after.totalFreedBytes, before.totalFreedBytes + movedBytes);

        if (how != Stop::modelStays)
            continue;
        // The receipt and the tree say the same.
        EXPECT_FALSE(model->isCleaning());
        EXPECT_EQ(model->cleaningDone(), 3);
        ASSERT_TRUE(model->lastCleanupResult());
        const CleanupResult& r = *model->lastCleanupResult();
        EXPECT_EQ(r.itemCount, 3);
        EXPECT_EQ(r.trashedBytes, movedBytes);
        ASSERT_EQ(r.trashedItems.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(trashedName(r.trashedItems[i]), moved[i]);
        EXPECT_EQ(model->cleanupHistory().totalFreedBytes, after.totalFreedBytes);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].node->parent() != nullptr, i >= 3) << names[i];
    }
}

// At quit the model's end waits for a run whose move hangs only as long as the quit's bound for
// its jobs leaves, not a wait of its own on top of what the quit has waited already.
TEST_F(SorvekModelTrashTest, AtQuitTheModelWaitsForAHungRunOnlyWithinTheQuitsBound) {
    file("hung/a.bin");
    file("hung/b.bin");
    scan(home.data() + "/hung");
    selectAll({suggestion("杂项", {itemOf(node("a.bin")), itemOf(node("b.bin"))})});
    TaskPause pause;
    pause.at(1);
    model->performCleanup();
    ASSERT_TRUE(pause.waitReached()); // the first move hangs

    using namespace std::chrono;
    const auto quit = steady_clock::now();
    model->cancelAllJobs(quit + milliseconds(300));
    model.reset();
    const auto took = duration_cast<milliseconds>(steady_clock::now() - quit);
    EXPECT_GE(took.count(), 250);
    EXPECT_LT(took.count(), 1500);
    pause.resume();
    pools.waitForDone(); // before the pause goes
}

// A stop ends a deletion for good after the item in hand, and at once when it waits for a Trash
// that another copy keeps locked: what went is gone with its record, the rest stays in the Trash
// with its record and on the receipt, to be tried again.
TEST_F(SorvekModelTrashTest, AStoppedDeletionEndsAfterTheItemInHand) {
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"})
        file(name);
    scanData();
    std::vector<CleanupItem> items;
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"})
        items.push_back(itemOf(node(name)));
    selectAll({suggestion("杂项", items)});
    model->performCleanup();
    ASSERT_TRUE(waitIdle(*model));
    ASSERT_TRUE(model->lastCleanupResult());
    ASSERT_EQ(model->lastCleanupResult()->trashedItems.size(), 5u);

    {
        TaskPause pause;
        pause.at(2);
        ASSERT_TRUE(askDeletion());
        ASSERT_TRUE(pause.waitReached()); // the second item just went
        EXPECT_FALSE(model->stopCleanupJobs());
        pause.resume();
        ASSERT_TRUE(waitIdle(*model));
    }
    const std::vector<std::string> left{"c.bin", "d.bin", "e.bin"};
    EXPECT_EQ(namesIn(trashFiles()), left);
    EXPECT_EQ(namesIn(home.trash() + "/info"),
              (std::vector<std::string>{"c.bin.trashinfo", "d.bin.trashinfo", "e.bin.trashinfo"}));
    {
        const CleanupResult& r = *model->lastCleanupResult();
        EXPECT_EQ(r.permanentlyDeletedCount, 2);
        ASSERT_EQ(r.trashedItems.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(trashedName(r.trashedItems[i]), left[i]);
        ASSERT_EQ(r.deletionFailures.size(), 3u);
        for (const CleanupFailure& failure : r.deletionFailures)
            EXPECT_EQ(failure.reason, L("操作未完成，请重试"));
    }

    // Another copy was stopped holding the Trash's lock: the deletion waits, and a stop ends
    // the wait.
    StoppedLockHolder holder(home.trash() + "/.sorvek-deletion.lock");
    ASSERT_TRUE(holder.held());
    ASSERT_TRUE(askDeletion());
    ASSERT_TRUE(model->isCleaning());
    QThread::msleep(500); // well into the wait
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_TRUE(model->stopCleanupJobs(std::chrono::seconds(20)));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5));
    ASSERT_TRUE(waitIdle(*model));
    EXPECT_EQ(namesIn(trashFiles()), left);
    EXPECT_EQ(model->lastCleanupResult()->trashedItems.size(), 3u);
}

// However many items a run or a deletion goes through, and however fast, its progress reaches
// the main thread at most every few frames; the end shows the full count.
TEST_F(SorvekModelTrashTest, ProgressReachesTheScreenAtMostEveryFewFrames) {
    constexpr int kFiles = 300;
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        names.push_back("f" + std::to_string(i) + ".bin");
        file(names.back(), 100);
    }
    scanData();
    std::vector<CleanupItem> items;
    for (const std::string& name : names)
        items.push_back(itemOf(node(name)));
    selectAll({suggestion("杂项", items)});
    int updates = 0;
    QObject::connect(model.get(), &SorvekModel::cleaningDoneChanged, model.get(),
                     [&] { ++updates; });

    for (const bool deletion : {false, true}) {
        SCOPED_TRACE(deletion ? "deletion" : "move");
        updates = 0;
        const auto start = std::chrono::steady_clock::now();
        if (deletion)
            ASSERT_TRUE(askDeletion());
        else
            model->performCleanup();
        ASSERT_TRUE(model->isCleaning());
        ASSERT_TRUE(waitIdle(*model));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        EXPECT_EQ(model->cleaningDone(), kFiles);
        // The reset to 0, at most one update per 50 ms with room to spare, and the last.
        EXPECT_LE(updates, 3 + took.count() / 25) << took.count() << " ms";
    }
    EXPECT_EQ(model->lastCleanupResult()->permanentlyDeletedCount, kFiles);
    EXPECT_TRUE(namesIn(trashFiles()).empty());
}

} // namespace
