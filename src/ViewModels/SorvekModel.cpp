/*
 * Builds the model from its services, filling each one left empty with its default, loads the
 * stored recent scans, cleanup history and ignored paths, and hooks the minute ticker to clock
 * jumps. Background work is voided by cancelling its flags and bumping its tokens, so results
 * posted later carry a stale token and are dropped. Each setter goes through assignIfChanged or
 * assignAlways, and some then do more: a new root or result cache drops the nodes of followed
 * moves whose tree is no longer held, a new filter reruns the largest-files walk, and a new
 * preview path opens, switches or closes the preview window.
 */
#include "ViewModels/SorvekModel.h"

#include "Models/CancellationFlag.h"
#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/RecentScansStore.h"
#include "Notifier.h"
#include "Platform/ClockJumps.h"
#include "Platform/VolumeProbe.h"
#include "Utilities/L10n.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/MinuteTicker.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/PreviewPresenter.h"

#include <algorithm>

namespace sorvek {

SorvekModel::SorvekModel(ModelServices services, QObject* parent)
    : QObject(parent), interaction_(std::move(services.interaction)),
      preview_(std::move(services.preview)), now_(std::move(services.now)),
      monotonicNow_(std::move(services.monotonicNow)), pools_(services.pools),
      notify_(std::move(services.notify)) {
    // Defaults are filled before anything below runs. The ticker's clock calls now(), which calls
    // now_, so now_ must not be empty by then.
    if (!interaction_)
        interaction_ = std::make_shared<SilentModelInteraction>();
    if (!now_)
        now_ = &dateNow;
    if (!monotonicNow_)
        monotonicNow_ = [] { return std::chrono::steady_clock::now(); };
    if (!pools_)
        pools_ = &JobPools::shared();
    if (!notify_)
        notify_ = [](const QString& title, const QString& body) { Notifier::post(title, body); };

    // The first rate sample is measured from the model's creation rather than from the
    // default-constructed epoch of the monotonic clock.
    lastRateSampleDate_ = monotonicNow_();
    recentScans_ = RecentScansStore::load();
    cleanupHistory_ = CleanupHistoryStore::load();
    cleanupExclusions_ = std::make_shared<const PathSet>(CleanupExclusionsStore::load());
    // runAfter_ must be set before the ticker is made, because the ticker takes it as its
    // schedule. When it is empty, the ticker runs its own QTimer.
    runAfter_ = std::move(services.runAfter);
    // The ticker is a child of the model, so it cannot outlive the model that its clock lambda
    // captures.
    minuteTicker_ = new MinuteTicker([this] { return now(); }, runAfter_, this);
    ClockJumps* jumps = services.clockJumps ? services.clockJumps : &ClockJumps::shared();
    // The ticker is the receiver, so the connection ends when the ticker is destroyed, while the
    // ClockJumps object outlives the model.
    connect(jumps, &ClockJumps::jumped, minuteTicker_, &MinuteTicker::clockJumped);
}

SorvekModel::~SorvekModel() {
    // Plan scans still waiting for their turn have nobody left to report to.
    if (leftoverCancellation_)
        leftoverCancellation_->cancel();
    // Nor has a cleanup job: it stops after the item in hand, its run in the history. At quit
    // the wait is part of the quit's own bound.
    using namespace std::chrono;
    // Without a quit bound, the wait is two seconds from now. With one, only what is left of it
    // counts: a bound 1.5 s ahead with 400 ms already spent gives 1100 ms, and a bound already
    // passed gives 0, so there is no wait.
    const auto until = jobsEnd_.value_or(steady_clock::now() + seconds(2));
    stopCleanupJobs(std::max(ceil<milliseconds>(until - steady_clock::now()), milliseconds(0)));
}

void SorvekModel::cancelAllJobs(std::optional<std::chrono::steady_clock::time_point> jobsEnd) {
    // A call without a bound keeps the bound an earlier quit set.
    if (jobsEnd)
        jobsEnd_ = jobsEnd;
    if (currentCancellation_)
        currentCancellation_->cancel();
    // The token is bumped along with the flag, so a scan that reports before it notices the
    // cancellation is still dropped.
    ++scanToken_;
    if (largestCancellation_)
        largestCancellation_->cancel();
    ++largestToken_;
    if (analysisCancellation_)
        analysisCancellation_->cancel();
    if (leftoverCancellation_)
        leftoverCancellation_->cancel();
    // The analysis and the breakdown are voided by their tokens alone here.
    ++cleanupToken_;
    ++breakdownToken_;
    // A cleanup run or a deletion for good stops after the item in hand; the wait for the pools
    // at quit lets it get there.
    stopCleanupJobs();
}

// ---- Setters: scan, progress and volume -------------------------------------------------------

void SorvekModel::setPhase(Phase value) {
    // An equal phase emits nothing.
    assignIfChanged(phase_, value, &SorvekModel::phaseChanged);
}
void SorvekModel::setRoot(NodeRef value) {
    // The root is assigned first, because the two calls below work from the new root: moves' nodes
    // whose tree left the screen are dropped, and the new tree's holdings are measured.
    assignAlways(root_, std::move(value), &SorvekModel::rootChanged);
    dropUnheldMoveNodes();
    followHoldings();
}
void SorvekModel::setScanRootURL(OptionalPath value) {
    assignIfChanged(scanRootURL_, std::move(value), &SorvekModel::scanRootURLChanged);
}
void SorvekModel::setProgress(ScanProgress value) {
    assignAlways(progress_, std::move(value), &SorvekModel::progressChanged);
}
void SorvekModel::setIsVolumeScan(bool value) {
    assignIfChanged(isVolumeScan_, value, &SorvekModel::isVolumeScanChanged);
}
void SorvekModel::setVolumeName(QString value) {
    assignIfChanged(volumeName_, std::move(value), &SorvekModel::volumeNameChanged);
}
void SorvekModel::setVolumeTotalBytes(int64_t value) {
    assignIfChanged(volumeTotalBytes_, value, &SorvekModel::volumeTotalBytesChanged);
}
void SorvekModel::setVolumeUsedBytes(int64_t value) {
    assignIfChanged(volumeUsedBytes_, value, &SorvekModel::volumeUsedBytesChanged);
}
void SorvekModel::setSkippedVolumes(SkippedVolumes value) {
    assignIfChanged(skippedVolumes_, std::move(value), &SorvekModel::skippedVolumesChanged);
}
void SorvekModel::setBytesPerSecond(double value) {
    assignIfChanged(bytesPerSecond_, value, &SorvekModel::bytesPerSecondChanged);
}
void SorvekModel::setFilesPerSecond(double value) {
    assignIfChanged(filesPerSecond_, value, &SorvekModel::filesPerSecondChanged);
}
void SorvekModel::setCurrentEtaSeconds(OptionalSeconds value) {
    assignIfChanged(currentEtaSeconds_, value, &SorvekModel::currentEtaSecondsChanged);
}

// ---- Setters: result, navigation and cache ----------------------------------------------------

void SorvekModel::setFocus(NodeRef value) {
    assignAlways(focus_, std::move(value), &SorvekModel::focusChanged);
}
void SorvekModel::setSelection(NodeRef value) {
    assignAlways(selection_, std::move(value), &SorvekModel::selectionChanged);
}
void SorvekModel::setRecentScans(RecentScans value) {
    assignIfChanged(recentScans_, std::move(value), &SorvekModel::recentScansChanged);
}
void SorvekModel::setResultCache(CachedResults value) {
    assignAlways(resultCache_, std::move(value), &SorvekModel::resultCacheChanged);
    // A tree leaving the cache may no longer be held, so the nodes of moves that point into it are
    // dropped.
    dropUnheldMoveNodes();
}
void SorvekModel::setViewMode(ViewMode value) {
    assignIfChanged(viewMode_, value, &SorvekModel::viewModeChanged);
}
void SorvekModel::setTreeVersion(int value) {
    assignIfChanged(treeVersion_, value, &SorvekModel::treeVersionChanged);
    // A new tree version may mean its links changed, and followHoldings measures again only when
    // they did.
    followHoldings();
}
void SorvekModel::setSearchText(QString value) {
    assignIfChanged(searchText_, std::move(value), &SorvekModel::searchTextChanged);
}
void SorvekModel::setSearchFocusRequest(int value) {
    assignIfChanged(searchFocusRequest_, value, &SorvekModel::searchFocusRequestChanged);
}

void SorvekModel::setPreviewURL(OptionalPath value) {
    // An equal path neither signals nor shows the item again.
    if (previewURL_ == value)
        return;
    previewURL_ = std::move(value);
    emit previewURLChanged();
    // Without a presenter, the property still changes but no window is shown.
    if (!preview_)
        return;
    if (!previewURL_) {
        preview_->close();
        return;
    }
    // The callbacks hold the model weakly, since the window may call them after the model is gone.
    // The path is copied, so reveal names the item shown then, even after previewURL_ has moved
    // on.
    QPointer<SorvekModel> self(this);
    const std::string shown = *previewURL_;
    preview_->show(
        shown,
        [self, shown] {
            if (self)
                self->interaction().revealInFileManager(shown);
        },
        [self] {
            // Closing by the user clears the path, which calls close(); the presenter ignores a
            // close of a window already closing.
            if (self)
                self->setPreviewURL(std::nullopt);
        });
}

// ---- Setters: breakdown, largest files, reminder ----------------------------------------------

void SorvekModel::setCategoryBreakdown(CategoryAmounts value) {
    assignAlways(categoryBreakdown_, std::move(value), &SorvekModel::categoryBreakdownChanged);
}
void SorvekModel::setLargestFiles(NodeList value) {
    assignAlways(largestFiles_, std::move(value), &SorvekModel::largestFilesChanged);
}
void SorvekModel::setIsLoadingLargestFiles(bool value) {
    assignIfChanged(isLoadingLargestFiles_, value, &SorvekModel::isLoadingLargestFilesChanged);
}
void SorvekModel::setLargeFileFilter(LargeFileFilter value) {
    // An equal filter does not rerun the walk.
    if (largeFileFilter_ == value)
        return;
    largeFileFilter_ = value;
    emit largeFileFilterChanged();
    refreshLargestFiles();
}
void SorvekModel::setSelectedLargeFiles(NodeList value) {
    assignAlways(selectedLargeFiles_, std::move(value), &SorvekModel::selectedLargeFilesChanged);
}
void SorvekModel::setShowingSelectedLargeFiles(bool value) {
    assignIfChanged(showingSelectedLargeFiles_, value,
                    &SorvekModel::showingSelectedLargeFilesChanged);
}
void SorvekModel::setReminderDismissed(bool value) {
    assignIfChanged(reminderDismissed_, value, &SorvekModel::reminderDismissedChanged);
}

// ---- Setters: cleanup analysis and selection --------------------------------------------------

void SorvekModel::setCleanupSuggestions(Suggestions value) {
    // The list is always a new shared one, never edited in place, so holders of sharedSuggestion
    // keep the one they took. It always notifies.
    cleanupSuggestions_ = std::make_shared<const Suggestions>(std::move(value));
    emit cleanupSuggestionsChanged();
}
void SorvekModel::setSelectedItemIDs(UuidSet value) {
    assignIfChanged(selectedItemIDs_, std::move(value), &SorvekModel::selectedItemIDsChanged);
}
void SorvekModel::setIsAnalyzingCleanup(bool value) {
    assignIfChanged(isAnalyzingCleanup_, value, &SorvekModel::isAnalyzingCleanupChanged);
}
void SorvekModel::setCleanupScopeNode(NodeRef value) {
    assignAlways(cleanupScopeNode_, std::move(value), &SorvekModel::cleanupScopeNodeChanged);
}
void SorvekModel::setCleanupExclusions(PathSet value) {
    // Contents are compared so that an equal set neither replaces the shared one nor signals.
    if (*cleanupExclusions_ == value)
        return;
    cleanupExclusions_ = std::make_shared<const PathSet>(std::move(value));
    emit cleanupExclusionsChanged();
}
void SorvekModel::setUninstallPlans(PlanMap value) {
    assignAlways(uninstallPlans_, std::move(value), &SorvekModel::uninstallPlansChanged);
}

// ---- Setters: cleaning, receipts and the Trash ------------------------------------------------

void SorvekModel::setCleanupHistory(CleanupHistory value) {
    assignAlways(cleanupHistory_, std::move(value), &SorvekModel::cleanupHistoryChanged);
}
void SorvekModel::setLastCleanupResult(OptionalCleanupResult value) {
    // Another receipt, or none: what this one moved may still be put back.
    if (lastCleanupResult_ && (!value || value->id != lastCleanupResult_->id))
        followMoves(std::exchange(lastCleanupResult_->trashedItems, {}));
    // std::exchange above took the outgoing receipt's items, leaving it empty before it is
    // overwritten. A receipt with the same id hands none of its items to followMoves.
    assignAlways(lastCleanupResult_, std::move(value), &SorvekModel::lastCleanupResultChanged);
}
void SorvekModel::setIsCleaning(bool value) {
    assignIfChanged(isCleaning_, value, &SorvekModel::isCleaningChanged);
}
void SorvekModel::setCleaningDone(int value) {
    assignIfChanged(cleaningDone_, value, &SorvekModel::cleaningDoneChanged);
}
void SorvekModel::setCleaningTotal(int value) {
    assignIfChanged(cleaningTotal_, value, &SorvekModel::cleaningTotalChanged);
}
void SorvekModel::setTrashNotice(OptionalTrashNotice value) {
    assignIfChanged(trashNotice_, std::move(value), &SorvekModel::trashNoticeChanged);
}

// ---- Helpers ----------------------------------------------------------------------------------

void SorvekModel::presentError(const QString& message) {
    // No buttons are given, so the alert shows the platform's single default button.
    ModelAlert alert;
    alert.style = ModelAlert::Style::warning;
    alert.title = L("操作失败");
    alert.message = message;
    interaction_->runAlert(alert);
}

void SorvekModel::invalidateCleanupAnalysis() {
    // The token voids any result already on its way, and the flags stop the work itself. The
    // leftover flag is dropped so that no discovery is seen as running.
    ++cleanupToken_;
    if (analysisCancellation_)
        analysisCancellation_->cancel();
    if (leftoverCancellation_)
        leftoverCancellation_->cancel();
    leftoverCancellation_.reset();
    // The running analysis will never report, so nothing is being analysed any more.
    setIsAnalyzingCleanup(false);
}

void SorvekModel::invalidateCategoryBreakdown() {
    ++breakdownToken_;
}

std::string SorvekModel::lastPathComponent(std::string_view path) {
    // Trailing slashes are stripped first, then the part after the last slash is kept: "/a/b//"
    // gives "b", "///" gives "/", "name" with no slash gives itself, and "" gives "".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return std::string(path);
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace sorvek
