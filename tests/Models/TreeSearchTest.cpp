/*
 * Checks TreeSearch. The synchronous search ranks hits by score, then size, then walk order, keeps
 * the best fifty, and reports the full match count. It skips the searched root, aggregates and
 * anything inside packages, and polls its cancel callback every 128 nodes. run does the same work
 * on the thread pool, delivers on the main thread, and delivers only while its context object
 * lives. The file also checks that SearchTaskKey equality and hashing cover all three fields. The
 * helpers give every node a path under /t and make each folder's size the sum of its children's
 * sizes.
 */
#include "Models/TreeSearch.h"
#include "Models/SearchTaskKey.h"
#include "Utilities/TreeAccess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace sorvek {
namespace {

NodeRef file(const std::string& name, int64_t size = 1) {
    return FileNode::make("/t/" + name, name, false, size);
}

NodeRef folder(const std::string& name, const std::vector<NodeRef>& children) {
    int64_t size = 0;
    for (const auto& c : children)
        size += c->size();
    return FileNode::make("/t/" + name, name, true, size, children);
}

std::vector<std::string> names(const std::vector<SearchHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits)
        out.emplace_back(h.node->name());
    return out;
}

// Runs a search whose cancel callback never fires.
std::vector<SearchHit> search(const char* query, const NodeRef& under) {
    return TreeSearch::search(QString::fromUtf8(query), under, [] { return false; });
}

TEST(TreeSearchTest, RanksByScoreThenSizeThenWalkOrder) {
    // The walk lists a folder's children, then enters the subfolder pushed last: "late" before
    // "early". Equal names give equal scores.
    auto root = folder("root", {
                                   folder("early", {file("kiwi", 5)}),
                                   folder("late", {file("kiwi", 5)}),
                                   file("kiwi.big", 50),
                                   file("kiwi.top", 9),
                                   file("kiwi", 2),
                               });
    // The uppercase query finds lowercase names, so matching ignores case.
    auto hits = search("KIWI", root);
    const std::vector<const FileNode*> expected = {
        root->children()[1]->children()[0], // exact names score 1000; size 5, found first
        root->children()[0]->children()[0], // size 5, found later
        root->children()[4],                // size 2
        root->children()[2],                // prefixes score 796; the larger first
        root->children()[3],
    };
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(hits[i].node.get(), expected[i]) << i;
    EXPECT_EQ(hits[0].score, 1000);
    EXPECT_EQ(hits[3].score, 796);
}

TEST(TreeSearchTest, KeepsTheBestFifty) {
    std::vector<NodeRef> kids;
    for (int i = 0; i < 120; ++i)
        kids.push_back(file("log-" + std::to_string(100 + i), 1 + i % 7)); // equal scores
    kids.push_back(file("log", 1));
    auto root = folder("root", kids);
    auto hits = search("log", root);
    ASSERT_EQ(hits.size(), 50u);
    // Every match is counted, not only those kept.
    int64_t matched = -1;
    TreeSearch::search(
        QStringLiteral("log"), root, [] { return false; }, &matched);
    // The count covers all 121 matches, the 120 prefixed names plus "log", not just the 50 kept.
    EXPECT_EQ(matched, 121);
    EXPECT_EQ(names(hits)[0], "log");
    // Then sizes 7 (17 of them in child order), 6 (17), 5 (the first 15).
    for (size_t i = 1; i < hits.size(); ++i) {
        const auto& a = hits[i - 1];
        const auto& b = hits[i];
        ASSERT_GE(a.score, b.score);
        if (i > 1) {
            ASSERT_GE(a.node->size(), b.node->size());
            if (a.node->size() == b.node->size()) {
                ASSERT_LT(names(hits)[i - 1], names(hits)[i]); // child order
            }
        }
    }
    EXPECT_EQ(hits.back().node->size(), 5);
    // After "log" come 17 files of size 7 and 17 of size 6, then the first 15 of size 5: i = 4 +
    // 7k for k up to 14, so the last is i = 102, named log-202. The names have three digits, so
    // their string order follows child order.
    EXPECT_EQ(names(hits).back(), "log-" + std::to_string(100 + 4 + 7 * 14));
}

TEST(TreeSearchTest, WhatIsNeverAHit) {
    auto aggregateHome = folder("home", {});
    auto root = folder("match", {
                                    folder("Matcher.app", {file("match-inside", 4)}),
                                    FileNode::makeAggregate(aggregateHome, "match (3)", 9, 3),
                                    folder("empty-match", {}),
                                });
    // The folder searched under, an aggregate and anything inside a package are not hits; the
    // package itself and an empty folder are.
    EXPECT_EQ(names(search("match", root)),
              (std::vector<std::string>{"Matcher.app", "empty-match"}));
    // Searching a file or an empty folder directly yields nothing, because the root itself is
    // never a hit.
    EXPECT_TRUE(search("match", file("match")).empty());
    EXPECT_TRUE(search("match", folder("match", {})).empty());
    EXPECT_TRUE(search("", root).empty());
}

