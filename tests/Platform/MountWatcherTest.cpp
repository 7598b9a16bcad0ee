/*
 * Checks that a MountWatcher on a private namespace's mountinfo emits mountsChanged once for a
 * tmpfs mount and once for its unmount, and that it reports not watching when the table is
 * missing.
 */
#include "Platform/MountWatcher.h"
#include "support/PrivateMounts.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace sorvek;

TEST(MountWatcher, ReportsMountAndUnmount) {
    test::PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    test::TempDir dir;
    std::string point = dir.makeDir("point");

    MountWatcher watcher(ns.mountInfoPath());
    ASSERT_TRUE(watcher.isWatching());
    QSignalSpy spy(&watcher, &MountWatcher::mountsChanged);

    ASSERT_TRUE(ns.mountTmpfs(point));
    ASSERT_TRUE(spy.wait(5000));
    // Clearing the spy means the next wait counts only the unmount's signal.
    spy.clear();
    ASSERT_TRUE(ns.unmount(point));
    ASSERT_TRUE(spy.wait(5000));
    // One change reports once.
    EXPECT_FALSE(spy.wait(50));
}

TEST(MountWatcher, NotWatchingWithoutATable) {
    test::TempDir dir;
    EXPECT_FALSE(MountWatcher(dir / "missing").isWatching());
}
