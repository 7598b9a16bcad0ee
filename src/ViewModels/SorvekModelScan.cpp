/*
 * Starts, follows, finishes and cancels disk scans. startScan clears the previous result and
 * cleanup state, reads the volume figures, builds a ScanSetup from preferences, foreign volumes
 * and cloud-sync folders, and runs a DiskScanner on the job pool. Progress and the final tree come
 * back through postToMain and are dropped unless scanToken_ still matches the scan that sent them.
 * finishScan installs the tree, records it and starts the follow-up analyses, while cancelScan
 * returns to the newest held result or clears to idle. applyProgress throttles the updates and
 * drives the smoothed rate and the remaining-time estimate.
 */
#include "ViewModels/SorvekModel.h"

#include "CommandLine.h"
#include "Models/CancellationFlag.h"
#include "Models/CloudSyncDir.h"
#include "Models/PowerSource.h"
#include "Models/Pref.h"
#include "Models/RecentScansStore.h"
#include "Platform/FileIdentity.h"
#include "Platform/StandardPath.h"
#include "Platform/SystemVolumeProbe.h"
#include "Platform/VolumeProbe.h"
#include "Scanner/DiskScanner.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>

namespace sorvek {

namespace {

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool isDirectory(const std::string& path) {
    // stat follows links, so a link to a folder counts as a folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// ---- Starting, cancelling and finishing -------------------------------------------------------

void SorvekModel::startScan(const std::string& requested, bool force) {
    // One spelling per folder, so the cache and the recent scans keep one entry for it; a
    // folder named through a link is the folder the link leads to (/proc/self is a folder of
    // /proc, not an unreadable link).
    const std::string path =
        requested.starts_with('/') ? throughLastLink(standardizedPath(requested)) : requested;
    // No scan starts while a cleanup runs.
    if (isCleaning_) {
        interaction_->beep();
        return;
    }
    // force skips the question. The new target is named by its last component, or by the whole
    // path when that component is empty, as for "/".
    if (phase_ == Phase::scanning && !force) {
        std::string next = lastPathComponent(path);
        if (!confirmInterruptingScan(scanTargetName(),
                                     Formatting::displayName(next.empty() ? path : next)))
            return;
    }

    // The old job stops and, with the token bump below, none of its later posts are applied.
    if (currentCancellation_)
        currentCancellation_->cancel();
    // Every post from this job compares its token with scanToken_; cancelScan bumps it too.
    const int token = ++scanToken_;
    Flag flag = CancellationFlag::make();
    currentCancellation_ = flag;
    setScanRootURL(path);
    setPhase(Phase::scanning);
    ScanProgress fresh;
    fresh.path = path;
    setProgress(std::move(fresh));
    setRoot(nullptr);
    setFocus(nullptr);
    setSelection(nullptr);
    setViewMode(ViewMode::dashboard);
    resetCleanupSession();
    // Bumping the token makes any largest-files result still in flight fall on the floor.
    ++largestToken_;
    setLargestFiles({});
    if (largestCancellation_)
        largestCancellation_->cancel();
    setIsLoadingLargestFiles(false);
    // An analysis, plan discovery or breakdown of the previous tree must not land on this one.
    invalidateCleanupAnalysis();
    invalidateCategoryBreakdown();
    // Runs before the rate reset, since isVolumeScan_ and volumeUsedBytes_ decide whether
    // updateEta gives an estimate.
    queryVolumeInfo(path);

    resetRateAndEstimate();

    ScanSetup setup = scanSetup(path);
    setSkippedVolumes(setup.skipped);

    // Before the scanner looks at anything: items born later are not the ones it saw.
    rootScanStarted_ = FileIdentity::clockNow();
    // The job captures a QPointer to the model rather than a raw this.
    QPointer<SorvekModel> self(this);
    pools_->run(JobPools::Priority::userInitiated, [self, path, token, flag,
                                                    setup = std::move(setup)] {
        DiskScanner scanner(setup.concurrency, setup.skipsHidden, setup.followsSymlinks,
                            setup.blockedDevices, setup.blockedPaths, true);
        // Each job polls its own flag, so cancelling one scan never stops a newer one.
        scanner.isCancelled = [flag] { return flag->isCancelled(); };
        scanner.onProgress = [self, token](ScanProgress snapshot) {
            postToMain(self, [token, snapshot = std::move(snapshot)](SorvekModel& model) mutable {
                if (model.scanToken_ == token)
                    model.applyProgress(std::move(snapshot));
            });
        };
        NodeRef root = scanner.scan(path);
        // A cancelled scan posts no tree, and its partial result is discarded.
        if (flag->isCancelled())
            return;
        postToMain(self, [token, root = std::move(root)](SorvekModel& model) mutable {
            if (model.scanToken_ == token)
                model.finishScan(std::move(root));
        });
    });
}

void SorvekModel::finishScan(NodeRef scannedRoot) {
    // With no tree and nothing counted as unreadable, finalProgress records the scan root itself
    // as unreadable.
    if (!scannedRoot && progress_.unreadableDirectories < 1)
        setProgress(finalProgress(progress_, false, scanRootURL_.value_or(std::string())));
    // A null tree or a zero-byte tree leaves the empty phase, not a result.
    if (!scannedRoot || scannedRoot->size() < 1) {
        // No result: nothing may go on showing the last one's categories (the tray popover).
        refreshCategoryBreakdown();
        setPhase(Phase::empty);
        return;
    }
    setRoot(scannedRoot);
    setFocus(scannedRoot);
    setSelection(scannedRoot);
    setPhase(Phase::loaded);
    // Recent scans and the result cache are written only when the scan has a url.
    if (scanRootURL_) {
        const std::string url = *scanRootURL_;
        setRecentScans(
            RecentScansStore::add(url, scannedRoot->displayName(), scannedRoot->size(), now_()));
        // The scanned file count is what insertCachedResult weighs against the node budget.
        cacheResult(url, scannedRoot, progress_.files);
        notifyNewLargeFiles(scannedRoot, url);
    }
    keepCleanupChoicesFor(scanRootURL_);
    analyzeCleanup();
    refreshCategoryBreakdown();
    refreshLargestFiles();
}

ScanProgress SorvekModel::finalProgress(ScanProgress last, bool gaveTree, const std::string& root) {
    // Unchanged when a tree came back or some folder was already counted. Otherwise, for a root
    // "/x" with no samples, the result has one unreadable folder with "/x" as its sample, and is
    // marked final.
    if (gaveTree || last.unreadableDirectories >= 1)
        return last;
    last.unreadableDirectories = 1;
    if (last.unreadableSamples.empty() && !root.empty())
        last.unreadableSamples.push_back(root);
    last.isFinal = true;
    return last;
}

void SorvekModel::cancelScan() {
    if (currentCancellation_)
        currentCancellation_->cancel();
    // The bump also discards posts from a job that has not yet seen its flag.
    ++scanToken_;
    if (!resultCache_.empty()) {
        // Brings back the newest held result, which comes from an earlier scan; returnToResult
        // itself beeps and does nothing during a cleanup.
        returnToResult(resultCache_.front());
        return;
    }
    setPhase(Phase::idle);
    setRoot(nullptr);
    invalidateCleanupAnalysis();
    refreshCategoryBreakdown(); // without a root: none
    setIsVolumeScan(false);
    setVolumeName(QString());
    setVolumeTotalBytes(0);
    setVolumeUsedBytes(0);
    setProgress(ScanProgress{});
    setSkippedVolumes({});
}

void SorvekModel::newScan() {
    if (phase_ == Phase::scanning)
        cancelScan();
    setPhase(Phase::idle);
}

void SorvekModel::resetCleanupSession() {
    setLastCleanupResult(std::nullopt);
    setCleanupSuggestions({});
    setSelectedItemIDs({});
    setCleanupScopeNode(nullptr);
    setSearchText(QString());
    resetLargeFileSelection();
    setPreviewURL(std::nullopt);
    setTrashNotice(std::nullopt);
}

bool SorvekModel::confirmInterruptingScan(const QString& current, const QString& next) {
    ModelAlert alert;
    alert.style = ModelAlert::Style::warning;
    alert.title = Lf("正在扫描「%@」", {current});
    alert.message = Lf("取消当前扫描并开始扫描「%@」？已扫描的进度会丢失。", {next});
    alert.buttons = {L("取消当前并开始"), L("继续当前扫描")};
    // Return and an interaction that cannot ask both change nothing.
    alert.defaultButton = 1;
    alert.cancelButton = 1;
    return interaction_->runAlert(alert) == 0;
}

QString SorvekModel::scanTargetName() const {
    if (isVolumeScan_)
        return volumeName_;
    // Without a scan url the name is a dash.
    if (!scanRootURL_)
        return QStringLiteral("—");
    return Formatting::displayName(lastPathComponent(*scanRootURL_));
}

// ---- Other ways in ----------------------------------------------------------------------------

void SorvekModel::startScanDropped(const std::string& path) {
    struct stat st {};
    // Only absolute paths that exist are taken.
    if (!path.starts_with('/') || ::stat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        startScan(path, false);
        return;
    }
    // A file is scanned through its folder: "/a/b.txt" gives "/a", and "/b.txt" leaves an empty
    // string, which becomes "/".
    std::string folder = standardizedPath(path);
    folder = folder.substr(0, folder.rfind('/'));
    startScan(folder.empty() ? "/" : folder, false);
}

void SorvekModel::handleLaunchArguments() {
    handleLaunchArguments(CommandLine::launchArguments(QCoreApplication::arguments()));
}

void SorvekModel::handleLaunchArguments(const QStringList& arguments) {
    // Arguments are looked at only from the idle start page.
    if (phase_ != Phase::idle)
        return;
    // The first path that exists is scanned, a file through its folder as when it is handed
    // over; when none does, the user hears about the first one instead of a silent start page.
    std::optional<QString> missing;
    // Index 0 is skipped, and options and empty arguments are ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(u'-') || argument.isEmpty())
            continue;
        // Relative to the working folder, as the shell meant it.
        std::string path = DiskScanner::absolutePath(QFile::encodeName(argument).toStdString());
        struct stat st {};
        // The first argument that exists wins, whether it is a file or a folder.
        if (::stat(path.c_str(), &st) == 0) {
            startScanDropped(path);
            return;
        }
        // Only the first missing path is kept for the alert.
        if (!missing)
            missing = Formatting::displayName(path);
    }
    if (missing) {
        ModelAlert alert;
        alert.style = ModelAlert::Style::warning;
        alert.title = L("找不到要分析的文件夹");
        alert.message =
            Lf("「%@」不存在或无法访问。请检查路径，或在起始页选择要分析的文件夹。", {*missing});
        alert.buttons = {L("好")};
        interaction_->runAlert(alert);
        return;
    }

    // With no usable argument, the launch preference decides, but only after onboarding and, when
    // so set, not on battery power.
    if (!Pref::boolValue(Pref::hasCompletedOnboarding))
        return;
    if (Pref::boolValue(Pref::pauseScanOnBattery) && PowerSource::isOnBattery())
        return;
    switch (Pref::currentLaunchBehavior()) {
    case LaunchBehavior::overview:
        return;
    case LaunchBehavior::autoScan: {
        std::string path = QFile::encodeName(Pref::defaultLocationPath()).toStdString();
        // The default location must be an absolute path to an existing folder.
        if (!path.empty() && path.front() == '/' && isDirectory(path))
            startScan(path, false);
        return;
    }
    case LaunchBehavior::lastLocation:
        // Scans the most recent entry of the recent scans list.
        if (!recentScans_.empty())
            startScan(recentScans_.front().path, false);
        return;
    }
}

void SorvekModel::chooseFolder() {
    std::optional<std::string> chosen =
        interaction_->chooseFolder(L("扫描"), L("选择要分析的文件夹或磁盘"));
    // A dismissed chooser or an empty choice starts nothing.
    if (chosen && !chosen->empty())
        startScan(*chosen, false);
}

// ---- What the scanner is told -----------------------------------------------------------------

SorvekModel::ScanSetup SorvekModel::scanSetup(const std::string& rootPath) {
    ScanSetup setup;
    setup.skipsHidden = Pref::boolValue(Pref::skipHidden);
    setup.followsSymlinks = Pref::boolValue(Pref::followSymlinks);
    ForeignVolumes foreign = foreignVolumesToSkip(rootPath);
    CloudDirs cloud = cloudDirsToSkip(rootPath);
    setup.blockedDevices = std::move(foreign.blocked);
    setup.blockedPaths = std::move(cloud.blockedDirs);
    setup.skipped = std::move(foreign.skipped);
    // Foreign volumes come first in the skipped list, followed by cloud folders.
    setup.skipped.insert(setup.skipped.end(), cloud.skipped.begin(), cloud.skipped.end());
    // Reads inside cloud-sync folders wait on the provider: more workers keep the rest moving.
    if (cloud.willCrossCloud)
        setup.concurrency = 32;
    return setup;
}

SorvekModel::ForeignVolumes SorvekModel::foreignVolumesToSkip(const std::string& scanRoot) {
    // With the preference off, nothing is blocked or listed.
    if (!Pref::scannerSkipsForeignVolumes())
        return {};
    const std::string rootPath = standardizedPath(scanRoot);
    return foreignVolumesToSkip(rootPath, VolumeInfo::mounted(),
                                VolumeInfo::statfsInfo(rootPath).deviceID);
}

SorvekModel::ForeignVolumes
SorvekModel::foreignVolumesToSkip(const std::string& scanRoot,
                                  const std::vector<VolumeInfo>& volumes,
                                  std::optional<uint64_t> rootDevice) {
    const std::string rootPath = standardizedPath(scanRoot);
    // The trailing slash keeps "/database" from counting as inside "/data", while a root of "/"
    // takes in every mount.
    const std::string prefix = rootPath.ends_with('/') ? rootPath : rootPath + "/";
    ForeignVolumes result;
    for (const VolumeInfo& volume : volumes) {
        // Only mounts of a foreign file system kind are considered.
        if (!volume.fileSystemType || !VolumeInfo::foreignKind(*volume.fileSystemType))
            continue;
        const std::string mountPath = standardizedPath(volume.url);
        bool inside = rootPath == "/" || mountPath.starts_with(prefix);
        // A volume mounted at the scan root itself is scanned, not skipped.
        if (!inside || mountPath == rootPath)
            continue;
        // A mount without a device ID, or one on the root's own device, cannot be told apart by
        // device and is left in.
        if (!volume.deviceID || (rootDevice && *volume.deviceID == *rootDevice))
            continue;
        result.blocked.insert(*volume.deviceID);
        result.skipped.push_back(SkippedVolume{mountPath, volume.name,
                                               volume.foreignKindLabel().value_or(L("非 Mac 卷"))});
    }
    return result;
}

SorvekModel::CloudDirs SorvekModel::cloudDirsToSkip(const std::string& scanRoot) {
    std::vector<CloudSyncDir> dirs = CloudSyncDir::under(scanRoot);
    CloudDirs result;
    // Nothing is blocked, but crossing cloud folders raises the worker count in scanSetup.
    if (!Pref::scannerSkipsCloudSyncDirs()) {
        result.willCrossCloud = !dirs.empty();
        return result;
    }
    for (const CloudSyncDir& dir : dirs) {
        result.blockedDirs.insert(dir.path);
        result.skipped.push_back(SkippedVolume{dir.path, dir.name, dir.kindLabel});
    }
    return result;
}

// ---- Progress, rate and estimate --------------------------------------------------------------

void SorvekModel::applyProgress(ScanProgress snapshot) {
    const MonotonicTime now = monotonicNow_();
    // A snapshot is applied when the finalizing flag changes, when it is final, on the first one,
    // or once progressApplyInterval has passed; all others are dropped.
    if (snapshot.isFinalizing == progress_.isFinalizing && !snapshot.isFinal &&
        lastProgressApply_ && seconds(now - *lastProgressApply_) < progressApplyInterval)
        return;
    lastProgressApply_ = now;
    setProgress(std::move(snapshot));
    updateRate();
    updateEta(now);
}

void SorvekModel::resetRateAndEstimate() {
    // Counts restart from zero, matching the fresh progress that startScan sets.
    const MonotonicTime now = monotonicNow_();
    lastRateSampleDate_ = now;
    lastRateSampleBytes_ = 0;
    lastRateSampleFiles_ = 0;
    setBytesPerSecond(0);
    setFilesPerSecond(0);
    scanStartedAt_ = now;
    setCurrentEtaSeconds(std::nullopt);
}

void SorvekModel::updateRate() {
    const MonotonicTime now = monotonicNow_();
    const double dt = seconds(now - lastRateSampleDate_);
    // Rates are sampled at most once per rateSampleInterval.
    if (dt < rateSampleInterval)
        return;
    const double instantBytes = double(progress_.bytes - lastRateSampleBytes_) / dt;
    const double instantFiles = double(progress_.files - lastRateSampleFiles_) / dt;
    auto smooth = [](double old, double instant) {
        // The first sample, where the old rate is 0, is taken as is. After that the new value is
        // weighted 0.45: an old 100 MB/s and an instant 200 give 0.45·200 + 0.55·100 = 145.
        return old == 0 ? instant : 0.45 * instant + 0.55 * old;
    };
    setBytesPerSecond(smooth(bytesPerSecond_, instantBytes));
    setFilesPerSecond(smooth(filesPerSecond_, instantFiles));
    lastRateSampleDate_ = now;
    lastRateSampleBytes_ = progress_.bytes;
    lastRateSampleFiles_ = progress_.files;
}

void SorvekModel::updateEta(MonotonicTime now) {
    constexpr double kWarmUp = 3, kSmallestFraction = 0.01, kLargestFraction = 0.99;
    constexpr double kCap = 7200, kLargestRise = 5;
    // Only volume scans with known used bytes get an estimate, and none is given while finalizing.
    if (!isVolumeScan_ || volumeUsedBytes_ < 1 || progress_.isFinalizing || !scanStartedAt_) {
        setCurrentEtaSeconds(std::nullopt);
        return;
    }
    const double elapsed = seconds(now - *scanStartedAt_);
    const double fraction = double(progress_.bytes) / double(volumeUsedBytes_);
    // No estimate in the first 3 seconds, with no bytes yet, or below 1% of the used space.
    if (elapsed < kWarmUp || progress_.bytes < 1 || fraction < kSmallestFraction) {
        setCurrentEtaSeconds(std::nullopt);
        return;
    }
    const double f = std::min(fraction, kLargestFraction);
    // Assumes a steady pace: 60 s elapsed at f = 0.25 leaves 60·0.75/0.25 = 180 s. Capping f at
    // 0.99 and the result at 7200 s keeps this finite.
    const double remaining = std::clamp(elapsed * (1 - f) / f, 0.0, kCap);
    setCurrentEtaSeconds(
        currentEtaSeconds_ ? std::min(remaining, *currentEtaSeconds_ + kLargestRise) : remaining);
}

std::optional<double> SorvekModel::scanFraction() const {
    if (!isVolumeScan_ || volumeUsedBytes_ < 1)
        return std::nullopt;
    // Capped at 1, since the scan can count more bytes than the volume reports as used.
    return std::min(double(progress_.bytes) / double(volumeUsedBytes_), 1.0);
}

bool SorvekModel::measuredExceedsSystemUsed() const {
    if (!isVolumeScan_ || volumeUsedBytes_ < 1)
        return false;
    const int64_t measured = root_ ? root_->size() : 0;
    // Allows 2% slack: with 500 GB used, this is true only past 510 GB.
    return measured > volumeUsedBytes_ + volumeUsedBytes_ / 50;
}

std::vector<CategoryAmount> SorvekModel::scannedCategories() const {
    std::vector<CategoryAmount> amounts;
    for (const auto& [category, bytes] : progress_.categoryBytes)
        if (bytes > 0)
            amounts.push_back(CategoryAmount{category, bytes});
    std::stable_sort(
        amounts.begin(), amounts.end(),
        [](const CategoryAmount& a, const CategoryAmount& b) { return a.bytes > b.bytes; });
    return amounts;
}

// ---- Volume information -----------------------------------------------------------------------

void SorvekModel::queryVolumeInfo(const std::string& path) {
    VolumeFigures figures = volumeFigures(path);
    setIsVolumeScan(figures.isVolume);
    setVolumeName(std::move(figures.name));
    setVolumeTotalBytes(figures.totalBytes);
    setVolumeUsedBytes(figures.usedBytes);
}

SorvekModel::VolumeFigures SorvekModel::volumeFigures(const std::string& path) {
    // Uses the live mount table and system probe; the three-argument form takes them as inputs.
    return volumeFigures(path, MountTable::read(), SystemVolumeProbe());
}

SorvekModel::VolumeFigures SorvekModel::volumeFigures(const std::string& path,
                                                      const std::vector<MountEntry>& mounts,
                                                      const VolumeProbe& probe) {
    VolumeFigures figures;
    // The name defaults to the last path component and stays so unless the path is itself a mount
    // point with a capacity.
    figures.name = Formatting::displayName(lastPathComponent(path));
    std::optional<std::string> canonical = canonicalPath(path);
    if (!canonical)
        return figures;
    const MountEntry* mount = MountTable::containing(mounts, *canonical);
    // The path counts as a volume only when the mount that holds its canonical form has the same
    // standardized mount point as the path as given, so any folder below a mount point is not one.
    if (!mount || standardizedPath(mount->mountPoint) != standardizedPath(path))
        return figures;
    std::optional<VolumeProbe::Capacity> capacity = probe.capacity(mount->mountPoint);
    if (!capacity || capacity->totalBytes < 1)
        return figures;
    figures.isVolume = true;
    // A non-empty label is preferred; the mount at "/" otherwise takes the system volume name.
    if (std::optional<std::string> label = probe.label(*mount); label && !label->empty())
        figures.name = Formatting::displayName(*label);
    else if (standardizedPath(mount->mountPoint) == "/")
        figures.name = VolumeInfo::systemName(); // as the start page and the tray name it
    figures.totalBytes = capacity->totalBytes;
    // Used space is total minus available, never below zero.
    figures.usedBytes = std::max<int64_t>(capacity->totalBytes - capacity->availableBytes, 0);
    return figures;
}

} // namespace sorvek
