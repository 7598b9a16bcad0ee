#include "Views/Cleanup/CleanupSuccessView.h"

#include "Models/Pref.h"
#include "Utilities/Formatting.h"
#include "Views/Cleanup/BeforeAfterBars.h"
#include "Views/Cleanup/DetailsReceipt.h"
#include "Views/Cleanup/FailuresList.h"
#include "Views/Cleanup/SuccessSidebar.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/ToneLabel.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

constexpr int64_t GB = 1'000'000'000;

TrashedItem trashed(const char* name, int64_t size) {
    TrashedItem item;
    item.name = QString::fromUtf8(name);
    item.request.url = std::string("/home/u/.local/share/Trash/files/") + name;
    item.request.size = size;
    return item;
}

CleanupResult receipt() {
    CleanupResult r;
    r.id = QUuid::createUuid();
    r.trashedBytes = 3000;
    r.fileCount = 12345;
    r.itemCount = 2;
    r.duration = 2.5;
    r.details = {{QStringLiteral("缓存"), 2000}, {QStringLiteral("日志"), 1000}};
    r.usedBefore = 10 * GB;
    r.usedAfter = 2 * GB;
    r.trashedItems = {trashed("a", 2000), trashed("b", 1000)};
    return r;
}

class CleanupSuccessViewTest : public ModelTest {
protected:
    SourceLanguage source;

