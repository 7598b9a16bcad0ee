/*
 * Checks the storage categories: their raw names and labels, how one file name is classified with
 * or without an inherited location, how folder paths and bundle extensions map to locations and
 * terminal buckets, and how breakdown sums a whole tree into per-category byte totals. The
 * single-file cases run classifyFile, category and FileContext side by side, so all three are held
 * to one answer. Trees are built with TreeBuilder and closed with finish(), whose root is what
 * breakdown walks. Each breakdown is flattened by describe into one string, so a single assertion
 * checks both the order and the totals.
 */
#include "Models/StorageCategory.h"

#include "Utilities/L10n.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvek {
namespace {

using C = StorageCategory;
using test::TreeBuilder;

// Flattens a breakdown into "raw=bytes " pairs in the order given, each followed by a space, so a
// two-entry result reads "photos=100 apps=57 ". An empty breakdown gives an empty string.
std::string describe(const std::vector<CategoryAmount>& amounts) {
    std::string out;
    for (const auto& a : amounts)
        out += std::string(a.category.rawValue()) + "=" + std::to_string(a.bytes) + " ";
    return out;
}

// Pins each category's raw value, its parse back and its label, and checks that allCases lists the
// categories in this table's order.
TEST(StorageCategoryTest, RawValuesAndLabels) {
    struct Case {
        StorageCategory category;
        const char* raw;
        const char* label;
    } cases[] = {
        {C::apps, "apps", "应用程序"},
        {C::photos, "photos", "照片"},
        {C::videos, "videos", "视频"},
        {C::system, "system", "系统"},
        {C::documents, "documents", "文档"},
        {C::developer, "developer", "开发"},
        {C::archives, "archives", "压缩 / 镜像"},
        {C::other, "other", "其他"},
    };
    // The count is checked first, as a fatal assertion, so the indexed comparison below cannot run
    // past the end of allCases.
    ASSERT_EQ(std::size(cases), C::allCases().size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(C::allCases()[i], c.category) << "declaration order";
        EXPECT_EQ(c.category.rawValue(), c.raw);
        // fromRawValue is the inverse of rawValue for every case. The two checks after the loop
        // show that parsing is case-sensitive and rejects the empty string.
        EXPECT_EQ(C::fromRawValue(c.raw), c.category);
        // In the source language a label is its Simplified Chinese key.
        L10nOverride::set("zh-Hans");
        // The locale is forced only around this check and set back to following the system
        // straight after, so the override does not leak into other tests.
        EXPECT_EQ(c.category.label(), QString::fromUtf8(c.label));
        L10nOverride::followSystem();
    }
    EXPECT_EQ(C::fromRawValue("Apps"), std::nullopt);
    EXPECT_EQ(C::fromRawValue(""), std::nullopt);
}

// fileCategory uses the extension after the name's last dot, compared without regard to case,
// together with an optional inherited location. From the rows, the order is: apps packages, then
// images, videos and code, then the location, then documents, then archives. A name with no
// extension falls back to the location, or to other. For example, data.json is developer under a
// developer location but documents with none.
TEST(StorageCategoryTest, FileCategoryByNameUnderInheritedLocation) {
    std::optional<StorageCategory> none;
    struct Case {
        const char* name;
        std::optional<StorageCategory> location;
        StorageCategory expected;
    } cases[] = {
        {"Tool.app", none, C::apps},
        {"game.IPA", C::developer, C::apps},
        {"photo.JPG", C::developer, C::photos}, // images before the location
        {"raw.dng", C::system, C::photos},
        {"clip.m2ts", C::apps, C::videos},
        {"main.swift", none, C::developer},
        {"libz.a", C::documents, C::developer},    // code before the location
        {"data.json", C::developer, C::developer}, // the location before documents
        {"data.json", none, C::documents},
        {"backup.tar.gz", C::apps, C::apps}, // the location before archives
        {"backup.tgz", none, C::archives},
        {"Disk.ISO", none, C::archives},
        {"notes.Md", none, C::documents},
        {".bashrc", none, C::other}, // a dot-file without a further dot has no extension
        {".bashrc", C::system, C::system},
        {".profile.txt", none, C::documents},
        {"README", none, C::other},
        {"trailing.", none, C::other},
        {"weird.ünïcode", none, C::other},
    };
    // The name is streamed into each failure so that repeated names, such as data.json and
    // .bashrc, can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(C::fileCategory(c.name, c.location), c.expected) << c.name;
}

// location maps a folder path to an inherited category. Paths match either a leading prefix such
// as /usr, or a component such as Applications or node_modules anywhere in the path. Applications
// is checked before system, and system before developer. terminalBucket maps a bundle extension to
// the category that its whole folder counts toward.
TEST(StorageCategoryTest, LocationsAndTerminalBuckets) {
    std::optional<StorageCategory> none;
    struct LocationCase {
        const char* path;
        std::optional<StorageCategory> expected;
    } locations[] = {
        {"/Applications", C::apps},
        {"/Users/me/Applications/Tool", C::apps},
        {"/private/var/Applications", C::apps}, // applications before system
        {"/System/Library", C::system},
        {"/usr", C::system},
        {"/opt/tools/node_modules", C::system}, // system before developer
        {"/Users/me/proj/node_modules", C::developer},
        {"/Users/me/Xcode-beta.app", C::developer}, // "/Xcode" matches a name's start
        {"/Users/me/Library", none},                // prefixes count at the start only
        {"/Users/me", none},
        {"/", none},
    };
    for (const auto& c : locations)
        EXPECT_EQ(C::location(c.path), c.expected) << c.path;

    // Only bundle-like extensions are terminal buckets. A framework, a plain archive extension and
    // an empty extension all yield nullopt.
    struct BucketCase {
        const char* extension;
        std::optional<StorageCategory> expected;
    } buckets[] = {
        {"app", C::apps},
        {"appex", C::apps},
        {"photoslibrary", C::photos},
        {"photolibrary", C::photos},
        {"sparsebundle", C::archives},
        {"framework", none},
        {"zip", none},
        {"", none},
    };
    for (const auto& c : buckets)
        EXPECT_EQ(C::terminalBucket(c.extension), c.expected) << c.extension;

    // Developer folder names are matched exactly and case-sensitively, so Node_Modules is not one.
    EXPECT_TRUE(C::isDeveloperDirName("node_modules"));
    EXPECT_TRUE(C::isDeveloperDirName(".cargo"));
    EXPECT_FALSE(C::isDeveloperDirName("Node_Modules"));
}

// Full-path classification, and the folder-context form that must agree with it.
TEST(StorageCategoryTest, ClassifyFileAndFolderContextAgree) {
    // Each row is a folder path plus a file name. The same node is classified once from its full
    // path and once through a context made for its folder, and the two answers must agree.
    struct Case {
        const char* folder;
        const char* name;
        StorageCategory expected;
    } cases[] = {
        {"/Applications/Tool.app/Contents/Frameworks", "libcore.swift", C::apps},
        {"/Applications/Tool.app/Contents", "Info.plist", C::apps},
        {"/Users/me/Downloads", "Tool.ipa", C::apps},
        {"/Users/me/Pictures", "Old.photoslibrary", C::photos},
        {"/usr/share/icons", "logo.png", C::photos},
        {"/Users/me/DerivedData/Build", "main.o.bin", C::developer},
        {"/Users/me/Downloads", "Xcode_15.xip", C::developer},
        {"/Users/me/src", "tool.rs", C::developer},
        {"/usr/lib", "libz.so", C::system},
        {"/opt", "pkg.zip", C::system}, // system before archives
        {"/Users/me/Library/Caches", "blob.bin", C::other},
        {"/Users/me/Documents", "report.PDF", C::documents},
        {"/Users/me/Documents", "backup.7z", C::archives},
        {"/Users/me/Movies", "trip.MKV", C::videos},
    };
    for (const auto& c : cases) {
        // A fresh builder per row roots the tree at the row's folder, so the file's path is
        // folder/name.
        TreeBuilder b(c.folder);
        FileNode* file = b.file(b.root(), c.name, 1);
        NodeRef root = b.finish();
        EXPECT_EQ(C::classifyFile(*file), c.expected) << c.folder << "/" << c.name;
        EXPECT_EQ(C::category(*file), c.expected) << c.folder << "/" << c.name;
        // Rows worth tracing: libcore.swift inside Tool.app is apps because the enclosing bundle
        // beats the code extension. pkg.zip under /opt is system because the location beats
        // archives. blob.bin under Library/Caches matches nothing and is other.
        EXPECT_EQ(C::FileContext::make(c.folder).category(*file), c.expected)
            << c.folder << "/" << c.name;
    }

    // Folders are classified too. A bundle extension makes a folder its terminal bucket regardless
    // of case (Tool.APP), while an archive extension on a folder does not make it an archive.
    TreeBuilder b("/Users/me");
    FileNode* app = b.folder(b.root(), "Tool.APP");
    FileNode* library = b.folder(b.root(), "Trip.photoslibrary");
    FileNode* zipFolder = b.folder(b.root(), "stuff.zip");
    NodeRef root = b.finish();
    EXPECT_EQ(C::category(*app), C::apps);
    EXPECT_EQ(C::category(*library), C::photos);
    EXPECT_EQ(C::category(*zipFolder), C::other);
    EXPECT_EQ(C::FileContext::make("/Users/me").category(*app), C::apps);
}

// Every file below a terminal bucket is charged to that bucket whole. The .tmp inside the photo
// library, the zip and png inside Tool.app, and the extensionless band file all follow their
// bundle. That gives apps = 50 + 7 = 57.
TEST(StorageCategoryTest, BreakdownCountsTerminalBucketsWhole) {
    TreeBuilder b("/Users/me");
    b.file(b.folders("Pictures/Trip.photoslibrary/originals/2024"), "a.heic.tmp", 100);
    b.file(b.folders("Apps/Tool.app/Contents/Resources"), "data.zip", 50);
    b.file(b.folders("Apps/Tool.app/Contents/MacOS"), "photo.png", 7);
    b.file(b.folders("Backups/disk.sparsebundle/bands"), "0", 30);
    NodeRef root = b.finish();
    // Entries come largest first: 100, 57, 30.
    EXPECT_EQ(describe(C::breakdown(*root)), "photos=100 apps=57 archives=30 ");
}

TEST(StorageCategoryTest, BreakdownInheritsLocations) {
    TreeBuilder b("/");
    // Deep below node_modules: the location beats the document test, not the image test.
    FileNode* deep = b.folders("Users/me/proj/node_modules/a/b/c/d/e/f/g/h/i/j");
    b.file(deep, "package.json", 10);
    b.file(deep, "README.md", 20);
    b.file(deep, "logo.png", 400);
    b.file(deep, "demo.mp4", 800);
    // Within the top five levels below /Applications: archives become apps.
    FileNode* tool = b.folders("Applications/Tool");
    b.file(tool, "bundle.zip", 3000);
    b.file(tool, "icon.png", 5);
    // System prefixes count from the breakdown's root only.
    b.file(b.folders("System/Library"), "kernel", 10000);
    b.file(b.folders("usr/lib"), "libz.so", 20000);
    b.file(b.folders("Users/me/Library/Caches"), "blob.bin", 60000);
    NodeRef root = b.finish();
    // Trace: Library/Caches is no location, so other is 60000. System is 10000 + 20000. bundle.zip
    // under /Applications is apps, 3000. The mp4 is videos and the two pngs are photos (400 + 5),
    // since videos and images beat the location. package.json and README.md follow node_modules,
    // giving developer 10 + 20.
    EXPECT_EQ(describe(C::breakdown(*root)),
              "other=60000 system=30000 apps=3000 videos=800 photos=405 developer=30 ");
}

// Folder paths are looked up only near the breakdown's root: an Applications folder at depth 4 is
// seen, but one at depth 5 is not.
TEST(StorageCategoryTest, BreakdownLooksUpPathsOnlyNearItsRoot) {
    TreeBuilder b("/Users/me");
    // Depth 4 below the root: still looked up.
    b.file(b.folders("a/b/c/Applications"), "near.zip", 10);
    // Depth 5: no lookup, so the archive stays an archive.
    b.file(b.folders("a/b/c/d/Applications"), "far.zip", 20);
    // A root deep inside a system folder still gives its contents the system location.
    NodeRef root = b.finish();
    // far.zip stays archives at 20, near.zip becomes apps at 10, sorted largest first.
    EXPECT_EQ(describe(C::breakdown(*root)), "archives=20 apps=10 ");

    // The root's own path is looked up, so a root deep in /usr puts notes.txt under system, where
    // it would otherwise be a document.
    TreeBuilder deepSystem("/usr/share/doc/pkg/a/b");
    deepSystem.file(deepSystem.root(), "notes.txt", 4);
    NodeRef systemRoot = deepSystem.finish();
    EXPECT_EQ(describe(C::breakdown(*systemRoot)), "system=4 ");
}

TEST(StorageCategoryTest, BreakdownBreaksTiesInCategoryOrder) {
    TreeBuilder b("/Users/me");
    // Listed in the reverse of the category order, all the same size.
    b.file(b.root(), "notes.bin", 10);
    b.file(b.root(), "stuff.zip", 10);
    b.file(b.root(), "main.c", 10);
    b.file(b.root(), "paper.pdf", 10);
    b.file(b.root(), "clip.mov", 10);
    b.file(b.root(), "pic.gif", 10);
    b.file(b.root(), "Tool.ipa", 10);
    b.file(b.root(), "bigger.bin", 5);
    NodeRef root = b.finish();
    // Equal totals follow category declaration order, not the order in which files were added.
    // Other leads only because 10 + 5 = 15 is the largest total.
    EXPECT_EQ(describe(C::breakdown(*root)),
              "other=15 apps=10 photos=10 videos=10 documents=10 developer=10 archives=10 ");
}

TEST(StorageCategoryTest, BreakdownEdges) {
    TreeBuilder empty("/Users/me");
    empty.file(empty.root(), "a.png", 0);
    empty.file(empty.folders("x/y"), "b.txt", 0);
    NodeRef emptyRoot = empty.finish();
    // Zero-byte files add no entries, so an all-empty tree gives an empty breakdown rather than
    // zero totals.
    EXPECT_TRUE(C::breakdown(*emptyRoot).empty());

    // A lone file node can be the root, and it is classified by its own name.
    NodeRef file = FileNode::make("/Users/me/a.png", "a.png", false, 42);
    EXPECT_EQ(describe(C::breakdown(*file)), "photos=42 ");

    // A chain far deeper than any call stack could recurse.
    TreeBuilder deep("/Users/me");
    FileNode* at = deep.root();
    // node_modules sits 11 levels down, past the depth of path lookups, yet index.json is counted
    // as developer rather than documents. breakdown must also finish on a 100000-level chain, so
    // its walk cannot use one stack frame per level.
    for (int i = 0; i < 100000; ++i)
        at = deep.folder(at, i == 10 ? "node_modules" : "d");
    deep.file(at, "index.json", 8);
    NodeRef deepRoot = deep.finish();
    EXPECT_EQ(describe(C::breakdown(*deepRoot)), "developer=8 ");
}

} // namespace
} // namespace sorvek
