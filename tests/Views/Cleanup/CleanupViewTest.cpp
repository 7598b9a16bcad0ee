#include "Views/Cleanup/CleanupView.h"

#include "Models/CleanupExclusionsStore.h"
#include "Models/Pref.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Cleanup/CleanupCard.h"
#include "Views/Cleanup/CleanupSidebar.h"
#include "Views/Cleanup/GlyphButton.h"
#include "Views/Cleanup/IgnoredPathsList.h"
#include "Views/Cleanup/ItemRow.h"
#include "Views/Cleanup/Spinner.h"
#include "Views/Kit/AppFont.h"
#include "Views/Kit/FoldPanel.h"
#include "Views/Kit/Motion.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/ShellActions.h"
#include "support/DrawnTexts.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"
#include "support/SourceLanguage.h"
#include "support/WaitUntil.h"
#include "support/WheelHover.h"

#include <QApplication>
#include <QTest>

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <unistd.h>

namespace sorvek::test {
namespace {

CleanupSuggestion make(const char* title, CleanupTier tier, std::vector<int64_t> sizes) {
    CleanupSuggestion s{
        QUuid::createUuid(), QString::fromUtf8(title), {}, QStringLiteral("doc"), tier, {}};
    int i = 0;
    for (int64_t size : sizes) {
        const std::string name = std::string(title) + std::to_string(i++);
        s.items.push_back({QUuid::createUuid(), FileNode::make("/data/" + name, name, true, size),
                           QString::fromStdString(name), std::nullopt});
    }
    return s;
}

class CleanupViewTest : public ModelTest {
protected:
    SourceLanguage source;

    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(CleanupViewTest, ATierShowsThreeCardsAndFoldsTheRest) {
    model->setCleanupSuggestions({make("a", CleanupTier::safe, {400}),
                                  make("b", CleanupTier::safe, {300}),
                                  make("c", CleanupTier::safe, {200})});
    CleanupView view(*model, true);
    EXPECT_EQ(view.cards(CleanupTier::safe).size(), 3u);
    EXPECT_EQ(view.sectionToggle(CleanupTier::safe), nullptr);
    EXPECT_EQ(view.hiddenLine(CleanupTier::safe), nullptr);
    EXPECT_EQ(view.section(CleanupTier::review), nullptr); // an empty tier shows nothing

    auto four = model->cleanupSuggestions();
    four.push_back(make("d", CleanupTier::safe, {50, 70}));
    model->setCleanupSuggestions(four);
    settle();
    EXPECT_EQ(view.cards(CleanupTier::safe).size(), 3u);
    ASSERT_NE(view.hiddenLine(CleanupTier::safe), nullptr);
    EXPECT_EQ(view.hiddenLine(CleanupTier::safe)->text(),
              QStringLiteral("+ 1 项更多 · 共 ") + Formatting::bytes(120));
    ASSERT_NE(view.sectionToggle(CleanupTier::safe), nullptr);
    EXPECT_EQ(view.sectionToggle(CleanupTier::safe)->text(), QStringLiteral("查看全部 →"));

    view.hiddenLine(CleanupTier::safe)->click();
    EXPECT_EQ(view.cards(CleanupTier::safe).size(), 4u);
    EXPECT_EQ(view.hiddenLine(CleanupTier::safe), nullptr);
    EXPECT_EQ(view.sectionToggle(CleanupTier::safe)->text(), QStringLiteral("收起"));
    view.sectionToggle(CleanupTier::safe)->click();
    EXPECT_EQ(view.cards(CleanupTier::safe).size(), 3u);

    // The flag outlives a shrinking list: with three left all show and no button.
    view.setExpanded(CleanupTier::safe, true);
    four.pop_back();
    model->setCleanupSuggestions(four);
    settle();
    EXPECT_EQ(view.cards(CleanupTier::safe).size(), 3u);
    EXPECT_EQ(view.sectionToggle(CleanupTier::safe), nullptr);
    EXPECT_TRUE(view.isExpanded(CleanupTier::safe));
}

TEST_F(CleanupViewTest, TheTierFilterHidesWholeSections) {
    model->setCleanupSuggestions(
        {make("s1", CleanupTier::safe, {10}), make("s2", CleanupTier::safe, {20}),
         make("r1", CleanupTier::review, {1}), make("r2", CleanupTier::review, {2}),
         make("r3", CleanupTier::review, {3})});
    CleanupView view(*model, true);
    ASSERT_NE(view.section(CleanupTier::safe), nullptr);
    ASSERT_NE(view.section(CleanupTier::review), nullptr);

    // The sidebar's rows count suggestions, not items, and set the page's filter.
    auto count = [&](CleanupSidebar::TierFilter tier) {
        return view.sidebar()
            ->filterButton(tier)
            ->findChild<QWidget*>(QStringLiteral("filterCount"))
            ->property("text")
            .toString();
    };
    EXPECT_EQ(count(std::nullopt), QStringLiteral("5 项"));
    EXPECT_EQ(count(CleanupTier::safe), QStringLiteral("2 项"));
    EXPECT_EQ(count(CleanupTier::review), QStringLiteral("3 项"));
    view.sidebar()->filterButton(CleanupTier::review)->click();
    EXPECT_EQ(view.tierFilter(), CleanupTier::review);
    EXPECT_EQ(view.section(CleanupTier::safe), nullptr);
    EXPECT_EQ(view.cards().size(), 3u);

    // The action bar still counts what the filter hides.
    EXPECT_EQ(view.selectionCountText(), QStringLiteral("已选 0 类"));
    model->toggleCleanup(model->cleanupSuggestions()[0]);
    EXPECT_EQ(view.selectionCountText(), QStringLiteral("已选 1 类"));

    // A filter on an empty tier: the header alone, no section, no empty block.
    model->setCleanupSuggestions({make("r1", CleanupTier::review, {1})});
    view.setTierFilter(CleanupTier::safe);
    settle();
    EXPECT_EQ(view.section(CleanupTier::safe), nullptr);
    EXPECT_EQ(view.section(CleanupTier::review), nullptr);
    EXPECT_EQ(view.emptyBlock(), nullptr);
}

TEST_F(CleanupViewTest, APartialCheckSelectsAllThenNone) {
    model->setCleanupSuggestions({make("s", CleanupTier::review, {10, 20, 30})});
    const CleanupSuggestion s = model->cleanupSuggestions()[0];
    model->toggleItem(s.items[1]);
    CleanupView view(*model, true);
    CleanupCard* card = view.cards()[0];
    EXPECT_EQ(card->selection(), SorvekModel::SuggestionSelection::partial);
    EXPECT_EQ(qobject_cast<GlyphButton*>(card->checkBox())->symbol(),
              QStringLiteral("minus.square.fill"));

    card->checkBox()->click();
    EXPECT_EQ(model->selectedItemIDs().size(), 3u);
    EXPECT_EQ(card->selection(), SorvekModel::SuggestionSelection::all);
    EXPECT_EQ(qobject_cast<GlyphButton*>(card->checkBox())->symbol(),
              QStringLiteral("checkmark.square.fill"));
    card->checkBox()->click();
    EXPECT_TRUE(model->selectedItemIDs().empty());
    EXPECT_FALSE(view.moveButton()->isEnabled());

    // The item lines follow the model too.
    card->setExpanded(true);
    ASSERT_EQ(card->rows().size(), 3u);
    EXPECT_EQ(card->rows()[0]->item().id, s.items[2].id); // largest first
    model->toggleItem(s.items[2]);
    EXPECT_TRUE(card->rows()[0]->isSelected());
    EXPECT_FALSE(card->rows()[1]->isSelected());
}

TEST_F(CleanupViewTest, TheMoveIsAskedForWithCancelAsTheDefault) {
    model->setCleanupSuggestions({make("s", CleanupTier::safe, {1000})});
    model->toggleCleanup(model->cleanupSuggestions()[0]);
    CleanupView view(*model, true);
    EXPECT_TRUE(view.moveButton()->isEnabled());
    EXPECT_EQ(view.moveButton()->text(),
              QStringLiteral("移到废纸篓（%1）").arg(Formatting::bytes(1000)));

    interaction->answers = {1};
    view.confirmCleanup();
    ASSERT_EQ(interaction->alerts.size(), 1u);
    const ModelAlert& ask = interaction->alerts[0];
    EXPECT_EQ(ask.title, QStringLiteral("将选中项移到废纸篓？"));
    EXPECT_EQ(ask.message,
              QStringLiteral("将把已选 1 类、共 %1 的内容移到废纸篓，可随时从废纸篓恢复。")
                  .arg(Formatting::bytes(1000)));
    ASSERT_EQ(ask.buttons.size(), 2);
    EXPECT_EQ(ask.buttons[1], QStringLiteral("取消"));
    // Return and Esc both answer Cancel.
    EXPECT_EQ(ask.defaultButton, 1);
    EXPECT_EQ(ask.cancelButton, 1);
    EXPECT_FALSE(model->isCleaning());

    // While a run goes on the bar shows its progress and the button rests.
    model->setIsCleaning(true);
    model->setCleaningTotal(4);
    model->setCleaningDone(1);
    EXPECT_FALSE(view.moveButton()->isEnabled());
    EXPECT_EQ(view.progressText(), QStringLiteral("正在移到废纸篓 1 / 4"));
    model->setIsCleaning(false);
    EXPECT_EQ(view.progressText(), QStringLiteral("只移到废纸篓，随时可恢复"));
}

// Items holding linked files, as the analysis measured them: the card, the bar, the button and
// the question count a file only where every link of it goes (here a file of 600 bytes linked in
// the first two items), a line's hover what its item frees alone, and the question says how many
// moved files keep a link.
TEST_F(CleanupViewTest, LinkedFilesCountOnlyWhereEveryLinkGoes) {
    auto measured = [](int64_t alone, int64_t kept, std::vector<FreedSpace::Shared> shared) {
        auto item = std::make_shared<FreedSpace::Item>();
        item->alone = alone;
        item->keptFiles = kept;
        item->shared = std::move(shared);
        return FreedSpace::ItemRef(std::move(item));
    };
    CleanupSuggestion s = make("s", CleanupTier::safe, {1000, 600, 300});
    s.items[0].space = measured(400, 0, {{7, 1, 2, 600}});
    s.items[1].space = measured(0, 0, {{7, 1, 2, 600}});
    s.items[2].space = measured(250, 1, {}); // a file with a link outside the items
    model->setCleanupSuggestions({s});
    model->toggleCleanup(model->cleanupSuggestions()[0]);
    CleanupView view(*model, true);
    auto texts = [](const QWidget* widget) {
        QStringList out;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            out << label->text();
        return out;
    };
    const QString all = Formatting::bytes(1250);
    ASSERT_EQ(view.cards().size(), 1u);
    EXPECT_TRUE(texts(view.cards()[0]).contains(all))
        << texts(view.cards()[0]).join("|").toStdString();
    EXPECT_EQ(view.moveButton()->text(), QStringLiteral("移到废纸篓（%1）").arg(all));
    view.cards()[0]->setExpanded(true);
    ASSERT_EQ(view.cards()[0]->rows().size(), 3u);
    // Placed by what they hold (1000, 600, 300), not by what they free alone (400, 0, 250).
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(view.cards()[0]->rows()[i]->item().id, s.items[i].id) << i;
    // The line reads what the item holds; what it frees alone is in its hover.
    EXPECT_TRUE(texts(view.cards()[0]->rows()[0]).contains(Formatting::bytes(1000)));
    EXPECT_EQ(view.cards()[0]->rows()[0]->linkNote(),
              Lfn("其中 %lld 个文件另有硬链接；单独移走可释放 %@", {1, Formatting::bytes(400)}));

    auto question = [&] {
        interaction->answers = {1};
        view.confirmCleanup();
        return interaction->alerts.back().message;
    };
    EXPECT_EQ(
        question(),
        QStringLiteral("将把已选 1 类、共 %1 的内容移到废纸篓，可随时从废纸篓恢复。").arg(all) +
            "\n" + Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {1}));

