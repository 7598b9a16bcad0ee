#pragma once

#include "Models/AppUninstallPlan.h"
#include "Models/CleanupHistory.h"
#include "Models/CleanupJob.h"
#include "Models/CleanupResult.h"
#include "Models/CleanupSuggestion.h"
#include "Models/FileNode.h"
#include "Models/FreedSpace.h"
#include "Models/LargeFileFilter.h"
#include "Models/PermanentDeletionOutcome.h"
#include "Models/RecentScan.h"
#include "Models/ScanFrequency.h"
#include "Models/ScanProgress.h"
#include "Models/StorageCategory.h"
#include "Models/TrashRequest.h"
#include "Models/TrashedItem.h"
#include "Models/ViewMode.h"
#include "Models/VolumeInfo.h"
#include "Utilities/Date.h"
#include "Utilities/PostToMain.h"
#include "ViewModels/CachedResult.h"
#include "ViewModels/SkippedVolume.h"
#include "ViewModels/TrashNotice.h"
#include "ViewModels/TrashOperations.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sorvek {

// Used here only by pointer, reference or in declarations: their headers stay with the code
// that needs them, so a change there rebuilds only that code.
class CancellationFlag;
class CleanupJobControl;
class ClockJumps;
class JobPools;
class MinuteTicker;
class ModelInteraction;
class PreviewPresenter;
class VolumeProbe;
struct MountEntry;
struct TrashOutcome;
enum class IdentityCheck;

// What a model is given from outside: the user and the desktop, the preview window, the clocks
// and the background pools. Everything left empty takes its ordinary stand-in.
struct ModelServices {
    using MonotonicTime = std::chrono::steady_clock::time_point;

    std::shared_ptr<ModelInteraction> interaction; // none: SilentModelInteraction
    std::shared_ptr<PreviewPresenter> preview;     // none: no preview window
    std::function<Date()> now;                     // dates of records; none: the system clock
    std::function<MonotonicTime()> monotonicNow;   // throttles, rates, estimates; none: steady
    JobPools* pools = nullptr;                     // none: JobPools::shared()
    // Local notifications (title, body); called from any thread. None: Notifier::post.
    std::function<void(const QString&, const QString&)> notify;
    // Runs `job` on the main thread once `delay` has passed; none: a single-shot timer.
    std::function<void(std::chrono::milliseconds delay, std::function<void()> job)> runAfter;
    // Tells when `now` may have moved against the timers (a wake from sleep, the time set), so
    // relative times say it anew; outlives the model. None: ClockJumps::shared().
    ClockJumps* clockJumps = nullptr;
};

// The one state object of the application: the current scan, the result on screen, navigation,
// the cached results, the cleanup state and the moves to the Trash. Lives on the main thread;
// every property and operation is used there only. Each observable property has a change
// signal; types with equality stay silent on an equal assignment, node references, node lists,
// progress snapshots, cached results, cleanup records, breakdowns, the plan map and flags
// always notify. Background jobs get copies (paths, NodeRefs, flags, a token) and report back
// through postToMain(); a result whose token has moved on is dropped.
class SorvekModel : public QObject {
    Q_OBJECT

public:
    // ---- Types -------------------------------------------------------------------------------

    enum class Phase { idle, scanning, loaded, empty };
    Q_ENUM(Phase)

    using MonotonicTime = ModelServices::MonotonicTime;
    using NodeList = std::vector<NodeRef>;
    using OptionalPath = std::optional<std::string>;
    using OptionalSeconds = std::optional<double>;
    using OptionalCleanupResult = std::optional<CleanupResult>;
    using OptionalTrashNotice = std::optional<TrashNotice>;
    // Item ids kept by hash: a rebuild of the cleanup page looks every item of every suggestion
    // up, several times over, and one suggestion may hold tens of thousands of items.
    struct UuidHash {
        size_t operator()(const QUuid& id) const noexcept { return size_t(qHash(id)); }
    };
    using UuidSet = std::unordered_set<QUuid, UuidHash>;
    using PathSet = std::set<std::string>;
    using PlanMap = std::map<std::string, AppUninstallPlan>;
    using SkippedVolumes = std::vector<SkippedVolume>;
    using RecentScans = std::vector<RecentScan>;
    using CachedResults = std::vector<CachedResult>;
    using Suggestions = std::vector<CleanupSuggestion>;
    using CategoryAmounts = std::vector<CategoryAmount>;
    using Flag = std::shared_ptr<CancellationFlag>;

    static constexpr int resultCacheMaxCount = 6;

    // ---- Observable properties: scan, progress and volume ------------------------------------

