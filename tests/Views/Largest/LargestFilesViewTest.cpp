/*
 * Tests of the largest-files page. The fixture builds a five-file tree in two folders, loads it
 * into the model with its largest-files list computed, and lets each test build a view over that
 * model. Tests then drive the view through model setters, key events sent to its list, and button
 * clicks, and check its texts, enabled states, row states and rendered PNGs. The view follows
 * model changes made after it was built, so most tests change the model and look again.
 * ScrolledListTest puts a forty-file tree in a shown, scrolling page to check where rows sit after
 * ticks, keys and a recount.
 */
#include "Views/Largest/LargestFilesView.h"

#include "LargestTestKit.h"
#include "Scanner/DiskScanner.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Largest/FileCompositionStrip.h"
#include "Views/Largest/FilePreviewSheet.h"
#include "Views/Largest/LargeFileList.h"
#include "support/PaintedTexts.h"
#include "support/ShownWindow.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <unistd.h>

namespace sorvek {
namespace {

using largesttest::kMB;

// Fixture with a model holding a small loaded tree and its largest-files list, sorted from the
// biggest file down.
class LargestFilesViewTest : public test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        test::TreeBuilder tree("/data/root");
        FileNode* movies = tree.folder(tree.root(), "Movies");
        FileNode* docs = tree.folder(tree.root(), "Docs");
        // Sizes are 900, 700, 300, 120 and 80 MB, 2100 MB in all, which the English page shows as
        // "2.1" and "GB". Sorted by size, nth(0) is trip.mov and nth(1) is wedding.mov, so ticking
        // nth(1) gives "700 MB".
        const std::pair<const char*, int64_t> files[] = {{"trip.mov", 900 * kMB},
                                                         {"wedding.mov", 700 * kMB},
                                                         {"thesis.pdf", 300 * kMB},
                                                         {"notes.txt", 120 * kMB},
                                                         {"scan.png", 80 * kMB}};
        // Files ending in .mov go under Movies and the rest under Docs, which is why the painted
        // rows alternate between the two folder paths.
        for (const auto& [name, size] : files)
            tree.file(std::string_view(name).ends_with(".mov") ? movies : docs, name, size);
        root = tree.finish();
        // The root, phase and view mode are set before the list, so the model is on the
        // largest-files page with a loaded scan when the list arrives.
        model->setRoot(root);
        model->setPhase(SorvekModel::Phase::loaded);
        model->setViewMode(ViewMode::largest);
        // Keeps up to 100 files, with an empty filter, dated now, and a cancel check that never
        // cancels.
        model->setLargestFiles(
            SorvekModel::largestFiles(root, 100, {}, dateNow(), [] { return false; }));
    }

    // `scrolls` goes straight to the view's constructor. Only the long-list tests pass true. The
    // fixed 900×700 size gives the list room to lay out its rows before anything is shown.
    std::unique_ptr<LargestFilesView> makeView(bool scrolls = false) {
        auto view = std::make_unique<LargestFilesView>(*model, scrolls);
        view->resize(900, 700);
        return view;
    }

    // Sends a key to the list; answers whether the list took it.
    static bool press(LargestFilesView& view, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // The event starts out accepted, so a false answer means the list's handler called
        // ignore() and passed the key on.
        event.setAccepted(true);
        QCoreApplication::sendEvent(view.list(), &event);
        return event.isAccepted();
    }

    // Index into the model's current list. at() throws past the end, so a test that shrinks the
    // list fails loudly instead of reading garbage.
    NodeRef nth(size_t i) const { return model->largestFiles().at(i); }

    NodeRef root;
};

// While the model counts, the total reads as a dash with no unit, the strip dims to 0.3, and
// selecting all is disabled.
TEST_F(LargestFilesViewTest, LoadingStateShowsDashSpinnerAndDimStrip) {
    model->setIsLoadingLargestFiles(true);
    auto view = makeView();
    EXPECT_EQ(view->totalValueText(), QStringLiteral("—"));
    EXPECT_TRUE(view->totalUnitText().isEmpty());
    EXPECT_EQ(view->countText(), L("正在统计…"));
    EXPECT_DOUBLE_EQ(view->strip()->opacity(), 0.3);
    EXPECT_EQ(view->statusText(), L("正在统计…"));
    EXPECT_TRUE(view->statusHasSpinner());
    EXPECT_FALSE(view->clearFilterButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->selectAllButton()->isEnabled());
    largesttest::expectPng(*view, QSize(900, 560), QStringLiteral("page-loading"));

    // The selected-only view ignores the running walk.
    model->toggleLargeFile(nth(1));
    // The selected-only view shows the one ticked file at full opacity, even though loading is
    // still flagged.
    model->setShowingSelectedLargeFiles(true);
    EXPECT_EQ(view->statusText(), QString());
    EXPECT_EQ(view->countText(), Lf("当前列表 · %lld 项", {1}));
    EXPECT_DOUBLE_EQ(view->strip()->opacity(), 1);
    EXPECT_EQ(view->titleText(), L("已选项目"));
}

