#include "ViewModels/SorvekModel.h"

#include "Layout/Treemap.h"
#include "Models/AppLeftovers.h"
#include "Models/CancellationFlag.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/FileTree.h"
#include "Models/IdentityCheck.h"
#include "Models/Pref.h"
#include "Models/RecordedMove.h"
#include "Models/TrashOutcome.h"
#include "Platform/EntrySize.h"
#include "Platform/FileIdentity.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/CleanupJobControl.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/TrashOperations.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

// Moves to the Trash (cleanup runs, single moves, the ticked largest files), the receipt and
// the tree update after them, and permanent deletion from the Trash. Only the file operations
// run in the background; everything else happens on the main thread.

namespace sorvek {

namespace {

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

std::string_view lastPathComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// What a job's move to the Trash takes from the disk by the scan's figures, moved alone. A link
// the scan followed carries what it points to, but moving it moves only the link; a file that
// keeps another link gives its blocks back only with the last one.
int64_t scannedBytes(const CleanupJob& job) {
    if (job.leftover)
        return job.leftover->size;
    return job.item.freedBytes();
}

// The groups of linked files with a link in each node: what the tree settles once they left
// it, or came back. Read access to the tree.
std::vector<uint32_t> linkGroupsIn(const std::vector<NodeRef>& nodes) {
    std::vector<uint32_t> groups;
    for (const NodeRef& node : nodes)
        if (node)
            FileTree::collectLinkGroups(*node, groups);
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

// Gives each group's bytes to the first of its links still in the tree of `anyInTree`. False
// when there was nothing to settle.
bool settleLinks(const FileNode* anyInTree, std::vector<uint32_t> groups) {
    FileTree* tree = anyInTree && !groups.empty() ? FileTree::owning(anyInTree) : nullptr;
    if (!tree)
        return false;
    TreeAccess::write([&] { tree->settleLinks(std::move(groups)); });
    return true;
}

// What left the disk, measured as it arrived in the Trash: the item may have grown since the
// scan. The scan's figure only where nothing was measured.
int64_t movedBytes(const TrashOutcome& outcome, int64_t scanned) {
    return outcome.arrived ? outcome.arrived->bytes : scanned;
}

// Lets a job's progress through to the main thread at most every few frames: each step costs
// the screen a repaint, however many items there are and however fast they go.
class ProgressPace {
public:
    bool due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < kInterval)
            return false;
        last_ = now;
        return true;
    }

private:
    static constexpr std::chrono::milliseconds kInterval{50};
    std::chrono::steady_clock::time_point last_{};
};

std::string jobPath(const CleanupJob& job) {
    if (job.leftover)
        return std::string(withoutTrailingSlashes(job.leftover->url));
    return job.item.node ? job.item.node->path() : std::string();
}

QString jobName(const CleanupJob& job) {
    if (!job.leftover)
        return job.item.displayName;
    return job.item.displayName + QStringLiteral(" — ") +
           Formatting::displayName(lastPathComponent(job.leftover->url));
}

bool sameItems(const std::vector<TrashedItem>& a, const std::vector<TrashedItem>& b,
               bool byName = true) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [&](const TrashedItem& x, const TrashedItem& y) {
            return (!byName || x.name == y.name) && x.request.url == y.request.url &&
                   x.request.fileID == y.request.fileID && x.request.size == y.request.size;
        });
}

// What the cleanup history keeps of a move whose place in the Trash is known: what a later run
// needs to tell it was put back.
std::optional<RecordedMove> recordedMove(const TrashOutcome& outcome, const std::string& from) {
    if (outcome.kind != TrashOutcome::trashed || !outcome.url || !outcome.arrived)
        return std::nullopt;
    RecordedMove move{*outcome.url, from, *outcome.arrived};
    // Only what the history writes: the same after a restart as now.
    move.arrived.mountID.reset();
    move.arrived.changeNs.reset();
    move.arrived.logicalSize.reset();
    return move;
}

// An item of a run that went to the Trash with linked files: how it was measured, and its place
// among the recorded moves where it has one.
struct WentWithLinks {
    FreedSpace::ItemRef space;
    std::optional<uint32_t> record;
};

// What the recorded items freed only together, for the history to take off again with the
// first of them put back. Items without a record cannot tell a put-back.
std::vector<FreedTogether> freedTogether(const std::vector<WentWithLinks>& went) {
    std::vector<FreedSpace::ItemRef> spaces;
    spaces.reserve(went.size());
    for (const WentWithLinks& item : went)
        spaces.push_back(item.space);
    std::vector<FreedTogether> out;
    for (const FreedSpace::Together& files : FreedSpace::together(spaces)) {
        FreedTogether freed{files.bytes, {}};
        for (const uint32_t at : files.items)
            if (went[at].record)
                freed.moves.push_back(*went[at].record);
        if (!freed.moves.empty())
            out.push_back(std::move(freed));
    }
    return out;
}

// A recorded move as an item a look can judge: its place in the Trash, the entry that
// arrived there, where it came from. No scan snapshot: it never returns to a tree.
TrashedItem itemOf(const RecordedMove& move) {
    TrashedItem item;
    item.request.url = move.trashPath;
    item.request.isDirectory = move.arrived.isDirectory;
    item.request.isSymlink = move.arrived.isSymlink;
    item.request.arrived = move.arrived;
    item.originalPath = move.originalPath;
    item.movedBytes = move.arrived.bytes;
    return item;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Jobs whose path lies inside (or is) the path of another job: moving the outer one takes
// them along, so they are left out and their bytes are not counted twice. At one path an item
// goes before a leftover (an item also updates the tree), otherwise the earlier job goes. This
// is decided on the scanned paths before anything moves, so the order of the jobs never
// matters. A link holds what the scan found behind it too: only the link moves, and what lies
// behind it stays where it is. Answers the kept jobs; `covered` gets each left-out item with
// the index of its kept job.
std::vector<CleanupJob> withoutNestedJobs(std::vector<CleanupJob> jobs,
                                          std::vector<std::pair<size_t, CleanupItem>>& covered) {
    std::vector<std::string> paths;
    paths.reserve(jobs.size());
    std::unordered_map<std::string, size_t> atPath;
    for (size_t i = 0; i < jobs.size(); ++i) {
        paths.push_back(jobPath(jobs[i]));
        auto [it, inserted] = atPath.emplace(paths.back(), i);
        if (!inserted && jobs[it->second].leftover && !jobs[i].leftover)
            it->second = i;
    }
    // The outermost job at or above each job's path.
    std::vector<size_t> outer(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        outer[i] = atPath[paths[i]];
        std::string_view up = paths[i];
        for (size_t slash; (slash = up.rfind('/')) != std::string_view::npos && slash > 0;) {
            up = up.substr(0, slash);
            if (auto found = atPath.find(std::string(up)); found != atPath.end())
                outer[i] = found->second;
        }
    }
    std::vector<size_t> keptIndex(jobs.size(), 0);
    std::vector<CleanupJob> kept;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (outer[i] != i)
            continue;
        keptIndex[i] = kept.size();
        kept.push_back(jobs[i]);
    }
    for (size_t i = 0; i < jobs.size(); ++i)
        if (outer[i] != i && !jobs[i].leftover)
            covered.emplace_back(keptIndex[outer[i]], jobs[i].item);
    return kept;
}

} // namespace

// ---- Snapshots and the file operations --------------------------------------------------------

IdentityCheck SorvekModel::verifyIdentity(const TrashRequest& request) {
    return TrashOperations::verifyIdentity(request);
}

TrashOutcome SorvekModel::trash(const TrashRequest& request) {
    return TrashOperations::trash(request);
}

PermanentDeletionOutcome SorvekModel::permanentlyDelete(const TrashedItem& item) {
    return TrashOperations::permanentlyDelete(item);
}

