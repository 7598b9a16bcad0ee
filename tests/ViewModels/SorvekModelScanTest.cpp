/*
 * Runs real scans of small temporary folders through SorvekModel and checks the state machine
 * around them: phases, cancellation flags, tokens, the recent-scans list and the result cache. The
 * ModelTest fixture supplies the model, the worker pools and helpers such as folderWithFiles,
 * scanToEnd and waitUntil. It also supplies a scripted interaction object that records alerts,
 * beeps and folder requests and replays the answers a test sets. Scans run on the pools and report
 * through queued events. For that reason, tests that check what a cancelled or superseded scan
 * still delivers wait for the pools and then process events. The last group calls the static
 * scanSetup and foreignVolumesToSkip to check which volumes and cloud-sync folders a scan is told
 * to leave out.
 */
#include "Models/Pref.h"
#include "Models/RecentScansStore.h"
#include "support/ModelTestKit.h"
#include "support/SourceLanguage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace sorvek::test {
namespace {

using Phase = SorvekModel::Phase;

class SorvekModelScanTest : public ModelTest {
protected:
    // Keeps the interface in its source language for every test here, since alert texts, button
    // labels and kind labels are compared word for word.
    SourceLanguage source;
};

TEST_F(SorvekModelScanTest, FinishedScanIsLoadedRecordedAndCached) {
    const std::string dir = folderWithFiles("data/photos");
    // A fourth file one level deeper, so the file count of 4 shows that subfolders are walked.
    tmp.writeFile("data/photos/deeper/one.bin", std::string(20000, 'x'));
    // The view mode and search text are set beforehand to show that starting a scan resets them to
    // the dashboard and an empty search.
    model->setViewMode(ViewMode::largest);
    model->setSearchText("old search");

    model->startScan(dir);
    EXPECT_EQ(model->phase(), Phase::scanning);
    EXPECT_EQ(model->scanRootURL(), dir);
    EXPECT_EQ(model->progress().path, dir);
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
    EXPECT_TRUE(model->searchText().isEmpty());
    EXPECT_EQ(model->scanTargetName(), QStringLiteral("photos"));
    // The result arrives through the event loop, not during startScan, so the test pumps events
    // until the phase leaves scanning; the assertion fails if it never does.
    ASSERT_TRUE(waitUntil([&] { return model->phase() != Phase::scanning; }));

    ASSERT_EQ(model->phase(), Phase::loaded);
    ASSERT_TRUE(model->root());
    EXPECT_EQ(model->root()->path(), dir);
    EXPECT_GT(model->root()->size(), 0);
    // A finished scan both focuses and selects the new root.
    EXPECT_EQ(model->focus(), model->root());
    EXPECT_EQ(model->selection(), model->root());
    EXPECT_TRUE(model->progress().isFinal);
    EXPECT_EQ(model->progress().files, 4);
    EXPECT_FALSE(model->isVolumeScan());
    // A folder scan names the volume after the folder and leaves the volume figures at 0.
    EXPECT_EQ(model->volumeName(), QStringLiteral("photos"));
    EXPECT_EQ(model->volumeTotalBytes(), 0);

    ASSERT_EQ(model->recentScans().size(), 1u);
    EXPECT_EQ(model->recentScans()[0].path, dir);
    EXPECT_EQ(model->recentScans()[0].name, QStringLiteral("photos"));
    EXPECT_EQ(model->recentScans()[0].size, model->root()->size());
    // The recent list is also written to the store: loading it back gives the same entries.
    EXPECT_EQ(RecentScansStore::load(), model->recentScans());

    // The cache entry shares the root node itself and keeps the final progress snapshot along with
    // name, count and size.
    ASSERT_EQ(model->resultCache().size(), 1u);
    const CachedResult& entry = model->resultCache()[0];
    EXPECT_EQ(entry.url, dir);
    EXPECT_EQ(entry.root, model->root());
    EXPECT_EQ(entry.name, QStringLiteral("photos"));
    EXPECT_EQ(entry.fileCount, 4);
    EXPECT_EQ(entry.size, model->root()->size());
    EXPECT_FALSE(entry.isVolume);
    EXPECT_TRUE(entry.progress.isFinal);
}

TEST_F(SorvekModelScanTest, EmptyFolderEndsEmptyAndRecordsNothing) {
    const std::string dir = tmp.makeDir("nothing/here");
    tmp.makeDir("nothing/here/sub"); // folders alone weigh nothing
    ASSERT_TRUE(scanToEnd(dir));
    // With no bytes there is no tree: the phase is empty, and nothing goes into the recent list,
    // the store or the cache.
    EXPECT_EQ(model->phase(), Phase::empty);
    EXPECT_FALSE(model->root());
    EXPECT_FALSE(model->focus());
    EXPECT_FALSE(model->selection());
    EXPECT_TRUE(model->recentScans().empty());
    EXPECT_TRUE(model->resultCache().empty());
    EXPECT_TRUE(RecentScansStore::load().empty());
}

// A folder that is gone ends empty as one that could not be read, never as an empty one.
TEST_F(SorvekModelScanTest, MissingFolderEndsEmptyAsUnreadable) {
    // The count starts at 0, so the later 1 can only come from the missing folder.
    EXPECT_EQ(model->progress().unreadableDirectories, 0);
    ASSERT_TRUE(scanToEnd(tmp / "not-there"));
    EXPECT_EQ(model->phase(), Phase::empty);
    EXPECT_TRUE(model->resultCache().empty());
    EXPECT_EQ(model->progress().unreadableDirectories, 1);
    EXPECT_EQ(model->progress().unreadableSamples, std::vector<std::string>{tmp / "not-there"});
    // A folder that is there and empty stays the empty kind.
    ASSERT_TRUE(scanToEnd(tmp.makeDir("there")));
    EXPECT_EQ(model->phase(), Phase::empty);
    // A new scan resets the unreadable count rather than adding to it.
    EXPECT_EQ(model->progress().unreadableDirectories, 0);
}

TEST_F(SorvekModelScanTest, SecondStartAsksAndContinueKeepsTheRunningScan) {
    const std::string first = folderWithFiles("first");
    const std::string second = folderWithFiles("second");
    model->startScan(first);
    const int token = model->scanToken();
    const auto flag = model->currentCancellation();

    // Scripted answer 1 picks the second button, which keeps the running scan.
    interaction->answers = {1}; // "继续当前扫描"
    model->startScan(second);
    // Exactly one warning is raised; the title names the running scan's folder and the message
    // names the new one.
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const ModelAlert& alert = interaction->alerts[0];
    EXPECT_EQ(alert.style, ModelAlert::Style::warning);
    EXPECT_EQ(alert.title, QStringLiteral("正在扫描「first」"));
    EXPECT_EQ(alert.message,
              QStringLiteral("取消当前扫描并开始扫描「second」？已扫描的进度会丢失。"));
    EXPECT_EQ(alert.buttons, (QStringList{"取消当前并开始", "继续当前扫描"}));
    // Keeping the scan leaves the token, the flag and the root URL untouched, and the flag is not
    // cancelled.
    EXPECT_EQ(model->scanToken(), token);
    EXPECT_EQ(model->currentCancellation(), flag);
    EXPECT_FALSE(flag->isCancelled());
    EXPECT_EQ(model->scanRootURL(), first);

    // The first scan still runs to the end and is the one loaded.
    ASSERT_TRUE(waitUntil([&] { return model->phase() == Phase::loaded; }));
    EXPECT_EQ(model->root()->path(), first);
}

TEST_F(SorvekModelScanTest, SecondStartAnsweredReplaceDropsTheFirstScan) {
    const std::string first = folderWithFiles("first");
    const std::string second = folderWithFiles("second", 5);
    model->startScan(first);
    const auto firstFlag = model->currentCancellation();

    // Answer 0 picks the first button: the first scan's flag is cancelled and a new flag is made
    // for the second scan.
    interaction->answers = {0}; // "取消当前并开始"
    model->startScan(second);
    EXPECT_TRUE(firstFlag->isCancelled());
    EXPECT_NE(model->currentCancellation(), firstFlag);
    ASSERT_TRUE(waitUntil([&] { return model->phase() == Phase::loaded; }));
    // Waiting for the pools and then running events lets any late report from the cancelled scan
    // arrive. The cache must still hold only the second folder, with its 5 files.
    pools.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->root()->path(), second);
    ASSERT_EQ(model->resultCache().size(), 1u);
    EXPECT_EQ(model->resultCache()[0].url, second);
    EXPECT_EQ(model->progress().files, 5);
}