    void set(const CleanupResult& r) {
        model->setLastCleanupResult(r);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(CleanupSuccessViewTest, TheReceiptsStates) {
    CleanupSuccessView view(*model, true);
    EXPECT_EQ(view.doneButton(), nullptr); // no receipt, nothing shown

    // Moved, not yet deleted.
    CleanupResult r = receipt();
    set(r);
    EXPECT_EQ(view.badgeSymbol(), QStringLiteral("checkmark"));
    EXPECT_EQ(view.heroTitle(), QStringLiteral("清理完成"));
    EXPECT_EQ(view.heroLabel(), QStringLiteral("已移到废纸篓"));
    const auto [value, unit] = Formatting::splitValueUnit(Formatting::bytes(3000));
    EXPECT_EQ(view.heroAmount(), value + QLatin1Char(' ') + unit);
    EXPECT_EQ(
        view.heroStatsLine(),
        QStringLiteral("2 个项目 · 用时 3 秒 · 移走 %1 个文件").arg(Formatting::count(12345)));
    EXPECT_TRUE(view.heroDeletedLine().isEmpty());
    EXPECT_TRUE(view.heroKeptLine().isEmpty()); // every file moved frees its blocks
    EXPECT_EQ(view.deletionTitle(), QStringLiteral("文件还在废纸篓里，磁盘空间尚未释放"));
    ASSERT_TRUE(view.deleteButton());
    EXPECT_EQ(view.deleteButton()->text(), QStringLiteral("永久删除这些项目…"));
    EXPECT_TRUE(view.deleteButton()->isEnabled());
    EXPECT_EQ(view.actionBarText(), QStringLiteral("未永久删除的项目仍可在废纸篓中检查"));
    EXPECT_TRUE(view.doneButton()->isEnabled());

    // Files whose other links stayed: the receipt says why they free nothing, as the
    // question did.
    CleanupResult linked = r;
    linked.keptFiles = 2423;
    set(linked);
    EXPECT_EQ(
        view.heroKeptLine(),
        QStringLiteral("%1 个文件另有硬链接，移走后不会释放空间。").arg(Formatting::count(2423)));
    set(r);

    // Deleting: progress instead of the button, and no way out.
    model->setIsCleaning(true);
    model->setCleaningTotal(2);
    model->setCleaningDone(1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.deletionProgress(), QStringLiteral("正在处理 1 / 2"));
    EXPECT_EQ(view.deleteButton(), nullptr);
    EXPECT_FALSE(view.doneButton()->isEnabled());
    QTest::keyClick(&view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->lastCleanupResult()); // Return does nothing while deleting
    model->setIsCleaning(false);

    // Some left: one item failed.
    r.hasAttemptedPermanentDeletion = true;
    r.permanentlyDeletedBytes = 2000;
    r.permanentlyDeletedCount = 1;
    r.trashedItems = {trashed("b", 1000)};
    r.deletionFailures = {
        {QUuid::createUuid(), QStringLiteral("b"), "/t/b", QStringLiteral("gone")}};
    set(r);
    EXPECT_EQ(view.badgeSymbol(), QStringLiteral("exclamationmark"));
    EXPECT_EQ(view.heroTitle(), QStringLiteral("部分完成 · 请检查未完成的项目"));
    EXPECT_EQ(view.heroLabel(), QStringLiteral("已永久删除"));
    EXPECT_EQ(view.heroDeletedLine(),
              QStringLiteral("本次共移入 %1 · 已永久删除 1 项").arg(Formatting::bytes(3000)));
    EXPECT_EQ(view.deletionTitle(),
              QStringLiteral("尚有 1 项未完成 · %1").arg(Formatting::bytes(1000)));
    ASSERT_TRUE(view.deleteButton());
    EXPECT_EQ(view.deleteButton()->text(), QStringLiteral("重试未完成项目…"));
    EXPECT_TRUE(view.findChild<FailuresList*>());
    EXPECT_EQ(view.actionBarText(), QStringLiteral("未永久删除的项目仍可在废纸篓中检查"));

    // All deleted: the card goes, the headline shows what was deleted for good.
    r.permanentlyDeletedBytes = 3000;
    r.permanentlyDeletedCount = 2;
    r.trashedItems.clear();
    r.deletionFailures.clear();
    set(r);
    EXPECT_EQ(view.deletionCard(), nullptr);
    EXPECT_EQ(view.heroTitle(), QStringLiteral("清理完成"));
    EXPECT_EQ(view.actionBarText(),
              QStringLiteral("本次移入的项目已永久删除；可用空间以系统报告为准"));
    EXPECT_FALSE(view.findChild<FailuresList*>());

    // None located: the card stays with a resting button and the extra line.
    CleanupResult lost = receipt();
    lost.trashedItems.clear();
    lost.untrackedTrashCount = 2;
    set(lost);
    EXPECT_EQ(view.heroTitle(), QStringLiteral("部分完成 · 请检查未完成的项目"));
    ASSERT_NE(view.deletionCard(), nullptr);
    EXPECT_EQ(view.untrackedLine(),
              QStringLiteral("另有 2 项无法定位到废纸篓，请在 Finder 中检查"));
    ASSERT_TRUE(view.deleteButton());
    EXPECT_FALSE(view.deleteButton()->isEnabled());
}

TEST_F(CleanupSuccessViewTest, PermanentDeletionIsAskedForWithCancelAsTheDefault) {
    CleanupSuccessView view(*model, true);
    set(receipt());
    interaction->answers = {1};
    view.deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !interaction->alerts.empty(); }));
    EXPECT_EQ(interaction->alerts[0].defaultButton, 1);
    EXPECT_EQ(interaction->alerts[0].cancelButton, 1);
    EXPECT_FALSE(model->isCleaning());
    EXPECT_FALSE(model->lastCleanupResult()->hasAttemptedPermanentDeletion);
}

// An item restored from the Trash by another program before the deletion: the model finds it
// gone before it asks, so nothing is asked about it and no deletion is offered that could only
// fail; the card says why in full.
TEST_F(CleanupSuccessViewTest, AnItemNoLongerInTheTrashIsNotOfferedAgainAndItsReasonReadsWhole) {
    L10nOverride::set(QStringLiteral("en")); // the fixture's source language comes back after
    tmp.makeDir(".local/share/Trash/info");
    const std::string files = tmp.makeDir(".local/share/Trash/files");
    CleanupResult r = receipt();
    r.trashedItems = {trashed("restored.txt", 2000)};
    r.trashedItems[0].request.url = files + "/restored.txt"; // no longer there
    model->setLastCleanupResult(r);
    interaction->answers = {0};
    model->permanentlyDeleteTrashedItems();
    ASSERT_TRUE(waitUntil([&] { return model->lastCleanupResult()->itemsInTrash() == 0; }));
    QTest::qWait(50);
    EXPECT_TRUE(interaction->alerts.empty());
    EXPECT_FALSE(model->isCleaning());
    EXPECT_FALSE(model->lastCleanupResult()->hasAttemptedPermanentDeletion);
    const QString reason = Lfn("%lld 项已不在废纸篓里（可能已被还原或移走），无法在这里删除；请在 "
                               "Finder 中检查。",
                               {1});

    CleanupSuccessView view(*model, true);
    ASSERT_TRUE(showExposed(view, {900, 700}));
    QTest::qWait(50);
    EXPECT_EQ(view.deleteButton(), nullptr);
    EXPECT_EQ(view.deletionHints(), QStringList{reason});
    // A further request changes nothing.
    model->permanentlyDeleteTrashedItems();
    QTest::qWait(50);
    EXPECT_TRUE(interaction->alerts.empty());

    ToneLabel* shown = nullptr;
    for (ToneLabel* label : view.findChildren<ToneLabel*>())
        if (label->text() == reason)
            shown = label;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownText(), reason);
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
}

