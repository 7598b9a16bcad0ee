#include "Views/Result/ResultController.h"

#include "Models/FileTree.h"
#include "Models/HeldElsewhere.h"
#include "RenderTest/RenderTest.h"
#include "Scanner/DiskScanner.h"
#include "Utilities/TreeAccess.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Result/MainPane.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/ResultView.h"
#include "Views/Settings/MenuBarContent.h"

#include "support/SourceLanguage.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

namespace sorvek {
namespace {

NodeRef folderWith(std::string_view path, std::vector<NodeRef> children) {
    int64_t total = 0;
    for (const auto& c : children)
        total += c->size();
    const std::string p(path);
    return FileNode::make(p, p.substr(p.find_last_of('/') + 1), true, total, children);
}

NodeRef filesFolder(int count) {
    std::vector<NodeRef> children;
    for (int i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dat";
        children.push_back(FileNode::make("/d/" + name, name, false, 10'000 - i));
    }
    return folderWith("/d", std::move(children));
}

// Stores of the models below read and write private folders.
struct Isolated {
    Isolated() { RenderTest::isolateUserFolders(); }
};

// A model showing `root`, with the recomputation's background half held back until run().
struct Fixture : Isolated {
    SorvekModel model;
    ResultController controller{model};
    std::vector<std::function<void()>> jobs;

    explicit Fixture(const NodeRef& root) {
        controller.setJobRunnerForTesting(
            [this](std::function<void()> j) { jobs.push_back(std::move(j)); });
        model.setRoot(root);
    }
    void runJobs() {
        auto pending = std::move(jobs);
        jobs.clear();
        for (auto& j : pending)
            j();
        QCoreApplication::processEvents();
    }
};

TEST(ResultControllerTest, EightyChildrenAreAllListedTheEightyFirstIsFolded) {
    Fixture eighty(filesFolder(80));
    EXPECT_EQ(eighty.controller.navItems().size(), 80u);
    EXPECT_TRUE(eighty.controller.foldedItems().empty());

    Fixture eightyOne(filesFolder(81));
    EXPECT_EQ(eightyOne.controller.navItems().size(), 80u);
    const auto folded = eightyOne.controller.foldedItems();
    ASSERT_EQ(folded.size(), 1u);
    EXPECT_EQ(folded[0]->name(), "f80.dat"); // the smallest
    for (const NodeRef& n : eightyOne.controller.navItems())
        EXPECT_FALSE(n->isAggregate());
}

TEST(ResultControllerTest, PurposeGroupsNeedThreeApplications) {
    auto app = [](std::string_view name, int64_t size) {
        return FileNode::make("/A/" + std::string(name), name, true, size);
    };
    auto file = FileNode::make("/A/readme.txt", "readme.txt", false, 5);
    Fixture two(folderWith("/A", {app("Xcode.app", 100), app("Slack.app", 50), file}));
    two.runJobs();
    EXPECT_FALSE(two.controller.isAppDir());
    EXPECT_TRUE(two.controller.purposeSubcategories().empty());

    auto file2 = FileNode::make("/B/readme.txt", "readme.txt", false, 5);
    auto app2 = [](std::string_view name, int64_t size) {
        return FileNode::make("/B/" + std::string(name), name, true, size);
    };
    Fixture three(folderWith(
        "/B", {app2("Xcode.app", 100), app2("Slack.app", 50), app2("Tool.app", 7), file2}));
    three.runJobs();
    EXPECT_TRUE(three.controller.isAppDir());
    const auto groups = three.controller.purposeSubcategories();
    ASSERT_FALSE(groups.empty());
    int64_t total = 0;
    for (const auto& g : groups)
        total += g.bytes;
    EXPECT_EQ(total, 162); // every child counts somewhere; the file under `other`
    for (size_t i = 1; i < groups.size(); ++i)
        EXPECT_GE(groups[i - 1].bytes, groups[i].bytes);
}

TEST(ResultControllerTest, EqualPurposeTotalsKeepThePurposeOrder) {
    const NodeRef folder = folderWith("/C", {FileNode::make("/C/a.app", "a.app", true, 10),
                                             FileNode::make("/C/b.app", "b.app", true, 10),
                                             FileNode::make("/C/c.app", "c.app", true, 10)});
    std::unordered_map<const FileNode*, AppInfo> facts{
        {folder->children()[0], {AppPurpose::other, std::nullopt}},
        {folder->children()[1], {AppPurpose::browser, std::nullopt}},
        {folder->children()[2], {AppPurpose::developerTools, std::nullopt}}};
    const auto groups = ResultController::purposeGroups(*folder, facts);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].id, QStringLiteral("developerTools"));
    EXPECT_EQ(groups[1].id, QStringLiteral("browser"));
    EXPECT_EQ(groups[2].id, QStringLiteral("other"));
}

TEST(ResultControllerTest, ARecomputationForAnEarlierFolderIsDropped) {
    const NodeRef root = folderWith(
        "/r", {folderWith("/r/movies", {FileNode::make("/r/movies/a.mov", "a.mov", false, 50)}),
               folderWith("/r/docs", {FileNode::make("/r/docs/a.pdf", "a.pdf", false, 20)})});
    Fixture f(root);
    f.runJobs();
    ASSERT_FALSE(f.controller.breakdown().empty());
    f.controller.setActiveCategory(StorageCategory::videos);

    f.model.setFocus(refInTree(root, root->children()[0])); // the movies folder
    ASSERT_EQ(f.jobs.size(), 1u);
    auto movies = std::move(f.jobs);
    f.jobs.clear();
    EXPECT_FALSE(f.controller.activeCategory());            // a new folder clears the highlight
    f.model.setFocus(refInTree(root, root->children()[1])); // the docs folder
    auto docs = std::move(f.jobs);
    f.jobs.clear();

    movies[0]();
    QCoreApplication::processEvents();
    // Still the root's values: the movies result came for a folder no longer shown.
    ASSERT_EQ(f.controller.breakdown().size(), 2u);
    docs[0]();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.controller.breakdown().size(), 1u);
    EXPECT_EQ(f.controller.breakdown()[0].bytes, 20);