TEST_F(SorvekModelScanTest, CancelReturnsToTheNewestCachedResult) {
    const std::string older = folderWithFiles("older");
    const std::string newer = folderWithFiles("newer");
    ASSERT_TRUE(scanToEnd(older));
    ASSERT_TRUE(scanToEnd(newer));
    const NodeRef newerRoot = model->root();
    ASSERT_EQ(model->resultCache().size(), 2u);

    // A third scan is started and the view is changed, then the scan is cancelled before it can
    // finish.
    model->startScan(folderWithFiles("third"));
    model->setViewMode(ViewMode::cleanup);
    // Cancelling while results are cached restores the newest one (the second folder scanned),
    // with its root focused, the dashboard view and a final progress.
    model->cancelScan();
    EXPECT_TRUE(model->currentCancellation()->isCancelled());
    EXPECT_EQ(model->phase(), Phase::loaded);
    EXPECT_EQ(model->root(), newerRoot);
    EXPECT_EQ(model->focus(), newerRoot);
    EXPECT_EQ(model->scanRootURL(), newer);
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
    EXPECT_TRUE(model->progress().isFinal);

    // Whatever the cancelled scan still reports is dropped.
    pools.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->root(), newerRoot);
    // The cache still holds only the two completed scans; the cancelled one added nothing.
    EXPECT_EQ(model->resultCache().size(), 2u);
}

