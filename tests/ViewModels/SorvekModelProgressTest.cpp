/*
 * Checks how SorvekModel turns raw ScanProgress snapshots into what the interface shows: throttled
 * publishing, a smoothed rate, a volume-scan fraction and time estimate, and a sorted category
 * list. The fixture builds a model on a manual clock and resets its rate and estimate state. It
 * then feeds snapshots through SorvekModelTestAccess::applyProgress, advancing the clock by hand
 * between them. Volume tests set the volume flag and figures first, because the fraction and
 * estimate exist only for a volume scan with a known used size. The last group calls the static
 * volumeFigures with a fake probe and a mount list to check how a path's capacity, label and name
 * are derived.
 */
#include "Platform/SystemVolumeProbe.h"
#include "Platform/VolumeProbe.h"
#include "support/FakeVolumeProbe.h"
#include "support/ModelTestKit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

// A decimal gigabyte, matching the byte figures used throughout.
constexpr int64_t GB = 1'000'000'000;

class SorvekModelProgressTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The manual clock makes every timing below exact; no check depends on real time passing.
        model = makeModel(/*manualClock=*/true);
        // Clears the rate and estimate state, so the first snapshot a test applies begins a fresh
        // scan.
        SorvekModelTestAccess::resetRateAndEstimate(*model);
    }

    // Feeds one snapshot with the given byte and file counts; the flags default to an ordinary
    // in-progress snapshot.
    void apply(int64_t bytes, int64_t files = 0, bool finalizing = false, bool final = false) {
        ScanProgress p;
        p.bytes = bytes;
        p.files = files;
        p.isFinalizing = finalizing;
        p.isFinal = final;
        SorvekModelTestAccess::applyProgress(*model, p);
    }

    // Marks a volume scan of usedBytes on a disk twice that size, so the fraction is scanned bytes
    // divided by usedBytes.
    void volumeScan(int64_t usedBytes) {
        model->setIsVolumeScan(true);
        model->setVolumeUsedBytes(usedBytes);
        model->setVolumeTotalBytes(usedBytes * 2);
    }
};

TEST_F(SorvekModelProgressTest, SnapshotsAreThrottledExceptFinalAndFinalizingOnes) {
    struct Step {
        const char* what;
        double after; // seconds since the previous step
        bool finalizing;
        bool final;
        bool applied;
    };
    // Throttle traced from the first applied snapshot: one 0.05 s later and one 0.10 s later are
    // dropped, and one 0.13 s later passes, so the interval lies between 0.10 and 0.13 s. A final
    // snapshot passes at once. So do the first finalizing snapshot and the first one after leaving
    // that stage, while a repeated finalizing snapshot 0.01 s later is dropped.
    const std::vector<Step> steps = {
        {"first of all", 0, false, false, true},
        {"0.05 s later", 0.05, false, false, false},
        {"0.10 s after the applied one", 0.05, false, false, false},
        {"0.13 s after it", 0.03, false, false, true},
        {"final, 0.01 s later", 0.01, false, true, true},
        {"entering the finalizing stage, 0.01 s later", 0.01, true, false, true},
        {"still finalizing, 0.01 s later", 0.01, true, false, false},
        {"leaving it, 0.01 s later", 0.01, false, false, true},
    };
    QSignalSpy changed(model.get(), &SorvekModel::progressChanged);
    int64_t files = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clock.advance(step.after);
        const int before = int(changed.count());
        // The file count rises at every step, so progress().files tells an applied snapshot from a
        // dropped one.
        apply(1000, ++files, step.finalizing, step.final);
        EXPECT_EQ(changed.count() - before, step.applied ? 1 : 0);
        if (step.applied) {
            EXPECT_EQ(model->progress().files, files);
        }
    }
}

