/*
 * Keeps a most-recent-first list of finished scan results and moves focus, selection and previews
 * around the loaded tree. The list is bounded by a count and by a file-node budget sized from
 * physical memory. cacheResult builds an entry from the model's current scan state, and
 * returnToResult restores that state from an entry and moves the entry to the front. When an item
 * is removed, removeFromHeldResults drops held results rooted inside it and detaches the matching
 * node from the other held trees, then refreshes the cached sizes. Each change to the list is made
 * on a copy and handed whole to setResultCache.
 */
#include "ViewModels/SorvekModel.h"

#include "Models/CancellationFlag.h"
#include "Models/FileTree.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/Formatting.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

// ---- Result cache -----------------------------------------------------------------------------

int64_t SorvekModel::nodeBudget(uint64_t physicalMemoryBytes) {
    // Floor of the budget, used when memory is small or unknown.
    constexpr int64_t kSmallest = 2'000'000;
    // A quarter of physical memory at 1500 bytes per node. For example, 16 GiB gives
    // 17,179,869,184 / 4 / 1500 = 2,863,311 nodes, while 8 GiB gives 1,431,655, which falls below
    // the floor.
    const uint64_t budget = physicalMemoryBytes / 4 / 1500;
    // Any budget of 1,999,999 or less becomes 2,000,000, and larger budgets are returned as
    // computed.
    return budget <= uint64_t(kSmallest - 1) ? kSmallest : int64_t(budget);
}

int64_t SorvekModel::nodeBudget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot tell, and then 0 bytes is passed, which yields the
    // 2,000,000 floor.
    return nodeBudget(pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0);
}

void SorvekModel::insertCachedResult(CachedResults& cache, CachedResult entry, size_t maxCount,
                                     int64_t budget) {
    // One entry per url, so a rescan of the same folder replaces its older result.
    std::erase_if(cache, [&](const CachedResult& e) { return e.url == entry.url; });
    // The newest result goes first, and trimming below takes from the back.
    cache.insert(cache.begin(), std::move(entry));
    if (cache.size() > maxCount)
        cache.resize(maxCount);
    int64_t total = 0;
    for (const CachedResult& e : cache)
        total += e.fileCount;
    // Drops the oldest entries while the total file count exceeds the budget, but always keeps the
    // newest one even when it alone is over. For example, with a budget of 2,000,000 and entries
    // of 1,500,000 then 800,000, the total of 2,300,000 loses the older entry.
    while (cache.size() >= 2 && total > budget) {
        total -= cache.back().fileCount;
        cache.pop_back();
    }
}

// Snapshots everything returnToResult needs to bring this scan back: the tree, the url, progress,
// skipped volumes and the scan start time.
void SorvekModel::cacheResult(const std::string& url, const NodeRef& root, int64_t fileCount) {
    CachedResult entry;
    entry.id = QUuid::createUuid();
    entry.url = url;
    entry.root = root;
    entry.name = resultDisplayName(url, root);
    entry.size = root->size();
    entry.fileCount = fileCount;
    entry.isVolume = isVolumeScan_;
    entry.date = now_();
    entry.progress = progress_;
    entry.skippedVolumes = skippedVolumes_;
    entry.scanStarted = rootScanStarted_;
    CachedResults cache = resultCache_;
    // nodeBudget queries sysconf again on each call.
    insertCachedResult(cache, std::move(entry), resultCacheMaxCount, nodeBudget());
    setResultCache(std::move(cache));
}

// Prefers the volume name for volume scans, then the root's own display name, then the url's last
// component. It falls back to "/" when none of these gives a name.
QString SorvekModel::resultDisplayName(const std::string& url, const NodeRef& root) const {
    if (isVolumeScan_)
        return volumeName_;
    if (root && !root->name().empty())
        return root->displayName();
    std::string last = lastPathComponent(url);
    if (!last.empty())
        return Formatting::displayName(last);
    return QStringLiteral("/");
}

