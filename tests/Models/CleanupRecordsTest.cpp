#include "Models/CleanupResult.h"
#include "Models/CleanupSuggestion.h"
#include "Models/ViewMode.h"

#include "support/SourceLanguage.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

TrashedItem trashed(const char* name, int64_t size) {
    TrashedItem item;
    item.name = QString::fromUtf8(name);
    item.request.url = std::string("/home/u/.local/share/Trash/files/") + name;
    item.request.size = size;
    return item;
}

CleanupResult receipt() {
    CleanupResult result;
    result.id = QUuid::createUuid();
    result.trashedItems = {trashed("a", 100), trashed("b", 20), trashed("c", 3)};
    result.failures = {{QUuid::createUuid(), "x", "/x", "gone"}};
    result.untrackedTrashCount = 2;
    return result;
}

std::vector<std::string> names(const std::vector<TrashedItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.name.toStdString());
    return out;
}

TEST(CleanupResultTest, NoOutcomesKeepsEveryItemAsUnfinished) {
    test::SourceLanguage texts;
    CleanupResult r = receipt();
    r.applyPermanentDeletion({});
    EXPECT_TRUE(r.hasAttemptedPermanentDeletion);
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(r.deletionFailures.size(), 3u);
    for (const auto& f : r.deletionFailures)
        EXPECT_EQ(f.reason, "操作未完成，请重试");
    EXPECT_EQ(r.deletionFailures[1].path, "/home/u/.local/share/Trash/files/b");
    EXPECT_EQ(r.permanentlyDeletedBytes, 0);
    EXPECT_EQ(r.permanentlyDeletedCount, 0);
}

TEST(CleanupResultTest, AllDeletedEmptiesTheReceipt) {
    CleanupResult r = receipt();
    using O = PermanentDeletionOutcome;
    r.applyPermanentDeletion(
        {O::makeDeleted(), O::makeDeleted(), O::makeDeleted(), O::makeFailed("extra")});
    EXPECT_TRUE(r.trashedItems.empty());
    EXPECT_TRUE(r.deletionFailures.empty());
    EXPECT_EQ(r.permanentlyDeletedBytes, 123);
    EXPECT_EQ(r.permanentlyDeletedCount, 3);
    // Untouched by deletion.
    EXPECT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.untrackedTrashCount, 2);
}

TEST(CleanupResultTest, ADeletedFollowedLinkFreesNothing) {
    CleanupResult r = receipt();
    r.trashedItems[1].request.isSymlink = true; // the scan followed it: its size is the target's
    using O = PermanentDeletionOutcome;
    r.applyPermanentDeletion({O::makeDeleted(), O::makeDeleted(), O::makeDeleted()});
    EXPECT_EQ(r.permanentlyDeletedBytes, 103); // the 20 bytes behind "b" stay where they are
    EXPECT_EQ(r.permanentlyDeletedCount, 3);
}

TEST(CleanupResultTest, SecondAttemptReplacesFailuresAndAddsToTotals) {
    test::SourceLanguage texts;
    CleanupResult r = receipt();
    using O = PermanentDeletionOutcome;
    r.applyPermanentDeletion({O::makeFailed("restored"), O::makeDeleted()});
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"a", "c"}));
    ASSERT_EQ(r.deletionFailures.size(), 2u);
    EXPECT_EQ(r.deletionFailures[0].reason, "restored");
    EXPECT_EQ(r.deletionFailures[0].name, "a");
    EXPECT_EQ(r.deletionFailures[1].reason, "操作未完成，请重试");
    EXPECT_EQ(r.permanentlyDeletedBytes, 20);

    r.applyPermanentDeletion({O::makeDeleted(), O::makeFailed("denied")});
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"c"}));
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].reason, "denied");
    EXPECT_EQ(r.permanentlyDeletedBytes, 120);
    EXPECT_EQ(r.permanentlyDeletedCount, 2);
}

