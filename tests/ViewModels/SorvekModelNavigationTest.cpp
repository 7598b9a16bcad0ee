/*
 * Tests the model's cache of finished scans and its navigation over a real scanned temporary
 * folder. Scans go through the fixture's scanToEnd. The cache keeps one entry per folder, newest
 * first, trimmed by count and by a total file budget. A cached result can be reopened without
 * rescanning. Navigation covers entering, going up, jumping, previewing and revealing, with
 * aggregates refused. Small helpers find a child by name, build bare cache entries, and list cache
 * URLs for comparison.
 */
#include "Utilities/TreeAccess.h"
#include "support/ModelTestKit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

using Phase = SorvekModel::Phase;

// Searches the folder's direct children by exact name and ties the match to the folder's tree. If
// nothing matches, it records a non-fatal failure and returns null, so the test goes on and fails
// at its next check.
NodeRef child(const NodeRef& folder, std::string_view name) {
    for (FileNode* c : folder->children())
        if (c->name() == name)
            return refInTree(folder, c);
    ADD_FAILURE() << "no child " << name;
    return nullptr;
}

// Each entry gets a fresh UUID, so two entries for the same folder still differ by id. Only the
// URL and file count are set.
CachedResult entry(std::string url, int64_t files) {
    CachedResult e;
    e.id = QUuid::createUuid();
    e.url = std::move(url);
    e.fileCount = files;
    return e;
}

std::vector<std::string> urls(const SorvekModel::CachedResults& cache) {
    std::vector<std::string> out;
    for (const CachedResult& e : cache)
        out.push_back(e.url);
    return out;
}

// ---- Result cache ------------------------------------------------------------------------------

class SorvekModelCacheTest : public ModelTest {};

// Seven scans leave the six newest, dropping dirs[0]. Rescanning dirs[3] moves it to the front as
// a new entry, with a new root and a new id, in place of the old one.
TEST_F(SorvekModelCacheTest, KeepsOneEntryPerFolderAndAtMostSix) {
    std::vector<std::string> dirs;
    for (int i = 0; i < 7; ++i) {
        dirs.push_back(folderWithFiles("scan" + std::to_string(i), 1));
        ASSERT_TRUE(scanToEnd(dirs.back()));
    }
    EXPECT_EQ(urls(model->resultCache()),
              (std::vector<std::string>{dirs[6], dirs[5], dirs[4], dirs[3], dirs[2], dirs[1]}));

    const CachedResult before = model->resultCache()[3];
    ASSERT_TRUE(scanToEnd(dirs[3]));
    EXPECT_EQ(urls(model->resultCache()),
              (std::vector<std::string>{dirs[3], dirs[6], dirs[5], dirs[4], dirs[2], dirs[1]}));
    EXPECT_NE(model->resultCache()[0].root, before.root);
    EXPECT_NE(model->resultCache()[0].id, before.id);
    EXPECT_EQ(model->resultCache()[0].root, model->root());
}