TrashRequest SorvekModel::requestFor(const CleanupJob& job) const {
    if (!job.leftover)
        return TrashRequest::fromNode(*job.item.node, rootScanStarted_);
    const AppLeftover& leftover = *job.leftover;
    TrashRequest request;
    request.url = leftover.url;
    request.isDirectory = leftover.isDirectory;
    request.fileID = leftover.fileID;
    request.size = leftover.size;
    request.modificationDate = leftover.modificationDate;
    // A leftover is recorded as itself, a link as the link: it is checked and moved as such.
    request.isSymlink = leftover.isSymlink;
    request.device = leftover.device;
    request.scanStarted = leftover.scanStarted;
    return request;
}

// ---- Cleanup run ------------------------------------------------------------------------------

void SorvekModel::performCleanup() {
    if (isCleaning_)
        return;
    struct Group {
        QString title;
        std::vector<CleanupItem> items;
        std::function<LocalText(int64_t)> name;
    };
    std::vector<Group> groups;
    for (const CleanupSuggestion& suggestion : *cleanupSuggestions_) {
        Group group{suggestion.title.text(), {}, suggestion.partNamer()};
        for (const CleanupItem& item : suggestion.items)
            if (selectedItemIDs_.contains(item.id))
                group.items.push_back(item);
        if (!group.items.empty())
            groups.push_back(std::move(group));
    }
    if (groups.empty())
        return;

    int preFailures = 0;
    std::vector<CleanupJob> jobs;
    UuidSet ids = selectedItemIDs_;
    for (Group& group : groups) {
        const size_t firstJob = jobs.size();
        for (const CleanupItem& item : group.items) {
            if (!root_ || !item.node || !isAttached(item.node.get(), root_.get())) {
                ids.erase(item.id); // already gone from the tree: dropped without a word
                continue;
            }
            if (item.node->isAggregate() || item.node == root_) {
                ++preFailures;
                continue;
            }
            jobs.push_back({group.title, item, std::nullopt});
            for (AppLeftover& leftover : selectedLeftovers(item))
                jobs.push_back({group.title, item, std::move(leftover)});
        }
        // The receipt names what of the suggestion moved: the items sent less those that stay.
        const int64_t sent = std::count_if(jobs.begin() + ptrdiff_t(firstJob), jobs.end(),
                                           [](const CleanupJob& job) { return !job.leftover; });
        for (size_t i = firstJob; i < jobs.size(); ++i)
            jobs[i].groupName = [name = group.name, sent](int64_t stayed) {
                return name(sent - stayed);
            };
    }
    setSelectedItemIDs(std::move(ids));

    if (jobs.empty()) {
        if (preFailures >= 1)
            presentError(Lfn("有 %lld 项未能删除（可能无权限或正在使用）。", {preFailures}));
        return;
    }
    startCleanup(std::move(jobs), preFailures);
}

void SorvekModel::startCleanup(std::vector<CleanupJob> jobs, int preFailures) {
    pendingCovered_.clear();
    jobs = withoutNestedJobs(std::move(jobs), pendingCovered_);

    setLastCleanupResult(std::nullopt);
    std::vector<TrashRequest> requests;
    std::vector<int64_t> scanned;
    std::vector<FreedSpace::ItemRef> spaces; // the items' linked files, leftovers none
    requests.reserve(jobs.size());
    scanned.reserve(jobs.size());
    spaces.reserve(jobs.size());
    for (const CleanupJob& job : jobs) {
        requests.push_back(requestFor(job));
        scanned.push_back(scannedBytes(job));
        spaces.push_back(job.leftover ? nullptr : job.item.space);
    }
    const MonotonicTime start = monotonicNow_();
    setPreviewURL(std::nullopt);
    const int64_t usedBefore = root_ ? root_->size() : 0;
    const int token = scanToken_;
    pendingCleanup_ = std::move(jobs);
    pendingRequests_ = requests;
    pendingCleanupSource_ = viewMode_;
    setIsCleaning(true);
    setCleaningDone(0);
    setCleaningTotal(int(requests.size()));

    // The nodes each job takes out of the tree: its own, and those it covers.
    std::vector<std::vector<NodeRef>> leaving(pendingCleanup_.size());
    for (size_t i = 0; i < pendingCleanup_.size(); ++i)
        if (!pendingCleanup_[i].leftover)
            leaving[i].push_back(pendingCleanup_[i].item.node);
    for (const auto& [at, item] : pendingCovered_)
        if (at < leaving.size())
            leaving[at].push_back(item.node);

    auto control = std::make_shared<CleanupJobControl>(now_);
    cleanupJob_ = control;
    QPointer<SorvekModel> self(this);
    pools_->run(JobPools::Priority::userInitiated, [self, control, requests = std::move(requests),
                                                    scanned = std::move(scanned), preFailures,
                                                    token, start, usedBefore,
                                                    leaving = std::move(leaving),
                                                    spaces = std::move(spaces)] {
        // Read before anything moves: the tree settles these files once their links left it.
        std::vector<std::vector<uint32_t>> linkGroups;
        TreeAccess::read([&] {
            for (const std::vector<NodeRef>& nodes : leaving)
                linkGroups.push_back(linkGroupsIn(nodes));
        });
        std::vector<TrashOutcome> outcomes;
        outcomes.reserve(requests.size());
        int64_t moved = 0;
        FreedSpace::Sum together; // as the receipt counts it
        std::vector<RecordedMove> recorded;
        std::vector<WentWithLinks> withLinks;
        ProgressPace pace;
        // One batch: the way to each Trash is checked and its folders opened once.
        TrashOperations::MoveBatch batch;
        for (size_t i = 0; i < requests.size() && !control->isStopped(); ++i) {
            outcomes.push_back(batch.trash(requests[i]));
            const TrashOutcome& outcome = outcomes.back();
            if (outcome.kind == TrashOutcome::trashed)
                moved += movedBytes(outcome, scanned[i]) + together.addMeasured(spaces[i]);
            auto move = recordedMove(outcome, requests[i].url);
            if (outcome.kind == TrashOutcome::trashed && spaces[i])
                withLinks.push_back(
                    {spaces[i], move ? std::optional(uint32_t(recorded.size())) : std::nullopt});
            if (move)
                recorded.push_back(std::move(*move));
            if (pace.due())
                postToMain(
                    self, [done = int(i + 1)](SorvekModel& model) { model.setCleaningDone(done); });
        }
        control->finish(moved, std::move(recorded), freedTogether(withLinks));
        postToMain(self, [outcomes, preFailures, token, start, usedBefore,
                          linkGroups = std::move(linkGroups)](SorvekModel& model) mutable {
            model.setCleaningDone(int(outcomes.size()));
            model.finishCleanup(outcomes, preFailures, token, start, usedBefore,
                                std::move(linkGroups));
        });
        control->end();
    });
}

bool SorvekModel::stopCleanupJobs(std::chrono::milliseconds waitFor) {
    if (!cleanupJob_)
        return true;
    cleanupJob_->stop();
    return cleanupJob_->waitForEnd(std::chrono::steady_clock::now() + waitFor);
}

// ---- Receipt and tree update ------------------------------------------------------------------

