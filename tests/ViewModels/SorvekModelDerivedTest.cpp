// The figures the model derives from a finished tree: the rescan reminder, the category
// breakdown, the largest files with their selection, and the new-large-file alert.
#include "ViewModels/SorvekModel.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/Formatting.h"
#include "ViewModels/DerivedModelFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace sorvek {
namespace {

using namespace derivedtest;

// ---- Rescan reminder --------------------------------------------------------------------------

TEST_F(DerivedModelTest, ReminderTable) {
    using F = ScanFrequency;
    // One row of the table: whether the reminder preference is on, the frequency to store (none
    // removes the key), the ages of the newest recent scan and of the last cleanup (none leaves
    // that date unrecorded), and whether the reminder should then be due.
    struct Case {
        const char* what;
        bool on;
        std::optional<F> frequency; // nothing: key absent (weekly)
        std::optional<int64_t> scanAge, cleanupAge;
        bool due;
    };
    // The newer of the scan and cleanup dates is the one measured. In "weekly, cleanup 2 days ago
    // counts" the scan is 7 days old but the cleanup only 2, so the week is not over. In "monthly,
    // 30 days" the scan at 30 days is the newer one, so the 30-day period is reached. A date a day
    // ahead of the clock gives a negative age and never reminds.
    const Case cases[] = {
        {"off", false, F::daily, 10 * kDay, std::nullopt, false},
        {"manual never reminds", true, F::manual, 400 * kDay, 400 * kDay, false},
        {"nothing recorded", true, F::daily, std::nullopt, std::nullopt, false},
        {"daily, exactly a day", true, F::daily, kDay, std::nullopt, true},
        {"daily, a second short", true, F::daily, kDay - kSecond, std::nullopt, false},
        {"weekly, exactly a week", true, F::weekly, 7 * kDay, std::nullopt, true},
        {"weekly, cleanup 2 days ago counts", true, F::weekly, 7 * kDay, 2 * kDay, false},
        {"weekly, only an old cleanup", true, F::weekly, std::nullopt, 8 * kDay, true},
        {"weekly by default", true, std::nullopt, 7 * kDay, std::nullopt, true},
        {"default week not yet over", true, std::nullopt, 6 * kDay, std::nullopt, false},
        {"monthly, 29 days", true, F::monthly, 29 * kDay, std::nullopt, false},
        {"monthly, 30 days", true, F::monthly, 30 * kDay, 31 * kDay, true},
        {"a date in the future", true, F::daily, -kDay, std::nullopt, false},
    };
    // Every preference, the recent scans and the cleanup history are set afresh for each row, so
    // nothing carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pref::setBool(Pref::monthlyScanReminder, c.on);
        // Removing the key, rather than storing weekly, is what lets the two default rows check
        // the fallback.
        if (c.frequency)
            Pref::setScanFrequency(*c.frequency);
        else
            Preferences::remove(Pref::scanFrequency);
        SorvekModel::RecentScans recent;
        // A second, 100-day-older scan sits behind the newest. If it were measured instead,
        // "daily, a second short" would read as due.
        if (c.scanAge) {
            recent.push_back({"/data/new", "new", 1, ago(*c.scanAge)});
            recent.push_back({"/data/old", "old", 1, ago(*c.scanAge + 100 * kDay)});
        }
        // An empty list in the rows without a scan age clears the scans set by the previous row.
        model->setRecentScans(recent);
        CleanupHistory history;
        if (c.cleanupAge)
            history.lastCleanupDate = ago(*c.cleanupAge);
        // Likewise, an empty history clears the previous row's cleanup date.
        model->setCleanupHistory(history);
        EXPECT_EQ(model->monthlyReminderDue(), c.due);
    }

    // An unknown frequency reads as weekly.
    Preferences::setValue(Pref::scanFrequency, QStringLiteral("fortnightly"));
    // Seven days with an unrecognised stored value is due, exactly as in the "weekly by default"
    // row.
    model->setRecentScans({{"/data/new", "new", 1, ago(7 * kDay)}});
    model->setCleanupHistory({});
    EXPECT_TRUE(model->monthlyReminderDue());
}

// Dismissal hides a reminder that is due, and moving the clock on does not bring it back.
TEST_F(DerivedModelTest, ReminderStaysDismissedForTheRun) {
    Pref::setBool(Pref::monthlyScanReminder, true);
    Pref::setScanFrequency(ScanFrequency::daily);
    model->setRecentScans({{"/data/a", "a", 1, ago(2 * kDay)}});
    ASSERT_TRUE(model->monthlyReminderDue());

    model->setReminderDismissed(true);
    EXPECT_FALSE(model->monthlyReminderDue());
    // Long overdue later in the same run: still hidden.
    clock = kNow + std::chrono::days(60);
    EXPECT_FALSE(model->monthlyReminderDue());
}