TEST_F(SorvekModelScanTest, CancelWithoutCacheShowsTheStartPage) {
    // Nothing is cached yet, so cancelling returns to idle and clears every volume figure, the
    // progress path and the skipped list.
    model->startScan("/");
    model->cancelScan();
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_FALSE(model->root());
    EXPECT_FALSE(model->isVolumeScan());
    EXPECT_TRUE(model->volumeName().isEmpty());
    EXPECT_EQ(model->volumeTotalBytes(), 0);
    EXPECT_EQ(model->volumeUsedBytes(), 0);
    EXPECT_TRUE(model->progress().path.empty());
    EXPECT_TRUE(model->skippedVolumes().empty());
    pools.waitForDone();
    QCoreApplication::processEvents();
    // Late reports from the cancelled scan must not move the phase off idle.
    EXPECT_EQ(model->phase(), Phase::idle);
}

// At quit every job is told to stop and nothing it still reports lands; the screen is left as
// it was. Once with the jobs a finished scan starts, once with a scan running.
TEST_F(SorvekModelScanTest, QuittingStopsEveryJobAndLeavesWhatIsShown) {
    const std::string shown = folderWithFiles("shown");
    ASSERT_TRUE(scanToEnd(shown));
    pools.waitForDone();
    QCoreApplication::processEvents();
    const NodeRef root = model->root();
    // The breakdown is emptied first, so that a breakdown arriving after cancelAllJobs would show
    // up in the check.
    model->setCategoryBreakdown({});
    model->analyzeCleanup();
    model->refreshCategoryBreakdown();
    model->refreshLargestFiles();
    ASSERT_TRUE(model->isAnalyzingCleanup());
    ASSERT_TRUE(model->isLoadingLargestFiles());
    const SorvekModel::Flag largest = model->largestCancellation();
    const SorvekModel::Flag analysis = model->analysisCancellation();
    // cancelAllJobs sets each job's flag but leaves the busy flags and the screen as they are.
    model->cancelAllJobs();
    EXPECT_TRUE(largest->isCancelled());
    EXPECT_TRUE(analysis->isCancelled());
    pools.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->phase(), Phase::loaded);
    EXPECT_EQ(model->root(), root);
    // The busy flags stay set and the breakdown stays empty: the cancelled jobs' results are not
    // delivered.
    EXPECT_TRUE(model->isAnalyzingCleanup());
    EXPECT_TRUE(model->isLoadingLargestFiles());
    EXPECT_TRUE(model->categoryBreakdown().empty());

    // Second half: a scan is running when every job is cancelled. The phase stays scanning with no
    // root, and the recent list holds only the earlier folder.
    model->startScan(folderWithFiles("running"));
    const SorvekModel::Flag scan = model->currentCancellation();
    model->cancelAllJobs();
    EXPECT_TRUE(scan->isCancelled());
    pools.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->phase(), Phase::scanning);
    EXPECT_FALSE(model->root());
    ASSERT_EQ(model->recentScans().size(), 1u);
    EXPECT_EQ(model->recentScans()[0].path, shown);
}