// After a deletion for good no card still says the items were only moved: each says what
// happened last, with the amount that went.
TEST_F(CleanupSuccessViewTest, EveryCardSaysWhatHappenedLast) {
    CleanupSuccessView view(*model, true);
    auto shown = [&](const QString& text) {
        int n = 0;
        for (const ToneLabel* label : view.findChildren<ToneLabel*>())
            n += label->isVisibleTo(&view) && label->text() == text;
        return n;
    };
    CleanupResult r = receipt();
    set(r);
    EXPECT_EQ(shown(QStringLiteral("已移到废纸篓")), 2); // the headline and the sidebar's card
    EXPECT_EQ(shown(Formatting::bytes(3000)), 1);

    struct Case {
        const char* what;
        std::vector<TrashedItem> left;
        int64_t deletedBytes, deletedCount;
    } cases[] = {
        {"all deleted", {}, 3000, 2},
        {"some left", {trashed("b", 1000)}, 2000, 1},
    };
    for (const Case& c : cases) {
        r.hasAttemptedPermanentDeletion = true;
        r.trashedItems = c.left;
        r.permanentlyDeletedBytes = c.deletedBytes;
        r.permanentlyDeletedCount = c.deletedCount;
        set(r);
        EXPECT_EQ(shown(QStringLiteral("已移到废纸篓")), 0) << c.what;
        EXPECT_EQ(shown(QStringLiteral("已永久删除")), 2) << c.what;
        const QStringList sidebar = view.findChild<SuccessSidebar*>()->texts();
        EXPECT_TRUE(sidebar.contains(Formatting::bytes(c.deletedBytes))) << c.what;
        EXPECT_TRUE(sidebar.contains(QStringLiteral("本次共移入 %1 · 已永久删除 %2 项")
                                         .arg(Formatting::bytes(3000))
                                         .arg(c.deletedCount)))
            << c.what;
    }
}

// What is left after a deletion for good says where it is and what can still be done with
// it: only items still in the Trash are offered for deletion here.
TEST_F(CleanupSuccessViewTest, WhatIsLeftAfterADeletionSaysWhatCanBeDoneWithIt) {
    const QString here =
        QStringLiteral("检查无误后可以在这里永久删除本次移入的项目（不动废纸篓里的其"
                       "他内容），或稍后在 Finder 清空废纸篓。");
    const QString goneOne = QStringLiteral("1 项已不在废纸篓里（可能已被还原或移走），无法在这里删"
                                           "除；请在 Finder 中检查。");
    struct Case {
        const char* what;
        std::vector<bool> leftTheTrash;
        QStringList hints;
        bool offered;
        QString bar;
    } cases[] = {
        {"still in the Trash",
         {false},
         {here},
         true,
         QStringLiteral("未永久删除的项目仍可在废纸篓中检查")},
        {"gone from the Trash",
         {true},
         {goneOne},
         false,
         QStringLiteral("未永久删除的项目已不在废纸篓里，请在 Finder 中检查")},
        {"one of each",
         {true, false},
         {QStringLiteral(
              "其中 1 项仍在废纸篓里，可以在这里重试永久删除（不动废纸篓里的其他内容）。"),
          goneOne},
         true,
         QStringLiteral("未永久删除的项目仍可在废纸篓中检查")},
    };
    CleanupSuccessView view(*model, true);
    for (const Case& c : cases) {
        CleanupResult r = receipt();
        r.hasAttemptedPermanentDeletion = true;
        r.trashedItems.clear();
        for (bool gone : c.leftTheTrash) {
            r.trashedItems.push_back(trashed("x", 1000));
            if (gone)
                r.trashedItems.back().leftTrash = QStringLiteral("gone");
        }
        set(r);
        EXPECT_EQ(view.deletionTitle(),
                  QStringLiteral("尚有 %1 项未完成 · %2")
                      .arg(c.leftTheTrash.size())
                      .arg(Formatting::bytes(1000 * int64_t(c.leftTheTrash.size()))))
            << c.what;
        EXPECT_EQ(view.deletionHints(), c.hints) << c.what;
        EXPECT_EQ(view.deleteButton() != nullptr, c.offered) << c.what;
        EXPECT_EQ(view.actionBarText(), c.bar) << c.what;
    }
}