    // Without the second item the shared file stays too.
    model->toggleItem(model->cleanupSuggestions()[0].items[1]);
    settle();
    const QString part = Formatting::bytes(650);
    EXPECT_EQ(view.moveButton()->text(), QStringLiteral("移到废纸篓（%1）").arg(part));
    EXPECT_EQ(
        question(),
        QStringLiteral("将把已选 1 类、共 %1 的内容移到废纸篓，可随时从废纸篓恢复。").arg(part) +
            "\n" + Lfn("%lld 个文件另有硬链接，移走后不会释放空间。", {2}));
}

// A run in which every move failed ends before the alert that lists them: behind the modal
// alert the bar no longer shows the progress and nothing turns, so the waiting window sleeps.
TEST_F(CleanupViewTest, ARunThatMovedNothingEndsBeforeItsAlert) {
    ASSERT_FALSE(Motion::reduceMotion()) << "a spinner at rest could not show the fault";
    const std::string folder = folderWithFiles("work", 3);
    ASSERT_TRUE(scanToEnd(folder));
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    ASSERT_TRUE(model->root());
    CleanupSuggestion files{QUuid::createUuid(),   QStringLiteral("files"), {},
                            QStringLiteral("doc"), CleanupTier::safe,       {}};
    for (FileNode* child : model->root()->children())
        files.items.push_back({QUuid::createUuid(), refInTree(model->root(), child),
                               child->displayName(), std::nullopt});
    ASSERT_EQ(files.items.size(), 3u);
    model->setCleanupSuggestions({files});
    model->toggleCleanup(files);
    CleanupView view(*model, true);
    ASSERT_TRUE(showExposed(view, QSize(1000, 700)));
    // Each file replaced since the scan (a new file, another size): no move may take it.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "work/file" + std::to_string(i) + ".txt";
        ASSERT_EQ(::unlink((tmp / name).c_str()), 0);
        tmp.writeFile(name, "new");
    }

