/*
 * Computes values the model derives from the scanned tree: whether a rescan reminder is due, a
 * per-category breakdown, the largest files with the user's selection among them, and an alert for
 * newly seen large files. The breakdown and largest-files jobs run on the utility pool and post to
 * the main thread, where a token compare drops the result of any request since replaced; the
 * largest-files job also carries a cancellation flag. The large-file selection holds NodeRefs
 * compared by node identity. The alert check runs wholly off the main thread and hands its text to
 * the notify callback.
 */
#include "ViewModels/SorvekModel.h"

#include "Models/CancellationFlag.h"
#include "Models/FileTree.h"
#include "Models/LargeFileBaselineStore.h"
#include "Models/Pref.h"
#include "Platform/StandardPath.h"
#include "Platform/TrashFolders.h"
#include "Utilities/BoundedTop.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"

#include <QStringList>

#include <algorithm>
#include <unordered_set>

// Rescan reminder, category breakdown, largest files with their selection, and the
// new-large-file alert.

namespace sorvek {

namespace {

// Text after the last '/', or the whole string when there is none: "/a/b" gives "b", "/a/" gives
// "".
std::string lastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// ---- Rescan reminder --------------------------------------------------------------------------

std::optional<int64_t> SorvekModel::reminderInterval(ScanFrequency frequency) {
    // Seconds per interval: daily 86,400, weekly 7 × 86,400 = 604,800, monthly 30 × 86,400 =
    // 2,592,000; manual has none.
    switch (frequency) {
    case ScanFrequency::manual:
        return std::nullopt;
    case ScanFrequency::daily:
        return 86'400;
    case ScanFrequency::weekly:
        return 604'800;
    case ScanFrequency::monthly:
        return 2'592'000;
    }
    // Reached only by a value outside the enumerators.
    return std::nullopt;
}

bool SorvekModel::monthlyReminderDue() const {
    if (!Pref::boolValue(Pref::monthlyScanReminder) || reminderDismissed_)
        return false;
    const std::optional<int64_t> interval = reminderInterval(Pref::currentScanFrequency());
    if (!interval)
        return false;
    // The later of the first recent scan and the last cleanup counts. Example, weekly: a scan 8
    // days ago and a cleanup 3 days ago give 3 days, under 7, so not due; with neither date it is
    // never due.
    std::optional<Date> latest;
    if (!recentScans_.empty())
        latest = recentScans_.front().date;
    if (const auto& cleaned = cleanupHistory_.lastCleanupDate)
        latest = latest ? std::max(*latest, *cleaned) : *cleaned;
    if (!latest)
        return false;
    return now() - *latest >= std::chrono::seconds(*interval);
}

void SorvekModel::scanForReminder() {
    // Dismissed first, then the first recent folder is rescanned, or the user is asked for a
    // folder.
    setReminderDismissed(true);
    if (!recentScans_.empty())
        startScan(recentScans_.front().path, false);
    else
        chooseFolder();
}

// ---- Category breakdown -----------------------------------------------------------------------

void SorvekModel::refreshCategoryBreakdown() {
    if (!root_) {
        // A breakdown of the previous tree must not land after this.
        invalidateCategoryBreakdown();
        setCategoryBreakdown({});
        return;
    }
    // No cancellation here: an outdated breakdown still runs to its end and is dropped by the
    // token compare.
    const int token = ++breakdownToken_;
    pools_->run(JobPools::Priority::utility,
                [self = QPointer<SorvekModel>(this), root = root_, token] {
                    CategoryAmounts result =
                        TreeAccess::read([&] { return StorageCategory::breakdown(*root); });
                    postToMain(self, [token, result = std::move(result)](SorvekModel& m) mutable {
                        if (m.breakdownToken_ == token)
                            m.setCategoryBreakdown(std::move(result));
                    });
                });
}

void SorvekModel::followHoldings() {
    FileTree* tree = root_ ? FileTree::owning(root_.get()) : nullptr;
    uint64_t version = 0;
    // Nothing runs without a tree or pools, or when claimHoldings returns false; otherwise it
    // fills in the version the job stores with.
    if (!tree || !pools_ || !tree->claimHoldings(version))
        return;
    pools_->run(JobPools::Priority::utility, [self = QPointer<SorvekModel>(this), root = root_,
                                              tree, version] {
        FileTree::Holdings holdings = TreeAccess::read([&] { return tree->measureHoldings(); });
        tree->setHoldings(std::move(holdings), version);
        // The version bump lands only if the same root is still shown.
        postToMain(self, [root](SorvekModel& m) {
            if (m.root_ == root)
                m.setTreeVersion(m.treeVersion_ + 1);
        });
    });
}

// ---- Largest files ----------------------------------------------------------------------------

void SorvekModel::refreshLargestFiles() {
    // Cancelled and re-tokened before the root check, so even with no tree a running job stops and
    // its post is dropped.
    if (largestCancellation_)
        largestCancellation_->cancel();
    const int token = ++largestToken_;
    if (!root_) {
        setLargestFiles({});
        setIsLoadingLargestFiles(false);
        return;
    }
    Flag flag = CancellationFlag::make();
    largestCancellation_ = flag;
    setIsLoadingLargestFiles(true);
    pools_->run(JobPools::Priority::utility,
                [self = QPointer<SorvekModel>(this), root = root_, filter = largeFileFilter_, flag,
                 token, clock = now_] {
                    if (flag->isCancelled())
                        return;
                    const Date now = clock();
                    NodeList result = TreeAccess::read([&] {
                        return largestFiles(root, largestFilesLimit, filter, now,
                                            [&flag] { return flag->isCancelled(); });
                    });
                    // A cancelled walk returns an empty list that is still posted, but here every
                    // cancel comes with a new token, so the compare drops it.
                    postToMain(self, [token, result = std::move(result)](SorvekModel& m) mutable {
                        if (m.largestToken_ != token)
                            return;
                        m.setLargestFiles(std::move(result));
                        m.setIsLoadingLargestFiles(false);
                    });
                });
}

SorvekModel::NodeList SorvekModel::largestFiles(const NodeRef& under, int limit,
                                                const LargeFileFilter& filter, Date now,
                                                const std::function<bool()>& isCancelled) {
    // A limit under 1, a null root or a cancelled request gives an empty list.
    if (limit < 1 || !under || isCancelled())
        return {};
    // What lies in a Trash is not offered for a move to the Trash.
    const TrashFolders trash = TrashFolders::current();
    if (trash.holds(under->path()))
        return {};

    const int64_t minimum = filter.minimumSize.rawValue();
    const bool datesMatter = filter.modified != LargeFileFilter::Modified::any;
    // Files modified after this instant are left out. Example: a value of 30 keeps only files
    // untouched for at least 30 days.
    const Date latestModification = now - std::chrono::days(filter.modified.rawValue());
    const std::optional<StorageCategory> category = filter.category;

    // Files by what they take, a linked one at each of its links whichever carries its size;
    // a folder entered for what it holds.
    struct Ranked {
        int64_t bytes;
        const FileNode* node;
    };
    auto larger = [](const Ranked& a, const Ranked& b) { return a.bytes > b.bytes; };
    BoundedTop<Ranked, decltype(larger)> top(limit, larger);
    const FileTree* tree = FileTree::owning(under.get());
    // A linked file counts its link group's size, a folder holding links counts its held bytes,
    // anything else its own size.
    auto takes = [tree](const FileNode& node) {
        if (node.isLinked()) {
            const FileTree::LinkGroup* group = tree ? tree->linkGroup(node.linkGroup()) : nullptr;
            return group ? group->size : node.size();
        }
        return node.holdsLinks() ? FileTree::heldBytes(node) : node.size();
    };
    // Once the top is full, floor is its smallest size, letting later candidates be skipped
    // without an insert.
    int64_t floor = 0;
    uint64_t visited = 0;

    // Depth first without recursion: one frame per open folder, its children in stored order.
    struct Frame {
        const FileNode* folder;
        size_t next;
        StorageCategory::FileContext context;
    };
    // A category context is built only when a category filter is set, from the folder path with a
    // trailing slash.
    auto frameFor = [&](const FileNode* folder) {
        Frame frame{folder, 0, {}};
        if (category) {
            std::string path = folder->path();
            path += '/';
            frame.context = StorageCategory::FileContext::make(path);
        }
        return frame;
    };
    std::vector<Frame> stack{frameFor(under.get())};

    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto children = frame.folder->children();
        if (frame.next == children.size()) {
            stack.pop_back();
            continue;
        }
        const FileNode* child = children[frame.next++];
        // Cancellation is polled every 128 children to keep the check cheap.
        if (++visited % 128 == 0 && isCancelled())
            return {};
        // Aggregate nodes are neither entered nor ranked.
        if (child->isAggregate())
            continue;
        const int64_t size = takes(*child);
        const bool full = int64_t(top.size()) == limit;
        if (child->isDirectory()) {
            if (TrashFolders::mayBeTrashName(child->name()) && trash.isTrashFolder(child->path()))
                continue;
            // A folder too small to matter is never entered; neither could it be kept as a
            // package, so this test may come before asking whether it is one.
            if (size < minimum || (full && floor >= size))
                continue;
            // Packages are ranked as a whole; ordinary folders are entered and never ranked
            // themselves.
            if (!child->isPackage()) {
                stack.push_back(frameFor(child)); // invalidates `frame`
                continue;
            }
        } else if ((full && size <= floor) || size < minimum) {
            continue;
        }
        if (datesMatter) {
            // With a date filter, files without a modification date are left out.
            if (!child->hasModificationDate() || *child->modificationDate() > latestModification)
                continue;
        }
        // frame is still valid here: only the entering path pushes, and it continues at once.
        if (category && frame.context.category(*child) != *category)
            continue;
        top.insert({size, child});
        if (int64_t(top.size()) == limit)
            floor = top.lowest()->bytes;
    }