TEST_F(SorvekModelScanTest, NewScanDuringAScanEndsOnTheStartPage) {
    ASSERT_TRUE(scanToEnd(folderWithFiles("kept")));
    model->startScan(folderWithFiles("running"));
    // newScan during a running scan goes to the start page even though a cached result exists.
    model->newScan();
    EXPECT_EQ(model->phase(), Phase::idle);
}

TEST_F(SorvekModelScanTest, StartWhileCleaningBeepsAndChangesNothing) {
    const std::string dir = folderWithFiles("shown");
    ASSERT_TRUE(scanToEnd(dir));
    // While cleaning, a new scan and a return to a cached result are both refused with one beep
    // each, with no alert and no phase signal.
    model->setIsCleaning(true);
    const int token = model->scanToken();
    const NodeRef root = model->root();
    QSignalSpy phase(model.get(), &SorvekModel::phaseChanged);

    model->startScan(folderWithFiles("other"));
    model->returnToResult(model->resultCache()[0]);
    EXPECT_EQ(interaction->beeps, 2);
    EXPECT_TRUE(interaction->alerts.empty());
    EXPECT_EQ(phase.count(), 0);
    EXPECT_EQ(model->phase(), Phase::loaded);
    // The token, root URL and root all stay those of the scan already shown.
    EXPECT_EQ(model->scanToken(), token);
    EXPECT_EQ(model->scanRootURL(), dir);
    EXPECT_EQ(model->root(), root);
}

TEST_F(SorvekModelScanTest, NewScanMakesTheOldTreesAnalysisAndBreakdownVoid) {
    ASSERT_TRUE(scanToEnd(folderWithFiles("one")));
    const int cleanup = model->cleanupToken();
    const int breakdown = model->breakdownToken();
    model->setIsAnalyzingCleanup(true);

    // Starting a scan raises the cleanup and breakdown tokens, clears the analysing flag and
    // leaves no leftover cancellation flag.
    model->startScan(folderWithFiles("two"));
    EXPECT_GT(model->cleanupToken(), cleanup);
    EXPECT_GT(model->breakdownToken(), breakdown);
    EXPECT_FALSE(model->isAnalyzingCleanup());
    EXPECT_FALSE(model->leftoverCancellation());
}

TEST_F(SorvekModelScanTest, ScanStartClearsTheResultsSession) {
    ASSERT_TRUE(scanToEnd(folderWithFiles("one")));
    NodeRef file = refInTree(model->root(), model->root()->children()[0]);
    model->setSelectedLargeFiles({file});
    model->setShowingSelectedLargeFiles(true);
    LargeFileFilter filter;
    filter.minimumSize = LargeFileFilter::MinimumSize::gb1;
    model->setLargeFileFilter(filter);
    model->setCleanupScopeNode(model->root());
    model->setLastCleanupResult(CleanupResult{});
    model->setSelectedItemIDs({QUuid::createUuid()});
    model->setTrashNotice(TrashNotice{QUuid::createUuid(), "x", 1});
    model->preview(file);
    ASSERT_TRUE(model->previewURL());
    model->setLargestFiles({file});
    model->setIsLoadingLargestFiles(true);
    const int largest = model->largestToken();

    // Starting the next scan clears all of this session state, closes the open preview once and
    // raises the largest-files token.
    model->startScan(folderWithFiles("two"));
    EXPECT_TRUE(model->selectedLargeFiles().empty());
    EXPECT_FALSE(model->showingSelectedLargeFiles());
    EXPECT_EQ(model->largeFileFilter(), LargeFileFilter{});
    EXPECT_FALSE(model->cleanupScopeNode());
    EXPECT_FALSE(model->lastCleanupResult());
    EXPECT_TRUE(model->selectedItemIDs().empty());
    EXPECT_FALSE(model->trashNotice());
    EXPECT_FALSE(model->previewURL());
    EXPECT_EQ(preview->closes, 1);
    EXPECT_TRUE(model->largestFiles().empty());
    EXPECT_FALSE(model->isLoadingLargestFiles());
    EXPECT_GT(model->largestToken(), largest);
    // The old tree and selection are dropped at once, not when the new tree arrives.
    EXPECT_FALSE(model->root());
    EXPECT_FALSE(model->selection());
}

