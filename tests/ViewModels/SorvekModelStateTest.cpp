/*
 * Tests of SorvekModel's starting state and its notifications. A new model starts idle and takes
 * whatever the persistent stores hold when it is built. A second model reuses the stores' cached
 * values instead of the file on disk. Setters stay silent on an equal value only where the type
 * compares equal. The observable members are Qt properties with notify signals, and a cancellation
 * flag stays cancelled.
 */
#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/RecentScansStore.h"
#include "Models/CancellationFlag.h"
#include "Models/TempLayout.h"
#include "ViewModels/SorvekModel.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

// Each test runs under TempLayoutTest's fixture, whose writeDataFile the cache test uses to change
// a store's file directly.
class SorvekModelStateTest : public TempLayoutTest {};

TEST_F(SorvekModelStateTest, FreshModelStartsIdleWithTheStoresValues) {
    {
        // The inner scope destroys this model before the stores are written, so the model built
        // afterwards is the only one that sees the added entries.
        SorvekModel empty;
        EXPECT_EQ(empty.phase(), SorvekModel::Phase::idle);
        EXPECT_FALSE(empty.root());
        EXPECT_EQ(empty.viewMode(), ViewMode::dashboard);
        EXPECT_TRUE(empty.resultCache().empty());
        EXPECT_TRUE(empty.recentScans().empty());
        EXPECT_TRUE(empty.cleanupExclusions().empty());
        EXPECT_EQ(empty.cleanupHistory(), CleanupHistory{});
        EXPECT_FALSE(empty.scanStartedAt());
        EXPECT_FALSE(empty.lastProgressApply());
        // With no scan target the name falls back to a dash rather than an empty string.
        EXPECT_EQ(empty.scanTargetName(), QStringLiteral("—"));
    }

    // The stores are filled before construction because the model reads them only when it is
    // built.
    RecentScansStore::add("/data/photos", "photos", 42);
    CleanupHistoryStore::record(1000);
    CleanupExclusionsStore::add({"/data/keep"});
    SorvekModel model;
    ASSERT_EQ(model.recentScans().size(), 1u);
    EXPECT_EQ(model.recentScans()[0].path, "/data/photos");
    EXPECT_EQ(model.cleanupHistory().totalFreedBytes, 1000);
    EXPECT_EQ(model.cleanupExclusions(), SorvekModel::PathSet{"/data/keep"});
}

TEST_F(SorvekModelStateTest, SecondModelTakesTheStoresCachedValues) {
    SorvekModel first;
    // Flushing first means the later raw write overwrites what the store saved, so an empty list
    // on the second model can only come from the store's cache.
    RecentScansStore::flush();
    // The file changes behind the store's back: a second model still sees the cached list.
    writeDataFile("recent.json", R"([{"path":"/elsewhere","name":"x","size":1,"date":0}])");
    SorvekModel second;
    EXPECT_TRUE(second.recentScans().empty());
}

TEST_F(SorvekModelStateTest, EqualAssignmentsAreSilentWhereTheTypeHasEquality) {
    SorvekModel model;
    QSignalSpy phase(&model, &SorvekModel::phaseChanged);
    QSignalSpy viewMode(&model, &SorvekModel::viewModeChanged);
    QSignalSpy search(&model, &SorvekModel::searchTextChanged);
    QSignalSpy selection(&model, &SorvekModel::selectionChanged);
    QSignalSpy progress(&model, &SorvekModel::progressChanged);
    QSignalSpy filter(&model, &SorvekModel::largeFileFilterChanged);
    QSignalSpy notice(&model, &SorvekModel::trashNoticeChanged);

    // Each setter gets the value a fresh model already holds; selection and progress are left out
    // of the sum because their types notify on every assignment.
    model.setPhase(SorvekModel::Phase::idle);
    model.setViewMode(ViewMode::dashboard);
    model.setSearchText(QString());
    model.setLargeFileFilter(LargeFileFilter{});
    model.setTrashNotice(std::nullopt);
    EXPECT_EQ(phase.count() + viewMode.count() + search.count() + filter.count() + notice.count(),
              0);

    model.setSearchText("a");
    model.setSearchText("a");
    EXPECT_EQ(search.count(), 1);
    TrashNotice n{QUuid::createUuid(), "f", 3};
    model.setTrashNotice(n);
    model.setTrashNotice(n);
    EXPECT_EQ(notice.count(), 1);

    // Nodes and snapshots have no equality here: every assignment notifies.
    NodeRef node = FileNode::make("/x", "x", true, 1);
    model.setSelection(node);
    model.setSelection(node);
    EXPECT_EQ(selection.count(), 2);
    // Assigning progress its own current value still emits once, since snapshots are not compared.
    model.setProgress(model.progress());
    EXPECT_EQ(progress.count(), 1);
}

TEST_F(SorvekModelStateTest, ObservablePropertiesAreQtPropertiesWithSignals) {
    SorvekModel model;
    const QMetaObject* meta = model.metaObject();
    const char* names[] = {"phase",
                           "root",
                           "progress",
                           "focus",
                           "selection",
                           "resultCache",
                           "viewMode",
                           "cleanupSuggestions",
                           "lastCleanupResult",
                           "trashNotice",
                           "largeFileFilter",
                           "uninstallPlans",
                           "currentEtaSeconds"};
    for (const char* name : names) {
        int index = meta->indexOfProperty(name);
        // The name is streamed into each assertion so a failure says which property is missing or
        // lacks a signal.
        ASSERT_GE(index, 0) << name;
        EXPECT_TRUE(meta->property(index).hasNotifySignal()) << name;
    }
    // Reading through QObject::property checks that the enum survives the QVariant round trip as
    // idle.
    EXPECT_EQ(model.property("phase").value<SorvekModel::Phase>(), SorvekModel::Phase::idle);
}

TEST(CancellationFlagTest, OnceCancelledStaysCancelled) {
    auto flag = CancellationFlag::make();
    EXPECT_FALSE(flag->isCancelled());
    flag->cancel();
    // A second cancel changes nothing, and a flag made afterwards starts uncancelled, independent
    // of this one.
    flag->cancel();
    EXPECT_TRUE(flag->isCancelled());
    EXPECT_FALSE(CancellationFlag::make()->isCancelled());
}

} // namespace
} // namespace sorvek::test
