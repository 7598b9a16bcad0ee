/*
 * Finds the tree nodes whose names fuzzy-match a query. It walks depth-first with an explicit
 * stack of folders and keeps only the best matches in a bounded top list ordered by Precedes.
 * search does the walk on the caller's thread and turns the survivors into tree references. run
 * wraps that walk as a pool job that reads under TreeAccess::read and posts the result back to the
 * main thread. A cancellation flag is shared between the caller and the job and is polled at fixed
 * points; any cancel yields an empty result.
 */
#include "Models/TreeSearch.h"

#include "Utilities/PostToMain.h"
#include "Utilities/BoundedTop.h"
#include "Utilities/FuzzyMatch.h"
#include "Utilities/TreeAccess.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace sorvek::TreeSearch {

namespace {

// While child i is examined, child i + 16 is prefetched, so its memory is likely loaded by the
// time the loop reaches it.
constexpr size_t kPrefetchDistance = 16;

struct Found {
    FileNode* node;
    double score;
};

// Better first: the higher score wins, and between equal scores the larger node wins.
struct Precedes {
    bool operator()(const Found& a, const Found& b) const {
        if (a.score != b.score)
            return a.score > b.score;
        return a.node->size() > b.node->size();
    }
};

} // namespace

std::vector<SearchHit> search(const QString& query, const NodeRef& under,
                              const std::function<bool()>& isCancelled, int64_t* matched) {
    if (matched)
        *matched = 0;
    const FuzzyMatch::Pattern pattern(query);
    if (pattern.isEmpty() || !under)
        return {};
    // A null isCancelled means the walk is never cancelled.
    auto stop = [&] { return isCancelled && isCancelled(); };
    if (stop())
        return {};

    // Holds at most kHitLimit (50) entries, so memory stays bounded however many names match.
    BoundedTop<Found, Precedes> top(kHitLimit, Precedes{});
    // Popping from the back makes the walk depth-first; `under` itself is only a container and is
    // never scored.
    std::vector<FileNode*> folders{under.get()};
    uint64_t examined = 0;
    // Every match is counted, the best kept: the panel says how many it does not show.
    int64_t count = 0;
    while (!folders.empty()) {
        FileNode* folder = folders.back();
        folders.pop_back();
        const auto children = folder->children();
        for (size_t i = 0; i < children.size(); ++i) {
            // Children lie all over the arena once sorted by size: fetch ahead.
            if (i + kPrefetchDistance < children.size())
                __builtin_prefetch(children[i + kPrefetchDistance]);
            FileNode* child = children[i];
            // The callback runs only at examined counts 128, 256, and so on, which spreads its
            // cost over the walk.
            if (++examined % kPollInterval == 0 && stop())
                return {};
            // An aggregate is neither scored nor descended into.
            if (child->isAggregate())
                continue;
            if (auto score = pattern.score(child->name())) {
                ++count;
                top.insert(Found{child, *score});
            }
            // Anything can match, but only non-empty, non-package directories are walked into.
            if (child->isDirectory() && child->childCount() > 0 && !child->isPackage())
                folders.push_back(child);
        }
    }
    // A cancel that arrives during the last stretch still discards everything, so no partial list
    // escapes.
    if (stop())
        return {};

    std::vector<SearchHit> hits;
    for (const Found& f : top.sorted())
        hits.push_back(SearchHit{refInTree(under, f.node), f.score});
    // Written only on success, so a cancelled search leaves it at 0.
    if (matched)
        *matched = count;
    return hits;
}

std::shared_ptr<CancellationFlag>
run(const QString& query, NodeRef under, QObject* context,
    std::function<void(std::vector<SearchHit>, int64_t matched)> done) {
    auto flag = CancellationFlag::make();
    // Checked on the main thread only, where the context lives.
    QPointer<QObject> receiver(context);
    // Everything is captured by value, so the job keeps the flag, the query and the tree reference
    // alive after run returns.
    handoff::start(*QThreadPool::globalInstance(), [=, under = std::move(under),
                                                    done = std::move(done)] {
        std::vector<SearchHit> hits;
        int64_t matched = 0;
        // A cancel before the job starts skips the walk, yet done is still posted, with an empty
        // list and 0.
        if (!flag->isCancelled())
            hits = TreeAccess::read([&] {
                return search(query, under, [&] { return flag->isCancelled(); }, &matched);
            });
        postToMain(receiver, [done, hits = std::move(hits), matched](QObject&) mutable {
            done(std::move(hits), matched);
        });
    });
    return flag;
}

} // namespace sorvek::TreeSearch
