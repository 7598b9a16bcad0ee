/*
 * Tests AppLeftovers, which finds what an app bundle leaves behind in the home Library and in
 * system folders. The first three tests cover the pieces: which bundle identifiers count as
 * plausible, the fixed order of candidate paths built from an identifier and a name, and a size
 * walk that counts allocated blocks, never follows links and stops at an entry limit. The fixture
 * tests point PlatformLayout at a temporary home and root in SetUp and restore the environment
 * layout in TearDown, so scan reads only the fixture tree. They check the order of leftovers, the
 * detection of launchd background items, the asynchronous plan with its staleness callback, and
 * the per-bundle cache and its invalidation.
 */
#include "Models/AppLeftovers.h"

#include "Platform/PlatformLayout.h"
#include "support/PlistFixture.h"
#include "support/SourceLanguage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {
namespace {

using test::makePlist;
using test::PlistFormat;
using Kind = AppBackgroundItem::Kind;

// Returns the bytes the file system allocated (st_blocks is counted in 512-byte units), which is
// what directorySize and leftover sizes are compared against rather than the file length. lstat
// measures a link itself, and if it fails st stays zeroed, so the result is 0.
int64_t allocated(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return int64_t(st.st_blocks) * 512;
}

// A plausible identifier has at least one dot, no empty part at either end or between dots, and no
// slash; the empty string and a lone dot fail.
TEST(AppLeftoversTest, PlausibleBundleIdentifiers) {
    struct Case {
        const char* text;
        bool plausible;
    } cases[] = {{"com.example.app", true}, {"a.b", true},     {"single", false},
                 {".com.x", false},         {"com.x.", false}, {"com..x", false},
                 {"com.x/y", false},        {"", false},       {".", false}};
    for (const auto& c : cases)
        EXPECT_EQ(AppLeftovers::isPlausibleBundleID(c.text), c.plausible) << c.text;
}

TEST(AppLeftoversTest, CandidatePaths) {
    test::TempDir tmp;
    const std::string home = tmp / "home";
    const std::string L = home + "/Library";
    // Of these four folders only the two with a prefix before the exact identifier show up in the
    // result; the bare identifier and the one with a trailing ".extra" do not.
    tmp.makeDir("home/Library/Group Containers/group.com.x.app");
    tmp.makeDir("home/Library/Group Containers/TEAM1.com.x.app");
    tmp.makeDir("home/Library/Group Containers/com.x.app");
    tmp.makeDir("home/Library/Group Containers/group.com.x.app.extra");

    // The fixed locations come back whether or not they exist on disk; only the Group Containers
    // entries depend on what the folder holds.
    auto paths = AppLeftovers::candidatePaths(std::string("com.x.app"), "Foo", home);
    std::vector<std::string> expected = {
        L + "/Application Support/com.x.app",
        L + "/Caches/com.x.app",
        L + "/Preferences/com.x.app.plist",
        L + "/Containers/com.x.app",
        L + "/Saved Application State/com.x.app.savedState",
        L + "/Logs/com.x.app",
        L + "/HTTPStorages/com.x.app",
        L + "/HTTPStorages/com.x.app.binarycookies",
        L + "/WebKit/com.x.app",
        L + "/Cookies/com.x.app.binarycookies",
        L + "/Application Scripts/com.x.app",
        L + "/Group Containers/TEAM1.com.x.app",
        L + "/Group Containers/group.com.x.app",
        L + "/Application Support/Foo",
        L + "/Caches/Foo",
        L + "/Logs/Foo",
    };
    EXPECT_EQ(paths, expected);

    // With no usable identifier only the three name paths remain. A two-character name, a name
    // with a slash or one starting with a dot gives none, while a three-character non-ASCII name
    // gives three.
    struct NameCase {
        std::optional<std::string> id;
        const char* name;
        size_t count;
    } names[] = {
        {std::nullopt, "Foo", 3},          {std::string("single"), "Foo", 3},
        {std::nullopt, "Fo", 0},           {std::nullopt, "a/bc", 0},
        {std::nullopt, ".Foo", 0},         {std::nullopt, "日本語", 3},
        {std::string("com.x/y"), "ab", 0},
    };
    for (const auto& c : names)
        EXPECT_EQ(AppLeftovers::candidatePaths(c.id, c.name, home).size(), c.count) << c.name;
}

TEST(AppLeftoversTest, DirectorySizeNeverFollowsLinks) {
    test::TempDir tmp;
    std::string big(64 * 1024, 'x');
    tmp.writeFile("outside/big", big);
    tmp.writeFile("d/a", big);
    tmp.writeFile("d/sub/b", std::string(8192, 'y'));
    ASSERT_EQ(::symlink((tmp / "outside").c_str(), (tmp / "d/linked-folder").c_str()), 0);
    ASSERT_EQ(::symlink((tmp / "outside/big").c_str(), (tmp / "d/linked-file").c_str()), 0);
    // The two links add nothing: neither their targets' blocks nor their own.
    EXPECT_EQ(AppLeftovers::directorySize(tmp / "d"),
              allocated(tmp / "d/a") + allocated(tmp / "d/sub/b"));
    // A root that is itself a link is not entered, so the size is 0.
    EXPECT_EQ(AppLeftovers::directorySize(tmp / "d/linked-folder"), 0); // the folder itself a link
    EXPECT_EQ(AppLeftovers::directorySize(tmp / "missing"), 0);
}

// The second argument limits how many entries the walk visits; entries past the limit add nothing.
TEST(AppLeftoversTest, DirectorySizeStopsAfterTheEntryLimit) {
    test::TempDir tmp;
    for (int i = 0; i < 5; ++i)
        tmp.writeFile("flat/f" + std::to_string(i), std::string(4096, 'z'));
    const int64_t one = allocated(tmp / "flat/f0");
    // All five files hold the same bytes, so each is assumed to take `one`; a file system
    // reporting no blocks would make the checks below pass trivially.
    ASSERT_GT(one, 0);
    EXPECT_EQ(AppLeftovers::directorySize(tmp / "flat", 3), 3 * one);
    EXPECT_EQ(AppLeftovers::directorySize(tmp / "flat", 5), 5 * one);
    // Folders count as entries too.
    tmp.writeFile("nested/a/f", std::string(4096, 'z'));
    // The walk meets the folder `a` first, so a limit of 1 is used up before the file inside it,
    // giving 0; a limit of 2 reaches the file.
    EXPECT_EQ(AppLeftovers::directorySize(tmp / "nested", 1), 0);
    EXPECT_EQ(AppLeftovers::directorySize(tmp / "nested", 2), one);
}

class AppLeftoversPlanTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    std::string home, app;