void SorvekModel::finishCleanup(std::vector<TrashOutcome> outcomes, int preFailures, int token,
                                MonotonicTime start, int64_t usedBefore,
                                std::vector<std::vector<uint32_t>> linkGroups) {
    const ViewMode source = pendingCleanupSource_;
    const auto control = std::exchange(cleanupJob_, nullptr);
    const std::vector<CleanupJob> jobs = std::exchange(pendingCleanup_, {});
    const std::vector<TrashRequest> requests = std::exchange(pendingRequests_, {});
    const auto covered = std::exchange(pendingCovered_, {});

    int64_t trashedBytes = 0;
    int64_t itemCount = 0;
    int64_t fileCount = 0;
    int64_t untracked = 0;
    // What the folder holds less is what the tree holds less once the linked files that lost a
    // link are settled: as a rescan finds it.
    const int64_t rootBefore = root_ ? root_->size() : 0;
    // Save that a followed link moves alone: what lies behind it stays on the disk.
    int64_t behindLinks = 0;
    auto leave = [&](const NodeRef& node) {
        if (node->isSymlink() && root_ && isAttached(node.get(), root_.get()))
            behindLinks += node->size();
        removeFromTree(node);
    };
    std::vector<uint32_t> leftLinks;
    // Items moved together free the files whose links they all take, each measured alone.
    FreedSpace::Sum together;
    // Per group, in order of first appearance: the job that names it and its bytes; and per
    // group title, how many of its items stayed.
    struct Group {
        const CleanupJob* job;
        size_t first; // its place in order of first appearance
        int64_t bytes = 0;
        int64_t items = 0;
    };
    std::vector<Group> details;
    std::map<QString, int64_t> stayed;
    std::vector<TrashedItem> trashedItems;
    std::vector<WentWithLinks> withLinks; // their places in trashedItems
    std::vector<CleanupFailure> failures;
    UuidSet ids = selectedItemIDs_;

    // Items left out because job `at` covers them leave with it: out of the selection, and out
    // of the tree (noted in `removed`, when given) when a leftover (which touches no node) took
    // their folder along.
    auto takeCovered = [&](size_t at, NodeList* removed) {
        for (const auto& [coverer, item] : covered) {
            if (coverer != at)
                continue;
            ids.erase(item.id);
            if (item.node && isAttached(item.node.get(), root_.get())) {
                leave(item.node);
                if (removed)
                    removed->push_back(item.node);
            }
        }
    };

    // What could not be moved at all (an item moved but kept in the Trash for good did move).
    int64_t notMoved = preFailures;
    const size_t paired = std::min(jobs.size(), outcomes.size());
    for (size_t i = 0; i < paired; ++i) {
        const CleanupJob& job = jobs[i];
        const TrashOutcome& outcome = outcomes[i];
        const NodeRef& node = job.item.node;
        if (outcome.kind != TrashOutcome::trashed && !job.leftover)
            ++stayed[job.groupTitle];
        if (outcome.kind == TrashOutcome::failed || outcome.kind == TrashOutcome::replaced)
            ++notMoved;
        switch (outcome.kind) {
        case TrashOutcome::trashed: {
            // Measured alone as it arrived, with the files whose other links went before it.
            int64_t size = movedBytes(outcome, scannedBytes(job));
            if (!job.leftover)
                size += together.addMeasured(job.item.space);
            trashedBytes += size;
            ++itemCount;
            auto detail = std::find_if(details.begin(), details.end(), [&](const Group& d) {
                return d.job->groupTitle == job.groupTitle;
            });
            if (detail == details.end())
                detail = details.insert(details.end(), Group{&job, details.size()});
            detail->bytes += size;
            ++detail->items;
            const int64_t filesBefore = fileCount;
            std::optional<size_t> tracked;
            NodeList removed;
            if (!outcome.note.isEmpty()) {
                // Moved, but it stays in the Trash for good: listed with why, never deleted.
                failures.push_back({QUuid::createUuid(), jobName(job), jobPath(job), outcome.note});
            } else if (!outcome.url) {
                ++untracked;
            } else {
                TrashRequest inTrash = i < requests.size() ? requests[i] : requestFor(job);
                std::string from = std::exchange(inTrash.url, *outcome.url);
                inTrash.arrived = outcome.arrived;
                tracked = trashedItems.size();
                TrashedItem& moved = trashedItems.emplace_back();
                moved.name = jobName(job);
                moved.request = std::move(inTrash);
                moved.originalPath = std::move(from);
                moved.detail = int(detail->first);
                if (i < linkGroups.size())
                    moved.linkGroups = linkGroups[i];
            }
            if (job.leftover) {
                // The application's next plan must look again.
                AppLeftovers::invalidate(node->path());
            } else {
                // A link is one entry, whatever it points to.
                fileCount += node->isSymlink() ? 1 : descendantFileCount(*node);
                if (node->parent())
                    removed.push_back(node);
                leave(node);
                ids.erase(job.item.id);
            }
            // Behind a moved link nothing moved: it only leaves the tree with the link.
            takeCovered(i, &removed);
            if (i < linkGroups.size())
                leftLinks.insert(leftLinks.end(), linkGroups[i].begin(), linkGroups[i].end());
            if (!job.leftover && job.item.space) {
                withLinks.push_back(
                    {job.item.space, tracked ? std::optional(uint32_t(*tracked)) : std::nullopt});
                if (tracked)
                    trashedItems[*tracked].space = job.item.space;
            }
            if (tracked) {
                TrashedItem& item = trashedItems[*tracked];
                item.movedBytes = size;
                item.fileCount = fileCount - filesBefore;
                item.removedNodes = std::move(removed);
            }
            break;
        }
        case TrashOutcome::failed:
            failures.push_back({QUuid::createUuid(), jobName(job), jobPath(job), outcome.reason});
            break;
        case TrashOutcome::missing:
            // Gone from the disk since the scan: it leaves the folder's figure with the tree.
            if (!job.leftover) {
                leave(node);
                ids.erase(job.item.id);
            }
            takeCovered(i, nullptr);
            if (i < linkGroups.size())
                leftLinks.insert(leftLinks.end(), linkGroups[i].begin(), linkGroups[i].end());
            break;
        case TrashOutcome::replaced:
            if (!job.leftover) {
                ids.erase(job.item.id);
                recordCleanupChoice(job.item, false); // not ticked again by a re-analysis
                NodeList largeFiles = selectedLargeFiles_;
                if (std::erase(largeFiles, node) > 0)
                    setSelectedLargeFiles(std::move(largeFiles));
            }
            failures.push_back(
                {QUuid::createUuid(), jobName(job), jobPath(job),
                 lookedUp(LKey("自扫描后已被替换成别的文件或文件夹，未删除；请重新扫描后再清理"))});
            break;
        }
    }
    if (preFailures > 0)
        failures.push_back({QUuid::createUuid(), LocalText::built([preFailures] {
                                return Lfn("%lld 项", {preFailures});
                            }),
                            std::string(), lookedUp(LKey("扫描根或聚合占位不可删除"))});
    setSelectedItemIDs(std::move(ids));
    // The jobs' tree, which need not be the one on screen any more.
    const auto inJobsTree =
        std::find_if(jobs.begin(), jobs.end(), [](const CleanupJob& job) { return job.item.node; });
    if (inJobsTree != jobs.end() && settleLinks(inJobsTree->item.node.get(), std::move(leftLinks)))
        treeSettled();
    const int64_t removedBytes =
        std::max<int64_t>(rootBefore - (root_ ? root_->size() : 0) - behindLinks, 0);

    // Recorded once, from the run's own figures: a stopped run may have recorded itself.
    if (auto history = control ? control->recordHistory() : std::nullopt)
        setCleanupHistory(*history);
    if (trashedBytes >= 1) {
        if (Pref::boolValue(Pref::notifyCleanupDone)) {
            const auto [title, body] = cleanupDoneNotification(trashedBytes, notMoved);
            notify_(title, body);
        }
    }

    // Shown once the run has ended: the progress and its spinner must not go on behind it.
    QString failed;
    if (itemCount == 0 || token != scanToken_) {
        if (!failures.empty()) {
            // Named by their place, as the receipt lists them: the items of one suggestion
            // often share a name.
            // In the order of their paths, as a file manager lists them.
            std::vector<const CleanupFailure*> byPath;
            for (const CleanupFailure& failure : failures)
                byPath.push_back(&failure);
            std::stable_sort(
                byPath.begin(), byPath.end(),
                [](const CleanupFailure* a, const CleanupFailure* b) { return a->path < b->path; });
            QStringList lines;
            for (const CleanupFailure* failure : byPath)
                lines << Lf("%@：%@", {failure->path.empty() ? failure->name.text()
                                                             : Formatting::tildePath(failure->path),
                                       failure->reason.text()});
            failed = lines.join(QLatin1Char('\n'));
        }
    } else {
        if (source == ViewMode::largest && viewMode_ != ViewMode::cleanup)
            setViewMode(ViewMode::cleanup);
        if (scanRootURL_)
            queryVolumeInfo(*scanRootURL_);
        std::stable_sort(details.begin(), details.end(),
                         [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
        CleanupResult receipt;
        receipt.id = QUuid::createUuid();
        receipt.trashedBytes = trashedBytes;
        receipt.fileCount = fileCount;
        receipt.itemCount = itemCount;
        receipt.duration = std::chrono::duration<double>(monotonicNow_() - start).count();
        for (size_t i = paired; i < jobs.size(); ++i)
            stayed[jobs[i].groupTitle] += jobs[i].leftover ? 0 : 1;
        std::vector<int> row(details.size());
        for (const Group& group : details) {
            const CleanupJob& job = *group.job;
            row[group.first] = int(receipt.details.size());
            receipt.details.push_back(
                {job.groupName ? job.groupName(stayed[job.groupTitle]) : LocalText(job.groupTitle),
                 group.bytes, group.items});
        }
        for (TrashedItem& item : trashedItems)
            item.detail = row[size_t(item.detail)];
        std::vector<FreedSpace::ItemRef> spaces;
        for (const WentWithLinks& item : withLinks)
            spaces.push_back(item.space);
        receipt.countKeptFiles(spaces);
        // Counted with the last of their items to go: its move completed them.
        for (const FreedSpace::Together& files : FreedSpace::together(spaces)) {
            CleanupResult::FreedTogether kept{files.bytes, {}, {}};
            if (auto last = withLinks[files.items.back()].record)
                kept.carriedBy = *last;
            for (const uint32_t at : files.items)
                if (withLinks[at].record)
                    kept.items.push_back(*withLinks[at].record);
            if (!kept.items.empty())
                receipt.together.push_back(std::move(kept));
        }
        receipt.usedBefore = usedBefore;
        receipt.usedAfter = std::max<int64_t>(usedBefore - removedBytes, 0);
        receipt.isVolume = isVolumeScan_;
        if (isVolumeScan_) {
            receipt.totalCapacity = volumeTotalBytes_;
            receipt.systemUsedAfter = volumeUsedBytes_;
            receipt.systemAvailableAfter =
                std::max<int64_t>(volumeTotalBytes_ - volumeUsedBytes_, 0);
        }
        receipt.trashedItems = std::move(trashedItems);
        receipt.failures = std::move(failures);
        receipt.untrackedTrashCount = untracked;
        setLastCleanupResult(std::move(receipt));
    }

    setIsCleaning(false);
    if (!failed.isEmpty())
        presentError(failed);
    analyzeCleanup();
    refreshCategoryBreakdown();
    refreshLargestFiles();
}

int64_t SorvekModel::descendantFileCount(const FileNode& node) {
    int64_t count = 0;
    std::vector<const FileNode*> pending{&node};
    while (!pending.empty()) {
        const FileNode* at = pending.back();
        pending.pop_back();
        if (!at->isDirectory()) {
            count += at->isAggregate() ? at->aggregatedCount() : 1;
            continue;
        }
        for (const FileNode* child : at->children())
            pending.push_back(child);
    }
    return count;
}

bool SorvekModel::detach(FileNode& node) {
    FileNode* parent = node.parent();
    if (!parent)
        return false;
    auto siblings = parent->children();
    if (std::find(siblings.begin(), siblings.end(), &node) == siblings.end())
        return false;
    node.removeFromParent();
    return true;
}

void SorvekModel::removeFromTree(const NodeRef& node) {
    if (!node || !node->parent())
        return;
    FileNode* formerParent = node->parent();
    const std::string path = node->path();
    if (!TreeAccess::write([&] { return detach(*node); }))
        return;
    // A new item at the same place later is not the one the user ticked or unticked.
    forgetCleanupChoices(path);
    removeFromHeldResults(*node, path);

    NodeList stillThere;
    for (const NodeRef& file : selectedLargeFiles_)
        if (isAttached(file.get(), root_.get()))
            stillThere.push_back(file);
    setSelectedLargeFiles(std::move(stillThere));
    setPreviewURL(std::nullopt);

    auto inRemoved = [&](const NodeRef& shown) {
        for (const FileNode* at = shown.get(); at; at = at->parent())
            if (at == node.get())
                return true;
        return false;
    };
    const NodeRef parentRef = refInTree(node, formerParent);
    if (focus_ && inRemoved(focus_))
        setFocus(parentRef);
    // The selection stays in the folder on screen: a node moved from the largest files may lie
    // anywhere in the tree, and its parent elsewhere is not what the screen shows.
    NodeRef chosen = selection_;
    if (chosen && inRemoved(chosen))
        chosen = !focus_ || isAttached(formerParent, focus_.get()) ? parentRef : focus_;
    // A folder the move emptied is listed no more, so it is no longer chosen: the nearest
    // folder above it still listed, or the one shown, is.
    while (chosen && chosen != focus_ && !Treemap::isListed(*chosen) && chosen->parent() &&
           isAttached(formerParent, chosen.get()))
        chosen = refInTree(chosen, chosen->parent());
    if (chosen != selection_)
        setSelection(std::move(chosen));
    setTreeVersion(treeVersion_ + 1);
}

void SorvekModel::treeSettled() {
    followHeldResultSizes();
    setTreeVersion(treeVersion_ + 1);
}

std::optional<int64_t> SorvekModel::returnToTree(const TrashedItem& item) {
    if (!root_)
        return std::nullopt;
    const int64_t before = root_->size();
    bool any = false;
    int64_t behindLinks = 0; // the "after" figure never lost what a followed link led to
    for (const NodeRef& node : item.removedNodes) {
        // Only into the tree on screen, under the folder it left, where that still stands.
        FileNode* parent = node ? node->formerParent() : nullptr;
        if (!parent || !isAttached(parent, root_.get()) ||
            !TreeAccess::write([&] { return FileTree::putBack(*node); }))
            continue;
        any = true;
        if (node->isSymlink())
            behindLinks += node->size();
        // Put back by hand: a new analysis lists it again, unticked.
        cleanupChoices_[node->path()] = false;
    }
    if (!any)
        return std::nullopt;
    // Its linked files count where a rescan counts them: once, at their first link.
    settleLinks(root_.get(), item.linkGroups);
    return root_->size() - before - behindLinks;
}

// ---- Single moves -----------------------------------------------------------------------------

void SorvekModel::moveToTrash(const NodeRef& node) {
    auto refused = [&] {
        return !node || node->isAggregate() || node == root_ || !root_ ||
               !isAttached(node.get(), root_.get()) || isCleaning_;
    };
    if (refused()) {
        interaction_->beep();
        return;
    }
    if (!confirmTrash(node))
        return;
    // Results queued meanwhile may have changed the tree or started another move.
    if (refused()) {
        interaction_->beep();
        return;
    }
    const TrashRequest request = TrashRequest::fromNode(*node, rootScanStarted_);
    const int token = scanToken_;
    pendingSingleTrash_ = node;
    setIsCleaning(true);
    setCleaningDone(0);
    setCleaningTotal(1);

    auto control = std::make_shared<CleanupJobControl>();
    cleanupJob_ = control;
    QPointer<SorvekModel> self(this);
    pools_->run(JobPools::Priority::userInitiated, [self, request, token, control, node] {
        // Read before it moves: what it frees alone, and the linked files the tree settles
        // once their link left it.
        int64_t alone = 0;
        std::vector<uint32_t> linkGroups;
        TreeAccess::read([&] {
            alone = FreedSpace::alone(*node, FreedSpace::measure({node.get()}).front());
            linkGroups = linkGroupsIn({node});
        });
        // Stopped before it began: the item stays where it is.
        std::optional<TrashOutcome> outcome;
        if (!control->isStopped())
            outcome = trash(request);
        control->finish();
        postToMain(self, [outcome, token, alone,
                          linkGroups = std::move(linkGroups)](SorvekModel& model) mutable {
            if (outcome) {
                model.finishSingleTrash(*outcome, token, alone, std::move(linkGroups));
            } else {
                model.cleanupJob_.reset();
                model.pendingSingleTrash_.reset();
                model.setIsCleaning(false);
            }
        });
        control->end();
    });
}

bool SorvekModel::confirmTrash(const NodeRef& node) {
    // The figure says what the move frees: a file with a link that stays frees nothing. Its
    // measure walks the folder, a million links in a large snapshot, so it is made on a pool
    // while the question shows, and again when the tree changes under it.
    auto lines = [node](const QString& figure, int64_t kept) {
        QStringList text;
        text << Formatting::tildePath(node->path()) << figure;
        if (kept > 0)
            text << Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {kept});
        if (node->isSymlink())
            text << L("这是一个符号链接：只会移走链接本身，不动它指向的内容。");
        text << L("可随时从废纸篓恢复。");
        return text.join(QLatin1Char('\n'));
    };
    ModelAlert alert;
    alert.style = ModelAlert::Style::warning;
    alert.title = Lf("将「%@」移到废纸篓？", {node->displayName()});
    alert.message = lines(L("正在计算移走后可释放的空间…"), 0);
    alert.fill = std::make_shared<AlertFill>();
    alert.buttons = {L("移到废纸篓"), L("取消")};
    // Return and an interaction that cannot ask both change nothing.
    alert.defaultButton = 1;
    alert.cancelButton = 1;

    struct Measure {
        int64_t freed = 0;
        int64_t files = 0;
        int64_t kept = 0;
    };
    // The number of the last measure asked for: only it fills the question; none once answered.
    auto asking = std::make_shared<std::atomic<int>>(0);
    std::function<void()> measure = [this, node, fill = alert.fill, asking, lines] {
        const int asked = ++*asking;
        const int token = scanToken_;
        const int version = treeVersion_;
        QPointer<SorvekModel> self(this);
        pools_->run(JobPools::Priority::userInitiated, [self, node, fill, asking, asked, token,
                                                        version, lines] {
            if (*asking != asked)
                return; // answered, or the tree changed, meanwhile
            const Measure m = TreeAccess::read([&] {
                Measure made;
                FreedSpace::Sum sum;
                const FreedSpace::ItemRef measured = FreedSpace::measure({node.get()}).front();
                sum.add(*node, measured);
                made.freed = sum.bytes();
                // Names, as the figure beside it counts them and the receipt will.
                made.kept = measured ? measured->keptLinks : 0;
                made.files = node->isDirectory() ? descendantFileCount(*node) : 1;
                return made;
            });
            postToMain(self, [node, fill, asking, asked, token, version, lines,
                              m](SorvekModel& model) {
                // A later measure follows a change of the tree: this one says nothing.
                if (*asking != asked || token != model.scanToken_ || version != model.treeVersion_)
                    return;
                const QString figure =
                    node->isSymlink() ? Formatting::bytes(FileTree::fileBytes(*node))
                    : node->isDirectory()
                        ? Lfn("%@ · %lld 个文件", {Formatting::bytes(m.freed), m.files})
                        : Formatting::bytes(m.freed);
                fill->fill(lines(figure, m.kept));
            });
        });
    };
    // The tree changed under the open question (a put-back, a settle): measured again.
    const QMetaObject::Connection changed =
        connect(this, &SorvekModel::treeVersionChanged, this, [fill = alert.fill, measure] {
            fill->unfill();
            measure();
        });
    measure();
    const int answer = interaction_->runAlert(alert);
    disconnect(changed);
    *asking = -1;
    const bool known = alert.fill->isFilled();
    alert.fill->onChange({});
    // Only a figure the user saw is answered.
    return answer == 0 && known;
}

void SorvekModel::finishSingleTrash(TrashOutcome outcome, int token, int64_t alone,
                                    std::vector<uint32_t> linkGroups) {
    cleanupJob_.reset();
    const NodeRef node = std::exchange(pendingSingleTrash_, nullptr);
    setIsCleaning(false);
    if (!node)
        return;
    switch (outcome.kind) {
    case TrashOutcome::failed:
        interaction_->beep();
        presentError(Lf("无法移到废纸篓：%@", {outcome.reason.text()}));
        return;
    case TrashOutcome::replaced:
        interaction_->beep();
        presentError(L("该项目自扫描后已被替换成别的文件或目录，未删除。请重新扫描后再操作。"));
        return;
    case TrashOutcome::trashed:
    case TrashOutcome::missing:
        break;
    }
    if (token != scanToken_)
        return; // another result is on screen
    const QString name = node->displayName();
    // What left, as the move measured it; the scan's figure only where nothing was measured.
    const int64_t size = outcome.arrived ? outcome.arrived->bytes : alone;
    if (outcome.kind == TrashOutcome::trashed && outcome.url) {
        // Followed like a cleanup's item, for the tree only: a single move is no cleanup and
        // never counted in the cleaned totals.
        TrashedItem moved;
        moved.name = name;
        moved.request = TrashRequest::fromNode(*node, rootScanStarted_);
        moved.originalPath = std::exchange(moved.request.url, *outcome.url);
        moved.request.arrived = outcome.arrived;
        moved.movedBytes = size;
        moved.linkGroups = linkGroups;
        removeFromTree(node);
        if (node->formerParent())
            moved.removedNodes = {node};
        followMoves({std::move(moved)});
    } else {
        removeFromTree(node);
    }
    // The files that kept a link in the tree count there now, as a rescan finds them.
    if (settleLinks(node.get(), std::move(linkGroups)))
        treeSettled();
    if (!cleanupSuggestions_->empty())
        analyzeCleanup();
    refreshCategoryBreakdown();
    refreshLargestFiles();
    if (outcome.kind != TrashOutcome::trashed)
        return;
    showTrashNotice(name, size);
    if (!outcome.note.isEmpty())
        presentError(outcome.note.text());
}

void SorvekModel::showTrashNotice(const QString& name, int64_t size) {
    const int generation = ++trashNoticeToken_;
    setTrashNotice(TrashNotice{QUuid::createUuid(), name, size});
    QPointer<SorvekModel> self(this);
    auto clear = [self, generation] {
        if (self && self->trashNoticeToken_ == generation)
            self->setTrashNotice(std::nullopt);
    };
    constexpr std::chrono::milliseconds shownFor(5000);
    if (runAfter_)
        runAfter_(shownFor, std::move(clear));
    else
        QTimer::singleShot(shownFor, this, std::move(clear));
}

void SorvekModel::dismissTrashNotice() {
    ++trashNoticeToken_;
    setTrashNotice(std::nullopt);
}

std::pair<QString, QString> SorvekModel::cleanupDoneNotification(int64_t trashedBytes,
                                                                 int64_t notMoved) {
    const QString bytes = Formatting::bytes(trashedBytes);
    return {L("清理完成"), notMoved > 0
                               ? Lfn("已移到废纸篓 %@ · %lld 项未能删除", {bytes, notMoved})
                               : Lf("已移到废纸篓 %@ · 清空废纸篓后即可释放", {bytes})};
}

void SorvekModel::moveSelectedLargeFilesToTrash() {
    if (isCleaning_)
        return;
    auto movable = [&](const NodeRef& node) {
        return node && root_ && !node->isAggregate() && node != root_ &&
               isAttached(node.get(), root_.get());
    };
    NodeList chosen;
    for (const NodeRef& node : selectedLargeFiles_)
        if (movable(node))
            chosen.push_back(node);
    if (chosen.size() != selectedLargeFiles_.size())
        setSelectedLargeFiles(chosen);
    if (chosen.empty())
        return;

    // What the move gives back, as the receipt will count it: a followed link, nothing; a file
    // with a link that stays, nothing. Files only: nothing to walk. Each line says what it adds,
    // so the lines add up to the total: a file ticked at two links counts on the line of the
    // link that brings its last one.
    std::vector<const FileNode*> nodes;
    for (const NodeRef& node : chosen)
        nodes.push_back(node.get());
    const std::vector<FreedSpace::ItemRef> measured = FreedSpace::measure(nodes);
    FreedSpace::Sum sum;
    QStringList entries;
    for (size_t i = 0; i < chosen.size(); ++i)
        entries << Formatting::bytes(sum.add(*chosen[i], measured[i])) + QStringLiteral("  ") +
                       Formatting::tildePath(chosen[i]->path());
    const int64_t total = sum.bytes();
    const int64_t linked = sum.keptFiles();
    ModelAlert alert;
    alert.style = ModelAlert::Style::warning;
    alert.title = Lfn("将所选 %lld 项移到废纸篓？", {chosen.size()});
    alert.message =
        Lf("共 %@。请检查以下全部项目，包含其他筛选条件下保留的选择。可随时从废纸篓恢复。",
           {Formatting::bytes(total)});
    // The total is less than the listed sizes: say why.
    if (linked > 0)
        alert.message +=
            QLatin1Char('\n') + Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {linked});
    alert.accessoryText = entries.join(QStringLiteral("\n\n"));
    alert.buttons = {L("移到废纸篓"), L("取消")};
    // Return and an interaction that cannot ask both change nothing.
    alert.defaultButton = 1;
    alert.cancelButton = 1;
    if (interaction_->runAlert(alert) != 0)
        return;
    // The answer covers exactly the listed items in the tree they were listed from.
    if (isCleaning_ || !std::all_of(chosen.begin(), chosen.end(), movable)) {
        interaction_->beep();
        return;
    }

    std::vector<CleanupJob> jobs;
    jobs.reserve(chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        const NodeRef& node = chosen[i];
        CleanupItem item{QUuid::createUuid(), node, node->displayName(), std::nullopt, measured[i]};
        if (node->isPackage())
            item.iconPath = node->path();
        jobs.push_back({L("手动选择"), std::move(item), std::nullopt,
                        [](int64_t) { return LocalText::built([] { return L("手动选择"); }); }});
    }
    startCleanup(std::move(jobs), 0);
}