TEST_F(SorvekModelProgressTest, FirstSnapshotOfANewScanWaitsForTheLastAppliedOne) {
    apply(1, 1);
    // Resetting does not clear the time of the last published snapshot, so the new scan's first
    // snapshot 0.05 s later is still held back and files stays at 1.
    SorvekModelTestAccess::resetRateAndEstimate(*model); // a new scan starts at once
    clock.advance(0.05);
    apply(2, 2);
    EXPECT_EQ(model->progress().files, 1);
}

TEST_F(SorvekModelProgressTest, RateIsSampledEvery0_7SecondsAndSmoothed) {
    struct Step {
        double after;
        int64_t bytes;
        double bytesPerSecond;
    };
    // Rate traced from 0 bytes at t = 0: at 0.7 s, 7,000,000 / 0.7 = 10,000,000 per second. Each
    // later sample blends 0.45 × the new rate with 0.55 × the old one. The step at 2.6 s comes
    // only 0.5 s after the sample at 2.1 s, so the rate holds.
    const std::vector<Step> steps = {
        {0.3, 1'000'000, 0},           // too early for a sample
        {0.4, 7'000'000, 10'000'000},  // first sample: the instantaneous rate
        {0.7, 14'000'000, 10'000'000}, // 10,000,000 again
        {0.7, 14'000'000, 5'500'000},  // nothing new: 0.45 × 0 + 0.55 × 10,000,000
        {0.5, 20'000'000, 5'500'000},  // not yet
    };
    for (const Step& step : steps) {
        clock.advance(step.after);
        // Files are bytes / 1000, so the file rate must follow the byte rate divided by 1000.
        apply(step.bytes, step.bytes / 1000);
        EXPECT_NEAR(model->bytesPerSecond(), step.bytesPerSecond, 1e-3) << step.bytes;
        EXPECT_NEAR(model->filesPerSecond(), step.bytesPerSecond / 1000, 1e-6) << step.bytes;
    }
    // The last sample was taken at 2.1 s with 14,000,000 bytes; the unsampled 20,000,000 leaves it
    // untouched.
    EXPECT_EQ(model->lastRateSampleBytes(), 14'000'000);
}