// One receipt writes its counts in one form, the interface language's, whatever Qt's default
// locale groups otherwise: Indian English groups by twos above the thousands, Polish leaves four
// digits ungrouped.
TEST_F(CleanupSuccessViewTest, TheReceiptsCountsReadAlikeWhateverTheDefaultLocale) {
    struct KeepDefault {
        QLocale before;
        ~KeepDefault() { QLocale::setDefault(before); }
    } keep;
    struct Case {
        const char* locale;
        int64_t files;
    } cases[] = {{"en_IN", 1'234'567}, {"pl_PL", 1234}};
    CleanupSuccessView view(*model, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const QString count = Formatting::count(c.files);
        ASSERT_NE(QLocale().toString(qlonglong(c.files)), count); // the case tells them apart
        CleanupResult r = receipt();
        r.id = QUuid::createUuid();
        r.fileCount = c.files;
        r.keptFiles = c.files;
        set(r);
        EXPECT_EQ(view.heroStatsLine(),
                  QStringLiteral("2 个项目 · 用时 3 秒 · 移走 %1 个文件").arg(count));
        EXPECT_EQ(view.heroKeptLine(),
                  QStringLiteral("%1 个文件另有硬链接，移走后不会释放空间。").arg(count));
    }
}

// The line on the files that keep a link wraps where the receipt is narrower than it: it shows
// whole, inside the receipt, in as many lines as it needs. At the window's smallest size every
// catalogue's line fits on one today, so the receipt is shown at the narrowest its other cards
// allow, with the largest count it can hold.
TEST_F(CleanupSuccessViewTest, TheKeptFilesLineWrapsWhereTheReceiptIsNarrow) {
    CleanupSuccessView view(*model, true);
    view.setMinimumSize(1, 1); // narrower than its action bar
    ASSERT_TRUE(showExposed(view, QSize(800, 755)));
    struct BackToTheKeys {
        ~BackToTheKeys() {
            L10nOverride::showKeys();
            Formatting::syncLocale(QStringLiteral("x-source"));
        }
    } keys;
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "the keys");
        if (english) {
            L10nOverride::set(QStringLiteral("en"));
            Formatting::syncLocale(QStringLiteral("en"));
        }
        // The narrowest the receipt's other cards allow.
        CleanupResult r = receipt();
        set(r);
        auto* area = view.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        view.resize(800, 755);
        QCoreApplication::processEvents();
        const int width =
            view.width() - area->viewport()->width() + area->widget()->minimumSizeHint().width();
        r.id = QUuid::createUuid();
        r.keptFiles = INT64_MAX;
        set(r);
        view.resize(width, 755);
        QCoreApplication::processEvents();
        area = view.findChild<QScrollArea*>(); // built anew
        ASSERT_NE(area, nullptr);
        auto* kept = view.findChild<QLabel*>(QStringLiteral("heroKeptFiles"));
        ASSERT_NE(kept, nullptr);
        const int oneLine = kept->fontMetrics().horizontalAdvance(kept->text());
        ASSERT_LT(area->viewport()->width(), oneLine); // it cannot stand on one line
        EXPECT_TRUE(wholeInView(kept)) << kept->width() << " of " << oneLine;
        EXPECT_GE(kept->height(), kept->heightForWidth(kept->width()));
        EXPECT_GE(kept->height(), 2 * kept->fontMetrics().height());
    }
}