// ---- Permanent deletion -----------------------------------------------------------------------

void SorvekModel::permanentlyDeleteTrashedItems() {
    lookInTrash(true);
}

void SorvekModel::checkTrashedItems() {
    lookInTrash(false);
}

// One look in the Trash: the moves looked at and where each is now, by position.
struct SorvekModel::TrashLook {
    using Whereabouts = TrashOperations::Whereabouts;
    // A Trash's files/ folder as a look found it: device, inode, change and modification times;
    // none where it is not there.
    using Stamp = std::optional<std::array<int64_t, 4>>;
    using Stamps = std::vector<std::pair<std::string, Stamp>>;
    struct Part {
        // What a look needs of each: no name, no nodes (hasNodes tells whether it has any).
        std::vector<TrashedItem> items;
        std::vector<bool> hasNodes;
        std::vector<Whereabouts> places;
        std::vector<bool> asScanned; // restored as the scan saw it, with nodes to put back
    };
    // A receipt may list thousands of items: a look copies only what it reads of them.
    static Part partOf(const std::vector<TrashedItem>& items) {
        Part part;
        part.items.reserve(items.size());
        part.hasNodes.reserve(items.size());
        for (const TrashedItem& item : items) {
            TrashedItem& copy = part.items.emplace_back();
            copy.request = item.request;
            copy.originalPath = item.originalPath;
            copy.leftTrash = item.leftTrash;
            part.hasNodes.push_back(!item.removedNodes.empty());
        }
        return part;
    }
    QUuid receiptID;
    Part receipt;  // the receipt's trashed items
    Part followed; // followedMoves_ as the look began
    // The cleanup history's items and where each is: the totals follow them.
    std::vector<RecordedMove> records;
    std::vector<Whereabouts> recordPlaces;
    bool thenAsk = false;
    // When asking: what deleting the receipt's items found in the Trash as they arrived gives
    // back, measured together (two links of one file among them free it once), and their places.
    int64_t together = 0;
    std::vector<std::string> measuredTogether;
    // The receipt's items a deletion would refuse (no longer what arrived there), sorted.
    std::vector<std::string> replacedInTrash;
    // The Trash folders as the last whole look found them, and as this one does: where none
    // changed, nothing of them can have left the Trash and the items are not looked for.
    Stamps before, stamps;
    bool unchanged = false;
    int64_t lookedFor = 0;