TEST_F(LargestFilesViewTest, ListHeaderAndSummary) {
    auto view = makeView();
    EXPECT_EQ(view->titleText(), L("最大文件"));
    EXPECT_EQ(view->subtitleText(),
              Lf("范围：%@ · 符合条件的最大 %lld 项", {model->scanTargetName(), 100}));
    EXPECT_EQ(view->countText(), Lf("当前列表 · %lld 项", {5}));
    EXPECT_EQ(view->statusText(), QString());
    ASSERT_EQ(view->list()->rows().size(), 5u);
    // Bars are scaled to the largest listed file, so the first row's fraction is exactly 1.0.
    // Ranks start at 1, so the fifth row has rank 5.
    EXPECT_DOUBLE_EQ(view->list()->rows()[0]->state().fraction, 1.0);
    EXPECT_EQ(view->list()->rows()[4]->state().rank, 5);
    EXPECT_FALSE(view->viewSwitchButton()->isEnabled()); // nothing ticked
    EXPECT_FALSE(view->trashButton()->isEnabled());

    // A tick changes the flags of the same row widgets.
    LargeFileRow* first = view->list()->rowFor(nth(0).get());
    model->toggleLargeFile(nth(0));
    model->toggleLargeFile(nth(4));
    EXPECT_EQ(view->list()->rowFor(nth(0).get()), first);
    EXPECT_TRUE(first->state().selected);
    EXPECT_TRUE(first->checkBox()->isChecked());
    // Two ticked files, 900 MB + 80 MB, give a summary of 980 MB.
    EXPECT_EQ(view->summaryText(),
              Lf("已选 %lld 项 · %@", {2, Formatting::bytes(nth(0)->size() + nth(4)->size())}));
    EXPECT_TRUE(view->trashButton()->isEnabled());
    EXPECT_TRUE(view->viewSwitchButton()->isEnabled());
    largesttest::expectPng(*view, QSize(900, 620), QStringLiteral("page-light"));
    largesttest::expectPng(*view, QSize(900, 620), QStringLiteral("page-dark"), ColorScheme::dark);
}