    Q_PROPERTY(Phase phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(NodeRef root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(
        OptionalPath scanRootURL READ scanRootURL WRITE setScanRootURL NOTIFY scanRootURLChanged)
    Q_PROPERTY(ScanProgress progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool isVolumeScan READ isVolumeScan WRITE setIsVolumeScan NOTIFY isVolumeScanChanged)
    Q_PROPERTY(QString volumeName READ volumeName WRITE setVolumeName NOTIFY volumeNameChanged)
    Q_PROPERTY(int64_t volumeTotalBytes READ volumeTotalBytes WRITE setVolumeTotalBytes NOTIFY
                   volumeTotalBytesChanged)
    Q_PROPERTY(int64_t volumeUsedBytes READ volumeUsedBytes WRITE setVolumeUsedBytes NOTIFY
                   volumeUsedBytesChanged)
    Q_PROPERTY(SkippedVolumes skippedVolumes READ skippedVolumes WRITE setSkippedVolumes NOTIFY
                   skippedVolumesChanged)
    Q_PROPERTY(double bytesPerSecond READ bytesPerSecond WRITE setBytesPerSecond NOTIFY
                   bytesPerSecondChanged)
    Q_PROPERTY(double filesPerSecond READ filesPerSecond WRITE setFilesPerSecond NOTIFY
                   filesPerSecondChanged)
    Q_PROPERTY(
        OptionalSeconds currentEtaSeconds READ currentEtaSeconds NOTIFY currentEtaSecondsChanged)

    // ---- Observable properties: result, navigation and cache ---------------------------------

    Q_PROPERTY(NodeRef focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(NodeRef selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(
        RecentScans recentScans READ recentScans WRITE setRecentScans NOTIFY recentScansChanged)
    Q_PROPERTY(
        CachedResults resultCache READ resultCache WRITE setResultCache NOTIFY resultCacheChanged)
    Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(int treeVersion READ treeVersion WRITE setTreeVersion NOTIFY treeVersionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int searchFocusRequest READ searchFocusRequest WRITE setSearchFocusRequest NOTIFY
                   searchFocusRequestChanged)
    Q_PROPERTY(OptionalPath previewURL READ previewURL WRITE setPreviewURL NOTIFY previewURLChanged)

    // ---- Observable properties: breakdown, largest files, reminder ---------------------------

    Q_PROPERTY(CategoryAmounts categoryBreakdown READ categoryBreakdown WRITE setCategoryBreakdown
                   NOTIFY categoryBreakdownChanged)
    Q_PROPERTY(
        NodeList largestFiles READ largestFiles WRITE setLargestFiles NOTIFY largestFilesChanged)
    Q_PROPERTY(bool isLoadingLargestFiles READ isLoadingLargestFiles WRITE setIsLoadingLargestFiles
                   NOTIFY isLoadingLargestFilesChanged)
    Q_PROPERTY(LargeFileFilter largeFileFilter READ largeFileFilter WRITE setLargeFileFilter NOTIFY
                   largeFileFilterChanged)
    Q_PROPERTY(NodeList selectedLargeFiles READ selectedLargeFiles WRITE setSelectedLargeFiles
                   NOTIFY selectedLargeFilesChanged)
    Q_PROPERTY(bool showingSelectedLargeFiles READ showingSelectedLargeFiles WRITE
                   setShowingSelectedLargeFiles NOTIFY showingSelectedLargeFilesChanged)
    Q_PROPERTY(bool reminderDismissed READ reminderDismissed WRITE setReminderDismissed NOTIFY
                   reminderDismissedChanged)

    // ---- Observable properties: cleanup analysis and selection -------------------------------

    Q_PROPERTY(Suggestions cleanupSuggestions READ cleanupSuggestions WRITE setCleanupSuggestions
                   NOTIFY cleanupSuggestionsChanged)
    Q_PROPERTY(UuidSet selectedItemIDs READ selectedItemIDs WRITE setSelectedItemIDs NOTIFY
                   selectedItemIDsChanged)
    Q_PROPERTY(bool isAnalyzingCleanup READ isAnalyzingCleanup WRITE setIsAnalyzingCleanup NOTIFY
                   isAnalyzingCleanupChanged)
    Q_PROPERTY(NodeRef cleanupScopeNode READ cleanupScopeNode WRITE setCleanupScopeNode NOTIFY
                   cleanupScopeNodeChanged)
    Q_PROPERTY(PathSet cleanupExclusions READ cleanupExclusions WRITE setCleanupExclusions NOTIFY
                   cleanupExclusionsChanged)
    Q_PROPERTY(PlanMap uninstallPlans READ uninstallPlans WRITE setUninstallPlans NOTIFY
                   uninstallPlansChanged)

    // ---- Observable properties: cleaning, receipts and the Trash -----------------------------

    Q_PROPERTY(CleanupHistory cleanupHistory READ cleanupHistory WRITE setCleanupHistory NOTIFY
                   cleanupHistoryChanged)
    Q_PROPERTY(OptionalCleanupResult lastCleanupResult READ lastCleanupResult WRITE
                   setLastCleanupResult NOTIFY lastCleanupResultChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning WRITE setIsCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(int cleaningDone READ cleaningDone WRITE setCleaningDone NOTIFY cleaningDoneChanged)
    Q_PROPERTY(
        int cleaningTotal READ cleaningTotal WRITE setCleaningTotal NOTIFY cleaningTotalChanged)
    Q_PROPERTY(OptionalTrashNotice trashNotice READ trashNotice WRITE setTrashNotice NOTIFY
                   trashNoticeChanged)

public:
    // ---- Creation (SorvekModel.cpp) ----------------------------------------------------------

    // Reads the recent scans, the cleanup history and the ignored paths from their stores,
    // synchronously. Destruction stops a cleanup job after the item in hand (its run goes into
    // the history), and cancels and writes nothing else.
    explicit SorvekModel(ModelServices services = {}, QObject* parent = nullptr);
    ~SorvekModel() override;
    // At quit: tells every job the model started to stop at its next check, as cancelScan()
    // tells the scan, and makes whatever they still report void. What is shown stays as it is.
    // `jobsEnd`: the quit's bound for its jobs, which the destruction's wait for a cleanup job
    // keeps to instead of a wait of its own.
    void cancelAllJobs(std::optional<std::chrono::steady_clock::time_point> jobsEnd = std::nullopt);

    ModelInteraction& interaction() const { return *interaction_; }
    JobPools& pools() const { return *pools_; }
    Date now() const { return now_(); }
    // The one timer relative times on shown screens follow, on now()'s clock.
    MinuteTicker& minuteTicker() const { return *minuteTicker_; }
    MonotonicTime monotonicNow() const { return monotonicNow_(); }

    // Runs `apply(model)` on the main thread, later, while the model still exists. Safe to call
    // from any thread; the model is held weakly.
    template <typename Apply> void postToMain(Apply apply) {
        postToMain(QPointer<SorvekModel>(this), std::move(apply));
    }
    template <typename Apply> static void postToMain(QPointer<SorvekModel> model, Apply apply) {
        sorvek::postToMain(std::move(model), std::move(apply));
    }

    // ---- Accessors: scan, progress and volume ------------------------------------------------

    Phase phase() const { return phase_; }
    void setPhase(Phase value);
    const NodeRef& root() const { return root_; }
    void setRoot(NodeRef value);
    const OptionalPath& scanRootURL() const { return scanRootURL_; }
    void setScanRootURL(OptionalPath value);
    const ScanProgress& progress() const { return progress_; }
    void setProgress(ScanProgress value);
    bool isVolumeScan() const { return isVolumeScan_; }
    void setIsVolumeScan(bool value);
    const QString& volumeName() const { return volumeName_; }
    void setVolumeName(QString value);
    int64_t volumeTotalBytes() const { return volumeTotalBytes_; }
    void setVolumeTotalBytes(int64_t value);
    int64_t volumeUsedBytes() const { return volumeUsedBytes_; }
    void setVolumeUsedBytes(int64_t value);
    const SkippedVolumes& skippedVolumes() const { return skippedVolumes_; }
    void setSkippedVolumes(SkippedVolumes value);
    double bytesPerSecond() const { return bytesPerSecond_; }
    void setBytesPerSecond(double value);
    double filesPerSecond() const { return filesPerSecond_; }
    void setFilesPerSecond(double value);
    const OptionalSeconds& currentEtaSeconds() const { return currentEtaSeconds_; }

    // Internal scan state, readable for the screens' tests and the developer modes.
    MonotonicTime lastRateSampleDate() const { return lastRateSampleDate_; }
    int64_t lastRateSampleBytes() const { return lastRateSampleBytes_; }
    int64_t lastRateSampleFiles() const { return lastRateSampleFiles_; }
    // Nothing: the distant past (no scan started yet).
    std::optional<MonotonicTime> scanStartedAt() const { return scanStartedAt_; }
    std::optional<MonotonicTime> lastProgressApply() const { return lastProgressApply_; }
    int scanToken() const { return scanToken_; }
    const Flag& currentCancellation() const { return currentCancellation_; }

    // ---- Accessors: result, navigation and cache ---------------------------------------------

    const NodeRef& focus() const { return focus_; }
    void setFocus(NodeRef value);
    const NodeRef& selection() const { return selection_; }
    void setSelection(NodeRef value);
    const RecentScans& recentScans() const { return recentScans_; }
    void setRecentScans(RecentScans value);
    const CachedResults& resultCache() const { return resultCache_; }
    void setResultCache(CachedResults value);
    ViewMode viewMode() const { return viewMode_; }
    void setViewMode(ViewMode value);
    int treeVersion() const { return treeVersion_; }
    void setTreeVersion(int value);
    const QString& searchText() const { return searchText_; }
    void setSearchText(QString value);
    int searchFocusRequest() const { return searchFocusRequest_; }
    void setSearchFocusRequest(int value);
    const OptionalPath& previewURL() const { return previewURL_; }
    // Opens, switches or closes the preview window.
    void setPreviewURL(OptionalPath value);

    // ---- Accessors: breakdown, largest files, reminder ---------------------------------------

    const CategoryAmounts& categoryBreakdown() const { return categoryBreakdown_; }
    void setCategoryBreakdown(CategoryAmounts value);
    int breakdownToken() const { return breakdownToken_; }
    const NodeList& largestFiles() const { return largestFiles_; }
    void setLargestFiles(NodeList value);
    int largestToken() const { return largestToken_; }
    const Flag& largestCancellation() const { return largestCancellation_; }
    bool isLoadingLargestFiles() const { return isLoadingLargestFiles_; }
    void setIsLoadingLargestFiles(bool value);
    const LargeFileFilter& largeFileFilter() const { return largeFileFilter_; }
    // A different filter reruns the largest-files walk.
    void setLargeFileFilter(LargeFileFilter value);
    const NodeList& selectedLargeFiles() const { return selectedLargeFiles_; }
    void setSelectedLargeFiles(NodeList value);
    bool showingSelectedLargeFiles() const { return showingSelectedLargeFiles_; }
    void setShowingSelectedLargeFiles(bool value);
    bool reminderDismissed() const { return reminderDismissed_; }
    void setReminderDismissed(bool value);

    // ---- Accessors: cleanup analysis and selection -------------------------------------------

    const Suggestions& cleanupSuggestions() const { return *cleanupSuggestions_; }
    // `suggestion`, one of cleanupSuggestions(), held for as long as the holder keeps it without
    // a copy of its items (a card's, tens of thousands maybe): it shares the model's list of them,
    // which the model replaces whole, never changes. Any other suggestion is copied.
    std::shared_ptr<const CleanupSuggestion>
    sharedSuggestion(const CleanupSuggestion& suggestion) const;
    void setCleanupSuggestions(Suggestions value);
    const UuidSet& selectedItemIDs() const { return selectedItemIDs_; }
    void setSelectedItemIDs(UuidSet value);
    bool isAnalyzingCleanup() const { return isAnalyzingCleanup_; }
    void setIsAnalyzingCleanup(bool value);
    int cleanupToken() const { return cleanupToken_; }
    const Flag& analysisCancellation() const { return analysisCancellation_; }
    const NodeRef& cleanupScopeNode() const { return cleanupScopeNode_; }
    void setCleanupScopeNode(NodeRef value);
    const PathSet& cleanupExclusions() const { return *cleanupExclusions_; }
    void setCleanupExclusions(PathSet value);
    const PlanMap& uninstallPlans() const { return uninstallPlans_; }
    void setUninstallPlans(PlanMap value);
    const Flag& leftoverCancellation() const { return leftoverCancellation_; }
    const PathSet& deselectedLeftovers() const { return deselectedLeftovers_; }

    // ---- Accessors: cleaning, receipts and the Trash -----------------------------------------

    const CleanupHistory& cleanupHistory() const { return cleanupHistory_; }
    void setCleanupHistory(CleanupHistory value);
    const OptionalCleanupResult& lastCleanupResult() const { return lastCleanupResult_; }
    void setLastCleanupResult(OptionalCleanupResult value);
    bool isCleaning() const { return isCleaning_; }
    void setIsCleaning(bool value);
    int cleaningDone() const { return cleaningDone_; }
    void setCleaningDone(int value);
    int cleaningTotal() const { return cleaningTotal_; }
    void setCleaningTotal(int value);
    const std::vector<CleanupJob>& pendingCleanup() const { return pendingCleanup_; }
    ViewMode pendingCleanupSource() const { return pendingCleanupSource_; }
    const NodeRef& pendingSingleTrash() const { return pendingSingleTrash_; }
    const OptionalTrashNotice& trashNotice() const { return trashNotice_; }
    void setTrashNotice(OptionalTrashNotice value);
    int trashNoticeToken() const { return trashNoticeToken_; }

    // ---- Scan (SorvekModelScan.cpp) ----------------------------------------------------------

    // What a scan of one root is told to do, from the preferences, the mounts and the
    // cloud-sync folders at this moment.
    struct ScanSetup {
        std::optional<int> concurrency; // none: the scanner's default
        bool skipsHidden = false;
        bool followsSymlinks = false;
        std::unordered_set<uint64_t> blockedDevices;
        std::unordered_set<std::string> blockedPaths;
        SkippedVolumes skipped; // foreign volumes first, then cloud-sync folders
    };
    struct ForeignVolumes {
        std::unordered_set<uint64_t> blocked;
        SkippedVolumes skipped;
    };
    struct CloudDirs {
        std::unordered_set<std::string> blockedDirs;
        SkippedVolumes skipped;
        bool willCrossCloud = false;
    };

    // Starts a scan of a folder or volume; asks before replacing a running scan unless `force`.
    // Refused with a beep while cleaning.
    void startScan(const std::string& path, bool force = false);
    // A dropped or delivered item: a folder itself, a file's folder; nothing when missing.
    void startScanDropped(const std::string& path);
    // Stops the running scan and shows the newest cached result, or the start page.
    void cancelScan();
    // Cancels a running scan and shows the start page.
    void newScan();
    // The scan at launch: the first argument naming a folder, else the launch preference.
    void handleLaunchArguments();
    void handleLaunchArguments(const QStringList& arguments);
    // The folder chooser, then a scan of the chosen folder.
    void chooseFolder();
    QString scanTargetName() const;
    // The progress a finished scan of `root` leaves, from its `last` snapshot: one that gave no
    // tree read nothing at its root (gone, or closed to us) and says so, never that the folder
    // is empty.
    static ScanProgress finalProgress(ScanProgress last, bool gaveTree, const std::string& root);

    static ScanSetup scanSetup(const std::string& rootPath);
    static ForeignVolumes foreignVolumesToSkip(const std::string& scanRoot);
    static ForeignVolumes foreignVolumesToSkip(const std::string& scanRoot,
                                               const std::vector<VolumeInfo>& volumes,
                                               std::optional<uint64_t> rootDevice);
    static CloudDirs cloudDirsToSkip(const std::string& scanRoot);

    // ---- Progress, rate and estimate (SorvekModelScan.cpp) -----------------------------------

    static constexpr double progressApplyInterval = 0.12;
    static constexpr double rateSampleInterval = 0.7;

    // Fraction of the volume's used bytes scanned so far; only for volume scans.
    std::optional<double> scanFraction() const;
    // The scanned tree is larger than the volume says it uses (beyond a 2 % margin).
    bool measuredExceedsSystemUsed() const;
    // Live bytes per category of the running scan, largest first, no empty ones.
    std::vector<CategoryAmount> scannedCategories() const;

    // ---- Volume information (SorvekModelScan.cpp) --------------------------------------------

    struct VolumeFigures {
        bool isVolume = false;
        QString name;
        int64_t totalBytes = 0;
        int64_t usedBytes = 0;
        bool operator==(const VolumeFigures&) const = default;
    };
    // The figures of the volume whose mount point is exactly `path`; a folder inside a volume,
    // a missing path or a volume without a capacity give the folder's name and zeros.
    static VolumeFigures volumeFigures(const std::string& path);
    static VolumeFigures volumeFigures(const std::string& path,
                                       const std::vector<MountEntry>& mounts,
                                       const VolumeProbe& probe);

    // ---- Result cache and navigation (SorvekModelNavigation.cpp) -----------------------------

    // Reopens a cached result (looked up by id); refused with a beep while cleaning.
    void returnToResult(const CachedResult& entry);
    void goUp();
    void reset();
    void enter(const NodeRef& node);
    void jump(const NodeRef& node);
    bool canPreviewSelection() const;
    bool canTrashSelection() const;
    // The same for any node: a file or package shown loaded; an attached item below the root,
    // not an aggregate, while no cleanup runs.
    bool canPreview(const NodeRef& node) const;
    bool canTrash(const NodeRef& node) const;
    void preview(const NodeRef& node);
    void revealInFinder(const NodeRef& node);
    void revealPathInFinder(const std::string& path);
    void openTrash();

    // The most files the cached trees may hold together: a quarter of the memory at 1500 bytes
    // a file, at least 2,000,000.
    static int64_t nodeBudget(uint64_t physicalMemoryBytes);
    static int64_t nodeBudget();
    // Puts an entry first in a cache, keeping one entry per URL, at most `maxCount` entries and
    // at most `budget` files unless only the newest is left.
    static void insertCachedResult(CachedResults& cache, CachedResult entry, size_t maxCount,
                                   int64_t budget);
    // Whether a node is still attached under a root (it is the root or reaches it by parents).
    static bool isAttached(const FileNode* node, const FileNode* root);

    // ---- Rescan reminder, breakdown, largest files, new-large-file alert, cleanup analysis and
    //      selection (SorvekModelDerived.cpp) -------------------------------------------------

    // Rescan reminder. Due when the reminder is on, not dismissed in this run, and the later of
    // the newest recent scan and the last cleanup is at least the scan frequency's interval old.
    bool monthlyReminderDue() const;
    // The banner's action: dismisses it, then rescans the newest recent scan or asks for a
    // folder.
    void scanForReminder();
    // Seconds between reminders; nothing for manual.
    static std::optional<int64_t> reminderInterval(ScanFrequency frequency);

    // Category breakdown and largest files, computed in the background for the current root.
    void refreshCategoryBreakdown();
    void refreshLargestFiles();
    static constexpr int largestFilesLimit = 100;
    // The `limit` largest files under `under` that pass the filter, largest first; a package
    // counts as one file and is never entered. Run as a tree reader. Empty when cancelled.
    static NodeList largestFiles(const NodeRef& under, int limit, const LargeFileFilter& filter,
                                 Date now, const std::function<bool()>& isCancelled);

    // Large-file selection: ticked nodes by identity, kept across filter changes.
    bool isLargeFileSelected(const NodeRef& node) const;
    void toggleLargeFile(const NodeRef& node);
    void selectVisibleLargeFiles();
    // The listed files that selectVisibleLargeFiles() would tick now; none: it can do nothing.
    NodeList largeFilesToSelect() const;
    void clearLargeFileSelection();
    void resetLargeFileSelection();

    // The background half of the new-large-file alert: collects the files of at least
    // `threshold` bytes (packages included) as a tree reader, replaces the root's baseline and
    // posts one notification naming the new ones. Runs on the calling thread.
    static void checkNewLargeFiles(const NodeRef& root, const std::string& rootPath,
                                   int64_t threshold, const QString& thresholdText,
                                   const std::function<void(const QString&, const QString&)>& post);
    // Title and body of the notification for these new files; nothing when there are none.
    static std::optional<std::pair<QString, QString>>
    newLargeFilesNotification(const std::vector<std::string>& fresh, const QString& thresholdText);
    // Title and body of the notification after a cleanup run that moved `trashedBytes`, where
    // `notMoved` items could not be moved.
    static std::pair<QString, QString> cleanupDoneNotification(int64_t trashedBytes,
                                                               int64_t notMoved);

    // Cleanup analysis and uninstall plans (SorvekModelCleanupAnalysis.cpp).
    void analyzeCleanup();
    // The plan found for an application item; nothing for other items, while discovery runs,
    // or when the application leaves nothing behind.
    std::optional<AppUninstallPlan> uninstallPlan(const CleanupItem& item) const;
    void setCleanupScope(const NodeRef& node);
    void openCleanup(const NodeRef& scopedTo);

    // Cleanup selection and ignored items (SorvekModelCleanupAnalysis.cpp).
    enum class SuggestionSelection { none, partial, all };
    Q_ENUM(SuggestionSelection)

    // The suggestions of one tier, in order, as references into cleanupSuggestions(): valid
    // until the suggestions change. Nothing of a suggestion is copied.
    using SuggestionRefs = std::vector<std::reference_wrapper<const CleanupSuggestion>>;
    SuggestionRefs safeSuggestions() const;
    SuggestionRefs reviewSuggestions() const;
    SuggestionSelection selection(const CleanupSuggestion& suggestion) const;
    // Suggestions with at least one selected item.
    int selectedCleanupCount() const;
    // What moving the selected items (with the selected leftovers of selected applications)
    // frees.
    int64_t selectedCleanupBytes() const;
    // Files among them with a link that stays: moved, they free nothing.
    int64_t selectedCleanupKeptFiles() const;
    std::vector<AppLeftover> selectedLeftovers(const CleanupItem& item) const;
    void toggleCleanup(const CleanupSuggestion& suggestion);
    void toggleItem(const CleanupItem& item);
    void toggleLeftover(const AppLeftover& leftover);
    // Stores the items' paths as ignored for good and analyses again without them.
    void ignore(const std::vector<CleanupItem>& items);

    // ---- Trash snapshots, cleanup run, receipt, single moves, permanent deletion
    //      (SorvekModelTrash.cpp) -------------------------------------------------------------

    // Moves one item to its Trash after checking it is still the scanned one; deletes one moved
    // item for good from the Trash. Both block on the file system: background threads only.
    static TrashOutcome trash(const TrashRequest& request);
    static PermanentDeletionOutcome permanentlyDelete(const TrashedItem& item);
    // Takes a node out of its parent's children, lowers every ancestor's size by the node's and
    // clears its parent; false when it has no parent or is not among its children. Only
    // inside the tree's writer.
    static bool detach(FileNode& node);

    // Moves the selected cleanup items (and their selected leftovers) to the Trash; the
    // caller has asked the user. Ends in a receipt or in the failures alert.
    void performCleanup();
    // Asks, then moves one node of the tree on screen to the Trash and shows a short notice.
    void moveToTrash(const NodeRef& node);
    void dismissTrashNotice();
    // Asks with the full list, then moves the ticked largest files as one cleanup run.
    void moveSelectedLargeFilesToTrash();
    // Looks (in the background) which of the receipt's items are still in the Trash, then asks
    // about those and deletes exactly them for good.
    void permanentlyDeleteTrashedItems();
    // Looks in the background where every move this program recorded and may still see come
    // back is now: the receipt's items, those of earlier cleanups (also of earlier runs, as the
    // cleanup history keeps them) and single moves. The receipt's items that left the Trash
    // (restored, or removed by someone else) are marked in it, so that it counts only what is
    // still there; an item of a cleanup put back leaves the cleaned totals; one put back as the
    // scan saw it returns to the tree on screen. The window asks when it is activated, the
    // receipt when it is shown; one look runs at a time.
    void checkTrashedItems();
    // What the tests count of those looks: how many were taken, and how many items they looked
    // for in the Trash (a look finds nothing to look for where no Trash folder of theirs changed
    // since the last one).
    int64_t trashLooksTaken() const { return trashLooksTaken_; }
    int64_t trashItemsLookedFor() const { return trashItemsLookedFor_; }
    void dismissCleanupResult();
    // Stops the running cleanup run, single move or deletion for good after the item in hand
    // (at quit): each item is then either in its place or in the Trash with its record, or
    // gone for good. What a stopped run moved is in the cleanup history, also when its result
    // never reaches the model. Waits at most `waitFor` for the job to end; true when none runs.
    bool stopCleanupJobs(std::chrono::milliseconds waitFor = std::chrono::milliseconds(0));

    // ---- Sample states for the developer renders (SorvekModelPreview.cpp) ---------------------

    // Put a fresh model into a fixed state to be drawn once. They only assign properties: no
    // job, token, file, preference or store is touched, and root stays empty.
    void applyPreviewScan();
    void applyPreviewCleanup();
    void applyPreviewCleanupResult();
    // A scan that left 492 folders unreadable; with `protectedOnly` all are system-protected.
    void applyPreviewIncompleteScan(bool protectedOnly);

    // When the scan that built `root` (or the running scan) started, by the clock the file
    // system stamps new items with (FileIdentity::clockNow()). Taken before the scanner starts,
    // kept with the cached result and restored with it. Snapshots carry it: an item born later
    // is not the one the scan saw.
    std::optional<Date> rootScanStarted() const { return rootScanStarted_; }

signals:
    void phaseChanged();
    void rootChanged();
    void scanRootURLChanged();
    void progressChanged();
    void isVolumeScanChanged();
    void volumeNameChanged();
    void volumeTotalBytesChanged();
    void volumeUsedBytesChanged();
    void skippedVolumesChanged();
    void bytesPerSecondChanged();
    void filesPerSecondChanged();
    void currentEtaSecondsChanged();

    void focusChanged();
    void selectionChanged();
    void recentScansChanged();
    void resultCacheChanged();
    void viewModeChanged();
    void treeVersionChanged();
    void searchTextChanged();
    void searchFocusRequestChanged();
    void previewURLChanged();

    void categoryBreakdownChanged();
    void largestFilesChanged();
    void isLoadingLargestFilesChanged();
    void largeFileFilterChanged();
    void selectedLargeFilesChanged();
    void showingSelectedLargeFilesChanged();
    void reminderDismissedChanged();

    void cleanupSuggestionsChanged();
    void selectedItemIDsChanged();
    void isAnalyzingCleanupChanged();
    void cleanupScopeNodeChanged();
    void cleanupExclusionsChanged();
    void uninstallPlansChanged();
    // A leftover was ticked or unticked (the set itself is internal).
    void deselectedLeftoversChanged();

    void cleanupHistoryChanged();
    void lastCleanupResultChanged();
    void isCleaningChanged();
    void cleaningDoneChanged();
    void cleaningTotalChanged();
    void trashNoticeChanged();

private:
    friend class SorvekModelTestAccess;

    // Assignment with the notification rule: silent when equal, or always notifying.
    template <typename T, typename U>
    void assignIfChanged(T& field, U&& value, void (SorvekModel::*signal)()) {
        if (field == value)
            return;
        field = std::forward<U>(value);
        emit(this->*signal)();
    }
    template <typename T, typename U>
    void assignAlways(T& field, U&& value, void (SorvekModel::*signal)()) {
        field = std::forward<U>(value);
        emit(this->*signal)();
    }

    // ---- State and lifecycle helpers (SorvekModel.cpp) ---------------------------------------

    // The error alert titled "操作失败" with one default button.
    void presentError(const QString& message);
    // Makes a running cleanup analysis and plan discovery void: their results never land.
    void invalidateCleanupAnalysis();
    // Makes a running category breakdown void.
    void invalidateCategoryBreakdown();
    // The last component of a path; "/" for the root.
    static std::string lastPathComponent(std::string_view path);

    // ---- Scan internals (SorvekModelScan.cpp) ------------------------------------------------

    bool confirmInterruptingScan(const QString& current, const QString& next);
    void finishScan(NodeRef scannedRoot);
    void resetCleanupSession();
    void resetRateAndEstimate();
    void applyProgress(ScanProgress snapshot);
    void updateRate();
    void updateEta(MonotonicTime now);
    void setCurrentEtaSeconds(OptionalSeconds value);
    void queryVolumeInfo(const std::string& path);

    // ---- Cache internals (SorvekModelNavigation.cpp) -----------------------------------------

    void cacheResult(const std::string& url, const NodeRef& root, int64_t fileCount);
    QString resultDisplayName(const std::string& url, const NodeRef& root) const;
    // `removed`, once at `path`, left the disk: the held results of other scans lose it too (a
    // result inside it goes), and every held result's size is what it now holds.
    void removeFromHeldResults(const FileNode& removed, const std::string& path);
    // The held results' sizes follow their roots' after a change of a tree.
    static bool followRootSizes(CachedResults& cache);
    void followHeldResultSizes();

    // ---- Derived-data internals (SorvekModelDerived.cpp) -------------------------------------

    void notifyNewLargeFiles(const NodeRef& root, const std::string& rootPath);
    // Measures in the background what the folders of the tree on screen hold uncounted, when
    // its links changed since (or were never measured); the tree's version moves on after.
    void followHoldings();
    void discoverUninstallPlans(const Suggestions& suggestions, int token);
    // The selection of a fresh analysis: the user's own tick or untick where the item's path
    // has one, else the safe tier.
    UuidSet selectionFor(const Suggestions& suggestions) const;
    void recordCleanupChoice(const CleanupItem& item, bool selected);
    // The user's ticks, unticks and unticked leftovers hold while results of one root are
    // shown (re-analyses, rescans); a result of another root starts from the defaults.
    void keepCleanupChoicesFor(const OptionalPath& root);
    // Drops the choices made for `path` and everything below it (they left the tree).
    void forgetCleanupChoices(const std::string& path);
    FreedSpace::Sum selectedCleanupSum() const;

    // ---- Trash internals (SorvekModelTrash.cpp) ----------------------------------------------

    static IdentityCheck verifyIdentity(const TrashRequest& request);
    void startCleanup(std::vector<CleanupJob> jobs, int preFailures);
    // linkGroups[i]: the linked files job i takes links of out of the tree.
    void finishCleanup(std::vector<TrashOutcome> outcomes, int preFailures, int token,
                       MonotonicTime start, int64_t usedBefore,
                       std::vector<std::vector<uint32_t>> linkGroups);
    // Files below a node (folders not counted; an aggregate counts what it stands for).
    static int64_t descendantFileCount(const FileNode& node);
    void removeFromTree(const NodeRef& node);
    // Linked files that lost a link or got one back count again where a rescan counts them:
    // the figures that follow the tree follow.
    void treeSettled();
    // Puts back the nodes a move took out of the tree on screen for an item found back where
    // it came from as the scan saw it; answers what that gives back to the "after" figure, or
    // nothing when no node went back. The caller tells the tree's change (once for many).
    std::optional<int64_t> returnToTree(const TrashedItem& item);
    bool confirmTrash(const NodeRef& node);
    // `alone`: what the scan says the move frees; `linkGroups`: the linked files it takes links
    // of out of the tree.
    void finishSingleTrash(TrashOutcome outcome, int token, int64_t alone,
                           std::vector<uint32_t> linkGroups);
    void showTrashNotice(const QString& name, int64_t size);
    // Looks on a pool where the followed moves are (checkTrashedItems) and takes what it finds;
    // then, when `thenAsk`, asks about the permanent deletion of the receipt's items still in
    // the Trash.
    void lookInTrash(bool thenAsk);
    struct TrashLook;
    // Takes a look's findings into the receipt, the cleaned totals and the tree.
    void takeLook(TrashLook& look);
    // After nodes went back into the tree (`returned`): the figures that follow it.
    void finishReturns(bool returned);
    // Follows moves not on the receipt that may still come back: a single move, the items of a
    // receipt that goes (another one, or none); and the nodes of followed moves only while
    // their tree is held (on screen or among the held results).
    void followMoves(std::vector<TrashedItem> items);
    void dropUnheldMoveNodes();
    // The trees on screen and among the held results, in address order.
    std::vector<const FileTree*> heldTrees() const;
    // Drops the item's nodes whose tree heldTrees_ lacks; false when none is left.
    bool keepHeldNodes(TrashedItem& item) const;
    // With what the look measured of the items together.
    void askPermanentDeletion(const TrashLook& look);
    // The snapshot a job's item is checked against before its move.
    TrashRequest requestFor(const CleanupJob& job) const;

    // Selected items left out of the running cleanup because another of its jobs moves a
    // folder holding them (the job's index): they leave with it.
    std::vector<std::pair<size_t, CleanupItem>> pendingCovered_;
    // The snapshots the running cleanup checks, one per job of pendingCleanup.
    std::vector<TrashRequest> pendingRequests_;
    // The running cleanup job's stop and end, until its result has landed.
    std::shared_ptr<CleanupJobControl> cleanupJob_;
    // Until when the destruction waits for a cleanup job, once a quit set it.
    std::optional<std::chrono::steady_clock::time_point> jobsEnd_;
    std::function<void(std::chrono::milliseconds, std::function<void()>)> runAfter_;
    MinuteTicker* minuteTicker_ = nullptr; // a child

private:
    // Services.
    std::shared_ptr<ModelInteraction> interaction_;
    std::shared_ptr<PreviewPresenter> preview_;
    std::function<Date()> now_;
    std::function<MonotonicTime()> monotonicNow_;
    JobPools* pools_ = nullptr;
    std::function<void(const QString&, const QString&)> notify_;

    // Stored properties, in declaration order.
    Phase phase_ = Phase::idle;
    NodeRef root_;
    OptionalPath scanRootURL_;
    ScanProgress progress_;
    bool isVolumeScan_ = false;
    QString volumeName_;
    int64_t volumeTotalBytes_ = 0;
    int64_t volumeUsedBytes_ = 0;
    SkippedVolumes skippedVolumes_;
    double bytesPerSecond_ = 0;
    double filesPerSecond_ = 0;
    MonotonicTime lastRateSampleDate_;
    int64_t lastRateSampleBytes_ = 0;
    int64_t lastRateSampleFiles_ = 0;
    std::optional<MonotonicTime> scanStartedAt_;
    int scanToken_ = 0;
    Flag currentCancellation_;
    NodeRef focus_;
    NodeRef selection_;
    RecentScans recentScans_;
    CachedResults resultCache_;
    ViewMode viewMode_ = ViewMode::dashboard;
    std::shared_ptr<const Suggestions> cleanupSuggestions_ = std::make_shared<const Suggestions>();
    UuidSet selectedItemIDs_;
    bool isAnalyzingCleanup_ = false;
    CleanupHistory cleanupHistory_;
    OptionalCleanupResult lastCleanupResult_;
    int cleanupToken_ = 0;
    bool isCleaning_ = false;
    int cleaningDone_ = 0;
    int cleaningTotal_ = 0;
    std::vector<CleanupJob> pendingCleanup_;
    ViewMode pendingCleanupSource_ = ViewMode::cleanup;
    NodeRef pendingSingleTrash_;
    bool deletionLookPending_ = false; // a look in the Trash that ends in the question
    int looksRunning_ = 0;
    bool lookAgain_ = false; // asked for while a look ran: once more when it lands
    // The Trash folders (files/) of everything the last whole look followed, as they were then;
    // empty when that look could not vouch for them (one changed within the clock's granule).
    std::vector<std::pair<std::string, std::optional<std::array<int64_t, 4>>>> trashStamps_;
    int64_t trashLooksTaken_ = 0;
    int64_t trashItemsLookedFor_ = 0;
    // Moves of this run not on the receipt that may still come back: single moves and the items
    // of earlier receipts, oldest first, at most CleanupHistoryStore::kMaxMoves.
    std::vector<TrashedItem> followedMoves_;
    std::vector<const FileTree*> heldTrees_; // as the moves' nodes were last checked against
    CategoryAmounts categoryBreakdown_;
    int breakdownToken_ = 0;
    int treeVersion_ = 0;
    QString searchText_;
    int searchFocusRequest_ = 0;
    OptionalTrashNotice trashNotice_;
    int trashNoticeToken_ = 0;
    NodeList largestFiles_;
    int largestToken_ = 0;
    Flag largestCancellation_;
    bool isLoadingLargestFiles_ = false;
    LargeFileFilter largeFileFilter_;
    NodeList selectedLargeFiles_;
    bool showingSelectedLargeFiles_ = false;
    OptionalPath previewURL_;
    NodeRef cleanupScopeNode_;
    // Shared with the analysis that reads it off the main thread, never copied: a user may have
    // ignored tens of thousands of paths. Replaced whole, never changed in place.
    std::shared_ptr<const PathSet> cleanupExclusions_ = std::make_shared<const PathSet>();
    std::optional<MonotonicTime> lastProgressApply_;
    OptionalSeconds currentEtaSeconds_;
    PlanMap uninstallPlans_;
    Flag analysisCancellation_;
    Flag leftoverCancellation_;
    PathSet deselectedLeftovers_;
    // The user's ticks (true) and unticks (false) of cleanup items by path, and the root they
    // and deselectedLeftovers_ belong to.
    std::map<std::string, bool> cleanupChoices_;
    OptionalPath cleanupChoicesRoot_;
    bool reminderDismissed_ = false;
    std::optional<Date> rootScanStarted_;
};

} // namespace sorvek