    // The files/ folders of every item followed, each once, with what they are now. Only a
    // folder last changed before this look's instant vouches for what a later one finds the
    // same (time stamps are coarse): otherwise there is nothing to compare with next time.
    bool readStamps() {
        std::vector<std::string> folders;
        auto add = [&](const std::string& path) {
            folders.push_back(path.substr(0, path.rfind('/')));
        };
        for (const Part* part : {&receipt, &followed})
            for (const TrashedItem& item : part->items)
                if (!item.leftTrash)
                    add(item.request.url);
        for (const RecordedMove& record : records)
            add(record.trashPath);
        // The items themselves count too: another list in the same folders is looked for.
        size_t items = 0;
        for (const std::string& folder : folders)
            items = items * 31 + std::hash<std::string>{}(folder);
        for (const Part* part : {&receipt, &followed})
            for (const TrashedItem& item : part->items)
                items = items * 31 + std::hash<std::string>{}(item.request.url);
        for (const RecordedMove& record : records)
            items = items * 31 + std::hash<std::string>{}(record.trashPath);
        stamps.emplace_back(std::string(),
                            std::array<int64_t, 4>{int64_t(folders.size()), int64_t(items), 0, 0});
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        const Date now = FileIdentity::clockNow();
        bool vouched = true;
        for (std::string& folder : folders) {
            Stamp stamp;
            if (auto id = FileIdentity::of(AT_FDCWD, folder.c_str()); id && id->isDirectory()) {
                const int64_t changed = id->changeNs.value_or(0);
                const int64_t modified = id->modificationNs.value_or(0);
                vouched = vouched && id->changeNs && FileIdentity::stampedBefore(changed, now);
                stamp = std::array<int64_t, 4>{int64_t(id->device), int64_t(id->inode), changed,
                                               modified};
            }
            stamps.emplace_back(std::move(folder), stamp);
        }
        return vouched;
    }