// The ticked files' figure is what moving them frees: a file with another link that stays
// frees nothing, and the figure says so; both its links together free it once. Each link is
// listed at the file's size.
TEST_F(LargestFilesViewTest, TheTickedFiguresCountALinkedFileOnlyWithAllItsLinks) {
    // A real directory is scanned here because hard links need real files. The fixture's built
    // tree is replaced by the scan.
    test::TempDir dir;
    const std::string first = dir.writeFile("archive/movie.bin", std::string(300000, 'm'));
    dir.makeDir("media");
    // link() gives the 300000-byte file a second name under media, so both paths share one file.
    ASSERT_EQ(::link(first.c_str(), (dir / "media/movie.bin").c_str()), 0);
    const std::string other = dir.writeFile("docs/notes.txt", std::string(100000, 'n'));
    NodeRef scanned = DiskScanner(2).scan(dir.path());
    ASSERT_TRUE(scanned);
    model->setRoot(scanned);
    model->setLargestFiles(
        SorvekModel::largestFiles(scanned, 100, {}, dateNow(), [] { return false; }));
    auto fileAt = [&](const std::string& path) {
        for (const NodeRef& node : model->largestFiles())
            if (node->path() == path)
                return node;
        return NodeRef();
    };
    const NodeRef carrier = fileAt(first), twin = fileAt(dir / "media/movie.bin");
    const NodeRef notes = fileAt(other);
    ASSERT_TRUE(carrier && twin && notes);
    ASSERT_GT(carrier->size(), 0);
    // The scan puts the file's size on one link and 0 on the other, as these asserts require, so
    // the list must restore the size when it displays the row.
    ASSERT_EQ(twin->size(), 0);
    auto view = makeView();
    // Both links are listed at the file's size, the list's total counting it once.
    const int64_t movie = carrier->size();
    EXPECT_EQ(model->largestFiles().size(), 3u);
    // The zero-size twin still shows a full bar, because each link is listed at the file's size,
    // here the largest.
    EXPECT_EQ(view->list()->rowFor(twin.get())->state().fraction, 1.0);
    // The total is movie + notes: the shared file is counted once, not once per link.
    EXPECT_EQ(std::make_pair(view->totalValueText(), view->totalUnitText()),
              Formatting::splitValueUnit(Formatting::bytes(movie + notes->size())));
    // A tick that frees nothing says why.
    const QString keptNote = QStringLiteral(" · ") + Lfn("%lld 个文件另有硬链接", {1});
    // Ticking only the twin frees nothing, since the other link stays, so the summary shows 0
    // bytes plus the note about one file with another hard link.
    model->toggleLargeFile(twin);
    EXPECT_EQ(view->summaryText(), Lf("已选 %lld 项 · %@", {1, Formatting::bytes(0)}) + keptNote);
    model->toggleLargeFile(twin);
    // The twin is unticked again first. Then the carrier and notes are ticked: the carrier's twin
    // is still unticked, so only the notes' size is freed and the note stays.
    model->toggleLargeFile(carrier);
    model->toggleLargeFile(notes);
    EXPECT_EQ(view->summaryText(),
              Lf("已选 %lld 项 · %@", {2, Formatting::bytes(notes->size())}) + keptNote);
    // With both links and the notes ticked, all three free notes + movie and the note goes.
    model->toggleLargeFile(twin);
    EXPECT_EQ(view->summaryText(),
              Lf("已选 %lld 项 · %@", {3, Formatting::bytes(notes->size() + movie)}));
}

// Whether a text has any Chinese character in it: an untranslated text on an English page.
bool hasHanText(const QString& text) {
    // A single Han character is enough: the check flags any text that was left untranslated.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Han; });
}

TEST_F(LargestFilesViewTest, RendersInEnglish) {
    // Forces English for this test. followSystem() at the end puts the language back for later
    // tests.
    L10nOverride::set(QStringLiteral("en"));
    model->toggleLargeFile(nth(1));
    auto view = makeView();
    EXPECT_EQ(view->titleText(), QStringLiteral("Largest Files"));
    EXPECT_EQ(
        view->subtitleText(),
        QStringLiteral("Scope: %1 · the 100 largest matching items").arg(model->scanTargetName()));
    EXPECT_EQ(view->countText(), QStringLiteral("Current list · 5 items"));
    EXPECT_EQ(view->summaryText(), QStringLiteral("1 selected · 700 MB"));
    EXPECT_EQ(view->trashButton()->text(), QStringLiteral("Move to Trash…"));
    EXPECT_EQ(view->viewSwitchButton()->text(), QStringLiteral("View Selected"));
    // Records every text drawn while the PNG renders, in drawing order, so the expected vector
    // runs top to bottom, left to right.
    test::PaintedTexts painted;
    largesttest::expectPng(*view, QSize(900, 620), QStringLiteral("page-en"));
    const std::string movies = "/data/root/Movies";
    const std::string docs = "/data/root/Docs";
    EXPECT_EQ(painted.texts(), (std::vector<std::string>{"Largest Files",
                                                         view->subtitleText().toStdString(),
                                                         "2.1",
                                                         "GB",
                                                         "Current list · 5 items",
                                                         "Type",
                                                         "All Types",
                                                         "Size",
                                                         "Any Size",
                                                         "Modified",
                                                         "Any Date",
                                                         "Reset Filters",
                                                         "File",
                                                         "Modified",
                                                         "Size",
                                                         "trip.mov",
                                                         movies,
                                                         "wedding.mov",
                                                         movies,
                                                         "thesis.pdf",
                                                         docs,
                                                         "notes.txt",
                                                         docs,
                                                         "scan.png",
                                                         docs,
                                                         "View Selected",
                                                         "Select All Results",
                                                         "Clear Selection",
                                                         "1 selected · 700 MB",
                                                         "Changing filters keeps the selection",
                                                         "Move to Trash…"}));
    // What is held but not drawn is English too: the pickers' other entries, tooltips and
    // the names read out for the tick boxes.
    for (QComboBox* picker : {view->categoryPicker(), view->sizePicker(), view->modifiedPicker()})
        for (int i = 0; i < picker->count(); ++i)
            EXPECT_FALSE(hasHanText(picker->itemText(i))) << picker->itemText(i).toStdString();
    // Checks tooltips and accessible names on every child widget, including ones that are never
    // painted.
    for (const QWidget* w : view->findChildren<QWidget*>()) {
        EXPECT_FALSE(hasHanText(w->toolTip())) << w->toolTip().toStdString();
        EXPECT_FALSE(hasHanText(w->accessibleName())) << w->accessibleName().toStdString();
    }
    LargeFileRow* first = view->list()->rows().front();
    EXPECT_EQ(first->previewButton()->toolTip(), QStringLiteral("Quick preview (Space)"));
    EXPECT_EQ(first->checkBox()->accessibleName(), QStringLiteral("Select trip.mov"));
    L10nOverride::followSystem();
}