// Items found gone from the Trash before any deletion. The "after" estimate stays what the
// cleanup left in the scanned tree, the figure the result shows until a rescan, whether an item
// was restored or went elsewhere. A detail row counts as gone only when all it moved is gone.
TEST(CleanupResultTest, ItemsThatLeftTheTrashLeaveTheFiguresAndTheirRows) {
    CleanupResult r = receipt();
    r.usedBefore = 1000;
    r.usedAfter = 877;
    r.details = {{"caches", 120, 2}, {"logs", 3, 1}};
    const int rows[] = {0, 0, 1};
    for (size_t i = 0; i < r.trashedItems.size(); ++i)
        r.trashedItems[i].detail = rows[i];
    EXPECT_TRUE(r.markLeftTrash(0, "restored", true));
    EXPECT_FALSE(r.markLeftTrash(0, "restored", true)); // already known
    EXPECT_EQ(r.usedAfter, 877);
    EXPECT_EQ(r.itemsInTrash(), 2);
    EXPECT_FALSE(r.detailLeftTrash(0)); // "b" of the same row is still there
    EXPECT_TRUE(r.markLeftTrash(1, "emptied", false));
    EXPECT_EQ(r.usedAfter, 877);
    EXPECT_TRUE(r.detailLeftTrash(0));
    EXPECT_FALSE(r.detailLeftTrash(1));
    EXPECT_FALSE(r.markLeftTrash(7, "none", true));

    EXPECT_TRUE(r.markLeftTrash(2, "restored", true));
    EXPECT_EQ(r.usedAfter, 877);
    EXPECT_EQ(r.usedBefore, 1000);
    EXPECT_TRUE(r.detailLeftTrash(1));
    EXPECT_EQ(r.itemsInTrash(), 0);
}

// A restored item was put back, not cleaned: it leaves the moved figures and its row's (the row
// keeps its tick while another of its items is in the Trash), and a later deletion for good
// neither lists it as a failure nor leaves it to do. One gone elsewhere stays a failure.
TEST(CleanupResultTest, ARestoredItemLeavesTheMovedFiguresAndIsNoFailure) {
    CleanupResult r = receipt();
    r.trashedBytes = 123;
    r.itemCount = 3;
    r.fileCount = 9;
    r.details = {{"caches", 120, 2}, {"logs", 3, 1}};
    const int rows[] = {0, 0, 1};
    const int files[] = {5, 1, 3};
    for (size_t i = 0; i < r.trashedItems.size(); ++i) {
        TrashedItem& item = r.trashedItems[i];
        item.detail = rows[i];
        item.movedBytes = item.request.size;
        item.fileCount = files[i];
    }
    EXPECT_TRUE(r.markLeftTrash(0, "restored", true));
    EXPECT_EQ(r.trashedBytes, 23);
    EXPECT_EQ(r.itemCount, 2);
    EXPECT_EQ(r.fileCount, 4);
    EXPECT_EQ(r.details[0], (CleanupResult::Detail{"caches", 20, 1, 1}));
    EXPECT_EQ(r.itemsPutBack(), 1);
    EXPECT_FALSE(r.detailLeftTrash(0));                // "b" is still there
    EXPECT_TRUE(r.markLeftTrash(2, "emptied", false)); // gone elsewhere: still cleaned
    EXPECT_EQ(r.trashedBytes, 23);
    EXPECT_EQ(r.details[1], (CleanupResult::Detail{"logs", 3, 1, 0}));
    EXPECT_TRUE(r.detailLeftTrash(1));

    using O = PermanentDeletionOutcome;
    ASSERT_TRUE(r.beginPermanentDeletion());
    r.applyPermanentDeletion(
        {O::makeMissing("restored"), O::makeDeleted(), O::makeMissing("emptied")});
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"c"}));
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].name, "c");
    EXPECT_EQ(r.permanentlyDeletedBytes, 20);
    // The row keeps its tick: its other item went for good.
    EXPECT_FALSE(r.detailLeftTrash(0));

    // Every item of a row put back: nothing of it is cleaned or in the Trash.
    CleanupResult back = receipt();
    back.details = {{"caches", 120, 2}};
    for (size_t i = 0; i < 2; ++i) {
        back.trashedItems[i].detail = 0;
        back.trashedItems[i].movedBytes = back.trashedItems[i].request.size;
        EXPECT_TRUE(back.markLeftTrash(i, "restored", true));
    }
    EXPECT_EQ(back.details[0], (CleanupResult::Detail{"caches", 0, 0, 2}));
    EXPECT_TRUE(back.detailLeftTrash(0));
}