    // A late cancel returns nothing rather than a partial ranking.
    if (isCancelled())
        return {};
    NodeList result;
    result.reserve(top.size());
    for (const Ranked& ranked : top.sorted())
        result.push_back(refInTree(under, const_cast<FileNode*>(ranked.node)));
    return result;
}

// ---- Large-file selection ---------------------------------------------------------------------

bool SorvekModel::isLargeFileSelected(const NodeRef& node) const {
    // Identity is the raw node pointer, found by a linear scan.
    return std::any_of(selectedLargeFiles_.begin(), selectedLargeFiles_.end(),
                       [&](const NodeRef& n) { return n.get() == node.get(); });
}

void SorvekModel::toggleLargeFile(const NodeRef& node) {
    // Ignored while cleaning, and for null, aggregate, root or detached nodes.
    if (isCleaning_ || !node || node->isAggregate() || !root_ || node == root_ ||
        !isAttached(node.get(), root_.get()))
        return;
    setSelection(node);
    NodeList files = selectedLargeFiles_;
    if (isLargeFileSelected(node))
        std::erase_if(files, [&](const NodeRef& n) { return n.get() == node.get(); });
    else
        files.push_back(node);
    setSelectedLargeFiles(std::move(files));
}

// Empty while cleaning or loading. Paths are standardized so a file already selected under another
// spelling, or listed twice, is not added again.
SorvekModel::NodeList SorvekModel::largeFilesToSelect() const {
    if (isCleaning_ || isLoadingLargestFiles_)
        return {};
    std::unordered_set<std::string> known;
    for (const NodeRef& node : selectedLargeFiles_)
        known.insert(standardizedPath(node->path()));
    NodeList files;
    for (const NodeRef& node : largestFiles_) {
        if (node->isAggregate() || !root_ || node == root_ || !isAttached(node.get(), root_.get()))
            continue;
        if (!known.insert(standardizedPath(node->path())).second)
            continue;
        files.push_back(node);
    }
    return files;
}

void SorvekModel::selectVisibleLargeFiles() {
    if (isCleaning_ || isLoadingLargestFiles_)
        return;
    NodeList files = selectedLargeFiles_;
    for (NodeRef& node : largeFilesToSelect())
        files.push_back(std::move(node));
    setSelectedLargeFiles(std::move(files));
}

void SorvekModel::clearLargeFileSelection() {
    // Unlike reset below, clearing does nothing while cleaning and keeps the filter.
    if (isCleaning_)
        return;
    setSelectedLargeFiles({});
    setShowingSelectedLargeFiles(false);
}

void SorvekModel::resetLargeFileSelection() {
    setSelectedLargeFiles({});
    setShowingSelectedLargeFiles(false);
    setLargeFileFilter(LargeFileFilter{});
}

// ---- New-large-file alert ---------------------------------------------------------------------

void SorvekModel::notifyNewLargeFiles(const NodeRef& root, const std::string& rootPath) {
    // With no root or with the alert off, no job starts.
    if (!root || !Pref::boolValue(Pref::largeFileAlert))
        return;
    const int64_t threshold = Pref::largeFileThresholdBytes();
    // Formatted here, in the unit the user sees now.
    QString thresholdText = Formatting::bytes(threshold);
    // The job captures only copies and the notify callback, with no model pointer.
    pools_->run(
        JobPools::Priority::utility,
        [root, rootPath, threshold, thresholdText = std::move(thresholdText), post = notify_] {
            checkNewLargeFiles(root, rootPath, threshold, thresholdText, post);
        });
}

void SorvekModel::checkNewLargeFiles(
    const NodeRef& root, const std::string& rootPath, int64_t threshold,
    const QString& thresholdText, const std::function<void(const QString&, const QString&)>& post) {
    if (!root)
        return;
    std::vector<std::string> paths;
    TreeAccess::read([&] {
        // Every folder is entered, packages too; parents before children, siblings in order.
        std::vector<const FileNode*> stack{root.get()};
        while (!stack.empty()) {
            const FileNode* node = stack.back();
            stack.pop_back();
            if (!node->isDirectory() && !node->isAggregate() && node->size() >= threshold)
                paths.push_back(node->path());
            const auto children = node->children();
            // Children are pushed in reverse so the first child pops first: A, B, C are pushed C,
            // B, A.
            for (size_t i = children.size(); i-- > 0;)
                stack.push_back(children[i]);
        }
    });
    // The store serialises its read-modify-write, so checks of two roots finishing together
    // both keep their baselines.
    const std::vector<std::string> fresh = LargeFileBaselineStore::newFiles(rootPath, paths);
    // Nothing is posted when no paths came back or there is no callback.
    if (auto notification = newLargeFilesNotification(fresh, thresholdText); notification && post)
        post(notification->first, notification->second);
}

std::optional<std::pair<QString, QString>>
SorvekModel::newLargeFilesNotification(const std::vector<std::string>& fresh,
                                       const QString& thresholdText) {
    if (fresh.empty())
        return std::nullopt;
    const auto n = static_cast<long long>(fresh.size());
    QStringList names;
    // Up to three names. Example: five paths give three names, the count 5 and the trailing
    // suffix; three paths give three names and no suffix.
    for (size_t i = 0; i < std::min<size_t>(fresh.size(), 3); ++i)
        names.push_back(Formatting::displayName(lastComponent(fresh[i])));
    const QString title = L("发现新增大文件");
    const QString body =
        Lfn("%lld 个超过 %@ 的新文件：%@%@",
            {n, thresholdText, names.join(L("、")), n >= 4 ? L(" 等") : QString()});
    return std::pair{title, body};
}

} // namespace sorvek