TEST_F(SorvekModelProgressTest, EstimateOfAVolumeScan) {
    volumeScan(100 * GB);
    struct Step {
        const char* what;
        double at; // seconds since the scan started
        int64_t bytes;
        std::optional<double> eta;
    };
    // Estimate = elapsed × (1 − f) / f, with f = bytes / used: 20 % at 60 s gives 60 × 0.8 / 0.2 =
    // 240 s. At 100 s the same 20 % would give 400 s, but a rise is held to 5 s, so the result is
    // 245. A fall applies at once: 50 % at 100.5 s gives 100.5 s. Below 1 % there is no estimate,
    // and f is capped at 0.99 for the estimate.
    const std::vector<Step> steps = {
        {"warming up", 2, 50 * GB, std::nullopt},
        {"20 % after 60 s", 60, 20 * GB, 240},
        {"rises by at most 5 s", 100, 20 * GB, 245},
        {"falls at once", 100.5, 50 * GB, 100.5},
        {"below 1 %: none", 101, GB / 2, std::nullopt},
        {"99.5 % counts as 99 %", 120, 99'500'000'000, 120 * 0.01 / 0.99},
    };
    double elapsed = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clock.advance(step.at - elapsed);
        elapsed = step.at;
        apply(step.bytes);
        ASSERT_EQ(model->currentEtaSeconds().has_value(), step.eta.has_value());
        if (step.eta) {
            EXPECT_NEAR(*model->currentEtaSeconds(), *step.eta, 1e-9);
        }
    }
    // The reported fraction itself is not capped; only the estimate uses 0.99.
    EXPECT_DOUBLE_EQ(*model->scanFraction(), 0.995);

    clock.advance(1);
    // A finalizing snapshot clears the estimate even though the fraction is unchanged.
    apply(99'500'000'000, 0, /*finalizing=*/true);
    EXPECT_FALSE(model->currentEtaSeconds());
}

// Used must be (f_blocks − f_bfree) × block size, as df counts it, and the space left must come
// from f_bavail. Total is then used plus user-available space, which leaves the root-reserved
// blocks out of the fraction's base.
TEST_F(SorvekModelProgressTest, VolumeScanProgressDividesByWhatDfCallsUsed) {
    // A 270 GB disk with 22 GB in use, 81 GB left for the user and the rest kept for root.
    struct statvfs sv {};
    sv.f_bsize = sv.f_frsize = 4096;
    sv.f_blocks = 66'053'021;
    sv.f_bfree = 60'682'203;
    sv.f_bavail = 19'713'479;
    const int64_t dfUsed = int64_t(sv.f_blocks - sv.f_bfree) * 4096;
    const std::string volume = tmp.makeDir("mnt/root");
    std::vector<MountEntry> mounts(1);
    mounts[0].mountPoint = volume;
    mounts[0].fsType = "ext4";
    FakeVolumeProbe probe;
    // capacityOf turns the statvfs figures into the Capacity that the fake probe hands back.
    probe.capacityAnswer = SystemVolumeProbe::capacityOf(sv);
    const SorvekModel::VolumeFigures figures = SorvekModel::volumeFigures(volume, mounts, probe);
    ASSERT_TRUE(figures.isVolume);
    EXPECT_EQ(figures.usedBytes, dfUsed);
    EXPECT_EQ(figures.totalBytes - figures.usedBytes, int64_t(sv.f_bavail) * 4096);

    model->setIsVolumeScan(true);
    model->setVolumeTotalBytes(figures.totalBytes);
    model->setVolumeUsedBytes(figures.usedBytes);
    clock.advance(60);
    // Half of df's used after 60 s gives a fraction of 0.5 and an estimate of 60 × 0.5 / 0.5 = 60
    // s.
    apply(dfUsed / 2);
    ASSERT_TRUE(model->scanFraction());
    EXPECT_NEAR(*model->scanFraction(), 0.5, 1e-9);
    ASSERT_TRUE(model->currentEtaSeconds());
    EXPECT_NEAR(*model->currentEtaSeconds(), 60, 1e-6);
}

// Any estimate above two hours is reported as exactly 7200 s.
TEST_F(SorvekModelProgressTest, EstimateIsCappedAtTwoHours) {
    volumeScan(100 * GB);
    clock.advance(1000);
    apply(2 * GB); // 1000 × 0.98 / 0.02 = 49,000 s
    EXPECT_EQ(model->currentEtaSeconds(), 7200.0);
}

// Without the volume flag, or with the flag but no used size, there is nothing to divide by, so
// both the fraction and the estimate stay empty.
TEST_F(SorvekModelProgressTest, FolderScanHasNoEstimateOrFraction) {
    clock.advance(60);
    apply(20 * GB);
    EXPECT_FALSE(model->currentEtaSeconds());
    EXPECT_FALSE(model->scanFraction());
    model->setIsVolumeScan(true); // a volume that reports no usage
    EXPECT_FALSE(model->scanFraction());
}

// On a reported 1000 bytes, a measured 1020 is not flagged but 1021 is. The check never fires
// without a root or outside a volume scan.
TEST_F(SorvekModelProgressTest, MeasuredAboveTheVolumesOwnFigure) {
    volumeScan(1000);
    EXPECT_FALSE(model->measuredExceedsSystemUsed()); // no root
    model->setRoot(FileNode::make("/v/a", "a", false, 1020));
    EXPECT_FALSE(model->measuredExceedsSystemUsed());
    model->setRoot(FileNode::make("/v/a", "a", false, 1021));
    EXPECT_TRUE(model->measuredExceedsSystemUsed());
    model->setIsVolumeScan(false);
    EXPECT_FALSE(model->measuredExceedsSystemUsed());
}

// Zero-byte categories are dropped and the rest are sorted by size, largest first; the tie at 5 is
// expected as photos, then other.
TEST_F(SorvekModelProgressTest, ScannedCategoriesLargestFirstWithoutEmptyOnes) {
    EXPECT_TRUE(model->scannedCategories().empty());
    ScanProgress p;
    p.categoryBytes = {{StorageCategory::apps, 0},
                       {StorageCategory::photos, 5},
                       {StorageCategory::videos, 9},
                       {StorageCategory::other, 5}};
    p.isFinal = true;
    SorvekModelTestAccess::applyProgress(*model, p);
    const std::vector<CategoryAmount> expected = {
        {StorageCategory::videos, 9}, {StorageCategory::photos, 5}, {StorageCategory::other, 5}};
    EXPECT_EQ(model->scannedCategories(), expected);
}

// ---- Volume figures ----------------------------------------------------------------------------

using test::FakeVolumeProbe;

// Two mounts: the root and mnt/data. Only an exact mount point (a trailing slash allowed) whose
// probe returns a capacity counts as a volume. Used is total minus available, floored at 0. The
// name is the label, or the folder's last component when the label is empty. A non-volume gets
// zero figures and its own last component, even when the path is missing.
TEST_F(SorvekModelProgressTest, VolumeFiguresOfAMountPointOrAFolder) {
    const std::string volume = tmp.makeDir("mnt/data");
    const std::string inside = tmp.makeDir("mnt/data/projects");
    std::vector<MountEntry> mounts(2);
    mounts[0].mountPoint = "/";
    mounts[0].fsType = "ext4";
    mounts[1].mountPoint = volume;
    mounts[1].fsType = "ext4";

    struct Case {
        const char* what;
        std::string path;
        std::optional<VolumeProbe::Capacity> capacity;
        std::optional<std::string> label;
        SorvekModel::VolumeFigures figures;
    };
    const std::vector<Case> cases = {
        {"labelled volume",
         volume,
         VolumeProbe::Capacity{1000, 300},
         "Backup",
         {true, "Backup", 1000, 700}},
        {"unlabelled volume: its folder's name",
         volume,
         VolumeProbe::Capacity{1000, 300},
         "",
         {true, "data", 1000, 700}},
        {"more available than total",
         volume,
         VolumeProbe::Capacity{1000, 1500},
         "B",
         {true, "B", 1000, 0}},
        {"nothing available", volume, VolumeProbe::Capacity{1000, 0}, "B", {true, "B", 1000, 1000}},
        {"trailing slash",
         volume + "/",
         VolumeProbe::Capacity{1000, 0},
         "B",
         {true, "B", 1000, 1000}},
        {"no capacity", volume, std::nullopt, "B", {false, "data", 0, 0}},
        {"a folder inside",
         inside,
         VolumeProbe::Capacity{1000, 300},
         "B",
         {false, "projects", 0, 0}},
        {"a missing path",
         tmp / "gone",
         VolumeProbe::Capacity{1000, 300},
         "B",
         {false, "gone", 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fake for each case, so one case's answers never carry into the next.
        FakeVolumeProbe probe;
        probe.capacityAnswer = c.capacity;
        probe.labelAnswer = c.label;
        EXPECT_EQ(SorvekModel::volumeFigures(c.path, mounts, probe), c.figures);
    }
}

// Uses the real system probe and skips rather than fails where / reports no capacity. The
// temporary folder is not a mount point, so it must not count as a volume.
TEST_F(SorvekModelProgressTest, RootOfThisMachineIsAVolume) {
    SorvekModel::VolumeFigures root = SorvekModel::volumeFigures("/");
    if (!root.isVolume)
        GTEST_SKIP() << "the root file system reports no capacity here";
    EXPECT_FALSE(root.name.isEmpty());
    EXPECT_GT(root.totalBytes, 0);
    EXPECT_LE(root.usedBytes, root.totalBytes);
    EXPECT_FALSE(SorvekModel::volumeFigures(tmp.path()).isVolume);
}

} // namespace
} // namespace sorvek::test