// A folder that was only partly deleted: what went counts, the rest stays to be offered again.
TEST(CleanupResultTest, APartlyDeletedItemCountsWhatWentAndStaysWithTheRest) {
    CleanupResult r = receipt();
    using O = PermanentDeletionOutcome;
    r.applyPermanentDeletion(
        {O::makePartlyDeleted(70, "partly"), O::makeDeleted(), O::makeFailed("denied")});
    EXPECT_EQ(r.permanentlyDeletedBytes, 70 + 20);
    EXPECT_EQ(r.permanentlyDeletedCount, 1);
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(r.trashedItems[0].request.size, 30);
    ASSERT_EQ(r.deletionFailures.size(), 2u);
    EXPECT_EQ(r.deletionFailures[0].name, "a");
    EXPECT_EQ(r.deletionFailures[0].reason, "partly");

    // The rest goes on a second attempt: the totals reach what was moved, never more.
    r.applyPermanentDeletion({O::makeDeleted(), O::makeDeleted()});
    EXPECT_EQ(r.permanentlyDeletedBytes, 123);
    EXPECT_EQ(r.permanentlyDeletedCount, 3);
}

// An item gone from its place in the Trash stays listed with its reason, but no deletion
// can reach it: once nothing else is left, none starts.
// Its failure row names its original place, where a restored item is: its place in the
// Trash holds nothing of it any more.
TEST(CleanupResultTest, AnItemThatLeftTheTrashIsNoLongerOffered) {
    CleanupResult r = receipt();
    for (TrashedItem& item : r.trashedItems)
        item.originalPath = "/home/u/project/" + item.name.toStdString();
    using O = PermanentDeletionOutcome;
    r.applyPermanentDeletion(
        {O::makeMissing("restored"), O::makeFailed("denied"), O::makeDeleted()});
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.itemsInTrash(), 1);
    ASSERT_EQ(r.deletionFailures.size(), 2u);
    EXPECT_EQ(r.deletionFailures[0].reason, "restored");
    EXPECT_EQ(r.deletionFailures[0].path, "/home/u/project/a");
    EXPECT_EQ(r.deletionFailures[1].path, "/home/u/.local/share/Trash/files/b"); // still there

    ASSERT_TRUE(r.beginPermanentDeletion());
    r.applyPermanentDeletion({O::makeMissing("restored"), O::makeDeleted()});
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"a"}));
    EXPECT_EQ(r.itemsInTrash(), 0);
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].reason, "restored");
    EXPECT_EQ(r.deletionFailures[0].path, "/home/u/project/a");
    EXPECT_EQ(r.permanentlyDeletedCount, 2);
    EXPECT_FALSE(r.beginPermanentDeletion());
}