    // On a pool: each item looked at once, however many of the lists hold it.
    void run() {
        records = CleanupHistoryStore::moves();
        const bool vouched = readStamps();
        if (!thenAsk && !before.empty() && stamps == before) {
            unchanged = true;
            return;
        }
        if (!vouched)
            stamps.clear();
        TrashDirectories trashes;
        MoveIndex<Whereabouts> seen;
        for (Part* part : {&receipt, &followed}) {
            part->places.reserve(part->items.size());
            part->asScanned.reserve(part->items.size());
            for (size_t i = 0; i < part->items.size(); ++i) {
                const TrashedItem& item = part->items[i];
                lookedFor += item.leftTrash ? 0 : 1;
                bool replaced = false;
                const Whereabouts place =
                    item.leftTrash ? Whereabouts::gone
                                   : TrashOperations::whereabouts(item, trashes, &replaced);
                if (thenAsk && part == &receipt && replaced)
                    replacedInTrash.push_back(item.request.url);
                part->places.push_back(place);
                part->asScanned.push_back(place == Whereabouts::restored && part->hasNodes[i] &&
                                          TrashOperations::backAsScanned(item));
                if (item.request.arrived && !item.leftTrash)
                    seen.add(item.request.url, *item.request.arrived, place);
            }
        }
        if (thenAsk) {
            std::sort(replacedInTrash.begin(), replacedInTrash.end());
            for (size_t i = 0; i < receipt.items.size(); ++i) {
                const TrashRequest& request = receipt.items[i].request;
                const bool refused =
                    std::binary_search(replacedInTrash.begin(), replacedInTrash.end(), request.url);
                const auto now = receipt.places[i] == Whereabouts::inTrash && !refused
                                     ? FileIdentity::of(AT_FDCWD, request.url.c_str())
                                     : std::nullopt;
                // Still what arrived, as far as the look told (it told a reused inode by its
                // birth): the same inode, and a file of the same length.
                const TrashEntry* was = request.arrived ? &*request.arrived : nullptr;
                if (now && was && now->device == was->device && now->inode == was->inode &&
                    now->isDirectory() == was->isDirectory &&
                    (!now->logicalSize || !was->logicalSize ||
                     *now->logicalSize == *was->logicalSize))
                    measuredTogether.push_back(request.url);
            }
            together = EntrySize::allocatedBytesTogether(measuredTogether);
            std::sort(measuredTogether.begin(), measuredTogether.end());
        }
        recordPlaces.reserve(records.size());
        for (const RecordedMove& record : records) {
            const Whereabouts* known = seen.find(record.trashPath, record.arrived);
            lookedFor += known ? 0 : 1;
            Whereabouts place =
                known ? *known : TrashOperations::whereabouts(itemOf(record), trashes);
            // Where its Trash is not there at all (a disk not mounted now) nothing is told: it
            // stays followed.
            if (place == Whereabouts::gone && !known &&
                !isFolder(record.trashPath.substr(0, record.trashPath.rfind('/'))))
                place = Whereabouts::inTrash;
            recordPlaces.push_back(place);
        }
    }
};