TEST(TreeSearchTest, BlankQueryDoesNotWalk) {
    auto root = folder("root", {file("a"), file(" ")});
    int asked = 0;
    auto hits = TreeSearch::search(QStringLiteral(" \t "), root, [&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(hits.empty());
    // A query of only whitespace returns before walking, so the cancel callback is never even
    // polled.
    EXPECT_EQ(asked, 0);
}

TEST(TreeSearchTest, CancellationIsPolledEvery128NodesAndDropsEverything) {
    std::vector<NodeRef> kids;
    for (int i = 0; i < 300; ++i)
        kids.push_back(file("item" + std::to_string(i)));
    auto root = folder("root", kids);

    // Before the walk, after nodes 128 and 256, after the walk.
    int asked = 0;
    auto hits = TreeSearch::search(QStringLiteral("item"), root, [&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(hits.size(), 50u);
    // 300 children plus the root make 301 nodes. The callback is polled before the walk, after
    // nodes 128 and 256, and once after the walk, which makes 4.
    EXPECT_EQ(asked, 4);

    for (int stopAt : {1, 2, 3, 4}) {
        asked = 0;
        // Stopping at any poll returns nothing, even at poll 4, after the walk is complete, and no
        // poll follows the stop.
        hits = TreeSearch::search(QStringLiteral("item"), root, [&] { return ++asked == stopAt; });
        EXPECT_TRUE(hits.empty()) << stopAt;
        EXPECT_EQ(asked, stopAt) << "kept walking after being told to stop";
    }
}

// Runs the event loop until `done` or a generous timeout.
template <typename Pred> bool waitFor(Pred done) {
    // The timer only bounds the wait. Each pass blocks for up to 50 ms for events, and done is
    // checked once more on return, so a delivery in the last pass still counts.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(20000);
    while (!done() && timeout.isActive())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}

TEST(TreeSearchTest, RunDeliversOnTheMainThread) {
    auto root = folder("root", {file("alpha", 3), file("beta", 2), file("alphabet", 1)});
    QObject context;
    bool delivered = false;
    std::vector<SearchHit> got;
    int64_t matched = 0;
    QThread* deliveredOn = nullptr;
    // run returns a cancellation flag. The callback receives the kept hits and the total match
    // count.
    auto flag = TreeSearch::run(QStringLiteral("alp"), root, &context, [&](auto hits, auto all) {
        delivered = true;
        got = std::move(hits);
        matched = all;
        deliveredOn = QThread::currentThread();
    });
    ASSERT_TRUE(flag);
    ASSERT_TRUE(waitFor([&] { return delivered; }));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(names(got), (std::vector<std::string>{"alpha", "alphabet"}));
    EXPECT_EQ(matched, 2);
}

TEST(TreeSearchTest, RunCancelledBeforeItWalksAnswersNothing) {
    auto root = folder("root", {file("alpha")});
    QObject context;
    bool delivered = false;
    // got starts non-empty, so an empty result proves the callback replaced it.
    std::vector<SearchHit> got{SearchHit{}};
    // Holding the guard as the writer keeps the job from walking until it is cancelled.
    TreeAccess::write([&] {
        auto flag = TreeSearch::run(QStringLiteral("alpha"), root, &context, [&](auto hits, auto) {
            delivered = true;
            got = std::move(hits);
        });
        // The job is cancelled while the write guard still blocks it. It must still call back,
        // with no hits.
        flag->cancel();
    });
    ASSERT_TRUE(waitFor([&] { return delivered; }));
    EXPECT_TRUE(got.empty());
}

TEST(TreeSearchTest, RunDropsTheResultWhenItsContextIsGone) {
    auto root = folder("root", {file("alpha")});
    bool delivered = false;
    auto* context = new QObject;
    TreeSearch::run(QStringLiteral("alpha"), root, context, [&](auto, auto) { delivered = true; });
    // The context is deleted before the result can be posted. After the pool drains and the posted
    // events are processed, the callback has not run.
    delete context;
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(delivered);
}

TEST(SearchTaskKeyTest, EqualityAndHashingCoverEveryField) {
    auto a = FileNode::make("/a", "a", true, 0);
    auto b = FileNode::make("/b", "b", true, 0);
    const SearchTaskKey base{QStringLiteral("doc"), a.get(), 3};
    const SearchTaskKey different[] = {
        {QStringLiteral("docs"), a.get(), 3},
        {QStringLiteral("doc"), b.get(), 3},
        {QStringLiteral("doc"), nullptr, 3},
        {QStringLiteral("doc"), a.get(), 4},
    };
    EXPECT_EQ(base, (SearchTaskKey{QStringLiteral("doc"), a.get(), 3}));
    EXPECT_EQ(qHash(base), qHash(SearchTaskKey{QStringLiteral("doc"), a.get(), 3}));
    std::unordered_set<SearchTaskKey> seen{base};
    for (const auto& key : different) {
        EXPECT_NE(base, key);
        // Each key that differs in one field alone must also insert as a new entry in the hashed
        // set.
        EXPECT_TRUE(seen.insert(key).second);
    }
    // A default key has an empty query, no node and zero.
    EXPECT_EQ((SearchTaskKey{QString(), nullptr, 0}), SearchTaskKey{});
}

} // namespace
} // namespace sorvek
