// The cleanup analysis on a home folder on disk: suggestions, the preselection of the safe
// tier, the applications' uninstall plans, the scope, the cleanup screen's selection and the
// ignore action.
#include "Cleanup/CleanupEngine.h"
#include "Models/AppLeftovers.h"
#include "Models/CleanupExclusionsStore.h"
#include "Platform/AppMetadataProvider.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/DerivedModelFixture.h"
#include "support/DiskTreeFixture.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace sorvek {
namespace {

using namespace derivedtest;

// Applications nobody ever opened, installed 100 days ago.
class NeverOpened : public AppMetadataProvider {
public:
    LastUse lastUsed(const std::string&) const override { return LastUse::neverUsed(); }
    std::optional<Date> dateAdded(const std::string&) const override {
        return dateNow() - std::chrono::days(100);
    }
    std::optional<std::string> signingAuthority(const std::string&) const override { return {}; }
    bool hasStoreReceipt(const std::string&) const override { return false; }
};

class CleanupAnalysisTest : public DerivedModelTest {
protected:
    void SetUp() override {
        DerivedModelTest::SetUp();
        AppMetadataProvider::setCurrent(std::make_shared<NeverOpened>());
        // The temporary folder is the home: caches and logs of two applications, a bytecode
        // cache, and two applications in the home's applications folder.
        disk.file("Library/Caches/com.example.alpha/blob", 2000);
        disk.file("Library/Caches/com.example.beta/blob", 1000);
        disk.file("Library/Logs/app.log", 10);
        disk.file("code/tool/__pycache__/m.pyc", 5);
        disk.file("Applications/Foo.app/Contents/MacOS/foo", 500);
        disk.file("Applications/Bar.app/Contents/MacOS/bar", 400);
        // Foo leaves two folders behind; Bar nothing. They are not part of the scanned tree.
        tmp.writeFile("Library/Application Support/Foo/state", std::string(8192, 'x'));
        tmp.writeFile("Library/Logs/Foo/run.log", std::string(4096, 'y'));
        root = disk.build();
        install(root);
        fooPath = tmp / "Applications/Foo.app";
        barPath = tmp / "Applications/Bar.app";
    }

    void TearDown() override {
        DerivedModelTest::TearDown();
        AppMetadataProvider::setCurrent(nullptr);
    }

    // Analyses and waits until the result is in, and Foo's plan when Foo is suggested.
    void analyze() {
        model->analyzeCleanup();
        ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
        if (item("Applications/Foo.app")) {
            ASSERT_TRUE(waitUntil([&] { return model->uninstallPlans().contains(fooPath); }));
        }
    }

    const CleanupSuggestion& suggestion(const char* title) const {
        for (const CleanupSuggestion& s : model->cleanupSuggestions())
            if (s.title == QString::fromUtf8(title))
                return s;
        ADD_FAILURE() << "no suggestion " << title;
        static CleanupSuggestion none;
        return none;
    }

    // The installed item for a path relative to the home.
    std::optional<CleanupItem> item(std::string_view relative) const {
        const std::string path = tmp / relative;
        for (const CleanupSuggestion& s : model->cleanupSuggestions())
            for (const CleanupItem& i : s.items)
                if (i.node->path() == path)
                    return i;
        return std::nullopt;
    }

    // The selected items' paths relative to the home, in suggestion order.
    std::vector<std::string> selectedPaths() const {
        std::vector<std::string> out;
        for (const CleanupSuggestion& s : model->cleanupSuggestions())
            for (const CleanupItem& i : s.items)
                if (model->selectedItemIDs().contains(i.id))
                    out.push_back(i.node->path().substr(tmp.path().size() + 1));
        return out;
    }

    std::vector<std::string> suggestedPaths() const {
        std::vector<std::string> out;
        for (const CleanupSuggestion& s : model->cleanupSuggestions())
            for (const CleanupItem& i : s.items)
                out.push_back(i.node->path().substr(tmp.path().size() + 1));
        return out;
    }

    static constexpr const char* kCaches = "系统缓存与日志";
    static constexpr const char* kBytecode = "Python 字节码缓存（__pycache__）";