void SorvekModel::lookInTrash(bool thenAsk) {
    if (isCleaning_)
        return;
    const bool inReceipt = lastCleanupResult_ && lastCleanupResult_->itemsInTrash() > 0;
    if (thenAsk) {
        // One question at a time.
        if (!inReceipt || deletionLookPending_)
            return;
        deletionLookPending_ = true;
    } else if (looksRunning_ > 0) {
        lookAgain_ = true;
        return;
    } else if (!inReceipt && followedMoves_.empty() && !CleanupHistoryStore::hasMoves()) {
        return; // nothing to follow
    }
    auto look = std::make_shared<TrashLook>();
    look->thenAsk = thenAsk;
    if (inReceipt) {
        look->receiptID = lastCleanupResult_->id;
        look->receipt = TrashLook::partOf(lastCleanupResult_->trashedItems);
    }
    look->followed = TrashLook::partOf(followedMoves_);
    look->before = trashStamps_;
    ++looksRunning_;
    QPointer<SorvekModel> self(this);
    // Handed on, not copied again: a receipt may list thousands of items.
    pools_->run(JobPools::Priority::userInitiated, [self, look] {
        look->run();
        postToMain(self, [look](SorvekModel& model) {
            --model.looksRunning_;
            if (look->thenAsk)
                model.deletionLookPending_ = false;
            model.takeLook(*look);
            if (look->thenAsk)
                model.askPermanentDeletion(*look);
            if (model.lookAgain_ && model.looksRunning_ == 0) {
                model.lookAgain_ = false;
                model.lookInTrash(false);
            }
        });
    });
}

void SorvekModel::takeLook(TrashLook& look) {
    using Whereabouts = TrashOperations::Whereabouts;
    ++trashLooksTaken_;
    trashItemsLookedFor_ += look.lookedFor;
    // Nothing followed can have moved: nothing to take.
    if (look.unchanged)
        return;
    trashStamps_ = std::move(look.stamps);
    // The totals: an item of a cleanup put back leaves them; one gone otherwise is no longer
    // followed. The history counts each once, whichever list found it.
    std::vector<RecordedMove> putBack, gone;
    for (size_t i = 0; i < look.records.size() && i < look.recordPlaces.size(); ++i) {
        if (look.recordPlaces[i] == Whereabouts::restored)
            putBack.push_back(std::move(look.records[i]));
        else if (look.recordPlaces[i] == Whereabouts::gone)
            gone.push_back(std::move(look.records[i]));
    }
    look.records = {};
    if (!gone.empty())
        CleanupHistoryStore::forget(std::move(gone));
    if (!putBack.empty())
        setCleanupHistory(CleanupHistoryStore::putBack(std::move(putBack)));
    // A run started meanwhile counts what the tree holds as it began: the tree and the receipt
    // wait for the next look.
    if (isCleaning_)
        return;

    bool returned = false;
    // The other moves: found out of the Trash, they are followed no more.
    int64_t elsewhere = 0; // what came back of them
    if (!look.followed.items.empty() && !followedMoves_.empty()) {
        MoveIndex<size_t> at;
        for (size_t i = 0; i < followedMoves_.size(); ++i)
            at.add(followedMoves_[i].request.url, *followedMoves_[i].request.arrived, i);
        std::vector<bool> done(followedMoves_.size(), false);
        const auto& places = look.followed.places;
        for (size_t i = 0; i < places.size(); ++i) {
            const TrashRequest& seen = look.followed.items[i].request;
            const size_t* found =
                places[i] == Whereabouts::inTrash ? nullptr : at.find(seen.url, *seen.arrived);
            if (!found || done[*found])
                continue;
            done[*found] = true;
            if (places[i] == Whereabouts::restored && look.followed.asScanned[i])
                if (auto bytes = returnToTree(followedMoves_[*found])) {
                    elsewhere += *bytes;
                    returned = true;
                }
        }
        size_t index = 0;
        std::erase_if(followedMoves_, [&](const TrashedItem&) { return done[index++]; });
    }

    if (!lastCleanupResult_) {
        finishReturns(returned);
        return;
    }
    // Changed in place (nothing reads it meanwhile): a receipt may list thousands of items.
    CleanupResult receipt = std::move(*lastCleanupResult_);
    bool changed = false;
    // The folder holds what came back of other moves before this cleanup and after it alike.
    if (elsewhere > 0) {
        receipt.usedBefore += elsewhere;
        receipt.usedAfter += elsewhere;
        changed = true;
    }
    // Its own items: only the same list of the same receipt, and never under a running
    // deletion.
    if (!look.receipt.items.empty() && receipt.id == look.receiptID &&
        !receipt.isPermanentDeletionRunning() &&
        sameItems(receipt.trashedItems, look.receipt.items, false)) {
        const auto& places = look.receipt.places;
        for (size_t i = 0; i < places.size(); ++i) {
            const bool restored = places[i] == Whereabouts::restored;
            if (places[i] == Whereabouts::inTrash ||
                !receipt.markLeftTrash(i, TrashOperations::goneFromTrash(), restored))
                continue;
            changed = true;
            // Put back, not cleaned: back in the tree, with what the cleanup took from the
            // "after" figure, where it is found as the scan saw it.
            if (restored && look.receipt.asScanned[i])
                if (auto bytes = returnToTree(receipt.trashedItems[i])) {
                    receipt.usedAfter = std::min(receipt.usedAfter + *bytes, receipt.usedBefore);
                    returned = true;
                }
        }
    }
    if (changed)
        setLastCleanupResult(std::move(receipt));
    else
        *lastCleanupResult_ = std::move(receipt);
    finishReturns(returned);
}

void SorvekModel::finishReturns(bool returned) {
    if (!returned)
        return;
    followHeldResultSizes();
    setTreeVersion(treeVersion_ + 1);
    analyzeCleanup();
    refreshCategoryBreakdown();
    refreshLargestFiles();
}