// With no recent scan, the action asks for a folder and dismisses the banner. With recent scans,
// it rescans the first one listed.
TEST_F(DerivedModelTest, TheBannersScanAction) {
    // No recent scan: the folder picker, and the banner goes all the same.
    model->scanForReminder();
    EXPECT_TRUE(model->reminderDismissed());
    EXPECT_EQ(interaction->folderRequests.size(), 1u);
    EXPECT_EQ(model->phase(), SorvekModel::Phase::idle);

    // Otherwise the newest recent scan is scanned again.
    const std::string newest = tmp / "newest";
    tmp.writeFile("newest/a.txt", std::string(8192, 'a'));
    model->setRecentScans(
        {{newest, "newest", 1, ago(kDay)}, {tmp / "older", "older", 1, ago(kDay)}});
    model->scanForReminder();
    EXPECT_EQ(model->phase(), SorvekModel::Phase::scanning);
    EXPECT_EQ(model->scanRootURL(), newest);
    // The scan runs off the main thread. The assertion stops the test if the scan never leaves the
    // scanning phase.
    ASSERT_TRUE(waitUntil([&] { return model->phase() != SorvekModel::Phase::scanning; }));
    EXPECT_EQ(model->phase(), SorvekModel::Phase::loaded);
    EXPECT_EQ(interaction->folderRequests.size(), 1u);
    // The finished scan derives its figures.
    drain();
    EXPECT_EQ(names(model->largestFiles()), (std::vector<std::string>{"a.txt"}));
    // The tree holds only a.txt, so the whole root size falls under documents.
    const SorvekModel::CategoryAmounts documents = {
        {StorageCategory::documents, model->root()->size()}};
    EXPECT_EQ(model->categoryBreakdown(), documents);
}

// ---- Category breakdown -----------------------------------------------------------------------

TEST_F(DerivedModelTest, BreakdownOfTheRoot) {
    // Pictures holds 3000 + 1000 bytes of images. Together with the 5000-byte video at the root,
    // this gives two amounts. The empty text file adds no entry.
    Tree t;
    FileNode* pics = t.folder(t.root(), "Pictures");
    t.file(pics, "a.jpg", 3000);
    t.file(pics, "b.png", 1000);
    t.file(t.root(), "film.mp4", 5000);
    t.file(t.root(), "notes.txt", 0);
    NodeRef root = t.finish();
    install(root);

    // The spy is attached before the refresh so that it cannot miss the one emission.
    QSignalSpy changed(model.get(), &SorvekModel::categoryBreakdownChanged);
    model->refreshCategoryBreakdown();
    // The breakdown is worked out on a pool and delivered through the event loop, so the test
    // waits for the signal rather than reading the value at once.
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    const SorvekModel::CategoryAmounts expected = {{StorageCategory::videos, 5000},
                                                   {StorageCategory::photos, 4000}};
    EXPECT_EQ(model->categoryBreakdown(), expected);
    // The model's figures equal the static breakdown computed directly on the same root.
    EXPECT_EQ(model->categoryBreakdown(), StorageCategory::breakdown(*root));
}

// A breakdown that finishes for an earlier root must not replace the breakdown of the root
// installed after it.
TEST_F(DerivedModelTest, OnlyTheNewestBreakdownLands) {
    Tree first;
    first.file(first.root(), "a.jpg", 100);
    Tree second;
    second.file(second.root(), "b.mp4", 200);
    QSignalSpy changed(model.get(), &SorvekModel::categoryBreakdownChanged);

    install(first.finish());
    model->refreshCategoryBreakdown();
    // At this point the first job's result is queued but not yet delivered, so the second refresh
    // overtakes it. After draining, only the 200-byte video from the second tree counts, with one
    // signal.
    pools.waitForDone(); // finished and posted, not yet delivered
    install(second.finish());
    model->refreshCategoryBreakdown();
    drain();
    EXPECT_EQ(changed.count(), 1);
    const SorvekModel::CategoryAmounts expected = {{StorageCategory::videos, 200}};
    EXPECT_EQ(model->categoryBreakdown(), expected);
}

// Without a root, a refresh clears the breakdown at once, and the first job's queued result does
// not refill it when delivered.
TEST_F(DerivedModelTest, ClearingWithoutARootOutlivesABreakdownInFlight) {
    Tree t;
    t.file(t.root(), "a.jpg", 100);
    install(t.finish());
    model->refreshCategoryBreakdown();
    pools.waitForDone(); // finished and posted, not yet delivered
    install(nullptr);
    model->refreshCategoryBreakdown();
    EXPECT_TRUE(model->categoryBreakdown().empty());
    drain();
    EXPECT_TRUE(model->categoryBreakdown().empty());
}