    test::DiskTreeFixture disk{tmp.path()};
    NodeRef root;
    std::string fooPath, barPath;
};

TEST_F(CleanupAnalysisTest, InstallsSuggestionsWithEverySafeItemSelected) {
    QSignalSpy busy(model.get(), &SorvekModel::isAnalyzingCleanupChanged);
    model->analyzeCleanup();
    EXPECT_TRUE(model->isAnalyzingCleanup());
    analyze();

    // The engine's result, in its order: safe before review, then by size.
    const auto direct = CleanupEngine::analyze(root, {});
    ASSERT_EQ(model->cleanupSuggestions().size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i)
        EXPECT_EQ(model->cleanupSuggestions()[i].title, direct[i].title);
    EXPECT_EQ(model->safeSuggestions().size(), 2u);
    ASSERT_EQ(model->reviewSuggestions().size(), 1u);
    EXPECT_EQ(suggestedPaths(),
              (std::vector<std::string>{"Library/Caches/com.example.alpha",
                                        "Library/Caches/com.example.beta", "Library/Logs/app.log",
                                        "code/tool/__pycache__", "Applications/Foo.app",
                                        "Applications/Bar.app"}));

    SorvekModel::UuidSet safe;
    for (const CleanupSuggestion& s : model->safeSuggestions())
        for (const CleanupItem& i : s.items)
            safe.insert(i.id);
    EXPECT_EQ(model->selectedItemIDs(), safe);
    EXPECT_EQ(model->selectedCleanupCount(), 2);
    EXPECT_EQ(model->selectedCleanupBytes(), 2000 + 1000 + 10 + 5);

    // Foo's plan lists its two leftovers; Bar leaves nothing, so it has none; other items are
    // not applications.
    std::optional<AppUninstallPlan> plan = model->uninstallPlan(*item("Applications/Foo.app"));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->leftovers.size(), 2u);
    EXPECT_EQ(plan->leftovers[0].url, tmp / "Library/Application Support/Foo");
    EXPECT_EQ(plan->leftovers[1].url, tmp / "Library/Logs/Foo");
    ASSERT_TRUE(waitUntil([&] { return AppLeftovers::cached(barPath).has_value(); }));
    drain();
    EXPECT_FALSE(model->uninstallPlan(*item("Applications/Bar.app")));
    EXPECT_FALSE(model->uninstallPlans().contains(barPath));
    EXPECT_FALSE(model->uninstallPlan(*item("Library/Logs/app.log")));
    EXPECT_EQ(busy.count(), 2); // on once, off once

    // A reanalysis gives new items; each keeps what the user chose for its path.
    model->toggleItem(*item("Library/Caches/com.example.beta"));
    model->toggleCleanup(suggestion(kBytecode));
    model->toggleItem(*item("Applications/Bar.app"));
    EXPECT_EQ(model->selectedItemIDs().size(), 3u);
    analyze();
    EXPECT_EQ(selectedPaths(),
              (std::vector<std::string>{"Library/Caches/com.example.alpha", "Library/Logs/app.log",
                                        "Applications/Bar.app"}));
}

TEST_F(CleanupAnalysisTest, ASecondAnalysisSupersedesTheFirst) {
    QSignalSpy installed(model.get(), &SorvekModel::cleanupSuggestionsChanged);
    QSignalSpy busy(model.get(), &SorvekModel::isAnalyzingCleanupChanged);
    model->analyzeCleanup();
    pools.waitForDone(); // finished and posted, not yet delivered
    model->setCleanupExclusions({tmp / "Library/Caches/com.example.alpha"});
    model->analyzeCleanup();
    drain();
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    drain();
    EXPECT_EQ(installed.count(), 1);
    EXPECT_EQ(busy.count(), 2);
    EXPECT_FALSE(item("Library/Caches/com.example.alpha"));
    EXPECT_TRUE(item("Library/Caches/com.example.beta"));
}

