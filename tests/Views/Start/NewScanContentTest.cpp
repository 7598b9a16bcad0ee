/*
 * Checks NewScanContent, the start page, against a test model. It covers which sections show for
 * given recent scans, held results and reminder prefs, and how recent entries are merged and
 * checked on disk. It also covers what quick-access cards and their clicks start, and how the page
 * lays out once shown inside NewScanView. Tests set model state and then build the page, or change
 * state after building it to check that the page follows. The fixture's cached() makes one-node
 * held results, and stackIndex reads the order of sections in the column.
 */
#include "Views/Start/NewScanContent.h"

#include "Models/Pref.h"
#include "Models/RecentScansStore.h"
#include "Views/Kit/PlainButton.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SorvekMark.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Start/FinderTip.h"
#include "Views/Start/NewScanView.h"
#include "Views/Start/QuickAccessSection.h"
#include "Views/Start/QuickCard.h"
#include "Views/Start/RecentRow.h"
#include "Views/Start/RecentSection.h"
#include "Views/Start/ReminderBanner.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"

#include <QGridLayout>
#include <QLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

namespace sorvek {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

class NewScanContentTest : public test::ModelTest {
protected:
    // Builds a held result for `path` with a one-node tree of `size`, a fresh random id and the
    // model's current time, so each call gives a distinct entry even for the same path.
    CachedResult cached(const std::string& path, const QString& name, int64_t size,
                        bool isVolume = false) {
        CachedResult c;
        c.id = QUuid::createUuid();
        c.url = path;
        c.root = FileNode::make(path, name.toStdString(), true, size);
        c.name = name;
        c.size = size;
        c.fileCount = 1;
        c.isVolume = isVolume;
        c.date = model->now();
        return c;
    }

    bool waitForChecks(RecentSection& section) {
        // Rows check their folders off the main thread; this spins until the section reports no
        // check running, giving up after 5000 ms.
        return test::waitUntil([&] { return !section.isChecking(); }, 5000);
    }

    // The index of a section in the column's stack, or -1 when not in it.
    static int stackIndex(const NewScanContent& content, QWidget* section) {
        return content.column()->layout()->indexOf(section);
    }

    // Keeps the UI in its source language for every test, which the literal texts compared below
    // depend on.
    test::SourceLanguage source;
};

TEST_F(NewScanContentTest, FirstLaunchShowsHeroQuickPlacesAndTipOnly) {
    NewScanContent content(*model);
    // isVisibleTo(&content) asks whether the widget would show within the page, so the page need
    // not be on screen.
    EXPECT_FALSE(content.reminderBanner()->isVisibleTo(&content));
    EXPECT_FALSE(content.recentSection()->isVisibleTo(&content));
    EXPECT_TRUE(content.heroCard()->isVisibleTo(&content));
    EXPECT_TRUE(content.quickAccessSection()->isVisibleTo(&content));
    EXPECT_TRUE(content.finderTip()->isVisibleTo(&content));
    // The cap holds as soon as the page is built, before any layout pass.
    EXPECT_LE(content.column()->maximumWidth(), NewScanContent::kMaxColumnWidth);
}

TEST_F(NewScanContentTest, RecentSectionFollowsRecentScansAndHeldResults) {
    NewScanContent content(*model);
    // Only a held result: the section shows, its row can be reopened but not removed.
    model->setResultCache({cached(tmp / "held", QStringLiteral("held"), 10)});
    ASSERT_TRUE(content.recentSection()->isVisibleTo(&content));
    auto rows = content.recentSection()->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]->isCached());
    // A row with no recent-list entry offers no remove button.
    EXPECT_EQ(rows[0]->removeButton(), nullptr);

    // Clearing the history keeps the held results listed.
    model->setResultCache(
        {cached(tmp / "a", QStringLiteral("a"), 1), cached(tmp / "b", QStringLiteral("b"), 2)});
    model->setRecentScans({{tmp / "c", QStringLiteral("c"), 3, model->now()}});
    // clearHistory empties both the model's list and the stored list; held results are not part of
    // that history.
    content.recentSection()->clearHistory();
    EXPECT_TRUE(model->recentScans().empty());
    EXPECT_TRUE(RecentScansStore::load().empty());
    EXPECT_TRUE(content.recentSection()->isVisibleTo(&content));
    // Two entries remain: the held results a and b. Entry c went with the history.
    EXPECT_EQ(content.recentSection()->entries().size(), 2u);

    model->setResultCache({});
    // With no scans and no held results, the section hides again.
    EXPECT_FALSE(content.recentSection()->isVisibleTo(&content));
}

