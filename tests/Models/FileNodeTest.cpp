/*
 * Checks how FileNode names, classifies, links and sizes nodes, and how FileTree puts removed
 * nodes back. Nodes are built two ways: under a parent, with the name joined onto the parent's
 * path, or from an absolute path. Several tests compare the two. The sizes given at construction
 * are fixed numbers, and ancestors change only through removeFromParent and putBack. Most checks
 * are table-driven, with the case name streamed into any failure message.
 */
#include "Models/FileNode.h"
#include "Models/FileTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sorvek {
namespace {

// The cases show that the extension is the text after the last dot, lowercased even for non-ASCII
// letters such as Ä. It is empty when every dot in the name is leading (".bashrc", "...") or when
// the name ends in a dot. ".a.b" still gives "b".
TEST(FileNodeTest, LowercaseExtension) {
    struct Case {
        const char* name;
        const char* extension;
    } cases[] = {
        {"photo.JPG", "jpg"}, {"archive.tar.gz", "gz"},
        {".bashrc", ""},      {"..hidden", ""},
        {"...", ""},          {"Makefile", ""},
        {"trailing.", ""},    {".a.b", "b"},
        {"a..b", "b"},        {"", ""},
        {"x.ÄPFEL", "äpfel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNode::lowercaseExtension(c.name), c.extension) << c.name;
}

// A parent path that already ends in a slash gets no second one, so "/" and "etc" give "/etc"
// rather than "//etc".
TEST(FileNodeTest, ChildPathsUseOneSlash) {
    auto root = FileNode::make("/", "/", true, 0);
    auto child = FileNode::make(root, "etc", true, 0);
    EXPECT_EQ(child->path(), "/etc");

    auto home = FileNode::make("/Users/me", "me", true, 0);
    auto file = FileNode::make(home, "notes.txt", false, 10);
    EXPECT_EQ(file->path(), "/Users/me/notes.txt");
}

// The ".app" suffix is matched case-insensitively and makes isApp true only for a directory. A
// plain file named Tool.app has category app but is no app. Any directory is category folder
// whatever its extension. A .framework directory is a package but not an app, and a .zip directory
// is neither.
TEST(FileNodeTest, KindsAndPackages) {
    struct Case {
        const char* name;
        bool isDirectory;
        bool isApp;
        bool isPackage;
        FileNode::Category category;
    } cases[] = {
        {"Tool.app", false, false, false, FileNode::Category::app},
        {"Tool.APP", true, true, true, FileNode::Category::folder},
        {"Backup.zip", true, false, false, FileNode::Category::folder},
        {"Kit.framework", true, false, true, FileNode::Category::folder},
        {"Makefile", false, false, false, FileNode::Category::other},
        {"README", false, false, false, FileNode::Category::other},
        {"data.JSON", false, false, false, FileNode::Category::code},
        {"song.flac", false, false, false, FileNode::Category::audio},
        {"clip.webm", false, false, false, FileNode::Category::video},
        {"disk.dmg", false, false, false, FileNode::Category::archive},
        {"paper.pdf", false, false, false, FileNode::Category::document},
        {"shot.heic", false, false, false, FileNode::Category::image},
    };
    // The folder is /tmp/x, so each listed child gets the same path as its absolute twin built
    // below.
    auto folder = FileNode::make("/tmp/x", "x", true, 0);
    for (const auto& c : cases) {
        auto listed = FileNode::make(folder, c.name, c.isDirectory, 0);
        auto absolute = FileNode::make(std::string("/tmp/x/") + c.name, c.name, c.isDirectory, 0);
        // Both nodes of a case must agree on every property, so the two construction routes have
        // to classify alike.
        for (const auto& node : {listed, absolute}) {
            EXPECT_EQ(node->isApp(), c.isApp) << c.name;
            EXPECT_EQ(node->isPackage(), c.isPackage) << c.name;
            EXPECT_EQ(node->category(), c.category) << c.name;
        }
    }
}

// Sizes are chosen so that d = a + b = 50 and r = d + c = 55. Removing a then subtracts 30 from
// every ancestor, giving d 20 and r 25. Removing b leaves d at 0 and r at 5.
TEST(FileNodeTest, ChildrenGetTheirParentAndRemovalShrinksAncestors) {
    auto a = FileNode::make("/r/d/a", "a", false, 30);
    auto b = FileNode::make("/r/d/b", "b", false, 20);
    auto d = FileNode::make("/r/d", "d", true, 50, {a, b});
    auto c = FileNode::make("/r/c", "c", false, 5);
    auto r = FileNode::make("/r", "r", true, 55, {d, c});

    ASSERT_EQ(a->parent(), d.get());
    ASSERT_EQ(d->parent(), r.get());
    ASSERT_EQ(r->childCount(), 2u);

    a->removeFromParent();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->path(), "/r/d/a"); // a removed node still knows where it was
    EXPECT_EQ(d->size(), 20);
    EXPECT_EQ(r->size(), 25);
    ASSERT_EQ(d->childCount(), 1u);
    EXPECT_EQ(d->children()[0], b.get());

    b->removeFromParent();
    EXPECT_EQ(d->size(), 0);
    EXPECT_TRUE(d->children().empty());
    EXPECT_EQ(r->size(), 5);

    // Put back: under the parent it had, before its first smaller sibling, its size added to
    // every ancestor again; once only, and never a node that is in the tree.
    EXPECT_EQ(b->formerParent(), d.get());
    // b goes back first and restores 20 to d and r. a then enters before b, its first smaller
    // sibling, giving the order [a, b].
    ASSERT_TRUE(FileTree::putBack(*b));
    ASSERT_TRUE(FileTree::putBack(*a));
    // A second putBack of a fails because it is in the tree again and its former parent is
    // cleared. c was never removed, so it is refused too.
    EXPECT_FALSE(FileTree::putBack(*a));
    EXPECT_FALSE(FileTree::putBack(*c));
    EXPECT_EQ(a->parent(), d.get());
    EXPECT_EQ(a->formerParent(), nullptr);
    ASSERT_EQ(d->childCount(), 2u);
    EXPECT_EQ(d->children()[0], a.get());
    EXPECT_EQ(d->children()[1], b.get());
    EXPECT_EQ(d->size(), 50);
    EXPECT_EQ(r->size(), 55);
    // With the sizes restored, d (50) still precedes c (5) under r.
    EXPECT_EQ(r->children()[0], d.get());
}

// Many items put back into two folders of one tree in turns, some taken out again on the way
// (as a second cleanup takes them): each folder lists each of its own once, largest first, with
// the sizes of all of them.
TEST(FileNodeTest, ManyPutBackIntoFoldersListEachOnceLargestFirst) {
    // File i of folder f gets size 100*(f+1) + (i*7)%30. Because 7 and 30 share no factor,
    // (i*7)%30 runs through 0..29 once. Folder "/r/d" therefore holds sizes 100..129 and "/r/e"
    // holds 200..229, all distinct.
    constexpr int kEach = 30;
    std::vector<NodeRef> folders;
    std::vector<std::vector<NodeRef>> files(2);
    for (int f = 0; f < 2; ++f) {
        const std::string folder = "/r/" + std::string(1, char('d' + f));
        for (int i = 0; i < kEach; ++i)
            files[size_t(f)].push_back(FileNode::make(folder + "/" + std::to_string(i),
                                                      std::to_string(i), false,
                                                      100 * (f + 1) + (i * 7) % kEach));
        folders.push_back(FileNode::make(folder, folder.substr(3), true, 0, files[size_t(f)]));
    }
    auto r = FileNode::make("/r", "r", true, 0, folders);
    int64_t total = 0;
    std::vector<std::vector<int64_t>> expected(2);
    for (int f = 0; f < 2; ++f) {
        int64_t inFolder = 0;
        for (const NodeRef& file : files[size_t(f)]) {
            inFolder += file->size();
            expected[size_t(f)].push_back(file->size());
        }
        // Sorting through reverse iterators leaves the sizes in descending order, which is the
        // largest-first listing the folders must show.
        std::sort(expected[size_t(f)].rbegin(), expected[size_t(f)].rend());
        folders[size_t(f)]->setSize(inFolder);
        total += inFolder;
    }
    r->setSize(total);
    // Besides collecting the sizes, each listed child is checked to point back to the folder that
    // lists it.
    auto listed = [&](int f) {
        std::vector<int64_t> sizes;
        for (const FileNode* child : folders[size_t(f)]->children()) {
            EXPECT_EQ(child->parent(), folders[size_t(f)].get());
            sizes.push_back(child->size());
        }
        return sizes;
    };

    for (const auto& inFolder : files)
        for (const NodeRef& file : inFolder)
            file->removeFromParent();
    // A root size of 0 after all 60 removals shows that each removal subtracted its size all the
    // way up.
    ASSERT_EQ(r->size(), 0);
    // Back in turns and in another order; every fifth one put back leaves again at once, and
    // comes back after the others.
    std::vector<FileNode*> again;
    for (int i = 0; i < 2 * kEach; ++i) {
        // i % 2 alternates between the folders. (i/2*11) % 30 steps through indices 0, 11, 22, 3,
        // … and, since 11 and 30 share no factor, reaches each of the 30 files of a folder exactly
        // once.
        FileNode* file = files[size_t(i % 2)][size_t((i / 2 * 11) % kEach)].get();
        ASSERT_TRUE(FileTree::putBack(*file));
        if (i % 5 == 4) {
            file->removeFromParent();
            again.push_back(file);
        }
    }
    for (FileNode* file : again)
        ASSERT_TRUE(FileTree::putBack(*file));
    EXPECT_EQ(listed(0), expected[0]);
    EXPECT_EQ(listed(1), expected[1]);
    EXPECT_EQ(r->size(), total);

    // Out from the middle and back, where the folders have room to spare.
    for (const NodeRef& folder : folders)
        for (int i = 0; i < 8; ++i)
            folder->children()[size_t(10)]->removeFromParent();
    // Removing index 10 eight times takes out the 11th to 18th largest of each folder, because the
    // later children shift down each time. Those are exactly the files now without a parent.
    for (const auto& inFolder : files)
        for (const NodeRef& file : inFolder)
            if (!file->parent()) {
                ASSERT_TRUE(FileTree::putBack(*file));
            }
    EXPECT_EQ(listed(0), expected[0]);
    EXPECT_EQ(listed(1), expected[1]);
    EXPECT_EQ(r->size(), total);
}

// a's handle is copied into leaf before the scope ends, and root is then reset. Only leaf still
// refers to the tree.
TEST(FileNodeTest, AdoptedChildrenOutliveTheirOwnHandles) {
    NodeRef leaf;
    NodeRef root;
    {
        auto a = FileNode::make("/r/a", "a", false, 1);
        leaf = a;
        root = FileNode::make("/r", "r", true, 1, {a});
    }
    root.reset();
    // The leaf's handle keeps the whole tree alive, its parent included.
    ASSERT_NE(leaf->parent(), nullptr);
    EXPECT_EQ(leaf->parent()->path(), "/r");
}

// The aggregate takes the folder as its parent and reports the folder's path. It is not added to
// the folder's children, its file ID is 0 and it is not a directory.
TEST(FileNodeTest, AggregateCarriesFolderPathButIsNoFile) {
    auto folder = FileNode::make("/r", "r", true, 100);
    auto agg = FileNode::makeAggregate(folder, "其他 (3 项)", 12, 3);
    EXPECT_TRUE(agg->isAggregate());
    EXPECT_EQ(agg->aggregatedCount(), 3);
    EXPECT_EQ(agg->fileID(), 0u);
    EXPECT_EQ(agg->path(), "/r");
    EXPECT_EQ(agg->parent(), folder.get());
    EXPECT_TRUE(folder->children().empty());
    EXPECT_FALSE(agg->isDirectory());
}

// small and tie1 are both 10 and stay in their given order, so the sort must be stable.
TEST(FileNodeTest, StableSortLargestFirst) {
    auto small = FileNode::make("/r/s", "s", false, 10);
    auto big = FileNode::make("/r/b", "b", false, 20);
    auto tie1 = FileNode::make("/r/t1", "t1", false, 10);
    auto r = FileNode::make("/r", "r", true, 40, {small, big, tie1});
    r->sortChildrenBySize();
    auto kids = r->children();
    EXPECT_EQ(kids[0], big.get());
    EXPECT_EQ(kids[1], small.get());
    EXPECT_EQ(kids[2], tie1.get());
}

// Builds a chain of 200,000 directories. Each gets an arena-allocated one-element child array
// holding the next level.
TEST(FileNodeTest, DeepTreeDropsWithoutRecursion) {
    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    FileNode* top = tree->makeAbsolute(arena, "/deep", "deep", true, 0, FileTree::kNoDate, 1);
    FileNode* at = top;
    for (int i = 0; i < 200000; ++i) {
        FileNode* child = FileTree::makeChild(arena, at, "d", true, 0, FileTree::kNoDate, 2);
        FileNode** kids = FileTree::allocateChildren(arena, 1);
        kids[0] = child;
        at->setChildren(kids, 1);
        at = child;
    }
    NodeRef deepest = tree->ref(at);
    // "/deep" is 5 characters and every level adds "/d", so the path length is 5 + 2 × 200,000.
    EXPECT_EQ(deepest->path().size(), 5 + 2 * 200000u);
    // The tree's own handle goes first, so the nodes are released by dropping deepest, the last
    // handle. The test passes by getting through that release.
    tree.reset();
    deepest.reset(); // frees 200,000 levels at once
    SUCCEED();
}

TEST(FileNodeTest, ModificationDateKeepsNanoseconds) {
    // The date keeps its nanoseconds exactly through the node, the trailing 42 is the file ID, and
    // a node made without a date has none.
    Date when = dateFromUnixNanoseconds(1'700'000'000'123'456'789);
    auto n = FileNode::make("/f", "f", false, 1, {}, when, 42);
    ASSERT_TRUE(n->modificationDate());
    EXPECT_EQ(unixNanoseconds(*n->modificationDate()), 1'700'000'000'123'456'789);
    EXPECT_EQ(n->fileID(), 42u);
    EXPECT_FALSE(FileNode::make("/g", "g", false, 1)->modificationDate());
}

} // namespace
} // namespace sorvek