TEST_F(SorvekModelScanTest, DroppedItemsScanTheirFolder) {
    const std::string dir = folderWithFiles("dropped");
    // Dropping a file scans the folder that holds it.
    model->startScanDropped(dir + "/file0.txt");
    EXPECT_EQ(model->scanRootURL(), dir);
    ASSERT_TRUE(waitUntil([&] { return model->phase() == Phase::loaded; }));

    const int token = model->scanToken();
    // A missing path and a relative path are both ignored: no scan starts, so the token stays put.
    model->startScanDropped(tmp / "gone");
    model->startScanDropped("relative/path");
    EXPECT_EQ(model->scanToken(), token);
}

// A folder named through a link (directly or by a chain of links, started or dropped) is
// scanned where the link leads, under that folder's own path, with links inside the tree still
// not followed; a link that leads nowhere reads as a folder that could not be read.
TEST_F(SorvekModelScanTest, AFolderNamedThroughALinkIsScannedWhereItLeads) {
    // canonical resolves any links in the temporary path itself, so real is in the form the model
    // is expected to report.
    const std::string real = std::filesystem::canonical(folderWithFiles("real"));
    ASSERT_EQ(::symlink(real.c_str(), (tmp / "alias").c_str()), 0);
    ASSERT_EQ(::symlink((tmp / "alias").c_str(), (tmp / "alias of alias").c_str()), 0);
    ASSERT_EQ(::symlink((tmp / "nowhere").c_str(), (tmp / "dangling").c_str()), 0);
    // Both a direct link and a link to a link lead to the real folder, which keeps its three
    // files.
    for (const char* named : {"alias", "alias of alias"}) {
        SCOPED_TRACE(named);
        ASSERT_TRUE(scanToEnd(tmp / named));
        ASSERT_EQ(model->phase(), Phase::loaded);
        EXPECT_EQ(model->scanRootURL(), real);
        EXPECT_EQ(model->root()->path(), real);
        EXPECT_EQ(model->root()->childCount(), 3u);
        EXPECT_EQ(model->progress().unreadableDirectories, 0);
    }
    model->startScanDropped(tmp / "alias");
    EXPECT_EQ(model->scanRootURL(), real);
    ASSERT_TRUE(waitUntil([&] { return model->phase() != Phase::scanning; }));

    // A dangling link ends as one unreadable folder, the same as a missing path.
    ASSERT_TRUE(scanToEnd(tmp / "dangling"));
    EXPECT_EQ(model->phase(), Phase::empty);
    EXPECT_EQ(model->progress().unreadableDirectories, 1);
}

TEST_F(SorvekModelScanTest, FolderChooserScansTheChosenFolder) {
    // With no folder chosen, the chooser is shown with its two texts and nothing starts.
    model->chooseFolder();
    ASSERT_EQ(interaction->folderRequests.size(), 1u);
    EXPECT_EQ(interaction->folderRequests[0].first, QStringLiteral("扫描"));
    EXPECT_EQ(interaction->folderRequests[0].second, QStringLiteral("选择要分析的文件夹或磁盘"));
    EXPECT_EQ(model->phase(), Phase::idle);

    // Once the scripted chooser returns a folder, a scan of that folder starts.
    interaction->chosenFolder = folderWithFiles("chosen");
    model->chooseFolder();
    EXPECT_EQ(model->scanRootURL(), *interaction->chosenFolder);
}