// The framework-styled buttons of the page's bars and of the preview's header keep room between
// their text and their sides in Chinese too, whose glyphs fill their whole advance.
TEST_F(LargestFilesViewTest, ButtonTextsKeepRoomFromTheSidesInEveryLanguage) {
    // No listed file reaches 10 GB (the largest is 900 MB), so the filtered list is empty and the
    // status offers its clear button.
    LargeFileFilter filter; // matches nothing: the status offers "清除筛选"
    filter.minimumSize = LargeFileFilter::MinimumSize::gb10;
    model->setLargeFileFilter(filter);
    // Setting a filter starts a recount in the background, so the test waits for loading to end
    // before building views.
    ASSERT_TRUE(test::waitUntil([&] { return !model->isLoadingLargestFiles(); }));
    for (const char* language : {"zh-Hans", "zh-Hant", "en"}) {
        SCOPED_TRACE(language);
        L10nOverride::set(QString::fromUtf8(language));
        auto view = makeView();
        // The preview sheet is built for a path in the fixture tree with two empty callbacks. Only
        // its header buttons matter here.
        FilePreviewSheet sheet(
            "/data/root/Docs/thesis.pdf", [] {}, [] {});
        // Both windows are shown and exposed so that isVisible() holds and font metrics come from
        // the real widgets.
        ASSERT_TRUE(test::showExposed(*view, QSize(900, 620)));
        ASSERT_TRUE(test::showExposed(sheet, QSize(640, 480)));
        int checked = 0;
        for (QWidget* window : {static_cast<QWidget*>(view.get()), static_cast<QWidget*>(&sheet)})
            for (const QPushButton* button : window->findChildren<QPushButton*>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                ++checked;
                const int text = button->fontMetrics().horizontalAdvance(button->text());
                // Half of the width left over after the text's advance must be at least 12 px: for
                // example, an 80 px text needs a button of at least 104 px.
                EXPECT_GE((button->width() - text) / 2, 12) << button->text().toStdString();
            }
        // The pages' three bar buttons, "清除筛选", "重置筛选" and the header's two.
        EXPECT_EQ(checked, 7);
    }
    L10nOverride::followSystem();
}