TEST_F(CleanupAnalysisTest, WithoutARootTheSuggestionsGoAndNothingLateLands) {
    analyze();
    model->analyzeCleanup();
    pools.waitForDone(); // finished and posted, not yet delivered
    install(nullptr);
    model->analyzeCleanup();
    EXPECT_TRUE(model->cleanupSuggestions().empty());
    EXPECT_TRUE(model->selectedItemIDs().empty());
    EXPECT_FALSE(model->isAnalyzingCleanup());
    drain();
    EXPECT_TRUE(model->cleanupSuggestions().empty());
    EXPECT_TRUE(model->selectedItemIDs().empty());
}

TEST_F(CleanupAnalysisTest, PlansOfASupersededAnalysisNeverLand) {
    // Foo's plan is cached, so its discovery answers at once; the analysis that started it has
    // been superseded (by one that ignores Foo) by the time the answer arrives.
    AppLeftovers::scan(fooPath);
    std::vector<bool> fooPlanShown;
    bool superseded = false;
    QObject::connect(model.get(), &SorvekModel::uninstallPlansChanged, model.get(), [&] {
        fooPlanShown.push_back(model->uninstallPlans().contains(fooPath));
        if (!std::exchange(superseded, true)) {
            model->setCleanupExclusions({fooPath});
            model->analyzeCleanup();
        }
    });
    model->analyzeCleanup();
    ASSERT_TRUE(waitUntil([&] { return superseded && !model->isAnalyzingCleanup(); }));
    drain();
    EXPECT_FALSE(item("Applications/Foo.app"));
    EXPECT_TRUE(model->uninstallPlans().empty());
    for (bool shown : fooPlanShown)
        EXPECT_FALSE(shown);
}

TEST_F(CleanupAnalysisTest, PlanScansStillWaitingWhenTheModelGoesNeverRun) {
    auto holding = std::make_shared<QSemaphore>();
    auto released = std::make_shared<QSemaphore>();
    {
        // The planner's four threads are held, so the scans of Foo and Bar that the analysis
        // starts are still waiting for their turn when the model goes.
        const auto release = qScopeGuard([released] { released->release(4); });
        for (int i = 0; i < 4; ++i)
            AppLeftovers::plan(tmp / ("Held" + std::to_string(i) + ".app"), [holding, released] {
                holding->release();
                released->acquire();
                return true;
            });
        ASSERT_TRUE(holding->tryAcquire(4, 10000));
        model->analyzeCleanup();
        ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
        model.reset();
    }
    AppLeftovers::waitForQueue();
    EXPECT_FALSE(AppLeftovers::cached(fooPath));
    EXPECT_FALSE(AppLeftovers::cached(barPath));
}

// A handler of any change an analysis makes may start a newer one (the user changes ignored
// paths while the result arrives). The older one stops there: the busy flag stays set until
// the newer result is in, and nothing of the older one lands later.
struct Change {
    const char* name;
    void (SorvekModel::*signal)();
    friend void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }
};

class SupersededFromAChange : public CleanupAnalysisTest,
                              public ::testing::WithParamInterface<Change> {};

TEST_P(SupersededFromAChange, TheOlderAnalysisStopsThere) {
    bool superseded = false;
    std::vector<bool> idleWithFoo;
    QObject::connect(model.get(), &SorvekModel::isAnalyzingCleanupChanged, model.get(), [&] {
        if (superseded && !model->isAnalyzingCleanup())
            idleWithFoo.push_back(item("Applications/Foo.app").has_value());
    });
    QObject::connect(model.get(), GetParam().signal, model.get(), [&] {
        // The busy flag's first change is the start; every other signal comes with the result.
        if (superseded || model->cleanupSuggestions().empty())
            return;
        superseded = true;
        model->setCleanupExclusions({fooPath});
        model->analyzeCleanup();
    });
    model->analyzeCleanup();
    ASSERT_TRUE(waitUntil([&] { return superseded && !model->isAnalyzingCleanup(); }));
    AppLeftovers::waitForQueue();
    drain();
    EXPECT_EQ(idleWithFoo, std::vector<bool>{false});
    EXPECT_FALSE(item("Applications/Foo.app"));
    EXPECT_TRUE(model->uninstallPlans().empty());
    SorvekModel::UuidSet installed;
    for (const CleanupSuggestion& s : model->cleanupSuggestions())
        for (const CleanupItem& i : s.items)
            installed.insert(i.id);
    EXPECT_TRUE(std::all_of(model->selectedItemIDs().begin(), model->selectedItemIDs().end(),
                            [&](const QUuid& id) { return installed.contains(id); }));
}