TEST_F(SorvekModelScanTest, LaunchArgumentsAndLaunchBehaviour) {
    const std::string dir = folderWithFiles("launch");
    const std::string file = dir + "/file0.txt";
    const std::string other = folderWithFiles("other");
    const std::string missing = tmp / "not here";
    // Seeds the recent-scans store so that the last-location behaviour has a folder to reopen.
    RecentScansStore::add(other, "other", 1);

    struct Case {
        const char* what;
        QStringList arguments;
        bool onboarded;
        LaunchBehavior behavior;
        std::optional<std::string> scanned;
        bool told = false; // an alert names the missing path
    };
    const QString exe = "sorvek";
    const QString dirArg = QString::fromStdString(dir);
    const QString fileArg = QString::fromStdString(file);
    const QString missingArg = QString::fromStdString(missing);
    // An existing path argument is scanned (a file stands for its folder), and arguments starting
    // with '-' are passed over. If no given path exists, one alert names it and the launch
    // behaviour is not applied. A missing path followed by an existing one raises no alert.
    // Without path arguments, nothing happens before onboarding; after it, overview does nothing,
    // last location reopens the recent folder and auto scan scans the default location.
    const std::vector<Case> cases = {
        {"a folder argument wins", {exe, "--locale", dirArg}, false, LaunchBehavior::overview, dir},
        {"options are passed over", {exe, "-" + dirArg}, false, LaunchBehavior::overview, {}},
        {"a file argument scans its folder", {exe, fileArg}, false, LaunchBehavior::overview, dir},
        {"a file argument wins over the last location",
         {exe, fileArg},
         true,
         LaunchBehavior::lastLocation,
         dir},
        {"a missing path is told, and nothing else happens",
         {exe, missingArg},
         true,
         LaunchBehavior::lastLocation,
         {},
         true},
        {"a missing path before an existing one",
         {exe, missingArg, dirArg},
         true,
         LaunchBehavior::overview,
         dir},
        {"not onboarded: nothing", {exe}, false, LaunchBehavior::lastLocation, {}},
        {"overview: nothing", {exe}, true, LaunchBehavior::overview, {}},
        {"last location", {exe}, true, LaunchBehavior::lastLocation, other},
        {"auto scan of the default location", {exe}, true, LaunchBehavior::autoScan, dir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pref::setBool(Pref::hasCompletedOnboarding, c.onboarded);
        Pref::setLaunchBehavior(c.behavior);
        Pref::setDefaultLocation(dirArg);
        const size_t alertsBefore = interaction->alerts.size();
        // A fresh model for each case, since launch arguments are handled only from the start
        // page.
        auto launched = makeModel();
        launched->handleLaunchArguments(c.arguments);
        EXPECT_EQ(launched->scanRootURL(), c.scanned);
        ASSERT_EQ(interaction->alerts.size() - alertsBefore, c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_TRUE(interaction->alerts.back().message.contains(missingArg));
        }
        // Each case's scan is cancelled and drained so that nothing it reports lands after the
        // case ends.
        launched->cancelScan();
        pools.waitForDone();
        QCoreApplication::processEvents();
    }

    // Only from the start page.
    ASSERT_TRUE(scanToEnd(other));
    // The model is showing a loaded result, so the argument is ignored and the root URL stays on
    // the other folder.
    model->handleLaunchArguments({exe, dirArg});
    EXPECT_EQ(model->scanRootURL(), other);
}

TEST_F(SorvekModelScanTest, ScanTargetNameFollowsTheRoot) {
    // With no root, the target name is a dash.
    EXPECT_EQ(model->scanTargetName(), QStringLiteral("—"));
    const std::string dir = folderWithFiles("named folder");
    // The '/./' and the trailing slash are normalised away before the path is stored and named.
    model->startScan(dir + "/./");
    EXPECT_EQ(model->scanRootURL(), dir);
    EXPECT_EQ(model->scanTargetName(), QStringLiteral("named folder"));
}

// ---- What the scanner is told ------------------------------------------------------------------

TEST_F(SorvekModelScanTest, ForeignVolumesBelowTheRootAreSkipped) {
    // Builds a VolumeInfo whose id and URL are the mount point and whose name is the mount's last
    // path component.
    auto volume = [](const char* mount, const char* type, std::optional<uint64_t> device) {
        VolumeInfo v;
        v.id = mount;
        v.url = mount;
        v.name = QString::fromUtf8(mount).section('/', -1);
        v.fileSystemType = type;
        v.deviceID = device;
        return v;
    };
    const std::vector<VolumeInfo> volumes = {
        volume("/", "ext4", 1),
        volume("/mnt/share", "cifs", 7),
        volume("/mnt/win", "ntfs3", 8),
        volume("/media/usb", "ext4", 9),
        volume("/mnt/nodevice", "nfs4", std::nullopt),
        volume("/srv/dav", "davfs", 1), // on the root's own device
        volume("/mntx/share", "smb3", 11),
    };
    struct Case {
        const char* root;
        std::optional<uint64_t> rootDevice;
        std::vector<std::string> skipped;
    };
    // A volume is skipped only when it is mounted strictly below the root (/mn is a text prefix of
    // /mnt but not its parent) and its type is among those these cases skip. From /, the local
    // ext4 and the nfs4 without a device ID are kept, and davfs stays because it shares the root's
    // device. From /srv with no root device, davfs is skipped.
    const std::vector<Case> cases = {
        {"/", 1, {"/mnt/share", "/mnt/win", "/mntx/share"}},
        {"/mnt", 2, {"/mnt/share", "/mnt/win"}},
        {"/mnt/", 2, {"/mnt/share", "/mnt/win"}},
        {"/mnt/share", 7, {}},
        {"/mn", 2, {}},
        {"/srv", std::nullopt, {"/srv/dav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        auto found = SorvekModel::foreignVolumesToSkip(c.root, volumes, c.rootDevice);
        std::vector<std::string> ids;
        for (const SkippedVolume& s : found.skipped)
            ids.push_back(s.id);
        EXPECT_EQ(ids, c.skipped);
        // Each skipped volume also puts its device ID into the blocked set.
        EXPECT_EQ(found.blocked.size(), c.skipped.size());
    }
    auto root = SorvekModel::foreignVolumesToSkip("/", volumes, 1);
    // Each entry carries the id, the display name and a kind label in the interface language.
    EXPECT_EQ(root.skipped[0], (SkippedVolume{"/mnt/share", "share", "SMB 网络卷"}));
    EXPECT_EQ(root.skipped[1].kindLabel, QStringLiteral("Windows 分区"));
    EXPECT_TRUE(root.blocked.count(7) && root.blocked.count(8) && root.blocked.count(11));

    // With the preference off, the one-argument form skips nothing.
    Pref::setBool(Pref::skipForeignVolumes, false);
    EXPECT_TRUE(SorvekModel::foreignVolumesToSkip("/").skipped.empty());
}

TEST_F(SorvekModelScanTest, CloudSyncFoldersAreSkippedOrScannedWithMoreWorkers) {
    const std::string cloud = tmp.makeDir("Library/CloudStorage/Dropbox");
    tmp.writeFile("Library/CloudStorage/Dropbox/synced.txt", "x");

    // By default, the cloud-sync folder under the root is blocked and listed as skipped, and no
    // concurrency is set.
    SorvekModel::ScanSetup skipping = SorvekModel::scanSetup(tmp.path());
    EXPECT_FALSE(skipping.concurrency);
    EXPECT_TRUE(skipping.blockedPaths.count(cloud));
    ASSERT_EQ(skipping.skipped.size(), 1u);
    EXPECT_EQ(skipping.skipped[0].id, cloud);
    EXPECT_EQ(skipping.skipped[0].name, QStringLiteral("Dropbox"));

    // With skipping off, the folder is crossed instead and the setup asks for 32 workers. A root
    // that does not hold the cloud-storage folder gets no concurrency setting.
    Pref::setBool(Pref::skipCloudSyncDirs, false);
    SorvekModel::ScanSetup crossing = SorvekModel::scanSetup(tmp.path());
    EXPECT_EQ(crossing.concurrency, 32);
    EXPECT_TRUE(crossing.blockedPaths.empty());
    EXPECT_TRUE(crossing.skipped.empty());

    // Outside the root, nothing to cross.
    EXPECT_FALSE(SorvekModel::scanSetup(tmp.makeDir("elsewhere")).concurrency);
}

TEST_F(SorvekModelScanTest, SkippedCloudFolderIsListedAndLeftOut) {
    folderWithFiles("Documents");
    folderWithFiles("Library/CloudStorage/Dropbox", 5);
    // skipHidden is on, so hidden folders under the home are left out too, and only the three
    // Documents files remain.
    Pref::setBool(Pref::skipHidden, true);
    ASSERT_TRUE(scanToEnd(tmp.path()));
    ASSERT_EQ(model->phase(), Phase::loaded);
    ASSERT_EQ(model->skippedVolumes().size(), 1u);
    EXPECT_EQ(model->skippedVolumes()[0].id, tmp / "Library/CloudStorage/Dropbox");
    EXPECT_EQ(model->progress().files, 3); // Documents only: hidden XDG folders are skipped too
    // The cache entry stores the same skipped list as the model.
    EXPECT_EQ(model->resultCache()[0].skippedVolumes, model->skippedVolumes());
}

} // namespace
} // namespace sorvek::test