    interaction->answers = {0};
    view.confirmCleanup();
    ASSERT_TRUE(model->isCleaning());
    const QList<Spinner*> spinners = view.findChildren<Spinner*>();
    ASSERT_TRUE(std::any_of(spinners.begin(), spinners.end(), [](const Spinner* spinner) {
        return spinner->isSpinning();
    })) << "the run showed no turning spinner";

    bool asked = false;
    QString behind;
    int turning = -1;
    interaction->whileAsking = [&] {
        asked = true;
        behind = view.progressText();
        turning = 0;
        for (const QAbstractAnimation* animation : view.findChildren<QAbstractAnimation*>())
            turning += animation->state() == QAbstractAnimation::Running ? 1 : 0;
    };
    ASSERT_TRUE(waitUntil([&] { return asked; }));
    ASSERT_EQ(interaction->alerts.size(), 2u);
    EXPECT_EQ(interaction->alerts.back().title.toStdString(), "操作失败");
    EXPECT_EQ(behind.toStdString(), "只移到废纸篓，随时可恢复") << "the progress stayed behind";
    EXPECT_EQ(turning, 0) << "animations ran behind the alert";
    EXPECT_FALSE(model->lastCleanupResult());
}

// A page of cards is not built again while an analysis runs, nor for the ignored paths it was
// started for (a card may hold thousands of lines): the analysis's result builds the cards.
TEST_F(CleanupViewTest, CardsAreNotBuiltAgainWhileTheAnalysisRuns) {
    model->setCleanupSuggestions({make("a", CleanupTier::safe, {400, 300})});
    CleanupView view(*model, true);
    settle();
    ASSERT_EQ(view.cards().size(), 1u);
    const QPointer<CleanupCard> card = view.cards()[0];
    auto same = [&] { return card && view.cards().size() == 1u && view.cards()[0] == card; };
    model->setCleanupExclusions({"/data/a1"});
    settle();
    EXPECT_TRUE(same()) << "built again for the ignored paths";
    model->setIsAnalyzingCleanup(true);
    settle();
    EXPECT_TRUE(same()) << "built again when the analysis began";
    model->setIsAnalyzingCleanup(false);
    settle();
    EXPECT_TRUE(same()) << "built again when the analysis ended";
    model->setCleanupSuggestions({make("a", CleanupTier::safe, {400})});
    settle();
    EXPECT_FALSE(same());
    ASSERT_EQ(view.cards().size(), 1u);
    EXPECT_EQ(view.cards()[0]->suggestion().items.size(), 1u);
}

TEST_F(CleanupViewTest, EmptyAndBusyStatesAndTheHeader) {
    CleanupView view(*model, true);
    ASSERT_NE(view.emptyBlock(), nullptr);
    EXPECT_TRUE(view.emptyBlock()->findChild<QWidget*>(QStringLiteral("emptyTitle")));
    EXPECT_FALSE(view.emptyBlock()->findChild<QWidget*>(QStringLiteral("emptyIgnored")));
    EXPECT_EQ(view.summaryText(), QStringLiteral("· 0 条建议"));

    model->setCleanupExclusions({"/a", "/b"});
    settle();
    auto* note = view.emptyBlock()->findChild<QWidget*>(QStringLiteral("emptyIgnored"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->property("text").toString(),
              QStringLiteral("已忽略 2 个路径，可在边栏「已忽略」里恢复。"));

    model->setIsAnalyzingCleanup(true);
    settle();
    EXPECT_TRUE(view.emptyBlock()->findChild<QWidget*>(QStringLiteral("analyzing")));
    EXPECT_FALSE(view.emptyBlock()->findChild<QWidget*>(QStringLiteral("emptyTitle")));

    // With a root the summary adds the share of the used space; the scope is the scan's.
    NodeRef root = FileNode::make("/data", "data", true, 4000);
    model->setRoot(root);
    model->setCleanupSuggestions({make("s", CleanupTier::safe, {1000})});
    settle();
    EXPECT_EQ(view.summaryText(),
              QStringLiteral("· 1 条建议 · 占当前已用 ") + Formatting::percent(0.25));
    EXPECT_EQ(view.scopeText(), QStringLiteral("范围：") + model->scanTargetName());
    // A scope that is not in the tree counts as none.
    model->setCleanupScopeNode(FileNode::make("/elsewhere", "elsewhere", true, 1));
    EXPECT_EQ(view.scopeText(), QStringLiteral("范围：") + model->scanTargetName());
}

class CleanupSidebarTest : public ModelTest {
protected:
    SourceLanguage source;
};

TEST_F(CleanupSidebarTest, RestoringRewritesTheFileAndAnalysesOnlyWithATree) {
    CleanupExclusionsStore::add({"/data/keep", "/data/old", "/data/zeta"});
    model->setCleanupExclusions({"/data/keep", "/data/old", "/data/zeta"});
    CleanupView view(*model, true);
    CleanupSidebar* sidebar = view.sidebar();
    ASSERT_NE(sidebar->ignoredSection(), nullptr);
    sidebar->showIgnored();
    ASSERT_TRUE(sidebar->isShowingIgnored());
    ASSERT_TRUE(sidebar->ignoredList());
    EXPECT_EQ(sidebar->ignoredList()->paths(),
              (std::vector<std::string>{"/data/keep", "/data/old", "/data/zeta"}));

    // No tree: the store and the model change, no analysis starts.
    const int token = model->cleanupToken();
    sidebar->ignoredList()->restoreButtons()[1]->click();
    ASSERT_TRUE(waitUntil([&] { return model->cleanupExclusions().size() == 2; }));
    EXPECT_EQ(model->cleanupToken(), token);
    EXPECT_FALSE(model->isAnalyzingCleanup());
    EXPECT_TRUE(sidebar->isShowingIgnored()); // stays open
    CleanupExclusionsStore::flush();
    EXPECT_EQ(contents(dataFile("cleanup-exclusions.json")).value_or(""),
              std::string(R"(["/data/keep","/data/zeta"])"));

    // With a tree, restoring analyses again.
    const std::string folder = folderWithFiles("tree");
    ASSERT_TRUE(scanToEnd(folder));
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    const int scanned = model->cleanupToken();
    sidebar->restore("/data/keep");
    EXPECT_EQ(model->cleanupToken(), scanned + 1);
    EXPECT_EQ(model->cleanupExclusions(), SorvekModel::PathSet{"/data/zeta"});

    // Restoring all empties the set and the file, closes the popover and hides the section.
    sidebar->restoreAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->cleanupExclusions().empty());
    EXPECT_FALSE(sidebar->isShowingIgnored());
    ASSERT_TRUE(waitUntil([&] { return sidebar->ignoredSection() == nullptr; }));
    CleanupExclusionsStore::flush();
    EXPECT_EQ(contents(dataFile("cleanup-exclusions.json")).value_or(""), std::string("[]"));
}

// Every tier title reads whole on one line of its label, beside the widest figures a tier can
// show (the largest 64-bit total, in decimal and binary units, and a four-digit count), in every
// language, in the main window at its smallest size and at 1180 × 780. The figures show whole
// too; the other texts stay inside the column.
TEST_F(CleanupSidebarTest, TierTitlesKeepOneWholeLineBesideTheWidestFigures) {
    Pref::registerDefaults();
    Pref::setBool(Pref::hasCompletedOnboarding, true);
    const std::string folder = folderWithFiles("tree");
    ASSERT_TRUE(scanToEnd(folder));
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    // Half the largest total in each tier: the row of every tier shows the largest sum.
    constexpr int64_t half = std::numeric_limits<int64_t>::max() / 2;
    std::vector<CleanupSuggestion> suggestions{make("s", CleanupTier::safe, {half}),
                                               make("r", CleanupTier::review, {half})};
    for (int i = 2; i < 9999; ++i)
        suggestions.push_back(make("x", CleanupTier::review, {0}));
    model->setCleanupSuggestions(suggestions);
    model->setCleanupExclusions({"/data/keep"});
    model->setViewMode(ViewMode::cleanup);
    const QFont savedFont = QApplication::font();
    auto words = [](QString text) { return text.remove(u' ').remove(u'\n'); };
    for (bool binary : {false, true}) {
        Formatting::setUseBinaryUnits(binary);
        for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
            L10nOverride::set(QString::fromLatin1(language));
            Formatting::syncLocale(QString::fromLatin1(language));
            AppFont::apply(); // in the face the application shows this language in
            for (const QSize size : {QSize(900, 600), QSize(1180, 780)}) {
                SCOPED_TRACE(std::string(language) + (binary ? " binary " : " decimal ") +
                             std::to_string(size.width()) + "x" + std::to_string(size.height()));
                ShellActions actions(*model, {});
                MainWindow window(*model, actions);
                ASSERT_TRUE(showExposed(window, size));
                ASSERT_EQ(window.content()->currentRoute(), ContentView::Route::cleanup);
                QTest::qWait(20);
                CleanupSidebar* sidebar = window.findChild<CleanupSidebar*>();
                ASSERT_TRUE(sidebar && sidebar->isVisible());
                // The sum of every tier: the widest total there is.
                EXPECT_EQ(sidebar->filterButton(std::nullopt)
                              ->findChild<QLabel*>(QStringLiteral("filterBytes"))
                              ->text(),
                          binary ? QStringLiteral("8,388,608 TiB")
                                 : QStringLiteral("9,223,372.04 TB"));
                const QRect column = sidebar->rect();

                const std::pair<std::optional<CleanupTier>, QString> rows[] = {
                    {std::nullopt, L("全部")},
                    {CleanupTier::safe, CleanupTier(CleanupTier::safe).title()},
                    {CleanupTier::review, CleanupTier(CleanupTier::review).title()}};
                for (const auto& [tier, title] : rows) {
                    SCOPED_TRACE(title.toStdString());
                    QAbstractButton* row = sidebar->filterButton(tier);
                    ASSERT_TRUE(shownWithin(row, sidebar, column));
                    QLabel* name = nullptr;
                    for (QLabel* label : row->findChildren<QLabel*>())
                        if (label->text() == title)
                            name = label;
                    ASSERT_TRUE(name);
                    EXPECT_TRUE(shownWithin(name, row, row->rect()));
                    const QFontMetrics metrics(name->font());
                    EXPECT_LE(metrics.horizontalAdvance(title), name->contentsRect().width());
                    EXPECT_GE(name->contentsRect().height(), metrics.height());
                    for (const char* figure : {"filterBytes", "filterCount"}) {
                        auto* label = row->findChild<QLabel*>(QString::fromLatin1(figure));
                        ASSERT_TRUE(label) << figure;
                        EXPECT_TRUE(shownWithin(label, row, row->rect())) << figure;
                        const QFontMetrics m(label->font());
                        EXPECT_LE(m.horizontalAdvance(label->text()), label->contentsRect().width())
                            << label->text().toStdString();
                        EXPECT_GE(label->contentsRect().height(), m.height()) << figure;
                    }
                }

                DrawnTexts drawn(sidebar->size());
                sidebar->render(&drawn);
                const QString shown = words(drawn.joined()).toLower();
                for (const char* title : {"范围", "显示", "已忽略", "为什么安全？", "清理历史"})
                    EXPECT_TRUE(shown.contains(words(L(title)).toLower())) << title;
                for (const DrawnTexts::Run& run : drawn.runs())
                    EXPECT_LE(run.area.right(), sidebar->width() - 14 + 0.5)
                        << run.text.toStdString();
            }
        }
    }
    Formatting::setUseBinaryUnits(false);
    L10nOverride::followSystem();
    Formatting::syncLocale(std::nullopt);
    QApplication::setFont(savedFont);
}