TEST_F(NewScanContentTest, ReminderSitsUnderTheHeroUntilDismissed) {
    Pref::setBool(Pref::monthlyScanReminder, true);
    Pref::setScanFrequency(ScanFrequency::monthly);
    // The only scan is 40 days old, more than a month, so with the monthly frequency the reminder
    // is due.
    model->setRecentScans({{"/", QStringLiteral("Disk"), 1, model->now() - hours(24 * 40)}});
    NewScanContent content(*model);
    ASSERT_TRUE(model->monthlyReminderDue());
    ASSERT_TRUE(content.reminderBanner()->isVisibleTo(&content));
    // The banner sits directly between the hero and the quick-access section: hero at n, banner at
    // n+1, quick places at n+2.
    EXPECT_EQ(stackIndex(content, content.reminderBanner()),
              stackIndex(content, content.heroCard()) + 1);
    EXPECT_EQ(stackIndex(content, content.quickAccessSection()),
              stackIndex(content, content.reminderBanner()) + 1);

    content.reminderBanner()->closeButton()->click();
    // Dismissal is held by the model and not only by the widget, which is what the rebuilt page
    // below reads.
    EXPECT_TRUE(model->reminderDismissed());
    EXPECT_FALSE(content.reminderBanner()->isVisibleTo(&content));
    // A page built again later keeps it away.
    NewScanContent again(*model);
    EXPECT_FALSE(again.reminderBanner()->isVisibleTo(&again));
}

TEST_F(NewScanContentTest, ReminderRescanWithoutRecentScansAsksForAFolder) {
    Pref::setBool(Pref::monthlyScanReminder, true);
    // No recent scans, only a cleanup 40 days ago, and the banner still shows.
    CleanupHistory history;
    history.lastCleanupDate = model->now() - hours(24 * 40);
    model->setCleanupHistory(history);
    NewScanContent content(*model);
    ASSERT_TRUE(content.reminderBanner()->isVisibleTo(&content));
    // With no scan to repeat, rescan asks for a folder. The fixture's interaction records the
    // request and gives no folder back, so no scan starts.
    content.reminderBanner()->rescanButton()->click(); // the chooser is cancelled
    EXPECT_EQ(interaction->folderRequests.size(), 1u);
    // The banner hides even though nothing was scanned.
    EXPECT_FALSE(content.reminderBanner()->isVisibleTo(&content));
    EXPECT_EQ(model->phase(), SorvekModel::Phase::idle);
}

TEST_F(NewScanContentTest, RecentEntriesMergeScansAndHeldResults) {
    const std::string shared = tmp / "shared", onlyRecent = "/", onlyHeld = tmp / "held";
    std::vector<RecentScan> recent = {
        {shared, QStringLiteral("old name"), 1, model->now() - hours(3)},
        {onlyRecent, QStringLiteral("Disk"), 2, model->now() - hours(5)},
    };
    std::vector<CachedResult> cache = {cached(onlyHeld, QStringLiteral("held"), 30),
                                       cached(shared, QStringLiteral("new name"), 40)};
    // Traced here: recent scans come first in their own order (shared, then /). Shared takes the
    // held result's name and size, 40. The held result whose path no recent scan has is appended
    // last.
    const auto entries = RecentEntry::merge(recent, cache);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, shared); // at the recent scan's place, with the result's figures
    EXPECT_EQ(entries[0].name, QStringLiteral("new name"));
    EXPECT_EQ(entries[0].size, 40);
    EXPECT_TRUE(entries[0].cached.has_value());
    EXPECT_TRUE(entries[0].fromRecentList);
    EXPECT_EQ(entries[1].path, onlyRecent);
    // The entry for "/" comes out as a volume.
    EXPECT_TRUE(entries[1].isVolume);
    EXPECT_FALSE(entries[1].cached.has_value());
    EXPECT_EQ(entries[2].path, onlyHeld); // held results after every recent scan
    EXPECT_FALSE(entries[2].fromRecentList);
}

