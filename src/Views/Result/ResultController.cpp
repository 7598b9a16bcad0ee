/*
 * Turns the model's root, focus, search text and tree version into the values the result screen is
 * built from, and runs the work that depends on the shown folder. Model signals feed
 * focusKeyMaybeChanged and searchKeyMaybeChanged. Each compares a key of subject and tree version
 * with the last one, and only on a change rebuilds the navigation list, starts the background
 * recomputation or restarts the debounced search. Background results return through apply or the
 * search callback and are dropped once their folder, version or token is no longer current. Every
 * change ends in notify, and inputs gathers the current state with actions bound to the model.
 */
#include "Views/Result/ResultController.h"

#include "Cleanup/CleanupEngine.h"
#include "Layout/Treemap.h"
#include "Models/AppMetadata.h"
#include "Models/FileTree.h"
#include "Models/HeldElsewhere.h"
#include "Models/TreeSearch.h"
#include "Utilities/Formatting.h"
#include "Utilities/FuzzyMatch.h"
#include "Utilities/PostToMain.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Result/ResultLook.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <array>

namespace sorvek {

ResultController::ResultController(SorvekModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    // Single-shot, so each restart in searchKeyMaybeChanged pushes startSearch back by the whole
    // delay, and typing quickly starts only one search.
    searchDelay_.setSingleShot(true);
    searchDelay_.setInterval(kSearchDelayMs);
    connect(&searchDelay_, &QTimer::timeout, this, &ResultController::startSearch);

    // Root, focus, tree and text changes can each alter either key, so both checks run before the
    // coalesced notify; each check returns early when its key is unchanged.
    auto follow = [this] {
        focusKeyMaybeChanged();
        searchKeyMaybeChanged();
        notify();
    };
    connect(&model_, &SorvekModel::focusChanged, this, follow);
    connect(&model_, &SorvekModel::rootChanged, this, follow);
    connect(&model_, &SorvekModel::treeVersionChanged, this, follow);
    connect(&model_, &SorvekModel::searchTextChanged, this, follow);
    // Ignored paths change what the scoped analysis may offer.
    connect(&model_, &SorvekModel::cleanupExclusionsChanged, this, [this] {
        // Called directly because focusKeyMaybeChanged would return early here: the subject and
        // tree version have not changed, only the exclusions the job reads.
        recompute();
        notify();
    });
    // These signals only change values that inputs reads straight from the model, so the screen is
    // rebuilt but no derived work is redone.
    for (auto signal : {&SorvekModel::selectionChanged, &SorvekModel::searchFocusRequestChanged,
                        &SorvekModel::isVolumeScanChanged, &SorvekModel::volumeNameChanged,
                        &SorvekModel::volumeTotalBytesChanged, &SorvekModel::volumeUsedBytesChanged,
                        &SorvekModel::cleanupSuggestionsChanged, &SorvekModel::isCleaningChanged,
                        &SorvekModel::viewModeChanged})
        connect(&model_, signal, this, [this] { notify(); });
    // Runs both checks once at construction, so the first screen already has its navigation list,
    // recomputation and any search under way without waiting for a model signal.
    focusKeyMaybeChanged();
    searchKeyMaybeChanged();
}

ResultController::~ResultController() {
    // Signals cancellation to a search started by startSearch whose callback has not yet cleared
    // the flag.
    if (searchFlag_)
        searchFlag_->cancel();
}

// ---- Derived values ----------------------------------------------------------------------

NodeRef ResultController::subject() const {
    // With no focus the root is shown; both can be null, and every caller checks for a null
    // subject.
    return model_.focus() ? model_.focus() : model_.root();
}

bool ResultController::isRoot() const {
    const NodeRef s = subject();
    // A null subject counts as the root, so staleApps falls back to the model's own suggestions in
    // the empty state.
    return !s || s.get() == model_.root().get();
}

double ResultController::fractionOfRoot() const {
    const NodeRef s = subject();
    const NodeRef& root = model_.root();
    // What the folder holds against what the scan holds: the share beside the folder's own
    // figure, also where its files are counted at another link.
    const int64_t whole = root ? FileTree::heldBytes(*root) : 0;
    // With no root, or a root holding nothing, the share reads as whole instead of dividing by
    // zero.
    if (!s || whole <= 0)
        return 1.0;
    // Clamped so the share never exceeds a whole: 3 GB held against a 2 GB root still gives 1.0.
    return std::min(1.0, double(FileTree::heldBytes(*s)) / double(whole));
}

QString ResultController::displayName(const FileNode& node) const {
    // The root of a volume scan takes the volume's name. Other nodes use their own name, and a
    // nameless node falls back to the last path component: "/a/b" gives "b", and a path that is
    // empty or ends in a slash gives "/".
    if (&node == model_.root().get() && model_.isVolumeScan())
        return model_.volumeName();
    if (!node.name().empty())
        return node.displayName();
    const std::string path = node.path();
    const size_t slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    return last.empty() ? QStringLiteral("/") : Formatting::displayName(last);
}

std::vector<PathCrumb> ResultController::crumbs() const {
    const NodeRef s = subject();
    std::vector<PathCrumb> out;
    if (!s)
        return out;
    // Walks parent links from the subject to the top, then reverses, so the crumbs read from the
    // outermost folder down to the subject, which alone is flagged as current.
    for (FileNode* at = s.get(); at; at = at->parent())
        out.push_back({refInTree(s, at), displayName(*at), at->size(), at == s.get()});
    std::reverse(out.begin(), out.end());
    return out;
}

int ResultController::visibleCount() const {
    const NodeRef s = subject();
    if (!s)
        return 0;
    // Counts what the sidebar, the treemap and the folded list can show: an item holding nothing
    // is listed nowhere, so "N items" never promises rows that are not there; one whose files
    // are counted at another link is listed. Once per
    // text, folder and tree version: a folder may hold a great many children.
    const QString& text = model_.searchText();
    // The key is the text, the subject's address and the tree version, so typing, navigating or a
    // tree change each miss the cache.
    auto key = std::make_tuple(text, static_cast<const FileNode*>(s.get()), model_.treeVersion());
    if (countKey_ == key)
        return countValue_;
    int count = 0;
    // Without text every listed child counts. With text only children whose names the fuzzy
    // pattern scores count, and only this branch adds to visibleCountComputations.
    if (text.isEmpty()) {
        for (const FileNode* child : s->children())
            count += Treemap::isListed(*child) ? 1 : 0;
    } else {
        ++visibleCountComputations_;
        const FuzzyMatch::Pattern pattern(text);
        for (const FileNode* child : s->children())
            if (Treemap::isListed(*child) && pattern.score(child->name()))
                ++count;
    }
    countKey_ = std::move(key);
    countValue_ = count;
    return count;
}

int64_t ResultController::headerAvailable() const {
    const NodeRef s = subject();
    // Free space is shown only at the root of a volume scan; every other case returns 0.
    if (!model_.isVolumeScan() || !isRoot() || !s)
        return 0;
    // The scan misses what it cannot see (reserved blocks, other users' files), so capacity minus
    // the measured size may promise more than the file system lets this user write.
    const int64_t beyondMeasured = model_.volumeTotalBytes() - s->size();
    const int64_t systemAvailable = model_.volumeTotalBytes() - model_.volumeUsedBytes();
    return std::max<int64_t>(std::min(beyondMeasured, systemAvailable), 0);
}

SubcategoryAmount ResultController::purposeGroup(AppPurpose purpose, int64_t bytes) {
    struct Look {
        const char* symbol;
        double r, g, b;
    };
    static constexpr Look looks[] = {{"hammer.fill", 0.78, 0.55, 0.20},
                                     {"paintbrush.fill", 0.55, 0.45, 0.78},
                                     {"message.fill", 0.30, 0.68, 0.50},
                                     {"globe", 0.30, 0.55, 0.85},
                                     {"app.fill", 0.55, 0.57, 0.60}};
    // The table is indexed by the purpose's underlying value, so its five entries must follow
    // AppPurpose's order. The raw value is passed as Latin-1 text ahead of the label, colour,
    // symbol and bytes.
    const Look& look = looks[size_t(AppPurpose::Value(purpose))];
    const std::string_view raw = purpose.rawValue();
    return {QString::fromLatin1(raw.data(), qsizetype(raw.size())), purpose.label(),
            ResultLook::rgb(look.r, look.g, look.b), QString::fromLatin1(look.symbol), bytes};
}

std::vector<SubcategoryAmount>
ResultController::purposeGroups(const FileNode& folder,
                                const std::unordered_map<const FileNode*, AppInfo>& facts) {
    // One slot per purpose value. A child that is not an application, or an application without
    // facts, is added to other, so the groups together cover every child's size.
    std::array<int64_t, 5> totals{};
    for (const FileNode* child : folder.children()) {
        AppPurpose purpose = AppPurpose::other;
        if (child->isApp())
            if (auto it = facts.find(child); it != facts.end())
                purpose = it->second.purpose;
        totals[size_t(AppPurpose::Value(purpose))] += child->size();
    }
    std::vector<SubcategoryAmount> out;
    // Purposes holding nothing are dropped. The stable sort orders the rest largest first and
    // keeps the allCases order among equal sizes.
    for (AppPurpose purpose : AppPurpose::allCases())
        if (const int64_t bytes = totals[size_t(AppPurpose::Value(purpose))]; bytes > 0)
            out.push_back(purposeGroup(purpose, bytes));
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    return out;
}

std::vector<SubcategoryAmount> ResultController::purposeSubcategories() const {
    const NodeRef s = subject();
    // Empty until apply has set isAppDir_, which needs at least kPurposeMinimumApps applications
    // among the subject's children.
    if (!isAppDir_ || !s)
        return {};
    return purposeGroups(*s, appInfoCache_);
}

std::vector<NodeRef>
ResultController::staleFrom(const std::vector<CleanupSuggestion>& suggestions) {
    for (const CleanupSuggestion& suggestion : suggestions) {
        // A suggestion with no items would pass all_of vacuously, so it is skipped.
        if (suggestion.items.empty())
            continue;
        // A null node fails the test, so a single missing node disqualifies the whole suggestion.
        const bool allApps =
            std::all_of(suggestion.items.begin(), suggestion.items.end(),
                        [](const CleanupItem& item) { return item.node && item.node->isApp(); });
        if (!allApps)
            continue;
        std::vector<NodeRef> nodes;
        for (const CleanupItem& item : suggestion.items)
            nodes.push_back(item.node);
        std::stable_sort(nodes.begin(), nodes.end(),
                         [](const NodeRef& a, const NodeRef& b) { return a->size() > b->size(); });
        return nodes;
    }
    return {};
}

std::vector<NodeRef> ResultController::staleApps() const {
    // At the root the model's own suggestions are used; below it, the scoped ones that recompute
    // produced for the shown folder.
    return staleFrom(isRoot() ? model_.cleanupSuggestions() : scopedSuggestions_);
}

QString ResultController::withoutAppSuffix(QString name) {
    return name.remove(QStringLiteral(".app"));
}

std::vector<NodeRef> ResultController::listedChildren(const NodeRef& folder) {
    std::vector<NodeRef> listed;
    // Aggregate entries among the map's children are left out of the list.
    for (NodeRef& child : Treemap::displayChildren(folder))
        if (!child->isAggregate())
            listed.push_back(std::move(child));
    // What has no area of its own in the map (its files are counted at another link) is listed
    // by what it holds, up to as many again as the map shows.
    std::vector<std::pair<int64_t, FileNode*>> heldOnly;
    // Only children the map gives no area to but that are still listed are gathered here, each
    // with the bytes it holds.
    for (FileNode* child : folder->children())
        if (!Treemap::hasArea(*child) && Treemap::isListed(*child))
            heldOnly.emplace_back(FileTree::heldBytes(*child), child);
    if (heldOnly.empty())
        return listed;
    std::stable_sort(heldOnly.begin(), heldOnly.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Keeps at most kShownChildren of them, the largest held amounts after the sort.
    heldOnly.resize(std::min(heldOnly.size(), size_t(Treemap::kShownChildren)));
    for (const auto& [bytes, child] : heldOnly)
        listed.push_back(refInTree(folder, child));
    // In the order of the figures the rows show.
    std::stable_sort(listed.begin(), listed.end(), [](const NodeRef& a, const NodeRef& b) {
        return FileTree::heldBytes(*a) > FileTree::heldBytes(*b);
    });
    return listed;
}

std::vector<NodeRef> ResultController::foldedItems(const NodeRef& folder) const {
    const NodeRef s = folder ? folder : subject();
    if (!s)
        return {};
    return Treemap::foldedChildren(s);
}

ResultController::FocusTaskKey ResultController::focusKey() const {
    // apply checks the same two values, subject and tree version, before taking a result.
    return {subject().get(), model_.treeVersion()};
}

// ---- Work that follows the shown folder --------------------------------------------------

void ResultController::setActiveCategory(std::optional<StorageCategory> category) {
    // Setting the same category again does not notify, so repeated clicks cause no rebuild.
    if (category == activeCategory_)
        return;
    activeCategory_ = category;
    notify();
}

void ResultController::focusKeyMaybeChanged() {
    const FocusTaskKey key = focusKey();
    // The root check runs before the early return, so hits from an old tree are cleared even when
    // the focus key compares equal.
    if (model_.root().get() != shownRoot_) {
        // A new tree: nothing found in the old one may stay on screen.
        shownRoot_ = model_.root().get();
        searchHits_.clear();
        searchMatchCount_ = 0;
    }
    if (focusKey_ == key)
        return;
    focusKey_ = key;
    // Only a different folder resets the chosen category and the counted-in note. A new version of
    // the same folder keeps them, and apply drops the category later if the breakdown no longer
    // has it.
    if (key.nodeID != shownSubject_) {
        shownSubject_ = key.nodeID;
        activeCategory_.reset();
        countedIn_.clear();
    }
    const NodeRef s = subject();
    // The navigation list is built synchronously on the main thread; everything else comes later
    // from recompute.
    navItems_.clear();
    if (s)
        navItems_ = listedChildren(s);
    recompute();
}

void ResultController::recompute() {
    const NodeRef s = subject();
    // With nothing shown, all folder-derived state is cleared at once instead of waiting for a
    // job.
    if (!s) {
        breakdown_.clear();
        appInfoCache_.clear();
        isAppDir_ = false;
        scopedSuggestions_.clear();
        countedIn_.clear();
        return;
    }
    // Version, root flag and exclusions are copied into the job, so it needs nothing from the
    // model while it runs.
    const int version = model_.treeVersion();
    const bool atRoot = isRoot();
    // The stored ignored paths apply below the root too.
    const std::set<std::string> exclusions = model_.cleanupExclusions();
    // The job holds only a guarded pointer, which becomes null if the controller is destroyed
    // before the job finishes.
    QPointer<ResultController> self(this);
    auto job = [self, s, version, atRoot, exclusions] {
        Recomputed result;
        std::vector<NodeRef> apps;
        // Tree reads stay inside TreeAccess::read; the application metadata lookup runs after that
        // section.
        TreeAccess::read([&] {
            for (FileNode* child : s->children())
                if (child->isApp())
                    apps.push_back(refInTree(s, child));
            result.breakdown = StorageCategory::breakdown(*s);
            if (!atRoot)
                result.suggestions = CleanupEngine::analyze(s, exclusions);
            // Said in place of an empty map: it walks every link below the folder.
            if (s->size() < 1)
                if (const FileNode* in = HeldElsewhere::countedIn(*s))
                    result.countedIn = Formatting::tildePath(in->path());
        });
        // With kPurposeMinimumApps at 3, a folder with two applications gets no purpose groups and
        // no metadata lookup.
        result.isAppDir = apps.size() >= size_t(kPurposeMinimumApps);
        if (result.isAppDir)
            result.facts = AppMetadata::infoMap(apps);
        // The result is moved into the call posted to the main thread, where apply checks subject
        // and version again.
        postToMain(self, [s, version, result = std::move(result)](ResultController& c) mutable {
            c.apply(s, version, std::move(result));
        });
    };
    // A runner set for testing replaces the model's user-initiated pool.
    if (runner_)
        runner_(std::move(job));
    else
        model_.pools().run(JobPools::Priority::userInitiated, std::move(job));
}

void ResultController::apply(const NodeRef& subject, int version, Recomputed result) {
    const NodeRef current = this->subject();
    // A result for a folder or tree version no longer shown is dropped without touching any state.
    if (!current || current.get() != subject.get() || model_.treeVersion() != version)
        return;
    breakdown_ = std::move(result.breakdown);
    appInfoCache_ = std::move(result.facts);
    isAppDir_ = result.isAppDir;
    scopedSuggestions_ = std::move(result.suggestions);
    countedIn_ = std::move(result.countedIn);
    // The active category is cleared if the new breakdown lacks it, so the screen never highlights
    // a missing entry.
    if (activeCategory_ &&
        std::none_of(breakdown_.begin(), breakdown_.end(),
                     [&](const CategoryAmount& a) { return a.category == *activeCategory_; }))
        activeCategory_.reset();
    notify();
}

void ResultController::searchKeyMaybeChanged() {
    const NodeRef s = subject();
    auto key = std::make_tuple(model_.searchText(), static_cast<const FileNode*>(s.get()),
                               model_.treeVersion());
    if (searchKey_ == key)
        return;
    searchKey_ = std::move(key);
    // Every change cancels the search before it.
    ++searchToken_;
    searchDelay_.stop();
    // Stopping the timer and cancelling the flag end any pending or running search for the old
    // key. The token also rejects a callback that was already on its way.
    if (searchFlag_) {
        searchFlag_->cancel();
        searchFlag_.reset();
    }
    // An empty text or no folder clears the results at once, with no delay.
    if (!s || model_.searchText().isEmpty()) {
        searchHits_.clear();
        searchMatchCount_ = 0;
        isSearching_ = false;
        return;
    }
    // isSearching_ turns true before the delay fires, so the screen shows a search in progress
    // during the debounce.
    isSearching_ = true;
    searchDelay_.start();
}

bool ResultController::takeSearchOf(const ResultController& old) {
    // Hits are taken only when both keys match, the old search has finished, and this one is still
    // waiting on its own. Otherwise the caller keeps the fresh search.
    if (!searchKey_ || old.searchKey_ != searchKey_ || old.isSearching_ || !isSearching_)
        return false;
    // Bumping the token and stopping the timer abandon this controller's pending search, so it
    // cannot overwrite the copied hits later.
    ++searchToken_;
    searchDelay_.stop();
    if (searchFlag_) {
        searchFlag_->cancel();
        searchFlag_.reset();
    }
    searchHits_ = old.searchHits_;
    searchMatchCount_ = old.searchMatchCount_;
    isSearching_ = false;
    notify();
    return true;
}

void ResultController::startSearch() {
    const NodeRef s = subject();
    if (!s)
        return;
    // The token is captured now and compared in the callback. Any key change since then bumps
    // searchToken_, and those results are ignored.
    const quint64 token = searchToken_;
    searchFlag_ = TreeSearch::run(model_.searchText(), s, this,
                                  [this, token](std::vector<SearchHit> hits, int64_t matched) {
                                      if (token != searchToken_)
                                          return;
                                      // The search is finished, so there is nothing left to
                                      // cancel.
                                      searchFlag_.reset();
                                      searchHits_ = std::move(hits);
                                      searchMatchCount_ = matched;
                                      isSearching_ = false;
                                      notify();
                                  });
}

void ResultController::notify() {
    // Model signals come in bursts; the screen is rebuilt once per turn of the event loop.
    if (notifyPending_)
        return;
    // The flag stays set until the queued call runs, so any number of calls in one turn emit
    // changed once. It is cleared before emitting, so handlers may notify again.
    notifyPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            notifyPending_ = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

void ResultController::onPreview(const NodeRef& node) {
    // Aggregates and plain folders have nothing to preview. A package is previewed even though it
    // is a directory.
    if (!node || node->isAggregate() || (node->isDirectory() && !node->isPackage()))
        return;
    model_.setSelection(node);
    model_.setPreviewURL(node->path());
}

// ---- The screen's inputs -----------------------------------------------------------------

ResultScreen::Inputs ResultController::inputs() {
    // Builds a fresh snapshot on each call. Callbacks capture either the model pointer or a
    // guarded self pointer, and those using self do nothing once the controller is gone.
    ResultScreen::Inputs in;
    const NodeRef s = subject();
    const bool root = isRoot();
    in.crumbs = crumbs();
    in.subject = s;
    in.isRoot = root;
    in.isVolume = model_.isVolumeScan();
    in.usedBytes = s ? FileTree::heldBytes(*s) : 0;
    in.heldNote = s ? HeldElsewhere::note(*s) : QString();
    in.countedIn = countedIn_;
    in.availableBytes = headerAvailable();
    in.fractionOfRoot = fractionOfRoot();
    in.itemCount = visibleCount();
    // System figures are passed only at the root, and only when the model reports the measured
    // size above what the system counts as used. System available space is floored at 0.
    if (root && model_.measuredExceedsSystemUsed()) {
        in.systemUsedBytes = model_.volumeUsedBytes();
        in.systemAvailableBytes =
            std::max<int64_t>(model_.volumeTotalBytes() - model_.volumeUsedBytes(), 0);
    }
    in.explainExpanded = false;
    in.breakdown = breakdown_;
    in.purposeSubcategories = purposeSubcategories();
    in.navItems = navItems_;
    QPointer<ResultController> self(this);
    in.foldedItems = [self](const NodeRef& folder) {
        return self ? self->foldedItems(folder) : std::vector<NodeRef>{};
    };
    in.version = model_.treeVersion();
    in.searchText = model_.searchText();
    SorvekModel* model = &model_;
    in.setSearchText = [model](const QString& text) { model->setSearchText(text); };
    in.searchHits = searchHits_;
    in.searchMatchCount = searchMatchCount_;
    in.isSearching = isSearching_;
    in.searchFocusRequest = model_.searchFocusRequest();
    in.activeCategory = activeCategory_;
    in.setActiveCategory = [self](std::optional<StorageCategory> c) {
        if (self)
            self->setActiveCategory(c);
    };
    in.selection = model_.selection();
    in.canTrashSelection = model_.canTrashSelection();
    const std::vector<NodeRef> stale = staleApps();
    // Every stale application's name is listed and its size summed, but icon paths come only from
    // packages among the first five.
    for (size_t i = 0; i < stale.size(); ++i) {
        in.staleNames.push_back(withoutAppSuffix(displayName(*stale[i])));
        if (i < 5 && stale[i]->isPackage())
            in.staleIconPaths.push_back(stale[i]->path());
        in.staleBytes += stale[i]->size();
    }
    in.hasStale = !stale.empty();
    // Back is offered only when something is focused and has a parent.
    in.canGoBack = model_.focus() && model_.focus()->parent();
    in.scrolls = true;
    in.onGoBack = [model] { model->goUp(); };
    in.onCrumb = [model](const NodeRef& n) { model->enter(n); };
    in.onEnter = [model](const NodeRef& n) { model->enter(n); };
    in.onSelect = [model](const NodeRef& n) { model->setSelection(n); };
    in.onPreview = [self](const NodeRef& n) {
        if (self)
            self->onPreview(n);
    };
    in.onReveal = [model](const NodeRef& n) { model->revealInFinder(n); };
    in.onTrash = [model](const NodeRef& n) { model->moveToTrash(n); };
    in.onOpenHit = [model](const NodeRef& n) { model->jump(n); };
    // Cleanup opens for the subject current at the time of the click, read through the guarded
    // pointer.
    in.onViewCleanup = [self, model] {
        if (self)
            model->openCleanup(self->subject());
    };
    return in;
}

} // namespace sorvek