// The pointer rests on an item line of an unfolded card, which shows its hover wash and icons;
// the wheel then scrolls the page under it, a notch at a time. After each notch the line hovered
// is the one under the pointer now (or none, between two or off the lines), never the line that
// was there; once the pointer leaves the page, none is.
TEST_F(CleanupViewTest, TheHoverFollowsWhatTheWheelScrollsUnderThePointer) {
    Motion::setReduceMotionHook([] { return true; });
    const std::vector<int64_t> sizes{900, 800, 700, 600, 500, 400, 300, 200};
    model->setCleanupSuggestions({make("a", CleanupTier::safe, sizes),
                                  make("b", CleanupTier::safe, sizes),
                                  make("c", CleanupTier::safe, sizes)});
    CleanupView view(*model, true);
    ASSERT_TRUE(showExposed(view, {900, 500}));
    for (CleanupCard* card : view.cards())
        card->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] {
        for (CleanupCard* card : view.cards())
            if (card->itemFold()->isMoving() || card->rows().size() != sizes.size())
                return false;
        return true;
    }));
    QScrollArea* page = nullptr;
    for (QScrollArea* area : view.findChildren<QScrollArea*>())
        if (area->widget() && area->widget()->isAncestorOf(view.cards().front()))
            page = area;
    ASSERT_TRUE(page);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Laid out with the lines unfolded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ItemRow* start = view.cards().front()->rows()[1];
    QWidget* over = start->mainRow();
    ASSERT_TRUE(wholeInView(over));
    QTest::mouseMove(over, over->rect().center());
    ASSERT_TRUE(waitUntil([&] { return start->isHovering(); })) << "no hover to follow";
    const QPoint pointer = over->mapToGlobal(over->rect().center());
    const HoverOf<ItemRow> of{[](const ItemRow* row) -> const QWidget* { return row->mainRow(); },
                              [](const ItemRow* row) { return row->isHovering(); },
                              [](const ItemRow* row) { return row->item().node->path(); }};
    auto lines = [&] {
        std::vector<const ItemRow*> out;
        for (const CleanupCard* card : view.cards())
            for (const ItemRow* row : card->rows())
                out.push_back(row);
        return out;
    };
    for (int notch = 0; notch < 6; ++notch) {
        SCOPED_TRACE(testing::Message() << "notch " << notch + 1);
        ASSERT_TRUE(wheelScrolls(*page, pointer)) << "the wheel did not scroll the page";
        ASSERT_EQ(hoverMismatch(lines(), pointer, of), "");
        for (const ItemRow* row : lines())
            EXPECT_EQ(row->revealButton()->isVisible(), row->isHovering())
                << of.name(row) << ": icons without the hover, or the hover without them";
    }
    QTest::mouseMove(view.sidebar(), view.sidebar()->rect().center());
    for (const ItemRow* row : lines())
        EXPECT_FALSE(row->isHovering()) << of.name(row) << " stays hovered";
    // Off the window, so the next window shown under the pointer starts with nothing hovered.
    QTest::mouseMove(&view, QPoint(-1, -1));
    Motion::setReduceMotionHook({});
}

} // namespace
} // namespace sorvek::test