INSTANTIATE_TEST_SUITE_P(
    EachSignal, SupersededFromAChange,
    ::testing::Values(Change{"Suggestions", &SorvekModel::cleanupSuggestionsChanged},
                      Change{"Selection", &SorvekModel::selectedItemIDsChanged},
                      Change{"BusyFlag", &SorvekModel::isAnalyzingCleanupChanged},
                      Change{"Plans", &SorvekModel::uninstallPlansChanged}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleanupAnalysisTest, ScopeLimitsTheAnalysis) {
    FileNode* library = nullptr;
    for (FileNode* child : root->children())
        if (child->name() == "Library")
            library = child;
    ASSERT_TRUE(library);
    const NodeRef scope = refInTree(root, library);

    model->setCleanupScope(scope);
    EXPECT_EQ(model->cleanupScopeNode(), scope);
    analyze();
    EXPECT_EQ(suggestedPaths(), (std::vector<std::string>{"Library/Caches/com.example.alpha",
                                                          "Library/Caches/com.example.beta",
                                                          "Library/Logs/app.log"}));

    // Opening the cleanup page on the same scope keeps the result but shows the suggestions.
    model->setLastCleanupResult(CleanupResult{});
    const int token = model->cleanupToken();
    model->openCleanup(scope);
    EXPECT_EQ(model->cleanupToken(), token);
    EXPECT_FALSE(model->lastCleanupResult());
    EXPECT_EQ(model->viewMode(), ViewMode::cleanup);

    // A scope that left the tree: the whole tree is analysed, the scope stays. Earlier
    // analyses may still read the tree: it is changed as the model changes it, as the writer.
    TreeAccess::write([&] { library->removeFromParent(); });
    analyze();
    EXPECT_EQ(model->cleanupScopeNode(), scope);
    EXPECT_EQ(suggestedPaths(),
              (std::vector<std::string>{"code/tool/__pycache__", "Applications/Foo.app",
                                        "Applications/Bar.app"}));

    // The root is no scope; while cleaning the page does not open.
    model->setCleanupScope(root);
    EXPECT_FALSE(model->cleanupScopeNode());
    drain();
    model->setViewMode(ViewMode::dashboard);
    model->setIsCleaning(true);
    model->openCleanup(scope);
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
    EXPECT_FALSE(model->cleanupScopeNode());
    model->setIsCleaning(false);
    model->openCleanup(root);
    EXPECT_EQ(model->viewMode(), ViewMode::cleanup);
    EXPECT_FALSE(model->cleanupScopeNode());
}

TEST_F(CleanupAnalysisTest, SuggestionCheckBoxes) {
    analyze();
    const CleanupSuggestion& caches = suggestion(kCaches);
    ASSERT_EQ(caches.items.size(), 3u);
    EXPECT_EQ(model->selection(caches), SorvekModel::SuggestionSelection::all);
    model->toggleItem(caches.items[0]);
    model->toggleItem(caches.items[1]);
    EXPECT_EQ(model->selection(caches), SorvekModel::SuggestionSelection::partial);
    EXPECT_EQ(model->selectedCleanupCount(), 2);
    model->toggleCleanup(caches); // partly selected: all of it
    EXPECT_EQ(model->selection(caches), SorvekModel::SuggestionSelection::all);
    model->toggleCleanup(caches);
    EXPECT_EQ(model->selection(caches), SorvekModel::SuggestionSelection::none);
    EXPECT_EQ(model->selectedCleanupCount(), 1);
    EXPECT_EQ(model->selectedCleanupBytes(), 5);

    const CleanupSuggestion empty;
    QSignalSpy changed(model.get(), &SorvekModel::selectedItemIDsChanged);
    EXPECT_EQ(model->selection(empty), SorvekModel::SuggestionSelection::none);
    model->toggleCleanup(empty);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CleanupAnalysisTest, LeftoversCountOnlyWithTheirApplicationAndStayUntickedByPath) {
    analyze();
    const CleanupItem foo = *item("Applications/Foo.app");
    const AppUninstallPlan plan = *model->uninstallPlan(foo);
    const int64_t safeBytes = 2000 + 1000 + 10 + 5;
    const int64_t first = plan.leftovers[0].size, second = plan.leftovers[1].size;
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    // Unselected application: its leftovers count for nothing.
    EXPECT_EQ(model->selectedCleanupBytes(), safeBytes);
    model->toggleItem(foo);
    EXPECT_EQ(model->selectedCleanupBytes(), safeBytes + 500 + first + second);

    QSignalSpy leftoversChanged(model.get(), &SorvekModel::deselectedLeftoversChanged);
    model->toggleLeftover(plan.leftovers[1]);
    EXPECT_EQ(leftoversChanged.count(), 1);
    EXPECT_EQ(model->selectedCleanupBytes(), safeBytes + 500 + first);
    ASSERT_EQ(model->selectedLeftovers(foo).size(), 1u);
    EXPECT_EQ(model->selectedLeftovers(foo)[0].url, plan.leftovers[0].url);
    model->toggleItem(foo);
    EXPECT_EQ(model->selectedCleanupBytes(), safeBytes);

    // Across a reanalysis the application is a new item, unselected again; the leftover stays
    // unticked because it is known by its path.
    analyze();
    const CleanupItem again = *item("Applications/Foo.app");
    EXPECT_NE(again.id, foo.id);
    ASSERT_EQ(model->selectedLeftovers(again).size(), 1u);
    EXPECT_EQ(model->selectedLeftovers(again)[0].url, plan.leftovers[0].url);
    model->toggleLeftover(plan.leftovers[1]);
    EXPECT_EQ(model->selectedLeftovers(again).size(), 2u);
}

// The settings and the sidebar change the ignored paths and analyse again; a rescan of the
// same root analyses a new tree. Neither ticks what the user unticked nor unticks what they
// ticked; a new item takes its tier's default, and another root starts afresh.
TEST_F(CleanupAnalysisTest, ChoicesSurviveAChangeOfTheIgnoredPathsAndARescanOfTheSameRoot) {
    // Real bytes, so that scans of the home find the fixture's items.
    auto fill = [&](const char* relative) { tmp.writeFile(relative, std::string(4096, 'x')); };
    for (const char* path :
         {"Library/Caches/com.example.alpha/blob", "Library/Caches/com.example.beta/blob",
          "Library/Logs/app.log", "code/tool/__pycache__/m.pyc",
          "Applications/Foo.app/Contents/MacOS/foo", "Applications/Bar.app/Contents/MacOS/bar"})
        fill(path);
    auto scan = [&](const std::string& path) {
        model->startScan(path);
        ASSERT_TRUE(waitUntil([&] {
            return model->phase() == SorvekModel::Phase::loaded && !model->isAnalyzingCleanup();
        }));
        if (item("Applications/Foo.app")) {
            ASSERT_TRUE(waitUntil([&] { return model->uninstallPlans().contains(fooPath); }));
        }
    };
    auto selected = [&] {
        std::vector<std::string> paths = selectedPaths();
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    scan(tmp.path());
    ASSERT_TRUE(item("Applications/Bar.app"));
    model->toggleItem(*item("Library/Caches/com.example.beta")); // safe: unticked
    model->toggleCleanup(suggestion(kBytecode));                 // safe: unticked
    model->toggleItem(*item("Applications/Bar.app"));            // review: ticked
    const AppLeftover leftover = model->uninstallPlan(*item("Applications/Foo.app"))->leftovers[1];
    model->toggleLeftover(leftover);
    const std::vector<std::string> chosen = selected();
    ASSERT_EQ(chosen,
              (std::vector<std::string>{"Applications/Bar.app", "Library/Caches/com.example.alpha",
                                        "Library/Logs/Foo", "Library/Logs/app.log"}));

    // A path ignored from the settings: the rest stays as chosen.
    model->setCleanupExclusions({tmp / "Library/Logs/app.log"});
    analyze();
    EXPECT_EQ(selected(),
              (std::vector<std::string>{"Applications/Bar.app", "Library/Caches/com.example.alpha",
                                        "Library/Logs/Foo"}));

    // The same root scanned again, with one new cache: ticked as its tier says.
    fill("Library/Caches/com.example.gamma/blob");
    scan(tmp.path());
    EXPECT_EQ(selected(),
              (std::vector<std::string>{"Applications/Bar.app", "Library/Caches/com.example.alpha",
                                        "Library/Caches/com.example.gamma", "Library/Logs/Foo"}));
    ASSERT_EQ(model->selectedLeftovers(*item("Applications/Foo.app")).size(), 1u);
    const std::vector<std::string> rescanned = selected();

    // A scan of another root, cancelled: back on this root, nothing was lost.
    model->startScan(tmp / "code");
    model->cancelScan();
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    EXPECT_EQ(selected(), rescanned);

    // Another root, then this one again: the defaults.
    scan(tmp / "code");
    scan(tmp.path());
    EXPECT_EQ(selected(), (std::vector<std::string>{"Library/Caches/com.example.alpha",
                                                    "Library/Caches/com.example.beta",
                                                    "Library/Caches/com.example.gamma",
                                                    "Library/Logs/Foo", "code/tool/__pycache__"}));
    EXPECT_EQ(model->selectedLeftovers(*item("Applications/Foo.app")).size(), 2u);

    // Ticked and moved away: a new item in its place is not the one the user chose.
    model->toggleItem(*item("Applications/Bar.app"));
    model->performCleanup();
    ASSERT_TRUE(waitUntil([&] { return !model->isCleaning() && !model->isAnalyzingCleanup(); }));
    fill("Applications/Bar.app/Contents/MacOS/bar");
    scan(tmp.path());
    ASSERT_TRUE(item("Applications/Bar.app"));
    EXPECT_FALSE(model->selectedItemIDs().contains(item("Applications/Bar.app")->id));
}

TEST_F(CleanupAnalysisTest, IgnoreStoresThePathsAndAnalysesAgain) {
    analyze();
    const CleanupItem alpha = *item("Library/Caches/com.example.alpha");
    const CleanupItem foo = *item("Applications/Foo.app");
    model->toggleItem(*item("Library/Logs/app.log")); // unticked before the ignore
    model->toggleItem(foo);

    // Both were ticked: the selection changes once for the batch, not once an item (which
    // copies the whole selection and redraws every card for each).
    QSignalSpy selectionChanges(model.get(), &SorvekModel::selectedItemIDsChanged);
    model->ignore({foo, alpha});
    EXPECT_EQ(selectionChanges.count(), 1);
    EXPECT_EQ(model->cleanupExclusions(),
              (SorvekModel::PathSet{alpha.node->path(), foo.node->path()}));
    EXPECT_FALSE(model->selectedItemIDs().contains(alpha.id));
    EXPECT_FALSE(model->selectedItemIDs().contains(foo.id));
    EXPECT_TRUE(model->isAnalyzingCleanup());
    ASSERT_TRUE(waitUntil([&] { return !model->isAnalyzingCleanup(); }));
    drain();
    EXPECT_EQ(suggestedPaths(),
              (std::vector<std::string>{"Library/Caches/com.example.beta", "Library/Logs/app.log",
                                        "code/tool/__pycache__", "Applications/Bar.app"}));
    // The log stays unticked; the other safe items stay ticked.
    EXPECT_EQ(selectedPaths(), (std::vector<std::string>{"Library/Caches/com.example.beta",
                                                         "code/tool/__pycache__"}));
    EXPECT_TRUE(model->uninstallPlans().empty());

    // The store keeps the paths, sorted.
    CleanupExclusionsStore::flush();
    const std::string expected = "[\"" + foo.node->path() + "\",\"" + alpha.node->path() + "\"]";
    ASSERT_LT(foo.node->path(), alpha.node->path());
    EXPECT_EQ(contents(dataFile("cleanup-exclusions.json")), expected);

    // Nothing to ignore: no write, no analysis.
    const int token = model->cleanupToken();
    model->ignore({});
    EXPECT_EQ(model->cleanupToken(), token);
    CleanupExclusionsStore::flush();
    EXPECT_EQ(contents(dataFile("cleanup-exclusions.json")), expected);
}

} // namespace
} // namespace sorvek