// Trimming uses at most 6 entries and a budget of 2,000,000 files. For example, 1,500,000 +
// 900,000 is over budget, so the older entry goes. 1,000,000 + 500,000 + 400,000 + 200,000 =
// 2,100,000, so a is dropped, leaving 1,100,000. An exact total of 2,000,000 stays.
TEST(ResultCacheBudgetTest, FileBudgetAndCapacity) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int64_t>> inserted; // oldest first
        std::vector<std::string> kept;                         // newest first
    };
    const std::vector<Case> cases = {
        {"over the budget together: only the newer", {{"a", 1'500'000}, {"b", 900'000}}, {"b"}},
        {"alone over the budget: kept", {{"a", 5'000'000}}, {"a"}},
        {"newest kept even when it alone is over", {{"a", 10}, {"b", 5'000'000}}, {"b"}},
        {"within the budget", {{"a", 1'000'000}, {"b", 500'000}, {"c", 400'000}}, {"c", "b", "a"}},
        {"oldest go first",
         {{"a", 1'000'000}, {"b", 500'000}, {"c", 400'000}, {"d", 200'000}},
         {"d", "c", "b"}},
        {"exactly the budget", {{"a", 1'000'000}, {"b", 1'000'000}}, {"b", "a"}},
        {"at most six",
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}, {"h", 1}},
         {"h", "g", "f", "e", "d", "c"}},
        {"same folder again replaces", {{"a", 1}, {"b", 1}, {"a", 2}}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SorvekModel::CachedResults cache;
        for (const auto& [url, files] : c.inserted)
            SorvekModel::insertCachedResult(cache, entry(url, files), 6, 2'000'000);
        EXPECT_EQ(urls(cache), c.kept);
    }

    // These figures match memory divided by 6,000, rounded down, with a floor of 2,000,000. 16 GiB
    // is 17,179,869,184 bytes, which gives 2,863,311. 8 GiB would give 1,431,655, so the floor
    // applies.
    constexpr uint64_t GiB = 1ull << 30;
    EXPECT_EQ(SorvekModel::nodeBudget(0), 2'000'000);
    EXPECT_EQ(SorvekModel::nodeBudget(8 * GiB), 2'000'000);
    EXPECT_EQ(SorvekModel::nodeBudget(16 * GiB), 2'863'311);
    EXPECT_EQ(SorvekModel::nodeBudget(64 * GiB), 11'453'246);
    // With no argument, the result is never under the floor.
    EXPECT_GE(SorvekModel::nodeBudget(), 2'000'000);
}

// Reopening a cached result restores its root, focus, selection, URL and file count. It returns to
// the dashboard, clears the search and takes the entry's name. It starts no scan, since the token
// is unchanged. The entry moves to the front with its id, date and name kept.
TEST_F(SorvekModelCacheTest, ReturnToResultReopensItFirst) {
    const std::string older = folderWithFiles("older", 2);
    const std::string newer = folderWithFiles("newer", 4);
    ASSERT_TRUE(scanToEnd(older));
    ASSERT_TRUE(scanToEnd(newer));
    const CachedResult old = model->resultCache()[1];
    model->setViewMode(ViewMode::largest);
    model->setSearchText("x");
    // Entering a file only selects it, so the selection differs from the root before returning.
    model->enter(child(model->root(), "file0.txt"));
    const int token = model->scanToken();

    model->returnToResult(old);
    EXPECT_EQ(model->phase(), Phase::loaded);
    EXPECT_EQ(model->root(), old.root);
    EXPECT_EQ(model->focus(), old.root);
    EXPECT_EQ(model->selection(), old.root);
    EXPECT_EQ(model->scanRootURL(), older);
    EXPECT_EQ(model->progress().files, 2);
    EXPECT_EQ(model->viewMode(), ViewMode::dashboard);
    EXPECT_TRUE(model->searchText().isEmpty());
    EXPECT_EQ(model->volumeName(), QStringLiteral("older"));
    EXPECT_EQ(model->scanToken(), token);
    EXPECT_EQ(urls(model->resultCache()), (std::vector<std::string>{older, newer}));
    const CachedResult& front = model->resultCache()[0];
    EXPECT_EQ(front.id, old.id);
    EXPECT_EQ(front.date, old.date);
    EXPECT_EQ(front.name, old.name);

    // An entry no longer in the cache does nothing.
    QSignalSpy root(model.get(), &SorvekModel::rootChanged);
    // A freshly made entry has a new id, so it matches nothing in the cache and the root is left
    // alone.
    model->returnToResult(entry(newer, 1));
    EXPECT_EQ(root.count(), 0);
}

// A named root gives its own name. An unnamed one falls back to the last component of the URL, or
// "/" for the filesystem root. In a volume scan the volume name is used.
TEST_F(SorvekModelCacheTest, DisplayNameOfAResult) {
    const NodeRef named = FileNode::make("/data/Pictures", "Pictures", true, 1);
    const NodeRef unnamed = FileNode::make("/", "", true, 1);
    EXPECT_EQ(SorvekModelTestAccess::resultDisplayName(*model, "/data/Pictures", named),
              QStringLiteral("Pictures"));
    EXPECT_EQ(SorvekModelTestAccess::resultDisplayName(*model, "/media/disk", unnamed),
              QStringLiteral("disk"));
    EXPECT_EQ(SorvekModelTestAccess::resultDisplayName(*model, "/", unnamed), QStringLiteral("/"));
    model->setIsVolumeScan(true);
    model->setVolumeName("Backup");
    EXPECT_EQ(SorvekModelTestAccess::resultDisplayName(*model, "/", unnamed),
              QStringLiteral("Backup"));
}

// ---- Navigation --------------------------------------------------------------------------------

class SorvekModelNavigationTest : public ModelTest {
protected:
    // Writes docs (12,288 bytes across two files), a 16,384-byte package and a 32,768-byte file,
    // then scans them. The aggregate hangs off docs without being one of its children.
    void SetUp() override {
        ModelTest::SetUp();
        tmp.writeFile("nav/docs/report.txt", std::string(8192, 'r'));
        tmp.writeFile("nav/docs/deep/notes.txt", std::string(4096, 'n'));
        tmp.writeFile("nav/Tool.app/Contents/tool", std::string(16384, 't'));
        tmp.writeFile("nav/big.bin", std::string(32768, 'b'));
        ASSERT_TRUE(scanToEnd(tmp / "nav"));
        ASSERT_EQ(model->phase(), Phase::loaded);
        root = model->root();
        docs = child(root, "docs");
        deep = child(docs, "deep");
        notes = child(deep, "notes.txt");
        app = child(root, "Tool.app");
        big = child(root, "big.bin");
        aggregate = FileNode::makeAggregate(docs, "其他 (3 项)", 100, 3);
    }

    NodeRef root, docs, deep, notes, app, big, aggregate;
};

// Entering a folder moves focus to it, selects it and clears the search. Entering a file or the
// current focus only selects and keeps the search. Going up selects the parent. Reset returns to
// the root.
TEST_F(SorvekModelNavigationTest, EnterUpAndReset) {
    model->goUp(); // at the root: nothing
    EXPECT_EQ(model->focus(), root);

    model->setSearchText("q");
    model->enter(big); // a file is only selected
    EXPECT_EQ(model->focus(), root);
    EXPECT_EQ(model->selection(), big);
    EXPECT_EQ(model->searchText(), QStringLiteral("q"));

    model->enter(docs);
    EXPECT_EQ(model->focus(), docs);
    EXPECT_EQ(model->selection(), docs);
    EXPECT_TRUE(model->searchText().isEmpty());

    model->setSearchText("q");
    model->enter(docs); // already the focus: selected, search kept
    EXPECT_EQ(model->searchText(), QStringLiteral("q"));

    model->enter(app); // packages open like folders
    EXPECT_EQ(model->focus(), app);
    model->goUp();
    EXPECT_EQ(model->focus(), root);
    EXPECT_EQ(model->selection(), root);

    model->enter(docs);
    model->enter(deep);
    model->setSearchText("q");
    model->goUp();
    EXPECT_EQ(model->focus(), docs);
    EXPECT_EQ(model->selection(), docs);
    EXPECT_TRUE(model->searchText().isEmpty());

    model->enter(deep);
    model->setSearchText("q");
    model->reset();
    EXPECT_EQ(model->focus(), root);
    EXPECT_EQ(model->selection(), root);
    EXPECT_TRUE(model->searchText().isEmpty());
}

// Every jump also clears the search, as checked after each row.
TEST_F(SorvekModelNavigationTest, JumpShowsANodeInItsFolder) {
    struct Case {
        const char* what;
        NodeRef node;
        NodeRef focus;
        NodeRef selection;
    };
    const std::vector<Case> cases = {
        {"a file: its folder, the file selected", notes, deep, notes},
        {"a package: its parent, the package selected", app, root, app},
        {"a folder: the folder itself", deep, deep, deep},
        {"the root", root, root, root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->reset();
        model->setSearchText("q");
        model->jump(c.node);
        EXPECT_EQ(model->focus(), c.focus);
        EXPECT_EQ(model->selection(), c.selection);
        EXPECT_TRUE(model->searchText().isEmpty());
    }
}

// Enter, jump and preview all ignore an aggregate: there are no signals, the search is kept and no
// preview opens.
TEST_F(SorvekModelNavigationTest, AggregatesAreNotEnteredJumpedToOrPreviewed) {
    model->enter(docs);
    model->setSearchText("q");
    QSignalSpy focus(model.get(), &SorvekModel::focusChanged);
    QSignalSpy selection(model.get(), &SorvekModel::selectionChanged);
    model->enter(aggregate);
    model->jump(aggregate);
    model->preview(aggregate);
    EXPECT_EQ(focus.count() + selection.count(), 0);
    EXPECT_EQ(model->searchText(), QStringLiteral("q"));
    EXPECT_FALSE(model->previewURL());

    // Revealing one shows the folder that holds the folded items.
    model->revealInFinder(aggregate);
    model->revealInFinder(notes);
    EXPECT_EQ(interaction->opened, std::vector<std::string>{docs->path()});
    EXPECT_EQ(interaction->revealed, std::vector<std::string>{notes->path()});
}

// report.txt is detached inside TreeAccess::write, which wraps changes to the tree.
TEST_F(SorvekModelNavigationTest, WhatCanBeTrashedOrPreviewed) {
    NodeRef detached = child(docs, "report.txt");
    TreeAccess::write([&] { detached->removeFromParent(); });

    // Trashing needs a node still in the tree that is not the root or an aggregate, and no
    // cleaning in progress. Previewing takes files and packages even when detached or during
    // cleaning, but never folders.
    struct Case {
        const char* what;
        NodeRef selection;
        bool cleaning;
        bool canTrash;
        bool canPreview;
    };
    const std::vector<Case> cases = {
        {"a file", notes, false, true, true},
        {"a folder", deep, false, true, false},
        {"a package", app, false, true, true},
        {"the root", root, false, false, false},
        {"an aggregate", aggregate, false, false, false},
        {"a node no longer in the tree", detached, false, false, true},
        {"a file while cleaning", notes, true, false, true},
        {"nothing selected", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setSelection(c.selection);
        model->setIsCleaning(c.cleaning);
        EXPECT_EQ(model->canTrashSelection(), c.canTrash);
        EXPECT_EQ(model->canPreviewSelection(), c.canPreview);
    }

    // On the largest-files page the ticked files count.
    model->setIsCleaning(false);
    model->setSelection(root);
    model->setViewMode(ViewMode::largest);
    EXPECT_FALSE(model->canTrashSelection());
    model->setSelectedLargeFiles({big});
    EXPECT_TRUE(model->canTrashSelection());
    model->setIsCleaning(true);
    EXPECT_FALSE(model->canTrashSelection());
}

// Previewing a plain folder does nothing. Previewing a package or a file selects it and shows it.
// Setting the URL that is already shown shows nothing again.
TEST_F(SorvekModelNavigationTest, PreviewWindowFollowsPreviewURL) {
    model->preview(docs); // a plain folder
    EXPECT_FALSE(model->previewURL());
    EXPECT_TRUE(preview->shown.empty());

    model->preview(app);
    EXPECT_EQ(model->selection(), app);
    EXPECT_EQ(model->previewURL(), app->path());
    model->preview(notes);
    EXPECT_EQ(preview->shown, (std::vector<std::string>{app->path(), notes->path()}));

    model->setPreviewURL(notes->path()); // the one shown: nothing
    EXPECT_EQ(preview->shown.size(), 2u);

    preview->onReveal();
    EXPECT_EQ(interaction->revealed, std::vector<std::string>{notes->path()});

    // Closing the window clears the URL with one close. Clearing again does not close a second
    // time.
    preview->onClose(); // the user closed the window
    EXPECT_FALSE(model->previewURL());
    EXPECT_EQ(preview->closes, 1);
    model->setPreviewURL(std::nullopt); // already closed
    EXPECT_EQ(preview->closes, 1);
}

// A leading "~" is expanded against the fixture's home, the temporary folder. Absolute paths pass
// through unchanged.
TEST_F(SorvekModelNavigationTest, RevealPathsAndOpenTheTrash) {
    model->revealPathInFinder("~/Downloads/a.zip");
    model->revealPathInFinder("/etc/hosts");
    EXPECT_EQ(interaction->revealed,
              (std::vector<std::string>{tmp / "Downloads/a.zip", "/etc/hosts"}));

    // The Trash folder opens only once it exists.
    model->openTrash(); // no Trash yet: nothing
    EXPECT_TRUE(interaction->opened.empty());
    const std::string files = tmp.makeDir(".local/share/Trash/files");
    model->openTrash();
    EXPECT_EQ(interaction->opened, std::vector<std::string>{files});

    // A desktop with a Trash view shows that instead of the bare folder.
    struct TrashViewInteraction : ScriptedInteraction {
        std::vector<QUrl> urls;
        bool openUrl(const QUrl& url) override {
            urls.push_back(url);
            return true;
        }
    };
    auto withView = std::make_shared<TrashViewInteraction>();
    // A separate model is built on this interaction and the fixture's pools.
    ModelServices services;
    services.interaction = withView;
    services.pools = &pools;
    SorvekModel other(std::move(services));
    other.openTrash();
    EXPECT_EQ(withView->urls, std::vector<QUrl>{QUrl(QStringLiteral("trash:///"))});
    EXPECT_TRUE(withView->opened.empty());
}

} // namespace
} // namespace sorvek::test