// Items put back where they came from leave nothing to do: with all of them back, no card
// offers a deletion or sends the user to check the Trash, and nothing reads as a failure.
TEST_F(CleanupSuccessViewTest, ItemsAllPutBackLeaveNothingToDo) {
    CleanupSuccessView view(*model, true);
    CleanupResult r = receipt();
    for (size_t i = 0; i < r.trashedItems.size(); ++i) {
        r.trashedItems[i].detail = int(i);
        r.trashedItems[i].movedBytes = r.trashedItems[i].request.size;
        r.details[i].itemCount = 1;
        ASSERT_TRUE(r.markLeftTrash(i, QStringLiteral("gone"), true));
    }
    set(r);
    EXPECT_EQ(view.deletionCard(), nullptr);
    EXPECT_EQ(view.deleteButton(), nullptr);
    EXPECT_EQ(view.findChild<FailuresList*>(), nullptr);
    // The words say what is true: all of it came back, nothing was cleaned, nothing is left in
    // the Trash to check; no joke about a clean disk.
    EXPECT_EQ(view.heroTitle(), QStringLiteral("本次移入的项目都已放回原处"));
    EXPECT_EQ(view.heroLabel(), QStringLiteral("已放回原处"));
    const auto [value, unit] = Formatting::splitValueUnit(Formatting::bytes(3000));
    EXPECT_EQ(view.heroAmount(), value + QLatin1Char(' ') + unit);
    // Below it, what came back: no cleanup of nothing in no time.
    EXPECT_EQ(view.heroStatsLine(), QStringLiteral("2 项已放回原处"));
    EXPECT_EQ(view.actionBarText(), QString());
    EXPECT_EQ(view.screenWipeButton(), nullptr);
    QStringList shown;
    for (const ToneLabel* label : view.findChildren<ToneLabel*>())
        if (label->isVisibleTo(&view))
            shown << label->text();
    for (const char* never : {"已移到废纸篓", "清理完成", "磁盘清干净了，屏幕呢？",
                              "未永久删除的项目仍可在废纸篓中检查"})
        EXPECT_FALSE(shown.contains(QString::fromUtf8(never))) << never;
    // Shown in a window taller than the receipt, the room left stays below its last card
    // instead of stretching that card's lines apart.
    ASSERT_TRUE(showExposed(view, QSize(1180, 900)));
    const auto* reminder = view.reminderButton() ? view.reminderButton()->parentWidget() : nullptr;
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->height(), reminder->heightForWidth(reminder->width()) > 0
                                      ? reminder->heightForWidth(reminder->width())
                                      : reminder->sizeHint().height());
    const QStringList sidebar = view.findChild<SuccessSidebar*>()->texts();
    EXPECT_TRUE(sidebar.contains(QStringLiteral("已放回原处")));
    EXPECT_TRUE(sidebar.contains(Formatting::bytes(3000)));
    EXPECT_TRUE(sidebar.contains(QStringLiteral("2 项已放回原处")));

    // Put back after a deletion for good that could not take them: nothing was deleted either.
    CleanupResult tried = r;
    tried.hasAttemptedPermanentDeletion = true;
    set(tried);
    EXPECT_EQ(view.heroLabel(), QStringLiteral("已放回原处"));
    EXPECT_TRUE(view.heroDeletedLine().isEmpty());
    EXPECT_EQ(view.heroStatsLine(), QStringLiteral("2 项已放回原处"));

    // One gone elsewhere besides: that one is for the user to check.
    r.trashedItems.push_back(trashed("c", 500));
    r.trashedItems.back().leftTrash = QStringLiteral("gone");
    set(r);
    ASSERT_NE(view.deletionCard(), nullptr);
    EXPECT_EQ(view.deletionHints(),
              QStringList{QStringLiteral("1 项已不在废纸篓里（可能已被还原或移走），无法在这里删"
                                         "除；请在 Finder 中检查。")});
    EXPECT_EQ(view.actionBarText(),
              QStringLiteral("未永久删除的项目已不在废纸篓里，请在 Finder 中检查"));
}