// ---- Largest files: the walk ------------------------------------------------------------------

SorvekModel::NodeList walk(const NodeRef& root, const LargeFileFilter& filter = {},
                           int limit = SorvekModel::largestFilesLimit) {
    // Calls the static walk with the fixture's fixed time and a cancellation check that always
    // answers false, so the walk runs to the end.
    return SorvekModel::largestFiles(root, limit, filter, kNow, [] { return false; });
}

// Folder a holds 99 files of 2000 to 2098 bytes plus a-tie at 1000. Folder b holds b-tie at 1000
// and 49 files of 10 to 58 bytes. The hundred largest are therefore all 100 files of a, from a98
// (2098 bytes) down to a-tie.
TEST_F(DerivedModelTest, TheHundredLargestOfAHundredAndFiftyWithATieAtTheCut) {
    Tree t;
    // Folder a is larger, so it is walked first: its file of 1000 bytes takes the 100th place
    // and b's file of the same size stays out.
    FileNode* a = t.folder(t.root(), "a");
    for (int i = 0; i < 99; ++i)
        t.file(a, "a" + std::to_string(i), 2000 + i);
    t.file(a, "a-tie", 1000);
    FileNode* b = t.folder(t.root(), "b");
    t.file(b, "b-tie", 1000);
    for (int i = 0; i < 49; ++i)
        t.file(b, "b" + std::to_string(i), 10 + i);
    NodeRef root = t.finish();

    SorvekModel::NodeList top = walk(root);
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(top.front()->name(), "a98");
    EXPECT_EQ(top.back()->name(), "a-tie");
    // The kept list is ordered by size, largest first.
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end(), [](const NodeRef& x, const NodeRef& y) {
        return x->size() > y->size();
    }));
    for (const NodeRef& n : top)
        EXPECT_NE(n->name(), "b-tie");

    // Fewer candidates than the limit: all of them, largest first; equal sizes in walk order.
    EXPECT_EQ(names(walk(root, {}, 3)), (std::vector<std::string>{"a98", "a97", "a96"}));
    // Folder y (60 bytes) is met before x and r1 (50 each), and a folder's files are taken when
    // the folder is met. So among the 50-byte files, y1 comes before x1 and r1.
    Tree small;
    FileNode* x = small.folder(small.root(), "x");
    small.file(x, "x1", 50);
    small.file(small.root(), "r1", 50);
    small.file(small.root(), "r2", 70);
    FileNode* y = small.folder(small.root(), "y");
    small.file(y, "y1", 50);
    small.file(y, "y2", 10);
    EXPECT_EQ(names(walk(small.finish())),
              (std::vector<std::string>{"r2", "y1", "x1", "r1", "y2"}));
    // A limit of zero yields an empty list.
    EXPECT_TRUE(walk(root, {}, 0).empty());
}

TEST_F(DerivedModelTest, PackagesAreOneEntry) {
    Tree t("/data/Root.app");
    FileNode* app = t.folder(t.root(), "Editor.app");
    FileNode* contents = t.folder(app, "Contents");
    t.file(contents, "huge.bin", 9000);
    FileNode* lib = t.folder(t.root(), "Photos.photoslibrary");
    t.file(lib, "img.heic", 4000);
    t.file(t.root(), "plain.txt", 100);
    FileNode* folder = t.folder(t.root(), "folder");
    t.file(folder, "inner.txt", 50);
    NodeRef root = t.finish();

    // The root is walked into even though it is a package; nothing inside a package appears.
    EXPECT_EQ(names(walk(root)), (std::vector<std::string>{"Editor.app", "Photos.photoslibrary",
                                                           "plain.txt", "inner.txt"}));
    // The package entry's size is the package's total, not that of any file inside it.
    EXPECT_EQ(walk(root).front()->size(), 9000);
}