TEST_F(NewScanContentTest, RecentRowsLearnOffTheMainThreadWhetherTheirFolderIsGone) {
    // folderWithFiles makes a real folder with one file; `gone` is only a path and is never
    // created.
    const std::string present = folderWithFiles("present", 1);
    const std::string gone = tmp / "gone";
    model->setRecentScans({{present, QStringLiteral("present"), 1, model->now()},
                           {gone, QStringLiteral("gone"), 1, model->now()}});
    NewScanContent content(*model);
    RecentSection& section = *content.recentSection();
    // Existence is learnt off the main thread, so rows are read only after the checks end.
    ASSERT_TRUE(waitForChecks(section));
    const auto rows = section.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->exists());
    EXPECT_EQ(rows[0]->statusText(), QStringLiteral("重新扫描"));
    EXPECT_FALSE(rows[1]->exists());
    EXPECT_EQ(rows[1]->statusText(), QStringLiteral("已不存在"));
    EXPECT_EQ(rows[1]->toolTip(), QStringLiteral("路径已不存在"));
    EXPECT_FALSE(rows[1]->isOpenable());
    // Clicking a row whose folder is gone, with no held result, starts nothing; the phase stays
    // idle.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(model->phase(), SorvekModel::Phase::idle);

    // Removing a row writes the store and the list follows.
    RecentScansStore::add(present, QStringLiteral("present"), 1);
    RecentScansStore::add(gone, QStringLiteral("gone"), 1);
    ASSERT_NE(rows[1]->removeButton(), nullptr);
    rows[1]->removeButton()->click();
    ASSERT_EQ(model->recentScans().size(), 1u);
    EXPECT_EQ(model->recentScans()[0].path, present);
}

// A row that can reopen a held result goes away when removed; it is not listed again further
// down for the result alone.
TEST_F(NewScanContentTest, RemovingARowWithAHeldResultTakesItOffTheList) {
    const std::string held = folderWithFiles("held", 1), other = folderWithFiles("other", 1);
    RecentScansStore::add(other, QStringLiteral("other"), 1);
    // add returns the stored list with `held` as the newest entry, so it becomes the model's list
    // with `held` listed first.
    model->setRecentScans(RecentScansStore::add(held, QStringLiteral("held"), 1));
    model->setResultCache({cached(held, QStringLiteral("held"), 5)});
    NewScanContent content(*model);
    RecentSection& section = *content.recentSection();
    ASSERT_EQ(section.rows().size(), 2u);
    RecentRow* row = section.rows()[0];
    ASSERT_TRUE(row->isCached());
    ASSERT_NE(row->removeButton(), nullptr);
    row->removeButton()->click();

    // Had removal dropped only the recent entry, merge would still list the held result as a
    // cache-only second row; a single entry shows it went entirely.
    ASSERT_EQ(section.entries().size(), 1u);
    EXPECT_EQ(section.entries()[0].path, other);
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_FALSE(section.rows()[0]->isCached());
    ASSERT_EQ(RecentScansStore::load().size(), 1u);
    EXPECT_EQ(RecentScansStore::load()[0].path, other);
}

TEST_F(NewScanContentTest, HeldResultOfAGoneFolderStillReopens) {
    const std::string gone = tmp / "gone";
    model->setRecentScans({{gone, QStringLiteral("gone"), 1, model->now()}});
    model->setResultCache({cached(gone, QStringLiteral("gone"), 5)});
    NewScanContent content(*model);
    ASSERT_TRUE(waitForChecks(*content.recentSection()));
    RecentRow* row = content.recentSection()->rows().at(0);
    EXPECT_FALSE(row->exists());
    // A held result keeps the row openable although its folder is gone, and the tooltip speaks of
    // returning to the result instead of the missing path.
    EXPECT_TRUE(row->isOpenable());
    EXPECT_EQ(row->statusText(), QStringLiteral("已不存在"));
    EXPECT_EQ(row->toolTip(), QStringLiteral("回到这份结果（无需重新扫描）"));
}