    // A change of the tree version after dispatch drops the result too.
    f.controller.recompute();
    auto stale = std::move(f.jobs);
    f.jobs.clear();
    f.model.setTreeVersion(f.model.treeVersion() + 1);
    f.jobs.clear();
    stale[0]();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.controller.breakdown().size(), 1u);
}

TEST(ResultControllerTest, ChangedIgnoredPathsRecomputeTheScopedSuggestions) {
    const NodeRef cache = folderWith("/r/x/__pycache__",
                                     {FileNode::make("/r/x/__pycache__/a.pyc", "a.pyc", false, 5)});
    const NodeRef root = folderWith("/r", {folderWith("/r/x", {cache})});
    Fixture f(root);
    f.model.setFocus(refInTree(root, root->children()[0]));
    f.runJobs();
    ASSERT_EQ(f.controller.scopedSuggestions().size(), 1u);
    ASSERT_EQ(f.controller.scopedSuggestions()[0].items.size(), 1u);
    EXPECT_EQ(f.controller.scopedSuggestions()[0].items[0].node->path(), "/r/x/__pycache__");

    // Ignoring the folder recomputes, and the analysis leaves it out.
    f.model.setCleanupExclusions({"/r/x/__pycache__"});
    EXPECT_EQ(f.jobs.size(), 1u);
    f.runJobs();
    EXPECT_TRUE(f.controller.scopedSuggestions().empty());

    // Forgetting it brings the suggestion back.
    f.model.setCleanupExclusions({});
    EXPECT_EQ(f.jobs.size(), 1u);
    f.runJobs();
    EXPECT_EQ(f.controller.scopedSuggestions().size(), 1u);
}

TEST(ResultControllerTest, ItemCountMatchesNamesOnceForEachTextFolderAndVersion) {
    Fixture f(folderWith("/m", {FileNode::make("/m/movie.mov", "movie.mov", false, 3),
                                FileNode::make("/m/memo.txt", "memo.txt", false, 2),
                                FileNode::make("/m/cab.txt", "cab.txt", false, 1)}));
    EXPECT_EQ(f.controller.visibleCount(), 3);
    f.model.setSearchText(QStringLiteral("mo"));
    EXPECT_EQ(f.controller.visibleCount(), 2);
    EXPECT_EQ(f.controller.visibleCount(), 2);
    EXPECT_EQ(f.controller.visibleCountComputations(), 1);
    f.model.setTreeVersion(f.model.treeVersion() + 1);
    EXPECT_EQ(f.controller.visibleCount(), 2);
    EXPECT_EQ(f.controller.visibleCountComputations(), 2);
}