// A deletion after which all that is not done is an item replaced in the Trash (another item at
// its place there): that item is no longer this cleanup's. It is named once, in the failures;
// nothing counts it as left and nothing offers to delete it again: what was this cleanup's is
// deleted, and the headline asks to check the one failure.
TEST_F(CleanupSuccessViewTest, AnItemReplacedInTheTrashIsNamedOnceAndNotOfferedAgain) {
    CleanupSuccessView view(*model, true);
    CleanupResult r = receipt();
    ASSERT_TRUE(r.beginPermanentDeletion());
    r.applyPermanentDeletion({PermanentDeletionOutcome::makeDeleted(),
                              PermanentDeletionOutcome::makeReplaced(QStringLiteral("replaced"))});
    set(r);
    ASSERT_TRUE(showExposed(view, QSize(1180, 900)));
    EXPECT_EQ(view.deletionCard(), nullptr);
    EXPECT_EQ(view.deleteButton(), nullptr);
    EXPECT_EQ(view.badgeSymbol(), QStringLiteral("exclamationmark"));
    EXPECT_EQ(view.heroTitle(), QStringLiteral("部分完成 · 请检查未完成的项目"));
    EXPECT_EQ(view.heroDeletedLine(),
              QStringLiteral("本次共移入 %1 · 已永久删除 1 项").arg(Formatting::bytes(3000)));
    EXPECT_EQ(view.actionBarText(),
              QStringLiteral("本次移入的项目已永久删除；可用空间以系统报告为准"));
    int named = 0;
    for (const ToneLabel* label : view.findChildren<ToneLabel*>())
        named += label->isVisibleTo(&view) && label->text() == QStringLiteral("replaced");
    EXPECT_EQ(named, 1);
    // A further request asks nothing.
    model->permanentlyDeleteTrashedItems();
    QCoreApplication::processEvents();
    EXPECT_TRUE(interaction->alerts.empty());
}

TEST_F(CleanupSuccessViewTest, ReminderScreenWipeAndDone) {
    Pref::registerDefaults();
    CleanupSuccessView view(*model, true);
    model->setViewMode(ViewMode::cleanup);
    set(receipt());
    ASSERT_TRUE(view.reminderButton());
    EXPECT_EQ(view.reminderButton()->text(), QStringLiteral("启用"));
    view.reminderButton()->click();
    EXPECT_TRUE(Pref::boolValue(Pref::monthlyScanReminder));
    EXPECT_EQ(view.reminderButton()->text(), QStringLiteral("已启用"));
    EXPECT_FALSE(view.reminderButton()->isEnabled());

    QSignalSpy wipe(&view, &CleanupSuccessView::screenWipeRequested);
    view.screenWipeButton()->click();
    EXPECT_EQ(wipe.count(), 1);

    view.doneButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !model->lastCleanupResult(); }));
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
}

// The reminder's button held the keys and the reminder was turned on elsewhere (in the
// settings): the button goes dim, and the keys go neither to the screen wipe's link, which a
// Return would then start, nor to the reminder's own button.
TEST_F(CleanupSuccessViewTest, AControlThatChangesAModeNeverStandsInForOneThatWentAway) {
    Pref::registerDefaults();
    Pref::setBool(Pref::monthlyScanReminder, false);
    CleanupSuccessView view(*model, true);
    set(receipt());
    ASSERT_TRUE(showExposed(view, {900, 700}));
    QAbstractButton* reminder = view.reminderButton();
    ASSERT_TRUE(reminder && reminder->isEnabled());
    reminder->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), reminder);

    Pref::setBool(Pref::monthlyScanReminder, true);
    ASSERT_TRUE(waitUntil([&] {
        return view.reminderButton() && !view.reminderButton()->isEnabled() &&
               QApplication::focusWidget();
    }));
    QWidget* keys = QApplication::focusWidget();
    EXPECT_NE(keys, view.screenWipeButton());
    EXPECT_NE(keys, view.reminderButton());
    EXPECT_TRUE(view.isAncestorOf(keys));
    QSignalSpy wipe(&view, &CleanupSuccessView::screenWipeRequested);
    QTest::keyClick(keys, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(wipe.count(), 0);
}

