/*
 * Tests the cleanup engine's standalone probes, each against a table of inputs and expected
 * answers. The probes count days, find a repository's last activity above a path, recognise
 * canonical cache and log folders, split cache folders into items, spot project dependency folders
 * and virtual environments, check for siblings and label simulator runtimes. Other tests name
 * items after simulator devices or applications. Every path lies under a TempDir, with a
 * PlatformLayout over a fake home and root, so the answers do not depend on the machine's real
 * folders.
 */
#include "Cleanup/CleanupEngine.h"

#include "Platform/ApplicationLookup.h"
#include "support/PlistFixture.h"
#include "support/SourceLanguage.h"
#include "support/TempDir.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace sorvek {
namespace {

using test::makePlist;
using test::PlistFormat;

// Converts to the engine's Date through Unix nanoseconds, which are milliseconds since the epoch
// times 1,000,000. For example, 1.5 s after the epoch is 1500 ms, which gives 1,500,000,000 ns.
Date dateOf(const QDateTime& dt) {
    return dateFromUnixNanoseconds(int64_t(dt.toMSecsSinceEpoch()) * 1'000'000);
}

using test::setModified;

// Only whole 24-hour spans count, truncated toward zero. At 23 hours before now the count is 0,
// and at 24 h 1 min it is 1. Dates after now give negative counts: 23 hours ahead is still 0, and
// a full day ahead is -1.
TEST(CleanupEngineProbesTest, DaysSinceCountsCompletedCalendarDays) {
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    struct Case {
        QDateTime date;
        int64_t days;
    } cases[] = {
        {now, 0},
        {now.addSecs(-3600), 0},
        {QDateTime(QDate(2024, 6, 14), QTime(13, 0)), 0}, // yesterday, not a full day yet
        {QDateTime(QDate(2024, 6, 14), QTime(12, 0)), 1},
        {QDateTime(QDate(2024, 6, 14), QTime(11, 59)), 1},
        {now.addDays(-89), 89},
        {now.addDays(-90), 90},
        {now.addDays(-400), 400},
        {now.addDays(1), -1},
        {now.addSecs(3600 * 23), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupEngine::daysSince(dateOf(c.date), dateOf(now)), c.days)
            << c.date.toString(Qt::ISODate).toStdString();
}

// The walk goes up from the item to the first folder holding a .git entry and reads a date there.
// It uses logs/HEAD if present, then HEAD, then the .git entry itself.
TEST(CleanupEngineProbesTest, RepoLastActivityFindsTheNearestRepository) {
    test::TempDir tmp;
    const Date logDate = dateOf(QDateTime(QDate(2023, 1, 2), QTime(3, 4)));
    const Date headDate = dateOf(QDateTime(QDate(2022, 5, 6), QTime(7, 8)));
    const Date gitDate = dateOf(QDateTime(QDate(2021, 9, 10), QTime(11, 12)));

    // A full repository: logs/HEAD decides.
    tmp.writeFile("full/.git/HEAD");
    setModified(tmp.writeFile("full/.git/logs/HEAD"), logDate);
    EXPECT_EQ(CleanupEngine::repoLastActivity(tmp / "full/node_modules"), logDate);
    // The item need not sit directly in the repository's folder: four levels down finds the same
    // repository.
    EXPECT_EQ(CleanupEngine::repoLastActivity(tmp / "full/a/b/c/node_modules"), logDate);

    // No logs: HEAD decides.
    setModified(tmp.writeFile("headonly/.git/HEAD"), headDate);
    EXPECT_EQ(CleanupEngine::repoLastActivity(tmp / "headonly/Pods"), headDate);

    // Neither: the .git entry itself; a plain file counts too (worktrees, submodules).
    setModified(tmp.writeFile("worktree/.git", "gitdir: elsewhere"), gitDate);
    EXPECT_EQ(CleanupEngine::repoLastActivity(tmp / "worktree/venv"), gitDate);
}

TEST(CleanupEngineProbesTest, RepoLastActivityLooksAtMostFortyFoldersUp) {
    test::TempDir tmp;
    const Date gitDate = dateOf(QDateTime(QDate(2021, 9, 10), QTime(11, 12)));
    // Builds a tail of depth "/d" segments; for example, depth 3 gives "/d/d/d".
    auto chain = [](int depth) {
        std::string path;
        for (int i = 0; i < depth; ++i)
            path += "/d";
        return path;
    };
    setModified(tmp.makeDir("forty/.git"), gitDate);
    // The item's parent is the first folder tested, the repository's folder the 40th.
    EXPECT_EQ(CleanupEngine::repoLastActivity(tmp / ("forty" + chain(39) + "/node_modules")),
              gitDate);
    // One level deeper, the .git folder is the 41st folder up, beyond the limit, so the probe
    // answers an empty optional.
    tmp.makeDir("fortyone/.git");
    EXPECT_FALSE(CleanupEngine::repoLastActivity(tmp / ("fortyone" + chain(40) + "/node_modules")));
}

// Only the top folder of each kind counts, matched case-sensitively and only under the layout's
// home. The cases cover Library/Caches, Library/Logs and .cache in the home, a container's
// Data/Library/Caches or Logs, and .var/app/<id>/cache. Anything below these folders, next to them
// or under another root does not count.
TEST(CleanupEngineProbesTest, CanonicalCachesAndLogs) {
    PlatformLayout layout = PlatformLayout::underHome("/h", "/");
    struct Case {
        const char* path;
        bool canonical;
    } cases[] = {
        {"/h/Library/Caches", true},
        {"/h/Library/Logs", true},
        {"/h/.cache", true},
        {"/h/Library/Caches/com.example.app", false},
        {"/h/Library/Containers/com.x/Data/Library/Caches", true},
        {"/h/Library/Containers/com.x/Data/Library/Logs", true},
        {"/h/Library/Containers/com.x/Data/Library/Caches/inner", false},
        {"/h/Library/Containers/com.x/Data/Library/Preferences", false},
        {"/h/Library/Containers/com.x/Data/Caches", false},
        {"/h/.var/app/org.example.App/cache", true},
        {"/h/.var/app/org.example.App/cache/fontconfig", false},
        {"/h/.var/app/org.example.App/data", false},
        {"/h/.cache/thumbnails", false},
        {"/other/Library/Caches", false},
        {"/h/Library/caches", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupEngine::isCanonicalCachesOrLogs(c.path, layout), c.canonical) << c.path;
}

// In the user's own caches and logs folders the node splits into its entries, yet only big and
// small.log come back: the CloudKit and com.apple.bird entries are dropped. A container's Caches
// folder comes back whole, as the single item, and that item is the node itself.
TEST(CleanupEngineProbesTest, CacheItemsSplitOnlyTheUsersOwnFolders) {
    PlatformLayout layout = PlatformLayout::underHome("/h", "/");
    auto folder = [](const char* path, const char* name) {
        auto pieces = std::vector<NodeRef>{
            FileNode::make(std::string(path) + "/big", "big", true, 50),
            FileNode::make(std::string(path) + "/CloudKit", "CloudKit", true, 40),
            FileNode::make(std::string(path) + "/com.apple.bird", "com.apple.bird", true, 30),
            FileNode::make(std::string(path) + "/small.log", "small.log", false, 10),
        };
        // The folder's size of 130 is the sum of its pieces: 50 + 40 + 30 + 10.
        auto node = FileNode::make(path, name, true, 130, pieces);
        return node;
    };
    for (const char* path : {"/h/Library/Caches", "/h/Library/Logs", "/h/.cache"}) {
        auto node = folder(path, "x");
        auto items = CleanupEngine::cacheItems(node.get(), path, layout);
        ASSERT_EQ(items.size(), 2u) << path;
        EXPECT_EQ(items[0]->name(), "big");
        EXPECT_EQ(items[1]->name(), "small.log"); // files are items too
    }
    const char* whole = "/h/Library/Containers/c/Data/Library/Caches";
    auto container = folder(whole, "Caches");
    auto items = CleanupEngine::cacheItems(container.get(), whole, layout);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], container.get());
}

// node_modules counts as a project's own only outside version-manager, editor-extension,
// global-package, application-support and system folders. A folder named nvm without the dot is
// still an ordinary project.
TEST(CleanupEngineProbesTest, ProjectNodeModulesAndVirtualEnvs) {
    struct Case {
        const char* path;
        bool project;
    } cases[] = {
        {"/h/code/web/node_modules", true},
        {"/h/.nvm/versions/node/v20/lib/node_modules", false},
        {"/h/.nvm/x/node_modules", false},
        {"/usr/local/lib/node_modules", false},
        {"/h/.vscode/extensions/e/node_modules", false},
        {"/h/Library/Application Support/Code/node_modules", false},
        {"/h/.config/yarn/global/node_modules", false},
        {"/h/nvm/node_modules", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupEngine::isProjectNodeModules(c.path), c.project) << c.path;

    // A virtual environment needs both an exact, case-sensitive name from the accepted four and a
    // pyvenv.cfg inside. Venv and venv2 have the file but the wrong name; bare/venv has the name
    // but no file.
    test::TempDir tmp;
    for (const char* name : {"venv", ".venv", "env", "virtualenv", "Venv", "venv2"})
        tmp.writeFile(std::string(name) + "/pyvenv.cfg");
    tmp.makeDir("bare/venv");
    for (const char* name : {"venv", ".venv", "env", "virtualenv"})
        EXPECT_TRUE(CleanupEngine::isVirtualEnv(name, tmp / name)) << name;
    EXPECT_FALSE(CleanupEngine::isVirtualEnv("Venv", tmp / "Venv"));
    EXPECT_FALSE(CleanupEngine::isVirtualEnv("venv2", tmp / "venv2"));
    EXPECT_FALSE(CleanupEngine::isVirtualEnv("venv", tmp / "bare/venv"));
}

// A sibling counts whether it is a file, a folder or a symbolic link that resolves. A link to
// nowhere does not count, and neither does a name that is absent.
TEST(CleanupEngineProbesTest, HasSiblingSeesAnyKindOfEntry) {
    test::TempDir tmp;
    tmp.writeFile("p/Cargo.toml");
    tmp.makeDir("p/package.json");
    // Podfile links to the real Cargo.toml beside it, while pom.xml links to a target that does
    // not exist.
    ASSERT_EQ(::symlink("Cargo.toml", (tmp / "p/Podfile").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (tmp / "p/pom.xml").c_str()), 0);
    EXPECT_TRUE(CleanupEngine::hasSibling(tmp / "p/target", "Cargo.toml"));
    EXPECT_TRUE(CleanupEngine::hasSibling(tmp / "p/node_modules", "package.json"));
    EXPECT_TRUE(CleanupEngine::hasSibling(tmp / "p/Pods", "Podfile"));
    EXPECT_FALSE(CleanupEngine::hasSibling(tmp / "p/target", "pom.xml")); // dangling link
    EXPECT_FALSE(CleanupEngine::hasSibling(tmp / "p/build", "build.gradle"));
}

// The expected label is the last dot-separated part, split on runs of dashes, read as a platform
// name followed by its numbers joined with dots. Empty input, or a last part with no name, gives
// an empty label.
TEST(CleanupEngineProbesTest, SimulatorRuntimeLabels) {
    struct Case {
        const char* runtime;
        const char* label;
    } cases[] = {
        {"com.apple.CoreSimulator.SimRuntime.iOS-17-2", "iOS 17.2"},
        {"com.apple.CoreSimulator.SimRuntime.tvOS-18", "tvOS 18"},
        {"com.apple.CoreSimulator.SimRuntime.watchOS", "watchOS"},
        {"visionOS--1--0", "visionOS 1.0"},
        {"", ""},
        {"...", ""},
        {"a.b.--", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupEngine::simulatorRuntimeLabel(c.runtime), QString::fromUtf8(c.label))
            << c.runtime;
}

// Each test gets its own temporary home and root, with a layout over them.
class IdentityTest : public ::testing::Test {
protected:
    test::SourceLanguage texts;
    test::TempDir tmp;
    PlatformLayout layout = PlatformLayout::underHome(tmp / "home", tmp / "root");

    // Makes a folder node of size 0, named after the path's last component, and asks the engine
    // for its identity. Each call builds a fresh ApplicationLookup from the same layout, so files
    // written earlier in the test are seen.
    CleanupEngine::ItemIdentity identityOf(const std::string& path) {
        ApplicationLookup apps(layout);
        std::string name = path.substr(path.rfind('/') + 1);
        auto node = FileNode::make(path, name, true, 0);
        return CleanupEngine::identity(*node, path, layout, apps);
    }
};

// AAA has a binary plist with a name and a runtime, so both appear and no icon is given. BBB's
// runtime is not a string, so only the name shows. CCC lacks a name, DDD is not a plist and EEE
// has no file, and all three give an empty identity.
TEST_F(IdentityTest, SimulatorDevicesAreNamedFromTheirPropertyList) {
    const std::string devices = "home/Library/Developer/CoreSimulator/Devices/";
    tmp.writeFile(
        devices + "AAA/device.plist",
        makePlist({{"name", std::string("iPhone 15")},
                   {"runtime", std::string("com.apple.CoreSimulator.SimRuntime.iOS-17-2")}},
                  PlistFormat::binary));
    tmp.writeFile(
        devices + "BBB/device.plist",
        makePlist({{"name", std::string("iPad")}, {"runtime", int64_t(7)}}, PlistFormat::xml));
    tmp.writeFile(devices + "CCC/device.plist",
                  makePlist({{"runtime", std::string("x.iOS-1")}}, PlistFormat::xml));
    tmp.writeFile(devices + "DDD/device.plist", "garbage");

    auto a = identityOf(tmp / (devices + "AAA/data/Library/Caches"));
    EXPECT_EQ(a.displayName, "iPhone 15（iOS 17.2）模拟器缓存");
    EXPECT_FALSE(a.iconPath);
    EXPECT_EQ(identityOf(tmp / (devices + "BBB/data/Library/Caches")).displayName,
              "iPad 模拟器缓存");
    EXPECT_TRUE(identityOf(tmp / (devices + "CCC/data/Library/Caches")).isEmpty());
    EXPECT_TRUE(identityOf(tmp / (devices + "DDD/data/Library/Caches")).isEmpty());
    EXPECT_TRUE(identityOf(tmp / (devices + "EEE/data/Library/Caches")).isEmpty());
}

// Cache entries named like reverse-domain identifiers are looked up. Foo is found through its
// bundle's CFBundleIdentifier and Maps through a desktop file named after the identifier. Each
// becomes the name followed by the identifier in brackets, with the application's bundle or
// desktop file as its icon path.
TEST_F(IdentityTest, ApplicationCachesAreNamedAfterTheirApplication) {
    tmp.writeFile(
        "root/Applications/Foo.app/Contents/Info.plist",
        makePlist({{"CFBundleIdentifier", std::string("com.example.foo")}}, PlistFormat::xml));
    tmp.writeFile("home/.local/share/applications/org.example.Maps.desktop",
                  "[Desktop Entry]\nType=Application\nName=Maps\n");
    tmp.writeFile("home/.local/share/applications/.hidden.thing.desktop",
                  "[Desktop Entry]\nName=Hidden\n");

    auto foo = identityOf(tmp / "home/Library/Caches/com.example.foo");
    EXPECT_EQ(foo.displayName, "Foo（com.example.foo）");
    EXPECT_EQ(foo.iconPath, tmp / "root/Applications/Foo.app");

    auto maps = identityOf(tmp / "home/.cache/org.example.Maps");
    EXPECT_EQ(maps.displayName, "Maps（org.example.Maps）");
    EXPECT_EQ(maps.iconPath, tmp / "home/.local/share/applications/org.example.Maps.desktop");

    // An identifier with no application found gives an empty identity, as do names with no dot.
    EXPECT_TRUE(identityOf(tmp / "home/Library/Caches/com.example.unknown").isEmpty());
    EXPECT_TRUE(identityOf(tmp / "home/.cache/.hidden.thing").isEmpty()); // no lookup at all
    EXPECT_TRUE(identityOf(tmp / "home/Library/Caches/nodots").isEmpty());
    // Only entries of the user's own caches folders are looked up.
    EXPECT_TRUE(identityOf(tmp / "home/Library/Logs/com.example.foo").isEmpty());
}

// Covers bundles in both Applications folders, including one in a subfolder, and an .APP bundle
// whose Info.plist sits directly inside it. Desktop entries are placed in the system and user
// folders.
TEST(ApplicationLookupTest, BundlesFirstThenDesktopEntries) {
    test::TempDir tmp;
    PlatformLayout layout = PlatformLayout::underHome(tmp / "home", tmp / "root");
    auto info = [](const char* id) {
        return makePlist({{"CFBundleIdentifier", std::string(id)}}, PlistFormat::binary);
    };
    tmp.writeFile("root/Applications/Utilities/Console.app/Contents/Info.plist",
                  info("com.x.console"));
    tmp.writeFile("home/Applications/Mine.app/Contents/Info.plist", info("com.x.mine"));
    tmp.writeFile("home/Applications/Shallow.APP/Info.plist", info("com.x.shallow"));
    tmp.writeFile("root/usr/share/applications/com.x.mine.desktop", "[Desktop Entry]\nName=Desk\n");
    tmp.writeFile("root/usr/share/applications/org.x.Tool.desktop",
                  "[Desktop Entry]\nName=System Tool\n");
    // The user's entry overrides the system one; \s is read as a space, and only the Name of the
    // [Desktop Entry] group is used, not the action's.
    tmp.writeFile("home/.local/share/applications/org.x.Tool.desktop",
                  "[Desktop Entry]\nName=My\\sTool\n[Desktop Action x]\nName=Other\n");
    tmp.writeFile("root/usr/share/applications/org.x.Gone.desktop", "[Desktop Entry]\nName=Gone\n");
    // Hidden=true in the user's entry hides the identifier even though a system entry exists.
    tmp.writeFile("home/.local/share/applications/org.x.Gone.desktop",
                  "[Desktop Entry]\nHidden=true\n");
    // With no Name key, the identifier itself becomes the name.
    tmp.writeFile("root/usr/share/applications/org.x.Plain.desktop",
                  "[Desktop Entry]\nType=Application\n");

    ApplicationLookup apps(layout);
    struct Case {
        const char* id;
        std::string path;
        const char* name;
    } cases[] = {
        {"com.x.console", tmp / "root/Applications/Utilities/Console.app", "Console"},
        {"com.x.mine", tmp / "home/Applications/Mine.app", "Mine"},
        {"com.x.shallow", tmp / "home/Applications/Shallow.APP", "Shallow"},
        {"org.x.Tool", tmp / "home/.local/share/applications/org.x.Tool.desktop", "My Tool"},
        {"org.x.Plain", tmp / "root/usr/share/applications/org.x.Plain.desktop", "org.x.Plain"},
    };
    for (const auto& c : cases) {
        auto found = apps.find(c.id);
        ASSERT_TRUE(found) << c.id;
        EXPECT_EQ(found->path, c.path);
        EXPECT_EQ(found->name, QString::fromUtf8(c.name));
    }
    EXPECT_FALSE(apps.find("org.x.Gone"));
    EXPECT_FALSE(apps.find("com.x.none"));
    // An identifier that looks like a relative path resolves to nothing.
    EXPECT_FALSE(apps.find("../../etc/passwd"));
}

} // namespace
} // namespace sorvek