// Folders whose files are counted at another link are listed, counted and say so: photos/ beside
// a backup of four snapshots of it that comes first in path order, Videos/ beside Archive/'s link
// of its film. The backup reads 4 items; Videos/, opened as a search hit opens it, holds its film
// in 1 item; the two largest videos are the film at both links, before a small clip.
TEST(ResultControllerTest, FoldersWhoseFilesCountAtAnotherLinkAreListedCountedAndMarked) {
    const test::SourceLanguage source;
    test::TempDir dir;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "IMG_0" + std::to_string(i) + ".jpg";
        const std::string photo = dir.writeFile("home/photos/" + name, std::string(40960, 'p'));
        for (int snap = 1; snap <= 4; ++snap) {
            const std::string folder = dir / ("home/backup/snap" + std::to_string(snap) + "/photos");
            std::filesystem::create_directories(folder);
            ASSERT_EQ(::link(photo.c_str(), (folder + "/" + name).c_str()), 0);
        }
    }
    const std::string film = dir.writeFile("home/Videos/film.mp4", std::string(200000, 'v'));
    dir.makeDir("home/Archive");
    ASSERT_EQ(::link(film.c_str(), (dir / "home/Archive/holiday-copy.mp4").c_str()), 0);
    dir.writeFile("home/Archive/clip.mp4", std::string(8192, 'c'));
    DiskScanner scanner(2);
    const NodeRef root = scanner.scan(dir / "home");
    ASSERT_TRUE(root);
    Fixture f(root);
    auto child = [](const NodeRef& folder, std::string_view name) {
        for (FileNode* c : folder->children())
            if (c->name() == name)
                return refInTree(folder, c);
        return NodeRef();
    };
    auto names = [](const std::vector<NodeRef>& nodes) {
        std::set<std::string> out;
        for (const NodeRef& n : nodes)
            out.insert(std::string(n->name()));
        return out;
    };
    const NodeRef photos = child(root, "photos");
    const NodeRef videos = child(root, "Videos");
    ASSERT_TRUE(photos && videos);
    ASSERT_EQ(photos->size(), 0);
    ASSERT_EQ(videos->size(), 0);

    EXPECT_EQ(names(f.controller.navItems()),
              (std::set<std::string>{"Archive", "Videos", "backup", "photos"}));
    EXPECT_EQ(f.controller.visibleCount(), 4);
    EXPECT_EQ(HeldElsewhere::note(*photos),
              Lfn("其中 %lld 个文件（%@）已计在另一个硬链接处",
                  {6, Formatting::bytes(FileTree::heldBytes(*photos))}));
    EXPECT_EQ(FileTree::heldBytes(*photos), FileTree::heldBytes(*child(root, "backup")));

    f.model.enter(child(root, "backup"));
    EXPECT_EQ(names(f.controller.navItems()),
              (std::set<std::string>{"snap1", "snap2", "snap3", "snap4"}));
    EXPECT_EQ(f.controller.visibleCount(), 4);
    EXPECT_EQ(ResultScreen::trailingInfo(f.controller.inputs()), Lfn("%lld 个项目", {4}));

    f.model.jump(videos);
    const ResultScreen::Inputs in = f.controller.inputs();
    EXPECT_EQ(in.subject, videos);
    EXPECT_EQ(in.usedBytes, FileTree::fileBytes(*child(videos, "film.mp4")));
    EXPECT_GE(in.usedBytes, 200000);
    // Its share of the total is the share of what it holds, never 0% beside what it holds.
    EXPECT_DOUBLE_EQ(in.fractionOfRoot,
                     double(in.usedBytes) / double(FileTree::heldBytes(*f.model.root())));
    EXPECT_EQ(in.itemCount, 1);
    ASSERT_TRUE(ResultScreen::detail(in));
    EXPECT_TRUE(ResultScreen::detail(in)->contains(HeldElsewhere::note(*videos)));
    EXPECT_FALSE(HeldElsewhere::note(*videos).isEmpty());
    EXPECT_EQ(HeldElsewhere::note(*child(videos, "film.mp4")),
              Lf("大小计在另一个硬链接处：%@",
                 {Formatting::tildePath(dir / "home/Archive/holiday-copy.mp4")}));

    LargeFileFilter onlyVideos;
    onlyVideos.category = StorageCategory::videos;
    const auto largest = SorvekModel::largestFiles(root, 2, onlyVideos, dateNow(),
                                                   [] { return false; });
    EXPECT_EQ(names(largest), (std::set<std::string>{"film.mp4", "holiday-copy.mp4"}));
    for (const NodeRef& file : largest)
        EXPECT_EQ(FileTree::fileBytes(*file), in.usedBytes) << file->name();
}

