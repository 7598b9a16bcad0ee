/*
 * Runs cleanup analysis on a worker pool, lands its suggestions on the main thread, then looks up
 * uninstall plans for the suggested applications, and keeps the cleanup screen's item selection,
 * leftover deselection and ignore list. Each analysis takes a new cleanupToken_, and every later
 * step compares it with the current token and stops once a newer analysis has begun; cancellation
 * flags stop replaced work early. The selection is a set of item IDs rebuilt from tier defaults
 * and from cleanupChoices_, which is keyed by path so choices outlive a reanalysis. Counts and
 * sums read cleanupSuggestions_ together with that selection, the uninstall plans and the unticked
 * leftovers.
 */
#include "ViewModels/SorvekModel.h"

#include "Cleanup/CleanupEngine.h"
#include "Models/AppLeftovers.h"
#include "Models/CancellationFlag.h"
#include "Models/CleanupExclusionsStore.h"
#include "Utilities/PostToMain.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"

#include <QFuture>

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>

// Cleanup analysis with the applications' uninstall plans, and the cleanup screen's selection
// and ignore actions.

namespace sorvek {

// ---- Analysis ---------------------------------------------------------------------------------

void SorvekModel::analyzeCleanup() {
    // With no tree there is nothing to analyse, so suggestions and selection are emptied at once
    // and no job starts.
    if (!root_) {
        // An analysis or plan discovery of the previous tree must not land after this.
        invalidateCleanupAnalysis();
        setCleanupSuggestions({});
        setSelectedItemIDs({});
        return;
    }
    // The token is taken on the main thread before the job starts, so a result whose token no
    // longer matches belongs to an analysis that a later call replaced.
    const int token = ++cleanupToken_;
    // The analysis this one replaces stops early: its result would be dropped.
    if (analysisCancellation_)
        analysisCancellation_->cancel();
    // A fresh flag for each analysis: the job holds its own copy, so cancelling the previous flag
    // above cannot reach this run.
    Flag flag = CancellationFlag::make();
    analysisCancellation_ = flag;
    // Cleared only by the result carrying this same token, so a superseded analysis leaves the
    // busy flag to the one that replaced it.
    setIsAnalyzingCleanup(true);
    // A scope that has left the tree falls back to the whole tree; it stays set.
    NodeRef scope = root_;
    if (cleanupScopeNode_ && cleanupScopeNode_ != root_ &&
        isAttached(cleanupScopeNode_.get(), root_.get()))
        scope = cleanupScopeNode_;
    // The job captures everything by value and the model only through a QPointer, so it reads no
    // model state while it runs.
    pools_->run(JobPools::Priority::userInitiated, [self = QPointer<SorvekModel>(this),
                                                    scope = std::move(scope),
                                                    exclusions = cleanupExclusions_, token, flag] {
        // Options come from preferences on the worker; the cancel hook lets the engine poll this
        // analysis' own flag.
        CleanupEngine::Options options = CleanupEngine::Options::fromPreferences();
        options.isCancelled = [flag] { return flag->isCancelled(); };
        Suggestions suggestions =
            TreeAccess::read([&] { return CleanupEngine::analyze(scope, *exclusions, options); });
        // A cancelled run posts nothing; the analysis that cancelled it posts its own result.
        if (flag->isCancelled())
            return;
        postToMain(self, [token, suggestions = std::move(suggestions)](SorvekModel& m) mutable {
            // A newer analysis owns the suggestions and the busy flag. A handler
            // of any change below may start one, so each step looks again.
            const auto superseded = [&m, token] { return m.cleanupToken_ != token; };
            if (superseded())
                return;
            // Handed over, not copied with all their items.
            m.setCleanupSuggestions(std::move(suggestions));
            if (superseded())
                return;
            // Safe-tier items start ticked, and choices the user recorded by path override that
            // default.
            m.setSelectedItemIDs(m.selectionFor(m.cleanupSuggestions()));
            if (superseded())
                return;
            m.setIsAnalyzingCleanup(false);
            if (superseded())
                return;
            // Holding the shared pointer keeps these suggestions alive during plan discovery even
            // if a handler replaces cleanupSuggestions_.
            const std::shared_ptr<const Suggestions> shown = m.cleanupSuggestions_;
            m.discoverUninstallPlans(*shown, token);
        });
    });
}

// Cancels earlier plan lookups, gathers the suggested apps, keeps plans already found for apps
// still suggested, and starts lookups for the rest; a looked-up plan lands only while its token is
// current.
void SorvekModel::discoverUninstallPlans(const Suggestions& suggestions, int token) {
    if (leftoverCancellation_)
        leftoverCancellation_->cancel();

    // Each suggested application once, in suggestion order.
    std::vector<std::string> paths;
    for (const CleanupSuggestion& suggestion : suggestions) {
        for (const CleanupItem& item : suggestion.items) {
            if (!item.node || !item.node->isApp())
                continue;
            std::string path = item.node->path();
            // A linear search keeps first-seen order, so an app named by two suggestions is looked
            // up once.
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(std::move(path));
        }
    }
    // No apps: the plans are emptied and the flag dropped; the old lookups were already cancelled
    // above.
    if (paths.empty()) {
        setUninstallPlans({});
        leftoverCancellation_.reset();
        return;
    }

    // Plans of apps still suggested are carried over and not looked up again; plans of apps no
    // longer suggested drop out.
    PlanMap kept;
    for (const auto& [path, plan] : uninstallPlans_) {
        if (std::find(paths.begin(), paths.end(), path) != paths.end())
            kept.emplace(path, plan);
    }
    setUninstallPlans(std::move(kept));
    if (cleanupToken_ != token)
        return; // a handler of the change started a newer analysis

    Flag flag = CancellationFlag::make();
    leftoverCancellation_ = flag;
    for (const std::string& path : paths) {
        // Only apps without a kept plan are looked up.
        if (uninstallPlans_.contains(path))
            continue;
        // Always later, on the main thread, through a watcher the model owns: a handler of
        // the change may start a newer analysis, and must not do so inside this loop.
        whenFinished(AppLeftovers::plan(path, [flag] { return flag->isCancelled(); }), this,
                     [this, token, path](AppUninstallPlan plan) {
                         // Plans of an analysis that has been superseded never land.
                         if (cleanupToken_ != token || plan.isEmpty())
                             return;
                         // The map is copied, changed and set whole, so the setter receives a
                         // complete new map.
                         PlanMap plans = uninstallPlans_;
                         plans[path] = std::move(plan);
                         setUninstallPlans(std::move(plans));
                     });
    }
}

// Plans are keyed by the app node's path: items without a node, non-app items and apps whose plan
// has not arrived, or came back empty, yield nullopt.
std::optional<AppUninstallPlan> SorvekModel::uninstallPlan(const CleanupItem& item) const {
    if (!item.node || !item.node->isApp())
        return std::nullopt;
    auto found = uninstallPlans_.find(item.node->path());
    if (found == uninstallPlans_.end())
        return std::nullopt;
    return found->second;
}

void SorvekModel::setCleanupScope(const NodeRef& node) {
    // A null node and the root both store an empty scope, meaning the whole tree; the analysis
    // reruns every time.
    setCleanupScopeNode(!node || node == root_ ? NodeRef() : node);
    analyzeCleanup();
}

void SorvekModel::openCleanup(const NodeRef& scopedTo) {
    // While cleaning runs, neither the scope nor the screen changes.
    if (isCleaning_)
        return;
    NodeRef target = !scopedTo || scopedTo == root_ ? NodeRef() : scopedTo;
    // Only a changed scope reanalyses, so reopening the same scope keeps the current suggestions
    // and selection.
    if (target != cleanupScopeNode_) {
        setCleanupScopeNode(std::move(target));
        analyzeCleanup();
    }
    // The suggestions, not an earlier receipt.
    setLastCleanupResult(std::nullopt);
    setViewMode(ViewMode::cleanup);
}

// ---- Selection --------------------------------------------------------------------------------

SorvekModel::UuidSet SorvekModel::selectionFor(const Suggestions& suggestions) const {
    UuidSet selected;
    size_t items = 0;
    for (const CleanupSuggestion& suggestion : suggestions)
        items += suggestion.items.size();
    // The total item count is an upper bound on the selection's size.
    selected.reserve(items);
    for (const CleanupSuggestion& suggestion : suggestions) {
        for (const CleanupItem& item : suggestion.items) {
            // Example: a safe item with a recorded false stays unticked; a review item with a
            // recorded true is ticked.
            bool ticked = suggestion.tier == CleanupTier::safe;
            // The empty test skips building a path for each item when nothing has been recorded.
            if (item.node && !cleanupChoices_.empty()) {
                if (auto choice = cleanupChoices_.find(item.node->path());
                    choice != cleanupChoices_.end())
                    ticked = choice->second;
            }
            if (ticked)
                selected.insert(item.id);
        }
    }
    return selected;
}

void SorvekModel::recordCleanupChoice(const CleanupItem& item, bool selected) {
    // Items without a node have no path, so their choice is not kept and the next analysis falls
    // back to the tier default.
    if (item.node)
        cleanupChoices_[item.node->path()] = selected;
}

void SorvekModel::keepCleanupChoicesFor(const OptionalPath& root) {
    // Choices belong to one root: a new root clears them and the unticked leftovers, signalling
    // only when there were leftovers to clear.
    if (root == cleanupChoicesRoot_)
        return;
    cleanupChoices_.clear();
    cleanupChoicesRoot_ = root;
    if (!deselectedLeftovers_.empty()) {
        deselectedLeftovers_.clear();
        emit deselectedLeftoversChanged();
    }
}

void SorvekModel::forgetCleanupChoices(const std::string& path) {
    // Paths below sort after it but may be interleaved with siblings such as "path 2".
    for (auto it = cleanupChoices_.lower_bound(path);
         it != cleanupChoices_.end() && it->first.starts_with(path);) {
        // Example with path "/a/b": "/a/b" and "/a/b/c" are erased, "/a/b 2" is kept; it sorts
        // between them because ' ' comes before '/'.
        if (it->first.size() == path.size() || it->first[path.size()] == '/')
            it = cleanupChoices_.erase(it);
        else
            ++it;
    }
}

SorvekModel::SuggestionRefs SorvekModel::safeSuggestions() const {
    SuggestionRefs out;
    // Safe-tier suggestions in shown order.
    for (const CleanupSuggestion& s : *cleanupSuggestions_)
        if (s.tier == CleanupTier::safe)
            out.emplace_back(s);
    return out;
}

SorvekModel::SuggestionRefs SorvekModel::reviewSuggestions() const {
    SuggestionRefs out;
    // Review-tier suggestions in shown order.
    for (const CleanupSuggestion& s : *cleanupSuggestions_)
        if (s.tier == CleanupTier::review)
            out.emplace_back(s);
    return out;
}

std::shared_ptr<const CleanupSuggestion>
SorvekModel::sharedSuggestion(const CleanupSuggestion& suggestion) const {
    const Suggestions& shown = *cleanupSuggestions_;
    // std::less gives a total order even on pointers into unrelated arrays, where a raw < has no
    // such guarantee.
    const std::less<const CleanupSuggestion*> before;
    if (!before(&suggestion, shown.data()) && before(&suggestion, shown.data() + shown.size()))
        return {cleanupSuggestions_, &suggestion};
    return std::make_shared<const CleanupSuggestion>(suggestion);
}

SorvekModel::SuggestionSelection SorvekModel::selection(const CleanupSuggestion& suggestion) const {
    const size_t selected = std::count_if(
        suggestion.items.begin(), suggestion.items.end(),
        [this](const CleanupItem& item) { return selectedItemIDs_.contains(item.id); });
    // Example for three items: none selected gives none, two give partial, three give all; an
    // item-less suggestion counts as none.
    if (selected == 0)
        return SuggestionSelection::none;
    return selected == suggestion.items.size() ? SuggestionSelection::all
                                               : SuggestionSelection::partial;
}

int SorvekModel::selectedCleanupCount() const {
    // Counts suggestions with at least one ticked item, not items.
    return int(std::count_if(
        cleanupSuggestions_->begin(), cleanupSuggestions_->end(),
        [this](const CleanupSuggestion& s) { return selection(s) != SuggestionSelection::none; }));
}

FreedSpace::Sum SorvekModel::selectedCleanupSum() const {
    FreedSpace::Sum sum;
    for (const CleanupSuggestion& suggestion : *cleanupSuggestions_) {
        for (const CleanupItem& item : suggestion.items) {
            if (!selectedItemIDs_.contains(item.id))
                continue;
            // An item without a node adds only its leftovers.
            if (item.node)
                sum.add(*item.node, item.space);
            for (const AppLeftover& leftover : selectedLeftovers(item))
                sum.addBytes(leftover.size);
        }
    }
    return sum;
}

int64_t SorvekModel::selectedCleanupBytes() const {
    return selectedCleanupSum().bytes();
}

int64_t SorvekModel::selectedCleanupKeptFiles() const {
    return selectedCleanupSum().keptFiles();
}

// The plan's leftovers less those the user unticked, taken out of the local copy returned by
// uninstallPlan.
std::vector<AppLeftover> SorvekModel::selectedLeftovers(const CleanupItem& item) const {
    std::vector<AppLeftover> out;
    if (auto plan = uninstallPlan(item)) {
        for (AppLeftover& leftover : plan->leftovers) {
            if (!deselectedLeftovers_.contains(leftover.url))
                out.push_back(std::move(leftover));
        }
    }
    return out;
}

void SorvekModel::toggleCleanup(const CleanupSuggestion& suggestion) {
    UuidSet ids = selectedItemIDs_;
    // Fully selected turns every item off; none or partial turns every item on.
    const bool allSelected =
        std::all_of(suggestion.items.begin(), suggestion.items.end(),
                    [&](const CleanupItem& item) { return ids.contains(item.id); });
    for (const CleanupItem& item : suggestion.items) {
        if (allSelected)
            ids.erase(item.id);
        else
            ids.insert(item.id);
        // Each item's choice is recorded so the next analysis keeps it.
        recordCleanupChoice(item, !allSelected);
    }
    setSelectedItemIDs(std::move(ids));
}

void SorvekModel::toggleItem(const CleanupItem& item) {
    UuidSet ids = selectedItemIDs_;
    // erase returns 1 when the item was ticked, so the item is now unticked.
    const bool selected = !ids.erase(item.id);
    if (selected)
        ids.insert(item.id);
    recordCleanupChoice(item, selected);
    setSelectedItemIDs(std::move(ids));
}

void SorvekModel::toggleLeftover(const AppLeftover& leftover) {
    // Toggles membership by URL; the signal is sent every time.
    if (!deselectedLeftovers_.erase(leftover.url))
        deselectedLeftovers_.insert(leftover.url);
    emit deselectedLeftoversChanged();
}

// ---- Ignored items ----------------------------------------------------------------------------

void SorvekModel::ignore(const std::vector<CleanupItem>& items) {
    // An empty batch changes nothing and starts no analysis.
    if (items.empty())
        return;
    std::vector<std::string> paths;
    paths.reserve(items.size());
    for (const CleanupItem& item : items) {
        if (item.node)
            paths.push_back(item.node->path());
    }
    // One change of the selection for the whole batch, however many items, worked out before
    // any change is told: the selection less the items, copying only what stays (often nothing:
    // a card is ignored whole).
    std::vector<QUuid> going;
    going.reserve(items.size());
    for (const CleanupItem& item : items)
        going.push_back(item.id);
    // A byte compare is a consistent order only if QUuid has no padding; the assertion checks that
    // at compile time, and sort and binary_search share the same order.
    static_assert(std::has_unique_object_representations_v<QUuid>);
    const auto before = [](const QUuid& a, const QUuid& b) {
        return std::memcmp(&a, &b, sizeof(QUuid)) < 0;
    };
    std::sort(going.begin(), going.end(), before);
    UuidSet ids;
    for (const QUuid& id : selectedItemIDs_)
        if (!std::binary_search(going.begin(), going.end(), id, before))
            ids.insert(id);
    // Exclusions are stored before the reanalysis below, so it runs with them.
    setCleanupExclusions(CleanupExclusionsStore::add(std::move(paths)));
    setSelectedItemIDs(std::move(ids));
    analyzeCleanup();
}

} // namespace sorvek