    void SetUp() override {
        // Home Library paths now resolve under tmp/home and system Library paths under tmp/root.
        PlatformLayout::setCurrent(PlatformLayout::underHome(tmp / "home", tmp / "root"));
        home = tmp / "home";
        app = tmp / "Apps/Foo.app";
        // The Info.plist holds only the identifier; the name-based leftovers found for Foo match
        // the bundle folder's name.
        tmp.writeFile(
            "Apps/Foo.app/Contents/Info.plist",
            makePlist({{"CFBundleIdentifier", std::string("com.x.foo")}}, PlistFormat::binary));
    }
    // Restores the layout taken from the environment so later tests do not read this temporary
    // tree.
    void TearDown() override { PlatformLayout::setCurrent(PlatformLayout::fromEnvironment()); }

    // Strips the temporary root and its slash, so tmp/home/Library/Caches/x becomes
    // home/Library/Caches/x.
    std::vector<std::string> leftoverPaths(const AppUninstallPlan& plan) const {
        std::vector<std::string> out;
        for (const auto& l : plan.leftovers)
            out.push_back(l.url.substr(tmp.path().size() + 1));
        return out;
    }
};

// Sizes of 64, 32 and 16 KiB sort largest first; the empty plist and the two empty folders all
// weigh 0 and keep candidate order. Empty folders still count as leftovers.
TEST_F(AppLeftoversPlanTest, LeftoversLargestFirstThenCandidateOrder) {
    tmp.writeFile("home/Library/Application Support/com.x.foo/db", std::string(64 * 1024, 'a'));
    tmp.writeFile("home/Library/Caches/com.x.foo/blob", std::string(16 * 1024, 'b'));
    tmp.writeFile("home/Library/Preferences/com.x.foo.plist");
    tmp.makeDir("home/Library/Logs/com.x.foo");
    tmp.makeDir("home/Library/Application Scripts/com.x.foo");
    tmp.writeFile("home/Library/Application Support/Foo/state", std::string(32 * 1024, 'c'));
    auto plan = AppLeftovers::scan(app);
    EXPECT_EQ(leftoverPaths(plan), (std::vector<std::string>{
                                       "home/Library/Application Support/com.x.foo",
                                       "home/Library/Application Support/Foo",
                                       "home/Library/Caches/com.x.foo",
                                       // Equal sizes (0): candidate order.
                                       "home/Library/Preferences/com.x.foo.plist",
                                       "home/Library/Logs/com.x.foo",
                                       "home/Library/Application Scripts/com.x.foo",
                                   }));
    const AppLeftover& support = plan.leftovers[0];
    EXPECT_TRUE(support.isDirectory);
    // A directory leftover's size is the blocks of the files inside it, not the folder's own.
    EXPECT_EQ(support.size, allocated(home + "/Library/Application Support/com.x.foo/db"));
    EXPECT_NE(support.fileID, 0u);
    EXPECT_TRUE(support.device);
    EXPECT_TRUE(support.modificationDate);
}