TEST_F(NewScanContentTest, QuickPlacesLeaveTheVolumeToTheActionRow) {
    // So that every card is there.
    for (const char* folder : {".local/share/applications", "Downloads", "Pictures"})
        tmp.makeDir(folder);
    // A recent scan of "/" is present, so a volume card could be offered; the loop below shows
    // quick places never offer one.
    model->setRecentScans({{"/", QStringLiteral("Disk"), 1, model->now()}});
    NewScanContent content(*model);
    const auto cards = content.quickAccessSection()->cards();
    // All four cards fit on one grid row.
    ASSERT_EQ(cards.size(), 4u);
    for (QuickCard* card : cards)
        EXPECT_NE(card->location().id, QStringLiteral("volume"));
    auto* grid = content.quickAccessSection()->findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 1);
    // A click scans the place.
    const std::string home = cards[0]->location().url;
    cards[0]->click();
    // The click starts a scan at once, with no folder prompt.
    EXPECT_EQ(model->phase(), SorvekModel::Phase::scanning);
    EXPECT_EQ(model->scanRootURL(), std::optional<std::string>(home));
}

// The page as the window shows it: in its scroll view, in a shown window, with recent scans
// that make it scroll. The column takes 860 where there is room and stays centred; a narrow
// window wraps the headline onto more lines; the headline is never cut.
TEST_F(NewScanContentTest, ShownPageWidensItsColumnAndNeverCutsTheHeadline) {
    // Each pass appends to the current list, giving five real one-file folders an hour apart,
    // which are enough rows to make the page scroll.
    for (int i = 0; i < 5; ++i)
        model->setRecentScans([&] {
            auto list = model->recentScans();
            list.push_back({folderWithFiles("recent" + std::to_string(i), 1),
                            QStringLiteral("recent"), 1, model->now() - hours(i)});
            return list;
        }());
    struct Case {
        const char* language;
        QSize window;
        int column; // expected column width; 0: narrower than the window allows 860
    } cases[] = {
        {"x-source", {1180, 780}, NewScanContent::kMaxColumnWidth},
        {"en", {1180, 780}, NewScanContent::kMaxColumnWidth},
        {"en", {2000, 780}, NewScanContent::kMaxColumnWidth},
        {"en", {620, 780}, 0},
    };
    // A new view is built after each language is set, so its texts are laid out in that language
    // from the start.
    for (const Case& c : cases) {
        L10nOverride::set(QString::fromLatin1(c.language));
        NewScanView view(*model);
        ASSERT_TRUE(test::showExposed(view, c.window));
        ASSERT_TRUE(waitForChecks(*view.content()->recentSection()));
        // A short wait lets layout settle after the row checks before geometry is read.
        QTest::qWait(50);
        const std::string what = std::string(c.language) + " at " +
                                 std::to_string(c.window.width()) + "x" +
                                 std::to_string(c.window.height());
        ASSERT_TRUE(view.verticalScrollBar()->isVisible()) << what << ": the page must scroll";
        NewScanContent& content = *view.content();
        QWidget* column = content.column();
        if (c.column)
            EXPECT_EQ(column->width(), c.column) << what;
        else
            EXPECT_LT(column->width(), NewScanContent::kMaxColumnWidth) << what;
        const int left = column->x();
        // QRect::right() is x + width - 1, hence the extra minus one. For example, content 1180
        // with the column at 160 and width 860 gives right() 1019 and a right margin of 160.
        const int right = content.width() - column->geometry().right() - 1;
        // Centred within one pixel, which allows for an odd leftover width.
        EXPECT_LE(std::abs(left - right), 1) << what;

        ToneLabel* headline = content.headline();
        // heightForWidth at the current width is the height the wrapped text needs; anything less
        // cuts lines off.
        const int needed = headline->heightForWidth(headline->width());
        EXPECT_GE(headline->height(), needed) << what << ": the headline is cut";
        if (c.window.width() < 700) {
            // Below 700 wide, the headline must take more than two line spacings, that is, at
            // least three lines.
            EXPECT_GT(needed, 2 * headline->fontMetrics().lineSpacing()) << what;
        }
    }
    // Back to the system language so later tests are not left in English.
    L10nOverride::followSystem();
}

TEST_F(NewScanContentTest, ViewScrollsTheContentAndPassesOnTheMarksWipeRequest) {
    NewScanView view(*model);
    ASSERT_NE(view.content(), nullptr);
    // The content is the scroll view's widget itself.
    EXPECT_EQ(view.widget(), view.content());
    QSignalSpy wipes(&view, &NewScanView::wipeRequested);
    // The mark's signal is emitted directly, and the view must pass it on exactly once.
    emit view.content()->mark()->wipeRequested();
    EXPECT_EQ(wipes.count(), 1);
}

} // namespace
} // namespace sorvek