namespace {

// The node at `path` in the tree under `root`, found by its names; none when the tree does not
// reach that far.
FileNode* nodeAtPath(FileNode& root, const std::string& path) {
    const std::string top = root.path();
    std::string_view rest;
    // The path must lie strictly below the root. For a root at "/a", "/a/b/c" leaves "b/c", "/ab"
    // fails the slash check, and "/a" or "/a/" leave nothing, so the root itself is never
    // returned.
    if (top == "/" && path.size() > 1 && path.front() == '/')
        rest = std::string_view(path).substr(1);
    else if (path.size() > top.size() + 1 && path.starts_with(top) && path[top.size()] == '/')
        rest = std::string_view(path).substr(top.size() + 1);
    else
        return nullptr;
    FileNode* at = &root;
    // Consumes one name per pass; a name with no matching child sets at to null and ends the walk
    // with no result.
    while (at && !rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        FileNode* next = nullptr;
        // The first child with that name wins.
        for (FileNode* child : at->children())
            if (child->name() == name) {
                next = child;
                break;
            }
        at = next;
        // A trailing slash, as in "b/", leaves an empty rest and ends the walk at "b".
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return at;
}

bool within(const std::string& path, const std::string& folder) {
    // Matches only at a component boundary: "/a/b" is within "/a" but "/ab" is not, and every
    // longer absolute path is within "/".
    return path == folder || (path.starts_with(folder) && path.size() > folder.size() &&
                              (folder == "/" || path[folder.size()] == '/'));
}

} // namespace

void SorvekModel::removeFromHeldResults(const FileNode& removed, const std::string& path) {
    CachedResults cache = resultCache_;
    // Drops held results whose whole tree lies inside the removed item, except the one shown now
    // (root_).
    bool changed = std::erase_if(cache, [&](const CachedResult& e) {
                       return e.root && e.root != root_ && within(e.root->path(), path);
                   }) > 0;
    for (CachedResult& e : cache) {
        if (!e.root)
            continue;
        // Only trees other than root_ are edited here.
        if (e.root != root_) {
            // Another scan's node for the same item; a different file there now stays.
            FileNode* twin = nodeAtPath(*e.root, path);
            // A twin must be the same kind of item, and when both sides carry a file ID, the IDs
            // must match.
            if (twin && twin->isDirectory() == removed.isDirectory() &&
                (!twin->fileID() || !removed.fileID() || twin->fileID() == removed.fileID()))
                TreeAccess::write([&] {
                    // Nothing more is done when the node could not be detached.
                    if (!detach(*twin))
                        return;
                    // Its linked files count at a link that stays, as a rescan finds them.
                    std::vector<uint32_t> groups;
                    FileTree::collectLinkGroups(*twin, groups);
                    if (FileTree* tree = FileTree::owning(twin); tree && !groups.empty())
                        tree->settleLinks(std::move(groups));
                });
        }
    }
    // Detaching shrinks the held roots, so their recorded sizes are brought up to date as well.
    changed |= followRootSizes(cache);
    if (changed)
        setResultCache(std::move(cache));
}

// Copies each live root's current size into its entry and reports whether any size differed.
bool SorvekModel::followRootSizes(CachedResults& cache) {
    bool changed = false;
    for (CachedResult& e : cache)
        if (e.root && e.size != e.root->size()) {
            e.size = e.root->size();
            changed = true;
        }
    return changed;
}

void SorvekModel::followHeldResultSizes() {
    CachedResults cache = resultCache_;
    if (followRootSizes(cache))
        setResultCache(std::move(cache));
}

void SorvekModel::returnToResult(const CachedResult& requested) {
    // Matched by id, so an entry id that is no longer held does nothing.
    auto found = std::find_if(resultCache_.begin(), resultCache_.end(),
                              [&](const CachedResult& e) { return e.id == requested.id; });
    if (found == resultCache_.end())
        return;
    if (isCleaning_) {
        interaction_->beep();
        return;
    }
    // requested may be an element of resultCache_ itself, as cancelScan passes its front, so a
    // copy is taken before the list is replaced below.
    const CachedResult entry = *found;
    // Restored before the tree is installed, so later checks compare against the start time of the
    // scan that made this tree.
    rootScanStarted_ = entry.scanStarted;
    setRoot(entry.root);
    setFocus(entry.root);
    setSelection(entry.root);
    setScanRootURL(entry.url);
    queryVolumeInfo(entry.url);
    setProgress(entry.progress);
    setSkippedVolumes(entry.skippedVolumes);
    setViewMode(ViewMode::dashboard);
    resetCleanupSession();
    setPhase(Phase::loaded);

    // Moves the restored entry to the front, as the most recently used.
    CachedResults cache = resultCache_;
    std::erase_if(cache, [&](const CachedResult& e) { return e.id == entry.id; });
    cache.insert(cache.begin(), entry);
    setResultCache(std::move(cache));

    // Analyses run only after root, focus and phase point at the restored tree.
    keepCleanupChoicesFor(entry.url);
    analyzeCleanup();
    refreshCategoryBreakdown();
    refreshLargestFiles();
}

// ---- Navigation -------------------------------------------------------------------------------

bool SorvekModel::isAttached(const FileNode* node, const FileNode* root) {
    // Walks parent links up to the root. A node that was detached, or that belongs to another held
    // tree, never reaches root_.
    for (const FileNode* at = node; at; at = at->parent())
        if (at == root)
            return true;
    return false;
}

void SorvekModel::goUp() {
    if (!focus_ || !focus_->parent())
        return;
    // refInTree is given focus_ together with the raw parent pointer to produce the NodeRef that
    // both focus and selection take.
    NodeRef parent = refInTree(focus_, focus_->parent());
    setFocus(parent);
    setSelection(parent);
    setSearchText(QString());
}

void SorvekModel::reset() {
    if (!root_)
        return;
    setFocus(root_);
    setSelection(root_);
    setSearchText(QString());
}

// Selection always moves. Focus moves only into a directory (packages included) that is not
// already focused, and only then is the search text cleared.
void SorvekModel::enter(const NodeRef& node) {
    if (!node || node->isAggregate())
        return;
    setSelection(node);
    if (node->isDirectory() && focus_.get() != node.get()) {
        setFocus(node);
        setSearchText(QString());
    }
}

void SorvekModel::jump(const NodeRef& node) {
    if (!node || node->isAggregate())
        return;
    setSearchText(QString());
    // Plain folders become the focus. Files and packages are shown inside their parent, and a
    // parentless node is only selected.
    if (node->isDirectory() && !node->isPackage()) {
        setFocus(node);
        setSelection(node);
    } else if (FileNode* parent = node->parent()) {
        setFocus(refInTree(node, parent));
        setSelection(node);
    } else {
        setSelection(node);
    }
}

bool SorvekModel::canPreviewSelection() const {
    return canPreview(selection_);
}

bool SorvekModel::canPreview(const NodeRef& node) const {
    // Previewable means the tree is loaded and the node is a file or a package, never a plain
    // folder or an aggregate.
    return phase_ == Phase::loaded && node && !node->isAggregate() &&
           (!node->isDirectory() || node->isPackage());
}

bool SorvekModel::canTrashSelection() const {
    // The largest-files view uses its own multi-selection instead of selection_.
    if (viewMode_ == ViewMode::largest)
        return !selectedLargeFiles_.empty() && !isCleaning_;
    return canTrash(selection_);
}

bool SorvekModel::canTrash(const NodeRef& node) const {
    // The root itself is never trashable, and neither is any node no longer attached under root_.
    return !isCleaning_ && node && !node->isAggregate() && root_ && node != root_ &&
           isAttached(node.get(), root_.get());
}

void SorvekModel::preview(const NodeRef& node) {
    if (!node || node->isAggregate() || (node->isDirectory() && !node->isPackage()))
        return;
    setSelection(node);
    setPreviewURL(node->path());
}

// ---- The file manager -------------------------------------------------------------------------

void SorvekModel::revealInFinder(const NodeRef& node) {
    if (!node)
        return;
    // An aggregate stands for folded items: show the folder that holds them.
    if (node->isAggregate())
        interaction_->openFolder(node->path());
    else
        interaction_->revealInFileManager(node->path());
}

void SorvekModel::revealPathInFinder(const std::string& path) {
    std::string expanded = path;
    // Only "~" and "~/…" are expanded with the home folder; a path like "~name" is passed on
    // unchanged.
    if (expanded == "~" || expanded.starts_with("~/"))
        expanded = PlatformLayout::current()->home + expanded.substr(1);
    if (expanded.empty())
        return;
    interaction_->revealInFileManager(expanded);
}

void SorvekModel::openTrash() {
    // The home Trash of the freedesktop layout; its items are in "files". Nothing is created:
    // without a Trash there is nothing to show.
    const std::string files = PlatformLayout::current()->xdgDataHome + "/Trash/files";
    struct stat st {};
    // A missing path, or one that is not a folder, shows nothing.
    if (::stat(files.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    // The desktop's own Trash view when it has one, else the folder itself.
    interaction_->showTrash(files);
}

} // namespace sorvek