TEST_F(LargestFilesViewTest, FilterMatchingNothingOffersToClearIt) {
    auto view = makeView();
    LargeFileFilter filter;
    filter.minimumSize = LargeFileFilter::MinimumSize::gb10;
    model->setLargeFileFilter(filter);
    ASSERT_TRUE(test::waitUntil([&] { return !model->isLoadingLargestFiles(); }));
    // The view is built before the filter is set, so this also checks that the status follows the
    // recount.
    EXPECT_EQ(view->statusText(), L("没有符合条件的文件"));
    EXPECT_TRUE(view->clearFilterButton()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->resetFilterButton()->isEnabled());
    // The size picker stores its threshold in bytes: 10 GB as 10,000,000,000.
    EXPECT_EQ(view->sizePicker()->currentData().toLongLong(), 10'000'000'000LL);
    largesttest::expectPng(*view, QSize(900, 560), QStringLiteral("page-no-match"));
    view->clearFilterButton()->click();
    EXPECT_FALSE(model->largeFileFilter().isActive());
    ASSERT_TRUE(test::waitUntil([&] { return !model->isLoadingLargestFiles(); }));
    EXPECT_EQ(view->statusText(), QString());
    EXPECT_FALSE(view->resetFilterButton()->isEnabled());

    // Choosing in a picker writes the whole filter.
    view->categoryPicker()->setCurrentIndex(
        view->categoryPicker()->findData(int(StorageCategory(StorageCategory::videos).index())));
    emit view->categoryPicker()->activated(view->categoryPicker()->currentIndex());
    EXPECT_EQ(model->largeFileFilter().category, StorageCategory(StorageCategory::videos));
}

TEST_F(LargestFilesViewTest, EmptyStates) {
    // An empty list with no filter shows a plain "nothing to show" status, without the clear
    // button or a spinner.
    model->setLargestFiles({});
    auto view = makeView();
    EXPECT_EQ(view->statusText(), L("没有可显示的文件"));
    EXPECT_FALSE(view->clearFilterButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->statusHasSpinner());
    EXPECT_FALSE(view->viewSwitchButton()->isEnabled());

    // Selected-only mode with nothing ticked: the switch button turns into "back to results" and
    // stays enabled so the user can leave. The filter bar is disabled.
    model->setShowingSelectedLargeFiles(true);
    EXPECT_EQ(view->statusText(), L("尚未选择项目"));
    EXPECT_EQ(view->viewSwitchButton()->text(), L("返回结果"));
    EXPECT_TRUE(view->viewSwitchButton()->isEnabled());
    EXPECT_FALSE(view->filterBar()->isEnabled());
}

TEST_F(LargestFilesViewTest, ArrowKeysStopAtTheEndsAndStayHandled) {
    auto view = makeView();
    struct Step {
        int key;
        size_t expected; // index in the list
    };
    // From no selection: Down selects the first, then moves; Up at the top stays.
    model->setSelection(nullptr);
    // Starting with no selection: Down picks row 0, Down moves to 1, Up goes back to 0, and Up at
    // the top stays on 0. Every press is reported as handled.
    for (const Step& s :
         {Step{Qt::Key_Down, 0}, Step{Qt::Key_Down, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Up, 0}}) {
        EXPECT_TRUE(press(*view, s.key));
        EXPECT_EQ(model->selection(), nth(s.expected));
    }
    model->setSelection(nullptr);
    // Starting with no selection, Up picks the last row (4), and Down at the bottom stays there.
    for (const Step& s : {Step{Qt::Key_Up, 4}, Step{Qt::Key_Down, 4}}) {
        EXPECT_TRUE(press(*view, s.key));
        EXPECT_EQ(model->selection(), nth(s.expected));
    }
    // Moving through rows changes the selection only, never the ticks. The selected row is drawn
    // as active.
    EXPECT_TRUE(model->selectedLargeFiles().empty()); // moving never ticks
    EXPECT_TRUE(view->list()->rowFor(nth(4).get())->state().active);
}

TEST_F(LargestFilesViewTest, SpaceAndReturnActOnlyOnAListedSelection) {
    auto view = makeView();
    // A folder chosen elsewhere is not listed: both keys pass on.
    model->setSelection(refInTree(root, root->children()[0]));
    EXPECT_FALSE(press(*view, Qt::Key_Space));
    EXPECT_FALSE(press(*view, Qt::Key_Return));
    EXPECT_TRUE(preview->shown.empty());
    EXPECT_TRUE(model->selectedLargeFiles().empty());
    model->setSelection(nullptr);
    EXPECT_FALSE(press(*view, Qt::Key_Space));
    EXPECT_FALSE(press(*view, Qt::Key_A)); // other keys always pass on

    // Once a listed file is selected, Space asks the fixture's preview stub to show its path, and
    // Return ticks it.
    model->setSelection(nth(2));
    EXPECT_TRUE(press(*view, Qt::Key_Space));
    EXPECT_EQ(preview->shown, std::vector<std::string>{nth(2)->path()});
    EXPECT_TRUE(press(*view, Qt::Key_Return));
    EXPECT_TRUE(model->isLargeFileSelected(nth(2)));
}

TEST_F(LargestFilesViewTest, AllZeroSizesGiveEmptyBars) {
    test::TreeBuilder tree("/data/zero");
    // Both files are empty, so the largest size is 0 and every bar fraction comes out as 0.0.
    tree.file(tree.root(), "a.bin", 0);
    tree.file(tree.root(), "b.bin", 0);
    NodeRef zero = tree.finish();
    model->setRoot(zero);
    model->setLargestFiles(
        {refInTree(zero, zero->children()[0]), refInTree(zero, zero->children()[1])});
    auto view = makeView();
    ASSERT_EQ(view->list()->rows().size(), 2u);
    for (LargeFileRow* row : view->list()->rows())
        EXPECT_DOUBLE_EQ(row->state().fraction, 0.0);
}

TEST_F(LargestFilesViewTest, CleaningDisablesTickingAndShowsProgress) {
    model->toggleLargeFile(nth(0));
    auto view = makeView();
    // The cleaning counters make progress read 1 / 3. While cleaning, the filter bar, the trash
    // button and every row's check box are disabled, and the view switch is hidden.
    model->setIsCleaning(true);
    model->setCleaningDone(1);
    model->setCleaningTotal(3);
    EXPECT_FALSE(view->filterBar()->isEnabled());
    EXPECT_EQ(view->progressText(), Lf("正在处理 %lld / %lld", {1, 3}));
    EXPECT_FALSE(view->viewSwitchButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->trashButton()->isEnabled());
    for (LargeFileRow* row : view->list()->rows())
        EXPECT_FALSE(row->checkBox()->isEnabled());
    largesttest::expectPng(*view, QSize(900, 560), QStringLiteral("page-cleaning"));
    // Takes the model out of cleaning so its state does not carry into the fixture's teardown.
    model->setIsCleaning(false);
}

// "Select All Results" is enabled only while it would tick something.
TEST_F(LargestFilesViewTest, SelectAllIsEnabledOnlyWhileItCanTickSomething) {
    auto view = makeView();
    QPushButton* selectAll = view->selectAllButton();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool enabled;
    };
    // The steps run in order, each building on the model state the previous one left.
    const Step steps[] = {
        {"nothing ticked", [] {}, true},
        {"every result ticked", [&] { selectAll->click(); }, false},
        {"one result unticked", [&] { model->toggleLargeFile(nth(3)); }, true},
        {"all ticked again", [&] { model->toggleLargeFile(nth(3)); }, false},
        {"no results",
         [&] {
             // Ticks are cleared before the list is emptied, so the final check that nothing is
             // ticked holds.
             model->clearLargeFileSelection();
             model->setLargestFiles({});
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(selectAll->isEnabled(), step.enabled);
    }
    EXPECT_TRUE(model->selectedLargeFiles().empty());
}

TEST_F(LargestFilesViewTest, LocateSwitchesToTheOverviewFirst) {
    auto view = makeView();
    LargeFileRow* row = view->list()->rowFor(nth(3).get());
    ASSERT_TRUE(row);
    row->locateButton()->click();
    // The locate button switches the model to the dashboard and selects the file there.
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
    EXPECT_EQ(model->selection(), nth(3));
}

TEST_F(LargestFilesViewTest, LongTickedListBuildsOnlyVisibleRows) {
    test::TreeBuilder tree("/data/many");
    // 3000 files of 1000 to 3999 bytes each. They are ticked directly and shown in selected-only
    // mode, with the largest list empty.
    for (int i = 0; i < 3000; ++i)
        tree.file(tree.root(), "f" + std::to_string(i) + ".bin", 1000 + i);
    NodeRef many = tree.finish();
    model->setRoot(many);
    SorvekModel::NodeList all;
    for (FileNode* child : many->children())
        all.push_back(refInTree(many, child));
    model->setLargestFiles({});
    model->setSelectedLargeFiles(all);
    model->setShowingSelectedLargeFiles(true);
    auto view = makeView(true);
    view->show();
    ASSERT_EQ(view->displayedFiles().size(), 3000u);
    // Fewer than 30 rows are built for 3000 files: only rows near the viewport exist, and the
    // first one built has rank 1.
    EXPECT_LT(view->list()->rows().size(), 30u);
    EXPECT_EQ(view->list()->rows().front()->state().rank, 1);
    // Selecting the last file scrolls to it and builds its row.
    model->setSelection(view->displayedFiles().back());
    LargeFileRow* last = view->list()->rowFor(view->displayedFiles().back().get());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->state().rank, 3000);
    EXPECT_LT(view->list()->rows().size(), 30u);
}

// A shown page with a list taller than its window, scrolled so that rows sit away from the
// middle.
class ScrolledListTest : public LargestFilesViewTest {
protected:
    void SetUp() override {
        LargestFilesViewTest::SetUp();
        test::TreeBuilder tree("/data/long");
        // Sizes run from 100 MB down to 61 MB, so file i lands at list index i.
        for (int i = 0; i < 40; ++i)
            tree.file(tree.root(), "f" + std::to_string(i) + ".bin", (100 - i) * kMB);
        longRoot = tree.finish();
        model->setRoot(longRoot);
        model->setLargestFiles(
            SorvekModel::largestFiles(longRoot, 100, {}, dateNow(), [] { return false; }));
        view = std::make_unique<LargestFilesView>(*model, true);
        // The page is shown for real, at 900×600, so the viewport height, scroll positions and row
        // positions are real.
        ASSERT_TRUE(test::showExposed(*view, QSize(900, 600)));
        list = view->list();
        // The list must be more than twice the viewport's height so rows can be scrolled well off
        // both ends.
        ASSERT_GT(list->files().size() * size_t(LargeFileList::pitch()),
                  size_t(list->viewport()->height()) * 2);
    }

    QScrollBar* bar() const { return list->verticalScrollBar(); }
    // Where a row's top lies in the list's viewport; none when it is not built.
    std::optional<int> rowTop(size_t index) const {
        // Rows exist only near the viewport, so an unbuilt row has no position.
        LargeFileRow* row = list->rowFor(nth(index).get());
        return row ? std::optional(row->y()) : std::nullopt;
    }
    bool rowWhollyShown(size_t index) const {
        const std::optional<int> top = rowTop(index);
        // True only when the row's whole height fits between the viewport's top and bottom.
        return top && *top >= 0 && *top + LargeFileRow::rowHeight() <= list->viewport()->height();
    }

    NodeRef longRoot;
    std::unique_ptr<LargestFilesView> view;
    LargeFileList* list = nullptr;
};

TEST_F(ScrolledListTest, TickingOrClickingARowLeavesTheListWhereItIs) {
    struct Case {
        const char* name;
        std::function<void(LargeFileRow&)> act;
        bool ticks;
    };
    const Case cases[] = {
        {"check box", [](LargeFileRow& row) { QTest::mouseClick(row.checkBox(), Qt::LeftButton); },
         true},
        {"click on the row",
         [](LargeFileRow& row) { QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(60, 10)); },
         false},
        {"menu entry",
         [](LargeFileRow& row) {
             // The second menu entry is the one that ticks the row, as this case's expected tick
             // says.
             std::unique_ptr<QMenu> menu(row.makeContextMenu(nullptr));
             menu->actions().at(1)->trigger();
         },
         true},
        {"Return key",
         [this](LargeFileRow& row) {
             // The click selects the row first, so Return then ticks the selected row.
             QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(60, 10));
             QTest::keyClick(list, Qt::Key_Return);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->clearLargeFileSelection();
        // The root has no row, so every case starts with the selection away from the list.
        model->setSelection(longRoot); // chosen elsewhere, not listed
        // Ten pitches put row 10 at the viewport's top. The assert confirms the bar could take
        // that value.
        bar()->setValue(10 * LargeFileList::pitch());
        const int scrolled = bar()->value();
        ASSERT_EQ(scrolled, 10 * LargeFileList::pitch());
        // The second row on screen, well above the middle.
        const size_t index = 11;
        const std::optional<int> before = rowTop(index);
        ASSERT_TRUE(before);
        c.act(*list->rowFor(nth(index).get()));
        EXPECT_EQ(model->selection(), nth(index));
        EXPECT_EQ(model->isLargeFileSelected(nth(index)), c.ticks);
        // Neither the scroll value nor the row's position may change, whether the row was ticked
        // or only selected.
        EXPECT_EQ(bar()->value(), scrolled);
        EXPECT_EQ(rowTop(index), before);
    }
}

TEST_F(ScrolledListTest, ASelectionMadeElsewhereOrByArrowsComesIntoView) {
    // Chosen in the treemap or a search: the row is centred.
    model->setSelection(nth(30));
    ASSERT_TRUE(rowWhollyShown(30));
    const int middle = list->viewport()->height() / 2;
    EXPECT_NEAR(*rowTop(30) + LargeFileRow::rowHeight() / 2, middle, LargeFileList::pitch());

    // Down from the last whole row on screen scrolls just enough to show the next one.
    bar()->setValue(0);
    size_t last = 0;
    // Finds the lowest wholly shown row with the bar at 0. Clicking it selects it without
    // scrolling.
    while (rowWhollyShown(last + 1))
        ++last;
    QTest::mouseClick(list->rowFor(nth(last).get()), Qt::LeftButton, {}, QPoint(60, 10));
    ASSERT_EQ(model->selection(), nth(last));
    ASSERT_EQ(bar()->value(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(model->selection(), nth(last + 1));
    EXPECT_TRUE(rowWhollyShown(last + 1));
    // Down scrolls only far enough to show the next row, so its bottom edge meets the viewport's
    // bottom exactly.
    EXPECT_EQ(*rowTop(last + 1) + LargeFileRow::rowHeight(), list->viewport()->height());
    // Up back onto a row on screen moves nothing.
    const int scrolled = bar()->value();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(bar()->value(), scrolled);
}

// The keys on row 30; the files counted again, as a move to the Trash or a put-back noticed at
// the window's activation has them counted (the list shows its busy state meanwhile). The list
// comes back where it was, whether the arrows left row 30 at the view's foot or the wheel then
// took it up near the top, and Down goes on to row 31 scrolling no further than shows it.
TEST_F(ScrolledListTest, FilesCountedAgainLeaveTheListWhereItWas) {
    struct Case {
        const char* what;
        std::optional<int> wheeledTo; // the scroll bar's value the wheel leaves; none: the arrows'
    };
    const Case cases[] = {{"row 30 at the view's foot", std::nullopt},
                          {"row 30 near the view's top", 29 * LargeFileList::pitch() + 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar()->setValue(0);
        list->setFocus(Qt::TabFocusReason);
        model->setSelection(nth(0));
        // Thirty Down presses from row 0 reach row 30 and leave it at the viewport's foot.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(model->selection(), nth(30));
        if (c.wheeledTo)
            bar()->setValue(*c.wheeledTo);
        ASSERT_TRUE(rowWhollyShown(30));
        const int scrolled = bar()->value();
        ASSERT_GT(scrolled, 0);

        // The recount empties nothing visible at once: the status must be non-empty while loading,
        // then all 40 files return.
        model->refreshLargestFiles();
        ASSERT_TRUE(model->isLoadingLargestFiles());
        ASSERT_FALSE(view->statusText().isEmpty())
            << "the list stayed while its files were counted";
        // The recount runs in the background, so the wait allows up to 10 s.
        ASSERT_TRUE(test::waitUntil([&] { return !model->isLoadingLargestFiles(); }, 10000));
        ASSERT_EQ(list->files().size(), 40u);
        EXPECT_EQ(bar()->value(), scrolled);
        EXPECT_TRUE(rowWhollyShown(30))
            << "the list shows row " << list->rows().front()->node()->name() << " at its top";
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(model->selection(), nth(31));
        EXPECT_TRUE(rowWhollyShown(31));
        // After the recount, Down to row 31 scrolls by at most one pitch, since the scroll
        // position was kept.
        EXPECT_LE(bar()->value() - scrolled, LargeFileList::pitch());
    }
}

// A row scrolled out of view by the wheel: Return and Space bring it back into view and act only
// on the next press, once it shows.
TEST_F(ScrolledListTest, ReturnAndSpaceNeverActOnARowOutOfView) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Space");
        model->clearLargeFileSelection();
        model->setSelection(nth(30));
        // With the bar at 0, row 30 is far below the viewport.
        bar()->setValue(0);
        ASSERT_FALSE(rowWhollyShown(30));
        list->setFocus(Qt::TabFocusReason);
        // The first press only scrolls row 30 into view. It neither ticks nor previews.
        QTest::keyClick(list, key);
        EXPECT_TRUE(rowWhollyShown(30));
        EXPECT_FALSE(model->isLargeFileSelected(nth(30)));
        EXPECT_TRUE(preview->shown.empty());
        // The second press finds the row shown and acts: Return ticks it, and Space previews it.
        QTest::keyClick(list, key);
        if (key == Qt::Key_Return)
            EXPECT_TRUE(model->isLargeFileSelected(nth(30)));
        else
            EXPECT_EQ(preview->shown, std::vector<std::string>{nth(30)->path()});
    }
}

} // namespace
} // namespace sorvek