// A home whose photos/ lie in two snapshots under backup/ (which come first in path order and
// carry them), whose music/ lies in the first, whose Videos/ film is linked in Archive/, and
// whose spread/ has one file linked in a/one/ and one in a/two/.
struct LinkedHome {
    test::TempDir dir;
    NodeRef root;

    LinkedHome() {
        auto linkAt = [&](const std::string& from, const std::string& to) {
            std::filesystem::create_directories(std::filesystem::path(dir / to).parent_path());
            EXPECT_EQ(::link(from.c_str(), (dir / to).c_str()), 0) << to;
        };
        for (int i = 0; i < 3; ++i) {
            const std::string name = "IMG_0" + std::to_string(i) + ".jpg";
            const std::string photo = dir.writeFile("home/photos/" + name, std::string(40960, 'p'));
            for (int snap = 1; snap <= 2; ++snap)
                linkAt(photo, "home/backup/snap" + std::to_string(snap) + "/photos/" + name);
        }
        dir.writeFile("home/backup/snap2/notes.txt", std::string(4096, 'n'));
        linkAt(dir.writeFile("home/backup/snap1/music/album/song.mp3", std::string(8192, 'm')),
               "home/music/album/song.mp3");
        linkAt(dir.writeFile("home/Videos/film.mp4", std::string(200000, 'v')),
               "home/Archive/holiday-copy.mp4");
        linkAt(dir.writeFile("home/spread/x.bin", std::string(8192, 'x')), "home/a/one/x.bin");
        linkAt(dir.writeFile("home/spread/y.bin", std::string(8192, 'y')), "home/a/two/y.bin");
        DiskScanner scanner(2);
        root = scanner.scan(dir / "home");
    }
    NodeRef at(std::string_view path) const {
        NodeRef node = root;
        for (const auto& part : std::filesystem::path(path)) {
            NodeRef next;
            for (FileNode* c : node->children())
                if (c->name() == part.string())
                    next = refInTree(node, c);
            if (!next)
                return NodeRef();
            node = next;
        }
        return node;
    }
};