void SorvekModel::followMoves(std::vector<TrashedItem> items) {
    heldTrees_ = heldTrees();
    // The cleaned totals follow the history's items: here only what may return to a tree.
    for (TrashedItem& item : items)
        if (!item.leftTrash && item.request.arrived && keepHeldNodes(item))
            followedMoves_.push_back(std::move(item));
    if (followedMoves_.size() > CleanupHistoryStore::kMaxMoves)
        followedMoves_.erase(followedMoves_.begin(),
                             followedMoves_.end() - ptrdiff_t(CleanupHistoryStore::kMaxMoves));
}

std::vector<const FileTree*> SorvekModel::heldTrees() const {
    std::vector<const FileTree*> held;
    if (root_)
        held.push_back(FileTree::owning(root_.get()));
    for (const CachedResult& entry : resultCache_)
        if (entry.root)
            held.push_back(FileTree::owning(entry.root.get()));
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    return held;
}

bool SorvekModel::keepHeldNodes(TrashedItem& item) const {
    // A node keeps its whole tree alive: one no longer held goes, and a move left without
    // nodes has nothing more to give back (the history follows its bytes).
    std::erase_if(item.removedNodes, [&](const NodeRef& node) {
        return !node || !std::binary_search(heldTrees_.begin(), heldTrees_.end(),
                                            FileTree::owning(node.get()));
    });
    return !item.removedNodes.empty();
}

void SorvekModel::dropUnheldMoveNodes() {
    // Called on every change of the held results (each removal changes their sizes): the
    // moves are gone through only when a tree is let go.
    std::vector<const FileTree*> held = heldTrees();
    const bool letGo =
        !std::includes(held.begin(), held.end(), heldTrees_.begin(), heldTrees_.end());
    heldTrees_ = std::move(held);
    if (letGo)
        std::erase_if(followedMoves_, [&](TrashedItem& item) { return !keepHeldNodes(item); });
}

void SorvekModel::askPermanentDeletion(const TrashLook& look) {
    if (!lastCleanupResult_ || lastCleanupResult_->itemsInTrash() == 0 || isCleaning_)
        return;
    const QUuid receiptID = lastCleanupResult_->id;
    std::vector<TrashedItem> items = lastCleanupResult_->trashedItems;
    // What the deletion will take: the items as they arrived measured together; any other it
    // still takes as the receipt knows it. One replaced in the Trash is no longer this
    // cleanup's: it is neither counted nor touched.
    int64_t total = look.together;
    int64_t taken = 0;
    std::vector<bool> refused(items.size(), false);
    const auto among = [](const std::vector<std::string>& urls, const std::string& url) {
        return std::binary_search(urls.begin(), urls.end(), url);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const TrashedItem& item = items[i];
        refused[i] = !item.leftTrash && among(look.replacedInTrash, item.request.url);
        if (item.leftTrash || refused[i])
            continue;
        ++taken;
        if (!among(look.measuredTogether, item.request.url))
            total += item.request.freedBytes();
    }

    // Where every item left is replaced nothing is deleted: nothing to ask, the receipt only
    // learns what stands in their places.
    if (taken > 0) {
        ModelAlert alert;
        alert.style = ModelAlert::Style::critical;
        alert.title = Lfn("永久删除这 %lld 项？", {taken});
        alert.message =
            Lf("将从废纸篓中彻底删除本次移入的 %@，无法恢复。废纸篓里的其他内容不受影响。",
               {Formatting::bytes(total)});
        alert.buttons = {L("永久删除"), L("取消")};
        // Return and an interaction that cannot ask both change nothing.
        alert.defaultButton = 1;
        alert.cancelButton = 1;
        if (interaction_->runAlert(alert) != 0)
            return;
    }
    // The answer covers exactly the listed items of this receipt.
    if (isCleaning_ || !lastCleanupResult_ || lastCleanupResult_->id != receiptID ||
        !sameItems(lastCleanupResult_->trashedItems, items)) {
        interaction_->beep();
        return;
    }
    CleanupResult claimed = *lastCleanupResult_;
    if (!claimed.beginPermanentDeletion()) {
        interaction_->beep();
        return;
    }
    setLastCleanupResult(std::move(claimed));
    setIsCleaning(true);
    setCleaningDone(0);
    setCleaningTotal(int(taken));

    auto control = std::make_shared<CleanupJobControl>();
    cleanupJob_ = control;
    QPointer<SorvekModel> self(this);
    pools_->run(JobPools::Priority::userInitiated, [self, items = std::move(items), receiptID,
                                                    refused = std::move(refused),
                                                    control]() mutable {
        std::vector<PermanentDeletionOutcome> outcomes;
        outcomes.reserve(items.size());
        int done = 0;
        {
            // One batch: each Trash's lock is waited for once, not once per item.
            TrashOperations::DeletionBatch batch([control] { return control->isStopped(); });
            TrashDirectories trashes;
            ProgressPace pace;
            for (size_t i = 0; i < items.size(); ++i) {
                const TrashedItem& item = items[i];
                // Items after a stop get no outcome: they stay, to be tried again.
                if (control->isStopped())
                    break;
                // One that left the Trash keeps its outcome: nothing of ours is there to delete.
                if (item.leftTrash) {
                    outcomes.push_back(PermanentDeletionOutcome::makeMissing(*item.leftTrash));
                    continue;
                }
                // Not asked about, so left alone. Still replaced, it is done with; found as it
                // arrived again (put back in its place meanwhile), it waits for the next question.
                if (refused[i]) {
                    bool replaced = false;
                    TrashOperations::whereabouts(item, trashes, &replaced);
                    outcomes.push_back(replaced ? PermanentDeletionOutcome::makeReplaced(
                                                      TrashOperations::replacedInTrash())
                                                : PermanentDeletionOutcome::makeFailed(
                                                      lookedUp(LKey("操作未完成，请重试"))));
                    continue;
                }
                outcomes.push_back(batch.remove(item.request));
                ++done;
                if (pace.due())
                    postToMain(
                        self, [count = done](SorvekModel& model) { model.setCleaningDone(count); });
            }
        }
        control->finish();
        postToMain(self, [items = std::move(items), receiptID, outcomes = std::move(outcomes),
                          done](SorvekModel& model) {
            model.cleanupJob_.reset();
            model.setCleaningDone(done);
            model.setIsCleaning(false);
            // What went for good (all or part of it) is no longer followed, nor what another
            // item took the place of.
            std::vector<RecordedMove> deleted;
            for (size_t i = 0; i < outcomes.size() && i < items.size(); ++i)
                if (const auto& arrived = items[i].request.arrived;
                    arrived && (outcomes[i].isDeleted() ||
                                outcomes[i].kind == PermanentDeletionOutcome::partlyDeleted ||
                                outcomes[i].kind == PermanentDeletionOutcome::replaced))
                    deleted.push_back({items[i].request.url, items[i].originalPath, *arrived});
            if (!deleted.empty())
                CleanupHistoryStore::forget(deleted);
            // Outcomes belong to the items by position: only the same list of the same receipt
            // may take them.
            const OptionalCleanupResult& current = model.lastCleanupResult_;
            if (!current || current->id != receiptID || !sameItems(current->trashedItems, items))
                return;
            CleanupResult receipt = *current;
            receipt.applyPermanentDeletion(outcomes);
            if (model.scanRootURL_)
                model.queryVolumeInfo(*model.scanRootURL_);
            receipt.systemUsedAfter = model.isVolumeScan_ ? model.volumeUsedBytes_ : 0;
            receipt.systemAvailableAfter =
                model.isVolumeScan_
                    ? std::max<int64_t>(model.volumeTotalBytes_ - model.volumeUsedBytes_, 0)
                    : 0;
            model.setLastCleanupResult(std::move(receipt));
        });
        control->end();
    });
}

void SorvekModel::dismissCleanupResult() {
    if (isCleaning_)
        return;
    setLastCleanupResult(std::nullopt);
    if (viewMode_ != ViewMode::dashboard)
        setViewMode(ViewMode::dashboard);
}

} // namespace sorvek
