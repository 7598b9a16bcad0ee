/*
 * Drives the model's preview samples (a cleanup list, a cleanup receipt, an incomplete scan and a
 * live scan) and checks the figures each one puts into the model. Each test builds a SorvekModel
 * on the temporary home that TempLayoutTest provides. It calls one applyPreview method and reads
 * the state back through the model's getters and signals. The last test applies every sample in a
 * row and then destroys the model. It checks that the home's files are unchanged and that a new
 * model still reads a default CleanupHistory, so the samples change only in-memory state.
 */
#include "Models/TempLayout.h"
#include "ViewModels/SorvekModel.h"
#include "support/SourceLanguage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace sorvek::test {
namespace {

// Adds a listing of the temporary home, so a test can compare the tree before and after it runs.
class SorvekModelPreviewTest : public TempLayoutTest {
protected:
    // Every path below the temporary home, folders included.
    std::set<std::string> filesUnderHome() const {
        std::set<std::string> out;
        // recursive_directory_iterator yields folders as well as files, so a stray new directory
        // also changes the set; it throws if tmp.path() does not exist.
        for (const auto& e : std::filesystem::recursive_directory_iterator(tmp.path()))
            out.insert(e.path().string());
        return out;
    }
};

TEST_F(SorvekModelPreviewTest, CleanupSampleSelectsExactlyTheSafeTier) {
    // Pins the interface to its source language while the model is built, because the display name
    // checked below is the source-language text.
    SourceLanguage source;
    SorvekModel model;
    model.applyPreviewCleanup();

    EXPECT_EQ(model.phase(), SorvekModel::Phase::loaded);
    EXPECT_EQ(model.viewMode(), ViewMode::cleanup);
    EXPECT_EQ(model.volumeUsedBytes(), 354'000'000'000);
    EXPECT_EQ(model.volumeTotalBytes(), 500'000'000'000);
    // The cleanup sample fills only the suggestion list and the volume figures, and attaches no
    // scan tree.
    EXPECT_FALSE(model.root());

    const auto& list = model.cleanupSuggestions();
    // Eleven suggestions: indices 0 to 6 must be the safe tier and 7 to 10 the review tier,
    // checked one by one in the loop.
    ASSERT_EQ(list.size(), 11u);
    SorvekModel::UuidSet safeIDs, reviewIDs;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].tier, i < 7 ? CleanupTier::safe : CleanupTier::review) << i;
        for (const CleanupItem& item : list[i].items)
            (i < 7 ? safeIDs : reviewIDs).insert(item.id);
    }
    // The seven safe suggestions hold one item each. The four review suggestions hold six items
    // between them, three of which are the applications in list[7].
    EXPECT_EQ(safeIDs.size(), 7u);
    EXPECT_EQ(reviewIDs.size(), 6u);
    // The selection starts as exactly the safe tier: the same IDs, a count of 7 and 24.2 GB in
    // total.
    EXPECT_EQ(model.selectedItemIDs(), safeIDs);
    EXPECT_EQ(model.selectedCleanupCount(), 7);
    EXPECT_EQ(model.selectedCleanupBytes(), 24'200'000'000);

    // A single item is named after its suggestion and has no icon.
    EXPECT_EQ(list[0].items[0].displayName, QStringLiteral("Xcode iOS 模拟器废弃运行时"));
    EXPECT_EQ(list[0].items[0].node->size(), 8'400'000'000);
    EXPECT_FALSE(list[0].items[0].iconPath);

    // The applications carry their bundle's icon path, present or not.
    const auto& apps = list[7].items;
    ASSERT_EQ(apps.size(), 3u);
    // totalSize() sums the items' node sizes: the three applications come to 8.6 GB, and the
    // second of them is 2.1 GB.
    EXPECT_EQ(list[7].totalSize(), 8'600'000'000);
    EXPECT_EQ(apps[0].displayName, QStringLiteral("DaVinci Resolve.app"));
    EXPECT_EQ(apps[0].iconPath, std::optional<std::string>("/Applications/DaVinci Resolve.app"));
    EXPECT_EQ(apps[1].node->size(), 2'100'000'000);
    EXPECT_EQ(apps[2].iconPath, std::optional<std::string>("/Applications/iMovie.app"));

    // The sample history has a date and 287 GB freed, yet a cleanup count of zero; the receipt
    // sample sets the count to 9.
    ASSERT_TRUE(model.cleanupHistory().lastCleanupDate);
    EXPECT_EQ(model.cleanupHistory().totalFreedBytes, 287'000'000'000);
    EXPECT_EQ(model.cleanupHistory().cleanupCount, 0);
}

TEST_F(SorvekModelPreviewTest, SingleItemsFollowTheInterfaceLanguage) {
    // Switches the interface to English for this test only; followSystem() at the end puts it back
    // for later tests.
    L10nOverride::set(QStringLiteral("en"));
    SorvekModel model;
    model.applyPreviewCleanup();
    const CleanupSuggestion& first = model.cleanupSuggestions().front();
    // A single-item suggestion shows its title as the item's name, so in English the name differs
    // from the source-language text.
    EXPECT_EQ(first.items[0].displayName, first.title);
    EXPECT_NE(first.title, QStringLiteral("Xcode iOS 模拟器废弃运行时"));
    L10nOverride::followSystem();
}

TEST_F(SorvekModelPreviewTest, ReceiptSampleAddsUp) {
    SourceLanguage source;
    SorvekModel model;
    model.applyPreviewCleanupResult();
    ASSERT_TRUE(model.lastCleanupResult());
    const CleanupResult& r = *model.lastCleanupResult();
    // Seven detail rows whose bytes must add up to trashedBytes; the next checks tie the receipt's
    // used and available figures to each other.
    ASSERT_EQ(r.details.size(), 7u);
    int64_t sum = 0;
    for (const auto& d : r.details)
        sum += d.bytes;
    EXPECT_EQ(sum, r.trashedBytes);
    EXPECT_EQ(r.usedBefore - r.usedAfter, r.trashedBytes);
    EXPECT_EQ(r.systemUsedAfter + r.systemAvailableAfter, r.totalCapacity);
    EXPECT_TRUE(r.trashedItems.empty());
    EXPECT_FALSE(r.hasAttemptedPermanentDeletion);
    // Applying the receipt also sets the history count to 9 and the model's used bytes to 322.8
    // GB.
    EXPECT_EQ(model.cleanupHistory().cleanupCount, 9);
    EXPECT_EQ(model.volumeUsedBytes(), 322'800'000'000);
}

TEST_F(SorvekModelPreviewTest, IncompleteSampleCountsTheUnreadableFolders) {
    struct Case {
        bool protectedOnly;
        int64_t unreadable, denied, systemProtected;
    };
    // Both cases report 492 unreadable folders. Protected-only puts all of them under
    // system-protected; otherwise 239 denied plus 247 protected make up the 492.
    for (Case c : {Case{true, 492, 0, 492}, Case{false, 492, 239, 247}}) {
        SCOPED_TRACE(c.protectedOnly);
        SorvekModel model;
        // The spy is attached before the sample is applied, so every progressChanged the sample
        // emits is counted.
        QSignalSpy progress(&model, &SorvekModel::progressChanged);
        model.applyPreviewIncompleteScan(c.protectedOnly);
        const ScanProgress& p = model.progress();
        EXPECT_EQ(model.phase(), SorvekModel::Phase::loaded);
        EXPECT_EQ(p.unreadableDirectories, c.unreadable);
        EXPECT_EQ(p.permissionDeniedDirectories, c.denied);
        EXPECT_EQ(p.systemProtectedDirectories, c.systemProtected);
        ASSERT_EQ(p.unreadableSamples.size(), 5u);
        // The samples are built from the current platform layout's home, so the third one follows
        // whatever home that layout reports.
        EXPECT_EQ(p.unreadableSamples[2], PlatformLayout::current()->home + "/Library/Mail");
        EXPECT_EQ(p.files, 1'850'000);
        EXPECT_FALSE(p.isFinal);
        EXPECT_FALSE(model.root());
        // The scan sample's snapshot, then one change per field.
        EXPECT_EQ(progress.count(), 6);
    }
}

TEST_F(SorvekModelPreviewTest, ScanSampleRepeatsWithFreshDiscoveriesOnly) {
    SorvekModel model;
    model.applyPreviewScan();
    ScanProgress first = model.progress();
    // Applying the scan sample a second time must give the same counts and category bytes, while
    // each discovery gets a new id.
    model.applyPreviewScan();
    const ScanProgress& second = model.progress();
    EXPECT_EQ(model.phase(), SorvekModel::Phase::scanning);
    EXPECT_EQ(model.scanRootURL(), std::optional<std::string>("/"));
    EXPECT_EQ(model.volumeUsedBytes(), model.volumeTotalBytes());
    EXPECT_EQ(second.files, first.files);
    EXPECT_EQ(second.categoryBytes, first.categoryBytes);
    EXPECT_EQ(second.categoryBytes.size(), 8u);
    ASSERT_EQ(second.discoveries.size(), 3u);
    EXPECT_EQ(second.discoveries[0].path, first.discoveries[0].path);
    EXPECT_NE(second.discoveries[0].id, first.discoveries[0].id);
    // Discoveries are ordered newest first: the first is dated five seconds after the third.
    EXPECT_EQ(second.discoveries[0].date - second.discoveries[2].date, std::chrono::seconds(5));
    // Nothing scans: no scanner, no cancellation flag.
    EXPECT_FALSE(model.currentCancellation());
    EXPECT_EQ(model.scanToken(), 0);
}

TEST_F(SorvekModelPreviewTest, ApplyingASampleWritesNoFile) {
    auto model = std::make_unique<SorvekModel>();
    const std::set<std::string> before = filesUnderHome();
    const int cleanupToken = model->cleanupToken();
    model->applyPreviewScan();
    model->applyPreviewCleanup();
    model->applyPreviewCleanupResult();
    model->applyPreviewIncompleteScan(false);
    QCoreApplication::processEvents();
    // No cleanup analysis was launched: the token is unchanged and neither busy flag is set.
    EXPECT_EQ(model->cleanupToken(), cleanupToken);
    EXPECT_FALSE(model->isAnalyzingCleanup());
    EXPECT_FALSE(model->isCleaning());
    // Destroying the model and then running queued events gives any deferred save a chance to
    // reach the disk before the listing is compared.
    model.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(filesUnderHome(), before);
    // The stores were not told either: a new model reads the old totals.
    SorvekModel fresh;
    EXPECT_EQ(fresh.cleanupHistory(), CleanupHistory{});
}

} // namespace
} // namespace sorvek::test