// Caches/com.x.foo is a link to a 256 KiB folder elsewhere; the scan reports the link, never what
// it points to.
TEST_F(AppLeftoversPlanTest, ALinkedLeftoverIsTheLinkItself) {
    tmp.writeFile("outside/huge", std::string(256 * 1024, 'd'));
    tmp.makeDir("home/Library/Caches");
    ASSERT_EQ(::symlink((tmp / "outside").c_str(), (home + "/Library/Caches/com.x.foo").c_str()),
              0);
    auto plan = AppLeftovers::scan(app);
    ASSERT_EQ(plan.leftovers.size(), 1u);
    const AppLeftover& link = plan.leftovers[0];
    EXPECT_TRUE(link.isSymlink);
    EXPECT_FALSE(link.isDirectory);
    EXPECT_EQ(link.size, allocated(home + "/Library/Caches/com.x.foo")); // never the target's
}

// The bundle's folder name equals its identifier, so the name path and the identifier path for
// Caches are the same and appear once.
TEST_F(AppLeftoversPlanTest, ANameEqualToTheIdentifierIsListedOnce) {
    tmp.writeFile("Apps/com.x.same.app/Contents/Info.plist",
                  makePlist({{"CFBundleIdentifier", std::string("com.x.same")}}, PlistFormat::xml));
    tmp.writeFile("home/Library/Caches/com.x.same/x", "1");
    auto plan = AppLeftovers::scan(tmp / "Apps/com.x.same.app");
    EXPECT_EQ(leftoverPaths(plan), std::vector<std::string>{"home/Library/Caches/com.x.same"});
}