// The folder size is overridden after finish so that the recorded figure understates its contents.
// The walk judges a folder by that recorded figure alone.
TEST_F(DerivedModelTest, SmallFoldersAreNeverEntered) {
    // Each folder's recorded size hides a larger file: had the walk entered it, that file would
    // be listed.
    Tree t;
    FileNode* small = t.folder(t.root(), "small");
    t.file(small, "hidden", 2'000'000'000);
    t.file(t.root(), "big", 1'500'000'000);
    NodeRef root = t.finish();
    // At 900,000,000 bytes the folder is below the 1 GB minimum, so its 2,000,000,000-byte file is
    // never reached.
    small->setSize(900'000'000);
    LargeFileFilter gb1;
    gb1.minimumSize = LargeFileFilter::MinimumSize::gb1;
    EXPECT_EQ(names(walk(root, gb1)), (std::vector<std::string>{"big"}));

    // Once the list is full, a folder no larger than its smallest entry is passed by.
    Tree u;
    u.file(u.root(), "f1", 500);
    u.file(u.root(), "f2", 400);
    FileNode* low = u.folder(u.root(), "low");
    FileNode* hidden = u.file(low, "hidden", 300);
    NodeRef other = u.finish();
    hidden->setSize(10'000);
    // At 400 the folder is no larger than f2, the smaller entry, so it is skipped.
    low->setSize(400);
    EXPECT_EQ(names(walk(other, {}, 2)), (std::vector<std::string>{"f1", "f2"}));
    // At 401 the folder is entered, and its 10,000-byte file pushes f2 out.
    low->setSize(401);
    EXPECT_EQ(names(walk(other, {}, 2)), (std::vector<std::string>{"hidden", "f1"}));
}

// The tool sits under Applications and is 400 days old. photo.jpg is exactly 30 days old, while
// fresh.jpg is one unit younger. undated.jpg has no date. big.mov is 200,000,000 bytes and 100
// days old.
TEST_F(DerivedModelTest, FiltersBySizeAgeAndCategory) {
    Tree t;
    FileNode* apps = t.folder(t.root(), "Applications");
    t.file(apps, "tool.bin", 700, ago(400 * kDay));
    FileNode* docs = t.folder(t.root(), "docs");
    t.file(docs, "photo.jpg", 600, ago(30 * kDay));
    t.file(docs, "fresh.jpg", 500, ago(30 * kDay - 1));
    t.file(docs, "undated.jpg", 400);
    t.file(docs, "big.mov", 200'000'000, ago(100 * kDay));
    NodeRef root = t.finish();

    // Builds a filter from a category (none means any), a minimum size and a modification window.
    auto filter = [](std::optional<StorageCategory> c, LargeFileFilter::MinimumSize s,
                     LargeFileFilter::Modified m) {
        LargeFileFilter f;
        f.category = c;
        f.minimumSize = s;
        f.modified = m;
        return f;
    };
    using S = LargeFileFilter::MinimumSize;
    using M = LargeFileFilter::Modified;
    // One row: a label, the filter, and the names expected in walk order.
    struct Case {
        const char* what;
        LargeFileFilter filter;
        std::vector<std::string> expected;
    };
    // The windows are measured back from the fixture time. The month window keeps big.mov (100
    // days), tool.bin (400 days) and photo.jpg (exactly 30 days). The quarter window drops
    // photo.jpg. The year window keeps only tool.bin.
    const Case cases[] = {
        {"unset", {}, {"big.mov", "tool.bin", "photo.jpg", "fresh.jpg", "undated.jpg"}},
        {"100 MB", filter({}, S::mb100, M::any), {"big.mov"}},
        {"10 GB", filter({}, S::gb10, M::any), {}},
        // Exactly 30 days old counts; a nanosecond younger or no date does not.
        {"a month", filter({}, S::any, M::month), {"big.mov", "tool.bin", "photo.jpg"}},
        {"a quarter", filter({}, S::any, M::quarter), {"big.mov", "tool.bin"}},
        {"a year", filter({}, S::any, M::year), {"tool.bin"}},
        // Judged in the folder that holds the file.
        {"applications", filter(StorageCategory::apps, S::any, M::any), {"tool.bin"}},
        {"photos",
         filter(StorageCategory::photos, S::any, M::any),
         {"photo.jpg", "fresh.jpg", "undated.jpg"}},
        {"videos over a quarter",
         filter(StorageCategory::videos, S::mb100, M::quarter),
         {"big.mov"}},
        {"documents", filter(StorageCategory::documents, S::any, M::any), {}},
    };
    // The label is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(names(walk(root, c.filter)), c.expected) << c.what;
}

// The folder's 300 files leave room for the cancellation check to be asked more than once.
TEST_F(DerivedModelTest, ACancelledWalkAnswersNothing) {
    Tree t;
    FileNode* d = t.folder(t.root(), "d");
    for (int i = 0; i < 300; ++i)
        t.file(d, "f" + std::to_string(i), 1000 + i);
    NodeRef root = t.finish();

    // A check that is cancelled from the start yields an empty list.
    EXPECT_TRUE(SorvekModel::largestFiles(root, 100, {}, kNow, [] { return true; }).empty());
    // Cancelled midway: asked every 128 nodes, and the partial list is not answered.
    int asked = 0;
    EXPECT_TRUE(
        SorvekModel::largestFiles(root, 100, {}, kNow, [&] { return ++asked > 2; }).empty());
    EXPECT_EQ(asked, 3);
}

// ---- Largest files: the model's job -----------------------------------------------------------

TEST_F(DerivedModelTest, TwoQuickFilterChangesInstallOnlyTheSecond) {
    Tree t;
    t.file(t.root(), "huge.iso", 2'000'000'000);
    t.file(t.root(), "mid.iso", 200'000'000);
    t.file(t.root(), "small.txt", 1000);
    install(t.finish());
    QSignalSpy installed(model.get(), &SorvekModel::largestFilesChanged);

    LargeFileFilter mb100;
    mb100.minimumSize = LargeFileFilter::MinimumSize::mb100;
    LargeFileFilter gb1;
    gb1.minimumSize = LargeFileFilter::MinimumSize::gb1;
    // The first walk either still waits for the pool, finds itself cancelled and posts
    // nothing, or has already posted its result, which its token then drops.
    for (bool queued : {true, false}) {
        SCOPED_TRACE(queued ? "queued" : "posted");
        // Resetting to the default filter and draining gives each round a settled list and an
        // empty spy.
        model->setLargeFileFilter({});
        drain();
        installed.clear();
        // Holding the pool's semaphore keeps queued work from running until the gate is released.
        std::shared_ptr<QSemaphore> gate = queued ? holdUtilityPool() : nullptr;
        model->setLargeFileFilter(mb100);
        // After waiting, the first walk has posted its result, and that result is not yet
        // delivered.
        if (!queued)
            pools.waitForDone();
        // The first walk's cancellation flag is kept so the test can see it set by the next filter
        // change.
        const SorvekModel::Flag first = model->largestCancellation();
        // Changing the filter cancels the pending walk's flag and gives the new walk a fresh flag.
        // Loading stays on until the new result lands.
        model->setLargeFileFilter(gb1);
        EXPECT_TRUE(first->isCancelled());
        EXPECT_FALSE(model->largestCancellation()->isCancelled());
        EXPECT_TRUE(model->isLoadingLargestFiles());
        if (gate)
            gate->release();
        drain();
        // Exactly one install, holding the 1 GB result: a late result from the first walk is
        // dropped.
        EXPECT_EQ(installed.count(), 1);
        EXPECT_EQ(names(model->largestFiles()), (std::vector<std::string>{"huge.iso"}));
        EXPECT_FALSE(model->isLoadingLargestFiles());
    }

    // The same filter again starts nothing.
    const int token = model->largestToken();
    model->setLargeFileFilter(gb1);
    EXPECT_EQ(model->largestToken(), token);
    EXPECT_FALSE(model->isLoadingLargestFiles());
}

// The file is exactly 30 days old at kNow but one second short of that at kNow minus a second. It
// is listed, which shows the age cut uses the clock at the time the walk runs, not the time of the
// request.
TEST_F(DerivedModelTest, TheWalkDatesItsFilterWhenItRuns) {
    Tree t;
    t.file(t.root(), "old.bin", 100, ago(30 * kDay));
    install(t.finish());
    LargeFileFilter month;
    month.modified = LargeFileFilter::Modified::month;
    // Requested a moment before the file turned 30 days old, run once it has.
    auto gate = holdUtilityPool();
    clock = kNow - std::chrono::seconds(1);
    model->setLargeFileFilter(month);
    clock = kNow;
    gate->release();
    drain();
    EXPECT_EQ(names(model->largestFiles()), (std::vector<std::string>{"old.bin"}));
}

// Without a root, both lists empty synchronously and loading stops. A walk result already queued
// does not refill the list afterwards.
TEST_F(DerivedModelTest, WithoutARootEverythingEmptiesAtOnce) {
    Tree t;
    t.file(t.root(), "a.jpg", 100);
    install(t.finish());
    model->refreshLargestFiles();
    model->refreshCategoryBreakdown();
    drain();
    ASSERT_EQ(model->largestFiles().size(), 1u);
    ASSERT_EQ(model->categoryBreakdown().size(), 1u);

    // This walk finishes and queues its result before the root is removed.
    model->refreshLargestFiles();
    pools.waitForDone(); // finished and posted, not yet delivered
    install(nullptr);
    model->refreshLargestFiles();
    model->refreshCategoryBreakdown();
    EXPECT_TRUE(model->largestFiles().empty());
    EXPECT_FALSE(model->isLoadingLargestFiles());
    EXPECT_TRUE(model->categoryBreakdown().empty());
    drain();
    EXPECT_TRUE(model->largestFiles().empty());
    EXPECT_FALSE(model->isLoadingLargestFiles());
}

// ---- Large-file selection ---------------------------------------------------------------------

class LargeFileSelectionTest : public DerivedModelTest {
protected:
    // The fixture tree has a 3,000,000,000-byte photo, a 1000-byte photo, a 2,000,000,000-byte
    // film, and two same.bin nodes of 500 and 400 bytes in one folder. It is refreshed and drained
    // so that all five files are listed.
    void SetUp() override {
        DerivedModelTest::SetUp();
        FileNode* pics = t.folder(t.root(), "pics");
        photo = t.file(pics, "photo.jpg", 3'000'000'000);
        t.file(pics, "small.jpg", 1000);
        film = t.file(t.root(), "film.mp4", 2'000'000'000);
        FileNode* twice = t.folder(t.root(), "twice");
        // Two nodes for one path: a scan never lists a name twice, but a selection must
        // still not take the same file twice.
        dupA = t.file(twice, "same.bin", 500);
        dupB = t.file(twice, "same.bin", 400);
        root = t.finish();
        install(root);
        model->refreshLargestFiles();
        drain();
    }
    // Wraps a node of the fixture tree as a reference tied to that tree.
    NodeRef ref(FileNode* n) const { return t.ref(n); }
    std::vector<std::string> selected() const { return names(model->selectedLargeFiles()); }

    // The node pointers below point into this tree.
    Tree t;
    FileNode *photo, *film, *dupA, *dupB;
    NodeRef root;
};

// Each toggle adds or removes the file, keeping the order in which files were ticked. Each toggle
// also makes the file the current selection, so photo stays selected after being unticked. There
// is one selectionChanged per toggle.
TEST_F(LargeFileSelectionTest, ToggleTwiceLeavesTheSelectionButSelectsTheFile) {
    QSignalSpy selectionChanged(model.get(), &SorvekModel::selectionChanged);
    model->toggleLargeFile(ref(photo));
    model->toggleLargeFile(ref(film));
    EXPECT_EQ(selected(), (std::vector<std::string>{"photo.jpg", "film.mp4"}));
    EXPECT_TRUE(model->isLargeFileSelected(ref(film)));
    model->toggleLargeFile(ref(photo));
    EXPECT_EQ(selected(), (std::vector<std::string>{"film.mp4"}));
    EXPECT_EQ(model->selection().get(), photo);
    EXPECT_EQ(selectionChanged.count(), 3);
}

// The root folder, an aggregate, a node of another tree, a node detached from its parent and a
// null reference are all refused. So is a file while cleaning, and any file once the root is gone.
// Nothing is selected and no signal is emitted.
TEST_F(LargeFileSelectionTest, RefusesWhatIsNotAFileOfThisTree) {
    Tree other;
    FileNode* stranger = other.file(other.root(), "x", 1);
    NodeRef otherRoot = other.finish();
    // The aggregate hangs off the root but is not one of its children.
    const NodeRef aggregate = FileNode::makeAggregate(root, "其他", 10, 3);

    dupB->removeFromParent(); // taken out of the tree, as after a move to the Trash
    const NodeRef gone = ref(dupB);

    QSignalSpy selectionChanged(model.get(), &SorvekModel::selectionChanged);
    for (const NodeRef& node : {root, aggregate, other.ref(stranger), gone, NodeRef()})
        model->toggleLargeFile(node);
    model->setIsCleaning(true);
    model->toggleLargeFile(ref(film));
    model->setIsCleaning(false);
    install(nullptr);
    model->toggleLargeFile(ref(film));

    EXPECT_TRUE(model->selectedLargeFiles().empty());
    EXPECT_EQ(selectionChanged.count(), 0);
}

// The listed order is photo, film, the two same.bin nodes, then small.jpg. Select-all appends in
// that order after the already ticked dupB, and passes by dupA because its path is already taken.
TEST_F(LargeFileSelectionTest, SelectVisibleAddsEachPathOnce) {
    model->toggleLargeFile(ref(dupB));
    QSignalSpy selectionChanged(model.get(), &SorvekModel::selectionChanged);
    model->selectVisibleLargeFiles();
    // dupA shares dupB's path, so select-all passes it by; toggling compares nodes only.
    EXPECT_EQ(selected(),
              (std::vector<std::string>{"same.bin", "photo.jpg", "film.mp4", "small.jpg"}));
    EXPECT_EQ(model->selectedLargeFiles().front().get(), dupB);
    EXPECT_FALSE(model->isLargeFileSelected(ref(dupA)));
    // A second select-all adds nothing. Neither select-all call emits selectionChanged.
    model->selectVisibleLargeFiles();
    EXPECT_EQ(model->selectedLargeFiles().size(), 4u);
    EXPECT_EQ(selectionChanged.count(), 0);
    // Toggling compares node identity, not path, so dupA can still be ticked by itself.
    model->toggleLargeFile(ref(dupA));
    EXPECT_TRUE(model->isLargeFileSelected(ref(dupA)));

    // Not while the list is being worked out, nor while cleaning.
    model->clearLargeFileSelection();
    model->refreshLargestFiles();
    model->selectVisibleLargeFiles();
    EXPECT_TRUE(model->selectedLargeFiles().empty());
    drain();
    model->setIsCleaning(true);
    model->selectVisibleLargeFiles();
    EXPECT_TRUE(model->selectedLargeFiles().empty());
}

// Ticked files stay ticked when a new filter hides them. Select-all then appends the newly visible
// film after them.
TEST_F(LargeFileSelectionTest, SelectionSurvivesFilterChanges) {
    LargeFileFilter photos;
    photos.category = StorageCategory::photos;
    model->setLargeFileFilter(photos);
    drain();
    model->selectVisibleLargeFiles();
    ASSERT_EQ(selected(), (std::vector<std::string>{"photo.jpg", "small.jpg"}));

    LargeFileFilter videos;
    videos.category = StorageCategory::videos;
    model->setLargeFileFilter(videos);
    drain();
    EXPECT_EQ(names(model->largestFiles()), (std::vector<std::string>{"film.mp4"}));
    EXPECT_EQ(selected(), (std::vector<std::string>{"photo.jpg", "small.jpg"}));
    model->selectVisibleLargeFiles();
    EXPECT_EQ(selected(), (std::vector<std::string>{"photo.jpg", "small.jpg", "film.mp4"}));
}

// Clearing is refused while cleaning. Once cleaning ends, clearing empties the selection and turns
// off the selected-files view.
TEST_F(LargeFileSelectionTest, ClearAndReset) {
    model->toggleLargeFile(ref(photo));
    model->setShowingSelectedLargeFiles(true);

    model->setIsCleaning(true);
    model->clearLargeFileSelection();
    EXPECT_EQ(selected().size(), 1u);
    model->setIsCleaning(false);

    model->clearLargeFileSelection();
    EXPECT_TRUE(model->selectedLargeFiles().empty());
    EXPECT_FALSE(model->showingSelectedLargeFiles());

    // Reset also drops the filter, which lists every file again.
    model->toggleLargeFile(ref(photo));
    model->setShowingSelectedLargeFiles(true);
    LargeFileFilter gb1;
    gb1.minimumSize = LargeFileFilter::MinimumSize::gb1;
    model->setLargeFileFilter(gb1);
    drain();
    ASSERT_EQ(model->largestFiles().size(), 2u);
    model->resetLargeFileSelection();
    EXPECT_TRUE(model->selectedLargeFiles().empty());
    EXPECT_FALSE(model->showingSelectedLargeFiles());
    EXPECT_EQ(model->largeFileFilter(), LargeFileFilter{});
    EXPECT_TRUE(model->isLoadingLargestFiles());
    drain();
    EXPECT_EQ(model->largestFiles().size(), 5u);
}

// ---- New-large-file alert ---------------------------------------------------------------------

class NewLargeFileAlertTest : public DerivedModelTest {
protected:
    // A scanned root holding these files (relative path, size).
    static NodeRef scanned(const std::string& rootPath,
                           const std::vector<std::pair<std::string, int64_t>>& files) {
        // Files with a slash are placed in folders made from the part before the last slash. For
        // "Tool.app/Contents/blob", folders "Tool.app/Contents" are made and a file "blob" is put
        // in them.
        Tree t(rootPath);
        for (const auto& [relative, size] : files) {
            std::string_view path = relative;
            // Without a slash, rfind yields npos, and npos + 1 wraps to 0, so the substring below
            // is the whole name.
            size_t slash = path.rfind('/');
            FileNode* at =
                slash == std::string_view::npos ? t.root() : t.folders(path.substr(0, slash));
            t.file(at, path.substr(slash + 1), size);
        }
        return t.finish();
    }

    // One scan's check of such a root; answers what it posted.
    static std::vector<Posted> check(const std::string& rootPath,
                                     const std::vector<std::pair<std::string, int64_t>>& files,
                                     int64_t threshold = 5'000'000'000) {
        // The posted title and body are collected through the callback. The threshold label is
        // passed as the literal text "5 GB".
        std::vector<Posted> out;
        SorvekModel::checkNewLargeFiles(scanned(rootPath, files), rootPath, threshold, "5 GB",
                                        [&](const QString& title, const QString& body) {
                                            out.push_back({title, body});
                                        });
        return out;
    }

    // Decimal gigabyte, matching the threshold in bytes.
    static constexpr int64_t gb = 1'000'000'000;
};

// The first check of a root only records a baseline and posts nothing. Later checks report names
// above the threshold that are not in the previous baseline.
TEST_F(NewLargeFileAlertTest, SilentOnTheFirstScanThenNamesTheNewFiles) {
    // small is far under the threshold and old.iso only enters the baseline.
    EXPECT_TRUE(check("/data/root", {{"old.iso", 6 * gb}, {"small", 100}}).empty());

    auto posts = check("/data/root", {{"old.iso", 6 * gb}, {"new.iso", 7 * gb}});
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].title, QString("发现新增大文件"));
    EXPECT_EQ(posts[0].body, QString("1 个超过 5 GB 的新文件：new.iso"));

    // Nothing new: nothing posted.
    EXPECT_TRUE(check("/data/root", {{"old.iso", 6 * gb}, {"new.iso", 7 * gb}}).empty());

    // Five new ones: three named in walk order (largest sibling first, a folder's files after
    // the folder is met), then " 等". Exactly the threshold counts; packages are entered.
    posts = check("/data/root", {{"old.iso", 6 * gb},
                                 {"new.iso", 7 * gb},
                                 {"e.bin", 5 * gb},
                                 {"Tool.app/Contents/blob", 9 * gb},
                                 {"d/c.bin", 8 * gb},
                                 {"d/b.bin", 6 * gb},
                                 {"a.bin", 5 * gb + 1},
                                 {"tiny.bin", 5 * gb - 1}});
    // New names at or above 5 GB are e.bin, blob, c.bin, b.bin and a.bin, which makes five.
    // tiny.bin is one byte short. Folder d (14 GB) is met first, giving c.bin and b.bin, then
    // Tool.app (9 GB) gives blob. So the first three named are c.bin, b.bin and blob.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, QString("5 个超过 5 GB 的新文件：c.bin、b.bin、blob 等"));

    // A removed file simply leaves the baseline; only the new name is reported.
    posts = check("/data/root", {{"new.iso", 7 * gb}, {"renamed.iso", 6 * gb}});
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, QString("1 个超过 5 GB 的新文件：renamed.iso"));

    // A subfolder keeps a baseline of its own: its first scan is silent.
    EXPECT_TRUE(check("/data/root/d", {{"c.bin", 8 * gb}, {"z.bin", 9 * gb}}).empty());
}

// An empty first check still records a baseline, so all three files of the second check are new.
// Exactly three names take no suffix.
TEST_F(NewLargeFileAlertTest, ThreeNewFilesAreAllNamedWithoutSuffix) {
    check("/data/r", {});
    auto posts = check("/data/r", {{"x", 8 * gb}, {"y", 7 * gb}, {"z", 6 * gb}});
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, QString("3 个超过 5 GB 的新文件：x、y、z"));
}

// Each round uses fresh root paths, so both concurrent checks are first checks. Both baselines
// must survive their writes overlapping.
TEST_F(NewLargeFileAlertTest, ChecksFinishingTogetherKeepBothBaselines) {
    for (int round = 0; round < 20; ++round) {
        const std::string a = "/data/a" + std::to_string(round);
        const std::string b = "/data/b" + std::to_string(round);
        std::thread first([&] { check(a, {{"one", 6 * gb}}); });
        std::thread second([&] { check(b, {{"two", 6 * gb}}); });
        first.join();
        second.join();
        // Each root now has a baseline, so a new file on either is reported.
        EXPECT_EQ(check(a, {{"one", 6 * gb}, {"more", 6 * gb}}).size(), 1u) << round;
        EXPECT_EQ(check(b, {{"two", 6 * gb}, {"more", 6 * gb}}).size(), 1u) << round;
    }
}

// Here the check runs from the model when a scan finishes, using the registered preferences. Posts
// are gathered after draining.
TEST_F(NewLargeFileAlertTest, AfterEveryFinishedScanWhileTheAlertIsOn) {
    Pref::registerDefaults(); // on, 5 GB
    const std::string root = "/data/scan";
    model->setScanRootURL(root);
    // Installs the scanned tree as a finished scan, lets the queued check run, and takes what it
    // posted.
    auto finish = [&](const std::vector<std::pair<std::string, int64_t>>& files) {
        SorvekModelTestAccess::finishScan(*model, scanned(root, files));
        drain();
        return takePosted();
    };
    EXPECT_TRUE(finish({{"old.iso", 6 * gb}}).empty());
    auto posts = finish({{"old.iso", 6 * gb}, {"new.iso", 7 * gb}});
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].title, QString("发现新增大文件"));
    EXPECT_EQ(posts[0].body,
              QString("1 个超过 %1 的新文件：new.iso").arg(Formatting::bytes(5 * gb)));

    // Switched off: no walk and no baseline update, so the next check with it on still finds
    // the file added meanwhile. The threshold is read at each scan.
    Pref::setBool(Pref::largeFileAlert, false);
    EXPECT_TRUE(finish({{"old.iso", 6 * gb}, {"new.iso", 7 * gb}, {"newer.iso", 2 * gb}}).empty());
    Pref::setBool(Pref::largeFileAlert, true);
    Pref::setLargeFileThresholdGB(1);
    posts = finish({{"old.iso", 6 * gb}, {"new.iso", 7 * gb}, {"newer.iso", 2 * gb}});
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, QString("1 个超过 %1 的新文件：newer.iso").arg(Formatting::bytes(gb)));
}

} // namespace
} // namespace sorvek