// The deletion's button held the keys as the deletion began: while it runs they stay with the
// receipt itself (its Done is dim), never on the reminder's button, which a Return would turn
// on; then they go to Done.
TEST_F(CleanupSuccessViewTest, ADeletionUnderWayKeepsTheKeysOffTheReminder) {
    Pref::registerDefaults();
    Pref::setBool(Pref::monthlyScanReminder, false);
    CleanupSuccessView view(*model, true);
    set(receipt());
    ASSERT_TRUE(showExposed(view, {900, 700}));
    view.deleteButton()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), view.deleteButton());

    model->setIsCleaning(true);
    model->setCleaningTotal(2);
    model->setCleaningDone(0);
    ASSERT_TRUE(waitUntil([&] { return !view.deleteButton(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &view);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(Pref::boolValue(Pref::monthlyScanReminder));

    model->setIsCleaning(false);
    ASSERT_TRUE(waitUntil([&] { return view.doneButton() && view.doneButton()->isEnabled(); }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view.doneButton(); }, 5000));
}

TEST(DetailsReceiptTest, FiveGroupsShowAndTheRestFold) {
    SourceLanguage source;
    CleanupResult r;
    for (int i = 0; i < 5; ++i)
        r.details.push_back({QStringLiteral("g%1").arg(i), 100 - i});
    DetailsReceipt five(r, Palette::success, 5);
    EXPECT_EQ(five.rowCount(), 5);
    EXPECT_EQ(five.dividerCount(), 4);
    EXPECT_FALSE(five.hasFoldedRow());

    r.details.push_back({QStringLiteral("small"), 7});
    r.details.push_back({QStringLiteral("tiny"), 3});
    DetailsReceipt seven(r, Palette::success, 5);
    EXPECT_EQ(seven.rowCount(), 5);
    EXPECT_EQ(seven.dividerCount(), 5);
    EXPECT_EQ(seven.foldedTitle(), QStringLiteral("+ 2 项小项（small、tiny）"));
    EXPECT_EQ(seven.foldedBytes(), 10);

    DetailsReceipt none(CleanupResult{}, Palette::success, 5);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_FALSE(none.hasFoldedRow());
}

// The folded row never cuts a name: as the row narrows, whole names give way to how many more
// there are, then all of them to the count alone.
TEST(DetailsReceiptTest, TheFoldedRowCutsBetweenWholeNames) {
    SourceLanguage source;
    L10nOverride::set(QStringLiteral("en"));
    CleanupResult r;
    for (int i = 0; i < 5; ++i)
        r.details.push_back({QStringLiteral("Group %1").arg(i), 100 - i});
    r.details.push_back({QStringLiteral("Caches and Logs"), 7});
    r.details.push_back({QStringLiteral("Python Bytecode Caches (__pycache__)"), 3});
    DetailsReceipt details(r, Palette::success, 5);
    const QString all = QStringLiteral(
        "+ 2 small groups (Caches and Logs, Python Bytecode Caches (__pycache__))");
    const QString some = QStringLiteral("+ 2 small groups (Caches and Logs and 1 more)");
    const QString none = QStringLiteral("+ 2 small groups");
    EXPECT_EQ(details.foldedTitle(), all);

    ToneLabel* title = nullptr;
    for (ToneLabel* label : details.findChildren<ToneLabel*>())
        if (label->text() == all)
            title = label;
    ASSERT_NE(title, nullptr);
    const QFontMetrics metrics(title->font());
    struct Case {
        const char* what;
        int roomForTitle; // what the title's label gets
        QString shown;
    } cases[] = {
        {"all fit", metrics.horizontalAdvance(all) + 4, all},
        {"the last name does not", metrics.horizontalAdvance(all) - 4, some},
        {"one name fits", metrics.horizontalAdvance(some) + 4, some},
        {"no name fits", metrics.horizontalAdvance(some) - 4, none},
    };
    details.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rest of the row keeps its width: the title's label gets what is left.
        int width = details.width();
        for (int i = 0; i < 4 && title->width() != c.roomForTitle; ++i) {
            width += c.roomForTitle - title->width();
            details.resize(width, details.sizeHint().height());
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(title->width(), c.roomForTitle);
        EXPECT_EQ(details.foldedShownText().toStdString(), c.shown.toStdString());
    }
    L10nOverride::showKeys();
}

// Rows stay largest first by what is still gone: one whose item was put back says so and moves
// down; one with nothing left gone shows no size.
TEST(DetailsReceiptTest, RowsCountOnlyWhatIsStillGone) {
    SourceLanguage source;
    CleanupResult r;
    r.details = {{QStringLiteral("big"), 3000, 2},
                 {QStringLiteral("mid"), 2000, 1},
                 {QStringLiteral("small"), 500, 1}};
    r.trashedItems = {trashed("a", 2500), trashed("b", 500), trashed("c", 2000), trashed("d", 500)};
    const int rows[] = {0, 0, 1, 2};
    for (size_t i = 0; i < r.trashedItems.size(); ++i) {
        r.trashedItems[i].detail = rows[i];
        r.trashedItems[i].movedBytes = r.trashedItems[i].request.size;
    }
    ASSERT_TRUE(r.markLeftTrash(0, QStringLiteral("gone"), true));
    ASSERT_TRUE(r.markLeftTrash(3, QStringLiteral("gone"), true));
    DetailsReceipt details(r, Palette::success, 5);
    QStringList shown;
    for (const ToneLabel* label : details.findChildren<ToneLabel*>())
        shown << label->text();
    EXPECT_EQ(shown.mid(2),
              (QStringList{QStringLiteral("mid"), Formatting::bytes(2000), QStringLiteral("big"),
                           QStringLiteral("1 项已放回原处"), Formatting::bytes(500),
                           QStringLiteral("small"), QStringLiteral("1 项已放回原处")}));
}

TEST(BeforeAfterBarsTest, BarsScaleToTheVolumeOrToTheFolder) {
    SourceLanguage source;
    CleanupResult volume;
    volume.isVolume = true;
    volume.totalCapacity = 500 * GB;
    volume.usedBefore = 400 * GB;
    volume.usedAfter = 380 * GB;
    BeforeAfterBars bars(volume, Palette::success);
    EXPECT_DOUBLE_EQ(bars.drawnWidth(0), 0.8);
    EXPECT_DOUBLE_EQ(bars.drawnWidth(1), 0.76);
    EXPECT_EQ(bars.figureText(0), Formatting::bytes(400 * GB) + QStringLiteral(" · 80%"));
    EXPECT_EQ(bars.figureText(1), Formatting::bytes(380 * GB) + QStringLiteral(" · 76%"));

    struct Case {
        int64_t before, after;
        double beforeWidth, afterWidth;
    };
    // Folder scans: no share, scaled to the before value, never below 2 %.
    for (Case c :
         {Case{10 * GB, 2 * GB, 1.0, 0.2}, Case{10 * GB, 0, 1.0, 0.02}, Case{0, 0, 0.02, 0.02}}) {
        CleanupResult folder;
        folder.usedBefore = c.before;
        folder.usedAfter = c.after;
        BeforeAfterBars b(folder, Palette::success);
        EXPECT_DOUBLE_EQ(b.drawnWidth(0), c.beforeWidth);
        EXPECT_DOUBLE_EQ(b.drawnWidth(1), c.afterWidth);
        EXPECT_EQ(b.figureText(1), Formatting::bytes(c.after));
    }
}

TEST(SuccessSidebarTest, DiskStatusAndTotals) {
    SourceLanguage source;
    CleanupResult r;
    r.duration = 2.4;
    r.usedAfter = 5 * GB;
    SuccessSidebar folder(r, CleanupHistory{}, QString(), Palette::success);
    const QStringList texts = folder.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("0 项 · 用时 2 秒")));
    EXPECT_TRUE(texts.contains(QStringLiteral("本次扫描")));
    EXPECT_TRUE(texts.contains(QStringLiteral("本目录移除后约 %1").arg(Formatting::bytes(5 * GB))));
    EXPECT_TRUE(texts.contains(QStringLiteral("已清理 %1").arg(Formatting::bytes(0))));
    EXPECT_TRUE(texts.contains(QStringLiteral("共 0 次清理")));
    EXPECT_EQ(SuccessSidebar::roundedSeconds(2.5), 3);

    r.totalCapacity = 500 * GB;
    r.isVolume = true;
    r.systemAvailableAfter = 120 * GB;
    SuccessSidebar volume(r, CleanupHistory{std::nullopt, 7 * GB, 3}, QStringLiteral("Disk"),
                          Palette::success);
    EXPECT_TRUE(volume.texts().contains(QStringLiteral("可用空间以系统报告为准")));
    EXPECT_TRUE(volume.texts().contains(QStringLiteral("共 3 次清理")));
}

} // namespace
} // namespace sorvek::test