TEST_F(AppLeftoversPlanTest, BackgroundItemsFromLaunchdPropertyLists) {
    test::SourceLanguage texts;
    auto plist = [&](const std::string& relative, std::vector<test::PlistEntry> entries,
                     PlistFormat f) { tmp.writeFile(relative, makePlist(entries, f)); };
    const std::string agents = "home/Library/LaunchAgents/";
    // A file named after the identifier plus a dot matches by name alone, without being read.
    tmp.writeFile(agents + "com.x.foo.agent.plist", "unreadable but named after the app");
    plist(agents + "a-label.plist", {{"Label", std::string("com.x.foo")}}, PlistFormat::xml);
    plist(agents + "b-label-prefix.plist", {{"Label", std::string("com.x.foo.helper")}},
          PlistFormat::binary);
    // A label that merely starts with the identifier, without a dot after it, does not match.
    plist(agents + "c-other-label.plist", {{"Label", std::string("com.x.foobar")}},
          PlistFormat::xml);
    plist(agents + "d-program.plist", {{"Program", app + "/Contents/MacOS/foo"}}, PlistFormat::xml);
    plist(agents + "e-arguments.plist",
          {{"ProgramArguments",
            std::vector<std::string>{"/usr/bin/env", app + "/Contents/MacOS/foo"}}},
          PlistFormat::binary);
    // Foo.appx is not inside Foo.app, and a Program equal to the bundle path itself is not counted
    // either.
    plist(agents + "f-sibling.plist", {{"Program", tmp / "Apps/Foo.appx/run"}}, PlistFormat::xml);
    plist(agents + "g-bundle-itself.plist", {{"Program", app}}, PlistFormat::xml);
    tmp.writeFile(agents + "com.x.foo.txt");
    // A .txt file and a broken plist are both left out.
    tmp.writeFile(agents + "garbage.plist", "<plist");
    plist("root/Library/LaunchAgents/com.x.foo.plist", {}, PlistFormat::xml);
    plist("root/Library/LaunchDaemons/com.x.foo.daemon.plist", {}, PlistFormat::binary);
    tmp.writeFile("root/Library/PrivilegedHelperTools/com.x.foo.helper");
    // Helper tools match on a name beginning with the identifier even without a dot after it,
    // unlike labels; org.other does not.
    tmp.writeFile("root/Library/PrivilegedHelperTools/com.x.foohelper.tool");
    tmp.writeFile("root/Library/PrivilegedHelperTools/org.other");

    auto items = AppLeftovers::scan(app).backgroundItems;
    std::vector<std::pair<std::string, Kind>> got;
    for (const auto& item : items)
        got.emplace_back(item.url.substr(tmp.path().size() + 1), item.kind);
    // Items come folder by folder (user agents, system agents, daemons, helpers) and by file name
    // within a folder.
    std::vector<std::pair<std::string, Kind>> expected = {
        {agents + "a-label.plist", Kind::loginAgent},
        {agents + "b-label-prefix.plist", Kind::loginAgent},
        {agents + "com.x.foo.agent.plist", Kind::loginAgent},
        {agents + "d-program.plist", Kind::loginAgent},
        {agents + "e-arguments.plist", Kind::loginAgent},
        {"root/Library/LaunchAgents/com.x.foo.plist", Kind::loginAgent},
        {"root/Library/LaunchDaemons/com.x.foo.daemon.plist", Kind::daemon},
        {"root/Library/PrivilegedHelperTools/com.x.foo.helper", Kind::privilegedHelper},
        {"root/Library/PrivilegedHelperTools/com.x.foohelper.tool", Kind::privilegedHelper},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(AppBackgroundItem::label(Kind::loginAgent), "登录代理");
    EXPECT_EQ(AppBackgroundItem::label(Kind::daemon), "系统守护进程");
    EXPECT_EQ(AppBackgroundItem::label(Kind::privilegedHelper), "特权助手");

    // Without a usable identifier: name paths only, no background items.
    tmp.writeFile("Apps/Bare.app/Contents/Info.plist",
                  makePlist({{"CFBundleIdentifier", std::string("nodots")}}, PlistFormat::xml));
    tmp.writeFile("home/Library/LaunchAgents/nodots.plist");
    tmp.writeFile("home/Library/Caches/Bare/x", "1");
    // "nodots" is not a plausible identifier, so nodots.plist is never looked for and only the
    // name path Caches/Bare is found.
    auto bare = AppLeftovers::scan(tmp / "Apps/Bare.app");
    EXPECT_TRUE(bare.backgroundItems.empty());
    EXPECT_EQ(leftoverPaths(bare), std::vector<std::string>{"home/Library/Caches/Bare"});
}

TEST_F(AppLeftoversPlanTest, StaleRequestsScanNothingAndInvalidationRescans) {
    tmp.writeFile("home/Library/Caches/com.x.foo/x", "1");
    // Blocks until the future finishes and returns its plan.
    auto wait = [](QFuture<AppUninstallPlan> f) {
        f.waitForFinished();
        return f.result();
    };
    // A request that reports itself stale scans nothing, returns an empty plan and caches nothing.
    EXPECT_TRUE(wait(AppLeftovers::plan(app, [] { return true; })).isEmpty());
    EXPECT_FALSE(AppLeftovers::cached(app));

    auto first = wait(AppLeftovers::plan(app, [] { return false; }));
    ASSERT_EQ(first.leftovers.size(), 1u);
    ASSERT_TRUE(AppLeftovers::cached(app));

    tmp.writeFile("home/Library/Logs/com.x.foo", "new");
    auto cachedFuture = AppLeftovers::plan(app, [] { return true; });
    // The Logs file written above is missed because the cached plan answers.
    EXPECT_TRUE(cachedFuture.isFinished()); // the cache answers, staleness is not asked
    EXPECT_EQ(cachedFuture.result().leftovers.size(), 1u);

    AppLeftovers::invalidate(app);
    EXPECT_FALSE(AppLeftovers::cached(app));
    // After invalidate the next request rescans and finds both Caches and Logs.
    EXPECT_EQ(wait(AppLeftovers::plan(app, [] { return false; })).leftovers.size(), 2u);
}

// scan stores its result in the same cache plan reads, even when the plan is empty.
TEST_F(AppLeftoversPlanTest, AnEmptyPlanIsCachedToo) {
    auto plan = AppLeftovers::scan(tmp / "Apps/Foo.app");
    EXPECT_TRUE(plan.isEmpty());
    EXPECT_TRUE(AppLeftovers::cached(tmp / "Apps/Foo.app"));
}

} // namespace
} // namespace sorvek