// One replaced in the Trash (another item at its place there) is no longer this cleanup's:
// named once where it stands, it is neither deleted nor left to do, and once nothing else is
// left no deletion starts again.
TEST(CleanupResultTest, AnItemReplacedInTheTrashIsDoneWith) {
    CleanupResult r = receipt();
    using O = PermanentDeletionOutcome;
    r.applyPermanentDeletion(
        {O::makeDeleted(), O::makeReplaced("replaced"), O::makeFailed("denied")});
    EXPECT_EQ(names(r.trashedItems), (std::vector<std::string>{"c"}));
    EXPECT_EQ(r.itemsInTrash(), 1);
    EXPECT_EQ(r.permanentlyDeletedCount, 1);
    EXPECT_EQ(r.permanentlyDeletedBytes, 100);
    ASSERT_EQ(r.deletionFailures.size(), 2u);
    EXPECT_EQ(r.deletionFailures[0].name, "b");
    EXPECT_EQ(r.deletionFailures[0].reason, "replaced");
    EXPECT_EQ(r.deletionFailures[0].path, "/home/u/.local/share/Trash/files/b");
    EXPECT_EQ(r.deletionFailures[1].reason, "denied");

    ASSERT_TRUE(r.beginPermanentDeletion());
    r.applyPermanentDeletion({O::makeReplaced("replaced")});
    EXPECT_TRUE(r.trashedItems.empty());
    ASSERT_EQ(r.deletionFailures.size(), 1u);
    EXPECT_EQ(r.deletionFailures[0].name, "c");
    EXPECT_EQ(r.permanentlyDeletedCount, 1);
    EXPECT_EQ(r.permanentlyDeletedBytes, 100);
    EXPECT_FALSE(r.beginPermanentDeletion());
}

TEST(CleanupResultTest, OnlyOnePermanentDeletionRunsAtATime) {
    CleanupResult r = receipt();
    ASSERT_TRUE(r.beginPermanentDeletion());
    EXPECT_TRUE(r.isPermanentDeletionRunning());
    EXPECT_FALSE(r.beginPermanentDeletion()); // outcomes of the first still belong to these items
    r.applyPermanentDeletion({PermanentDeletionOutcome::makeDeleted()});
    EXPECT_FALSE(r.isPermanentDeletionRunning());
    EXPECT_TRUE(r.beginPermanentDeletion());

    CleanupResult done = receipt();
    done.trashedItems.clear();
    EXPECT_FALSE(done.beginPermanentDeletion());
}

TEST(CleanupSuggestionTest, IconPathsAreDistinctAndLimited) {
    auto node = FileNode::make("/x", "x", true, 5);
    auto item = [&](std::optional<std::string> icon) {
        return CleanupItem{QUuid::createUuid(), node, "x", std::move(icon)};
    };
    CleanupSuggestion s;
    s.items = {item("A"), item(std::nullopt), item("A"), item("B")};
    EXPECT_EQ(s.iconPaths(5), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(s.totalSize(), 20);

    s.items.clear();
    for (const char* p : {"1", "2", "3", "4", "5", "6"})
        s.items.push_back(item(p));
    EXPECT_EQ(s.iconPaths(5), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(s.iconPaths(0).empty());
}

TEST(CleanupRecordsTest, TierAndViewModeTexts) {
    test::SourceLanguage texts;
    EXPECT_EQ(CleanupTier(CleanupTier::safe).title(), "安全可删");
    EXPECT_EQ(CleanupTier(CleanupTier::safe).note(), "已默认选中");
    EXPECT_EQ(CleanupTier(CleanupTier::review).title(), "建议检查");
    EXPECT_EQ(CleanupTier(CleanupTier::review).note(), "需手动确认");

    struct Case {
        ViewMode mode;
        const char* raw;
        const char* label;
    } cases[] = {{ViewMode::dashboard, "dashboard", "概览"},
                 {ViewMode::largest, "largest", "最大文件"},
                 {ViewMode::cleanup, "cleanup", "清理建议"}};
    auto all = ViewMode::allCases();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i], cases[i].mode);
        EXPECT_EQ(cases[i].mode.rawValue(), cases[i].raw);
        EXPECT_EQ(cases[i].mode.label(), cases[i].label);
        EXPECT_EQ(ViewMode::fromRawValue(cases[i].raw), cases[i].mode);
    }
    EXPECT_FALSE(ViewMode::fromRawValue("Cleanup"));
    EXPECT_FALSE(ViewMode::fromRawValue(""));
}

} // namespace
} // namespace sorvek