// Where a folder's files are counted when none is counted in it: at the matching folder of the
// snapshot that carries them, else at the carrier's own folder, and the deepest folder holding
// both where they lie in two. A folder opened with nothing of its own to draw says so, with
// where, in the map's place.
TEST(ResultControllerTest, AFolderCountedElsewhereSaysWhereInPlaceOfTheMap) {
    const test::SourceLanguage source;
    const LinkedHome home;
    ASSERT_TRUE(home.root);
    auto at = [&](std::string_view path) { return home.at(path); };
    const test::TempDir& dir = home.dir;

    struct Case {
        const char* folder;
        const char* countedIn; // none: nothing below it is counted outside it
    } const cases[] = {
        {"photos", "backup/snap1/photos"},
        {"backup/snap2/photos", "backup/snap1/photos"},
        {"backup/snap2", "backup/snap1"},
        {"Videos", "Archive"},
        {"music", "backup/snap1/music"},
        {"spread", "a"},
        {"Archive", nullptr},
        {"backup/snap1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const NodeRef folder = at(c.folder);
        ASSERT_TRUE(folder);
        const FileNode* in = TreeAccess::read([&] { return HeldElsewhere::countedIn(*folder); });
        if (!c.countedIn)
            EXPECT_EQ(in, nullptr) << in->path();
        else
            EXPECT_EQ(in ? in->path() : std::string("none"),
                      dir / ("home/" + std::string(c.countedIn)));
    }

    Fixture f(home.root);
    f.model.jump(at("photos"));
    f.runJobs();
    ResultScreen::Inputs in = f.controller.inputs();
    const QString note = HeldElsewhere::note(*at("photos"));
    ASSERT_FALSE(note.isEmpty());
    const QString expected =
        note + u'\n' + Lf("计在 %@", {Formatting::tildePath(dir / "home/backup/snap1/photos")});
    EXPECT_EQ(ResultScreen::emptyMapNote(in), expected);
    ResultScreen screen(in);
    EXPECT_FALSE(screen.mainPane()->treemap()) << "a map with nothing to draw";
    EXPECT_EQ(screen.mainPane()->placeholderText(), expected);

    // A folder with files of its own keeps its map.
    f.model.enter(at("backup/snap1"));
    f.runJobs();
    in = f.controller.inputs();
    EXPECT_TRUE(ResultScreen::emptyMapNote(in).isEmpty());
    screen.setInputs(in);
    EXPECT_TRUE(screen.mainPane()->treemap());
    EXPECT_FALSE(screen.mainPane()->placeholder());
}

// A row of "Items here" whose files are all or partly counted at another link carries a mark,
// and its hover says how many, as the chip does; a row that counts all it holds carries none.
TEST(ResultControllerTest, RowsHoldingFilesCountedElsewhereAreMarked) {
    const test::SourceLanguage source;
    const LinkedHome home;
    ASSERT_TRUE(home.root);
    struct Case {
        const char* folder; // "": the home
        std::set<std::string> marked;
    } const cases[] = {
        {"", {"photos", "music", "Videos", "spread"}},
        {"backup", {"snap2"}},
        {"backup/snap2", {"photos"}},
        {"a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const NodeRef folder = *c.folder ? home.at(c.folder) : home.root;
        ASSERT_TRUE(folder);
        ResultSidebar sidebar({ResultController::listedChildren(folder),
                               {},
                               std::nullopt,
                               nullptr,
                               folder,
                               false,
                               true});
        std::set<std::string> marked;
        for (NavRow* row : sidebar.navRows()) {
            const QString note = HeldElsewhere::note(*row->node());
            const bool hasMark = row->findChild<QWidget*>(QStringLiteral("heldMark"));
            EXPECT_EQ(hasMark, !note.isEmpty()) << row->node()->name();
            if (!hasMark)
                continue;
            marked.insert(std::string(row->node()->name()));
            EXPECT_EQ(row->toolTip(), ResultLook::tooltip(note));
        }
        EXPECT_EQ(marked, c.marked);
    }
}

TEST(ResultControllerTest, SearchIsDebouncedAndAnEmptyTextClearsAtOnce) {
    const NodeRef root = folderWith(
        "/s", {FileNode::make("/s/movie.mov", "movie.mov", false, 3),
               folderWith("/s/deep", {FileNode::make("/s/deep/more.txt", "more.txt", false, 1)})});
    Fixture f(root);
    // The search starts 220 ms after the last change; a timer may fire up to 5 % early.
    constexpr qint64 kEarliestMs = 220 * 95 / 100;
    QElapsedTimer typed;
    typed.start();
    f.model.setSearchText(QStringLiteral("mo"));
    EXPECT_TRUE(f.controller.isSearching());
    EXPECT_TRUE(f.controller.searchHits().empty());
    // Nothing while the delay runs (looked at only while it surely does).
    QTest::qWait(100);
    if (typed.elapsed() < kEarliestMs) {
        EXPECT_TRUE(f.controller.isSearching());
        EXPECT_TRUE(f.controller.searchHits().empty());
    }
    // Another key restarts the delay.
    typed.restart();
    f.model.setSearchText(QStringLiteral("mov"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.controller.isSearching(); }, 5000));
    EXPECT_GE(typed.elapsed(), kEarliestMs);
    ASSERT_EQ(f.controller.searchHits().size(), 1u);
    EXPECT_EQ(f.controller.searchHits()[0].node->name(), "movie.mov");

    f.model.setSearchText(QStringLiteral("mo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.controller.isSearching(); }, 5000));
    EXPECT_EQ(f.controller.searchHits().size(), 2u); // the whole subtree
    f.model.setSearchText(QString());
    EXPECT_FALSE(f.controller.isSearching());
    EXPECT_TRUE(f.controller.searchHits().empty());

    // A new tree drops the hits of the old one at once.
    f.model.setSearchText(QStringLiteral("mo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.controller.isSearching(); }, 5000));
    ASSERT_FALSE(f.controller.searchHits().empty());
    f.model.setRoot(filesFolder(2));
    EXPECT_TRUE(f.controller.searchHits().empty());
}

TEST(ResultControllerTest, WithoutARootEverythingIsEmpty) {
    RenderTest::isolateUserFolders();
    SorvekModel model;
    ResultController controller(model);
    const ResultScreen::Inputs in = controller.inputs();
    EXPECT_TRUE(in.crumbs.empty());
    EXPECT_TRUE(in.isRoot);
    EXPECT_DOUBLE_EQ(in.fractionOfRoot, 1.0);
    EXPECT_EQ(in.usedBytes, 0);
    EXPECT_EQ(in.availableBytes, 0);
    EXPECT_EQ(in.itemCount, 0);
    EXPECT_TRUE(in.navItems.empty());
    EXPECT_TRUE(in.foldedItems(nullptr).empty());
    EXPECT_FALSE(in.canGoBack);
    EXPECT_FALSE(in.hasStale);
}

// At the root of a volume scan the header's free space is capacity minus the measured size, but
// never more than the file system grants the user; the tray popover shows that same figure.
TEST(ResultControllerTest, HeaderNeverPromisesMoreSpaceThanTheSystemGrants) {
    constexpr int64_t GB = 1'000'000'000;
    struct Case {
        const char* what;
        int64_t capacity, systemUsed, measured, available;
        bool comparison;
    };
    const Case cases[] = {
        // Reserved blocks and unreadable data stay out of the scan.
        {"scan sees less", 270'560'000'000, 196'860'000'000, 28'250'000'000, 73'700'000'000, false},
        {"scan sees all", 100 * GB, 40 * GB, 40 * GB, 60 * GB, false},
        {"scan counts more", 100 * GB, 40 * GB, 70 * GB, 30 * GB, true},
        {"scan beyond capacity", 100 * GB, 40 * GB, 120 * GB, 0, true},
        {"full volume", 100 * GB, 100 * GB, 30 * GB, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NodeRef root =
            folderWith("/", {folderWith("/a", {FileNode::make("/a/f", "f", false, c.measured)})});
        Fixture f(root);
        f.model.setIsVolumeScan(true);
        f.model.setVolumeName(QStringLiteral("Disk"));
        f.model.setVolumeTotalBytes(c.capacity);
        f.model.setVolumeUsedBytes(c.systemUsed);
        const ResultScreen::Inputs in = f.controller.inputs();
        EXPECT_EQ(in.usedBytes, c.measured);
        EXPECT_EQ(in.availableBytes, c.available);
        const int64_t systemAvailable = c.capacity - c.systemUsed;
        EXPECT_LE(in.availableBytes, systemAvailable);
        if (c.comparison) {
            EXPECT_EQ(in.systemUsedBytes, c.systemUsed);
            EXPECT_EQ(in.systemAvailableBytes, systemAvailable);
        } else {
            EXPECT_EQ(in.systemUsedBytes, 0);
            // Without the system's own line, the header's free space is the popover's.
            EXPECT_EQ(in.availableBytes,
                      MenuBarContent::derive(f.model, std::nullopt).availableBytes);
        }

        // Below the root there is no free space to speak of.
        f.model.setFocus(refInTree(root, root->children()[0]));
        EXPECT_EQ(f.controller.inputs().availableBytes, 0);
    }
}

TEST(ResultControllerTest, NamesCrumbsAndStaleApplications) {
    EXPECT_EQ(ResultController::withoutAppSuffix(QStringLiteral("My.app Tool.app")),
              QStringLiteral("My Tool"));
    const NodeRef root =
        folderWith("/", {folderWith("/Apps", {FileNode::make("/Apps/x", "x", false, 1)})});
    Fixture f(root);
    f.model.setIsVolumeScan(true);
    f.model.setVolumeName(QStringLiteral("Disk"));
    f.model.setFocus(refInTree(root, root->children()[0]));
    const auto crumbs = f.controller.crumbs();
    ASSERT_EQ(crumbs.size(), 2u);
    EXPECT_EQ(crumbs[0].name, QStringLiteral("Disk"));
    EXPECT_FALSE(crumbs[0].isCurrent);
    EXPECT_EQ(crumbs[1].name, QStringLiteral("Apps"));
    EXPECT_TRUE(crumbs[1].isCurrent);

    // The first suggestion made only of applications, largest first.
    auto a = FileNode::make("/A/a.app", "a.app", true, 1);
    auto b = FileNode::make("/A/b.app", "b.app", true, 9);
    auto doc = FileNode::make("/A/doc.txt", "doc.txt", false, 50);
    CleanupSuggestion mixed;
    mixed.items = {CleanupItem{{}, doc, {}, {}}, CleanupItem{{}, a, {}, {}}};
    CleanupSuggestion apps;
    apps.items = {CleanupItem{{}, a, {}, {}}, CleanupItem{{}, b, {}, {}}};
    const auto stale = ResultController::staleFrom({CleanupSuggestion{}, mixed, apps});
    ASSERT_EQ(stale.size(), 2u);
    EXPECT_EQ(stale[0].get(), b.get());
}

} // namespace
} // namespace sorvek
