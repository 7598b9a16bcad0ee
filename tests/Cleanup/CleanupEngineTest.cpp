/*
 * Runs the whole cleanup analysis over trees built on disk, by DiskTreeFixture or by a real
 * DiskScanner, and checks which suggestions come back: their items, titles, tiers, symbols,
 * details and sizes. A fake metadata provider answers last-use and date-added questions from two
 * maps keyed by absolute path. The fixture points the engine at a layout over temporary home and
 * root folders and at a fixed now. Helpers turn suggestions into paths relative to the temporary
 * folder, grouped by title. Later tests read the options from preferences and use hard links and
 * an unprivileged scan to check sizes and unreadable folders.
 */
#include "Cleanup/CleanupEngine.h"

#include "Models/FileTree.h"
#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Models/TempLayout.h"
#include "Scanner/DiskScanner.h"
#include "support/DeepTree.h"
#include "support/DiskTreeFixture.h"
#include "support/PlistFixture.h"
#include "support/SourceLanguage.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace sorvek {
namespace {

using LastUse = AppMetadataProvider::LastUse;

// Every date in these tests is measured from this fixed moment, so the day windows stay exact
// whenever the suite runs.
const QDateTime kNow(QDate(2024, 6, 15), QTime(12, 0));

// The same time of day, the given number of days before kNow; 0 is kNow itself.
Date daysAgo(int days) {
    return dateFromUnixNanoseconds(int64_t(kNow.addDays(-days).toMSecsSinceEpoch()) * 1'000'000);
}

// Answers come only from the two maps: a path missing from lastUses reads as unknown, and one
// missing from added has no date. No signing authority or store receipt is ever reported.
class FakeMetadata : public AppMetadataProvider {
public:
    std::map<std::string, LastUse> lastUses;
    std::map<std::string, Date> added;

    LastUse lastUsed(const std::string& path) const override {
        auto it = lastUses.find(path);
        return it == lastUses.end() ? LastUse::unknown() : it->second;
    }
    std::optional<Date> dateAdded(const std::string& path) const override {
        auto it = added.find(path);
        return it == added.end() ? std::nullopt : std::optional<Date>(it->second);
    }
    std::optional<std::string> signingAuthority(const std::string&) const override { return {}; }
    bool hasStoreReceipt(const std::string&) const override { return false; }
};

using test::setModified;

class CleanupEngineTest : public ::testing::Test {
protected:
    test::SourceLanguage texts;
    test::TempDir tmp;
    test::DiskTreeFixture disk{tmp.path()};
    std::shared_ptr<FakeMetadata> metadata = std::make_shared<FakeMetadata>();
    CleanupEngine::Options options;

    // options.now is kNow, so a file dated daysAgo(n) is exactly n days old to the engine.
    void SetUp() override {
        options.layout =
            std::make_shared<PlatformLayout>(PlatformLayout::underHome(tmp / "home", tmp / "root"));
        options.metadata = metadata;
        options.now = daysAgo(0);
        // Projects here must be judged by their own repositories only.
        ASSERT_FALSE(CleanupEngine::repoLastActivity(tmp / "probe"))
            << "the temporary folder lies inside a version-controlled project";
    }

    // The tree is built from the fixture on each call, so a test can add files between two
    // analyses.
    std::vector<CleanupSuggestion> analyze(const std::set<std::string>& exclusions = {}) {
        return CleanupEngine::analyze(disk.build(), exclusions, options);
    }

    // Item paths relative to the fixture root, in order.
    std::vector<std::string> relative(const CleanupSuggestion& s) const {
        std::vector<std::string> out;
        for (const auto& item : s.items)
            out.push_back(item.node->path().substr(tmp.path().size() + 1));
        return out;
    }

    std::map<std::string, std::vector<std::string>>
    byTitle(const std::vector<CleanupSuggestion>& list) {
        // A later suggestion with a repeated title would replace the earlier one's entry in the
        // map.
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& s : list)
            out[s.title.text().toStdString()] = relative(s);
        return out;
    }

    // The returned pointer points into list, so it is valid only while that vector lives
    // unchanged.
    const CleanupSuggestion* find(const std::vector<CleanupSuggestion>& list, const char* title) {
        for (const auto& s : list)
            if (s.title.text() == QString::fromUtf8(title))
                return &s;
        return nullptr;
    }

    // Makes a bundle as a folder holding one binary of the given size. Its last use, and its date
    // added when one is given, are recorded under the absolute path the engine will see.
    void app(const std::string& relativePath, LastUse lastUse, std::optional<int> addedDaysAgo,
             int64_t size = 10) {
        disk.file(relativePath + "/Contents/MacOS/binary", size);
        std::string path = tmp / relativePath;
        metadata->lastUses[path] = lastUse;
        if (addedDaysAgo)
            metadata->added[path] = daysAgo(*addedDaysAgo);
    }

    // logs/HEAD carries the activity date, since repoLastActivity reads it before HEAD.
    void repo(const std::string& relativeFolder, int activeDaysAgo) {
        disk.file(relativeFolder + "/.git/HEAD");
        disk.file(relativeFolder + "/.git/logs/HEAD");
        setModified(tmp / (relativeFolder + "/.git/logs/HEAD"), daysAgo(activeDaysAgo));
    }
};

TEST_F(CleanupEngineTest, EveryRuleOfTheTable) {
    // 1. Build products, and the same name outside the Xcode folder, which is walked into.
    disk.file("home/Library/Developer/Xcode/DerivedData/Proj-abc/Build/x.o", 1000);
    // Its __pycache__ is expected among the bytecode items, and no build-products item comes from
    // this folder.
    disk.file("home/Projects/DerivedData/inner/__pycache__/a.pyc", 1);
    // 2, 3. Device support and simulator caches; a Caches folder elsewhere is walked.
    disk.file("home/Library/Developer/Xcode/iOS DeviceSupport/17.2/symbols", 500);
    disk.file("home/Library/Developer/CoreSimulator/Devices/AAA/data/Library/Caches/x", 300);
    disk.file("home/Documents/Caches/__pycache__/b.pyc", 1);
    // 4. Caches and logs: the user's folders split into entries, container folders whole.
    disk.file("home/Library/Caches/com.example.foo/blob", 200);
    // CloudKit is the largest entry here, yet it is absent from the expected caches items.
    disk.file("home/Library/Caches/CloudKit/z", 900);
    disk.file("home/Library/Caches/loose.db", 50);
    disk.file("home/Library/Logs/app.log", 10);
    disk.file("home/Library/Containers/com.c/Data/Library/Caches/c", 20);
    // Only the container's Caches folder is expected, not its Preferences.
    disk.file("home/Library/Containers/com.c/Data/Library/Preferences/p.plist", 20);
    disk.file("home/.cache/pip/http", 70);
    disk.file("home/.var/app/org.x.Tool/cache/f", 5);
    // The .var/app data folder is not a cache; only the __pycache__ inside it is expected.
    disk.file("home/.var/app/org.x.Tool/data/__pycache__/d.pyc", 1);
    // 5 to 8. Build folders beside their project files; without one they are walked.
    disk.file("home/code/swift/Package.swift");
    disk.file("home/code/swift/.build/debug/o", 100);
    // This .build has no Package.swift beside it, so only the bytecode inside it is expected.
    disk.file("home/code/nomark/.build/__pycache__/m.pyc", 1);
    disk.file("home/code/rust/Cargo.toml");
    disk.file("home/code/rust/target/debug/x", 100);
    // With both Cargo.toml and pom.xml beside it, this target is expected under the Cargo card
    // only.
    disk.file("home/code/both/Cargo.toml");
    disk.file("home/code/both/pom.xml");
    disk.file("home/code/both/target/x", 100);
    disk.file("home/code/java/pom.xml");
    disk.file("home/code/java/target/x", 100);
    disk.file("home/code/gradle/build.gradle");
    disk.file("home/code/gradle/build/x", 100);
    disk.file("home/code/kts/build.gradle.kts");
    disk.file("home/code/kts/build/x", 100);
    // A build folder with no Gradle file beside it and nothing matching inside gives no item.
    disk.file("home/code/plain/build/out", 100);
    // 9. Bytecode caches, never below the system's folders, never entered.
    disk.file("home/code/py/__pycache__/sub/__pycache__/a.pyc", 3);
    // Both of these lie below the fake root's Python folders and are expected nowhere.
    disk.file("root/usr/lib/python3/__pycache__/b.pyc", 3);
    disk.file("root/Library/Python/3.9/__pycache__/c.pyc", 3);
    // 10. Dependency folders: only a project's own, and never entered.
    disk.file("home/code/web/package.json");
    disk.file("home/code/web/node_modules/lib/package.json");
    // The nested node_modules is inside the listed one and is not listed itself.
    disk.file("home/code/web/node_modules/lib/node_modules/x", 7);
    // With no package.json beside it, this node_modules is not listed, and the __pycache__ inside
    // it is absent from the bytecode items too.
    disk.file("home/code/nopkg/node_modules/deep/__pycache__/x", 7);
    // A package.json beside it does not make the .nvm folder's node_modules a project's own.
    disk.file("home/.nvm/versions/node/lib/package.json");
    disk.file("home/.nvm/versions/node/lib/node_modules/npm/x", 7);
    // 11. Pods beside a Podfile; without one the folder is walked.
    disk.file("home/code/ios/Podfile");
    disk.file("home/code/ios/Pods/x", 40);
    // Pods without a Podfile beside it is walked, so its __pycache__ is expected.
    disk.file("home/code/nopod/Pods/__pycache__/x", 1);
    // 12. Virtual environments by name and pyvenv.cfg.
    disk.file("home/code/py/venv/pyvenv.cfg");
    disk.file("home/code/py/venv/lib/x", 30);
    // Venv has pyvenv.cfg but the wrong case, so it is not offered.
    disk.file("home/code/py/Venv/pyvenv.cfg");
    // 13. Applications under the two Applications folders, judged by their dates.
    app("root/Applications/Old.app", LastUse::usedAt(daysAgo(40)), std::nullopt);
    app("root/Applications/Sub/Fresh.app", LastUse::usedAt(daysAgo(2)), std::nullopt);
    app("home/Applications/Never.app", LastUse::neverUsed(), 100);
    app("home/Applications/Young.app", LastUse::neverUsed(), 3);
    app("root/Applications/Unknown.app", LastUse::unknown(), 100);
    app("home/Downloads/Elsewhere.app", LastUse::usedAt(daysAgo(400)), std::nullopt);
    // Neither bundle's __pycache__ is in the expected bytecode list, whether the bundle lies
    // inside an Applications folder or not.
    disk.file("home/Downloads/Elsewhere.app/Contents/__pycache__/x", 1);
    disk.file("root/Applications/Old.app/Contents/Resources/__pycache__/x", 1);

    auto suggestions = analyze();
    using V = std::vector<std::string>;
    std::map<std::string, V> expected = {
        {"DerivedData（Xcode 构建产物）", {"home/Library/Developer/Xcode/DerivedData"}},
        {"Xcode 设备支持与模拟器缓存",
         {"home/Library/Developer/Xcode/iOS DeviceSupport",
          "home/Library/Developer/CoreSimulator/Devices/AAA/data/Library/Caches"}},
        {"系统缓存与日志",
         {"home/Library/Caches/com.example.foo", "home/Library/Caches/loose.db", "home/.cache/pip",
          "home/Library/Containers/com.c/Data/Library/Caches", "home/Library/Logs/app.log",
          "home/.var/app/org.x.Tool/cache"}},
        {"SwiftPM 构建产物（.build）", {"home/code/swift/.build"}},
        {"Cargo 构建产物（target）", {"home/code/both/target", "home/code/rust/target"}},
        {"Maven 构建产物（target）", {"home/code/java/target"}},
        {"Gradle 构建产物（build）", {"home/code/gradle/build", "home/code/kts/build"}},
        {"Python 字节码缓存（__pycache__）",
         {"home/Documents/Caches/__pycache__", "home/Projects/DerivedData/inner/__pycache__",
          "home/code/nomark/.build/__pycache__", "home/code/nopod/Pods/__pycache__",
          "home/code/py/__pycache__", "home/.var/app/org.x.Tool/data/__pycache__"}},
        {"node_modules（1 个项目）", {"home/code/web/node_modules"}},
        {"Pods（1 个项目）", {"home/code/ios/Pods"}},
        {"Python 虚拟环境（1 个）", {"home/code/py/venv"}},
        {"长期未使用的应用", {"root/Applications/Old.app"}},
        {"从未打开过的应用", {"home/Applications/Never.app"}},
    };
    auto got = byTitle(suggestions);
    // Item order follows the walk (largest first); compare as sets here, order is tested apart.
    for (auto& [title, items] : got)
        std::sort(items.begin(), items.end());
    for (auto& [title, items] : expected)
        std::sort(items.begin(), items.end());
    EXPECT_EQ(got, expected);

    // A null detail means that row checks only the title, tier and symbol.
    struct Meta {
        const char* title;
        CleanupTier tier;
        const char* symbol;
        const char* detail;
    } metas[] = {
        {"DerivedData（Xcode 构建产物）", CleanupTier::safe, "hammer.fill",
         "所有项目的中间编译产物，删除后下次构建会自动重新生成"},
        {"Xcode 设备支持与模拟器缓存", CleanupTier::review, "iphone", nullptr},
        {"系统缓存与日志", CleanupTier::safe, "tray.full.fill", nullptr},
        {"SwiftPM 构建产物（.build）", CleanupTier::safe, "shippingbox.fill", nullptr},
        {"Cargo 构建产物（target）", CleanupTier::safe, "gearshape.2.fill", nullptr},
        {"Maven 构建产物（target）", CleanupTier::safe, "cube.fill", nullptr},
        {"Gradle 构建产物（build）", CleanupTier::safe, "wrench.and.screwdriver.fill", nullptr},
        {"Python 字节码缓存（__pycache__）", CleanupTier::safe,
         "chevron.left.forwardslash.chevron.right", nullptr},
        {"node_modules（1 个项目）", CleanupTier::review, "shippingbox",
         "依赖目录，可重新 npm / yarn install 还原"},
        {"Pods（1 个项目）", CleanupTier::review, "shippingbox", nullptr},
        {"Python 虚拟环境（1 个）", CleanupTier::review, "terminal.fill", nullptr},
        {"长期未使用的应用", CleanupTier::review, "clock.badge.xmark",
         "1 个 app 超 30 天未打开：Old"},
        {"从未打开过的应用", CleanupTier::review, "questionmark.app.dashed",
         "1 个 app 安装超 30 天但 Spotlight 未见使用记录：Never"},
    };
    for (const auto& m : metas) {
        const CleanupSuggestion* s = find(suggestions, m.title);
        ASSERT_TRUE(s) << m.title;
        EXPECT_EQ(CleanupTier::Value(s->tier), CleanupTier::Value(m.tier)) << m.title;
        EXPECT_EQ(s->symbol, m.symbol) << m.title;
        if (m.detail) {
            EXPECT_EQ(s->detail.text(), QString::fromUtf8(m.detail)) << m.title;
        }
    }
}

// The caches detail names the folders it found the items in, as the user would type them:
// "~/" inside the home folder, the full path elsewhere; sandboxes' folders by their pattern.
TEST_F(CleanupEngineTest, TheCachesDetailNamesTheFoldersSearched) {
    // Every detail ends with this text; the cases differ only in the folder list before it.
    const std::string detailTail = " 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项"
                                   "（Homebrew、pip、JetBrains 等）可单独取消勾选";
    disk.file("home/.cache/pip/http", 70);
    disk.file("home/var/cache/tool/blob", 60);
    disk.file("home2/cache/tool/blob", 50);
    disk.file("data/cache/tool/blob", 40);
    disk.file("home/.var/app/org.x.Tool/cache/f", 5);
    // ignored holds exact paths to exclude. In the last case it drops the one item under
    // data/cache, so that folder disappears from the detail.
    struct Case {
        const char* cacheHome;
        std::string shown;
        std::set<std::string> ignored = {};
    } cases[] = {
        {"home/.cache", "~/.cache、~/.var/app/*/cache"},
        {"home/var/cache", "~/var/cache、~/.var/app/*/cache"},
        // Beside the home folder, not in it, and elsewhere.
        {"home2/cache", tmp / "home2/cache" + "、~/.var/app/*/cache"},
        {"data/cache", tmp / "data/cache" + "、~/.var/app/*/cache"},
        // A folder none of whose items is offered is not named.
        {"data/cache", "~/.var/app/*/cache", {tmp / "data/cache/tool"}},
    };
    // home2 starts with the same characters as home, yet it must be shown as a full path, not as ~
    // followed by 2/cache.
    for (const Case& c : cases) {
        PlatformLayout layout = PlatformLayout::underHome(tmp / "home", tmp / "root");
        // Only xdgCacheHome changes between cases; the options get a new layout each time, so no
        // case leaks into the next.
        layout.xdgCacheHome = tmp / c.cacheHome;
        options.layout = std::make_shared<PlatformLayout>(layout);
        auto suggestions = analyze(c.ignored);
        const CleanupSuggestion* caches = find(suggestions, "系统缓存与日志");
        ASSERT_TRUE(caches) << c.cacheHome;
        EXPECT_EQ(caches->detail.text().toStdString(), c.shown + detailTail) << c.cacheHome;
    }
}

// Neither the bare root nor a tree of ordinary files yields any suggestion.
TEST_F(CleanupEngineTest, NothingToFind) {
    EXPECT_TRUE(analyze().empty()); // the root alone
    disk.file("readme.txt", 10);
    disk.file("home/notes/today.txt", 10);
    EXPECT_TRUE(analyze().empty());
}

// An analysis told to stop (its result is no longer wanted, or the application quits) ends
// early and answers nothing, also when told while it walks the tree.
TEST_F(CleanupEngineTest, AnAnalysisToldToStopAnswersNothing) {
    // The one thing to find sits in the last of 600 projects, so an answer shows that the walk got
    // that far.
    for (int i = 0; i < 600; ++i)
        disk.file("home/projects/p" + std::to_string(i) + "/src/main.py", 10);
    disk.file("home/projects/p599/__pycache__/main.pyc", 10);
    const struct {
        const char* what;
        int askedBeforeStop; // questions answered "go on" before "stop"; -1: never stop
        bool answers;
    } cases[] = {
        {"never told", -1, true},
        {"told before it starts", 0, false},
        {"told while it walks", 1, false},
    };
    for (const auto& c : cases) {
        int asked = 0;
        // Answers false until askedBeforeStop questions have been answered, then true from then
        // on; with -1 it never stops. With a value of 1, the first question gets false and the
        // second gets true.
        options.isCancelled = [&] {
            return c.askedBeforeStop >= 0 && asked++ >= c.askedBeforeStop;
        };
        EXPECT_EQ(!analyze().empty(), c.answers) << c.what;
        // A stop after one question must still see more than one question asked, so the engine
        // asks again during the walk and not only once before it.
        if (c.askedBeforeStop > 0) {
            EXPECT_GT(asked, c.askedBeforeStop) << c.what;
        }
    }
}

// Analysing from the DerivedData folder itself must not match that folder as a build product; only
// the bytecode cache below it is offered.
TEST_F(CleanupEngineTest, TheRootItselfIsNeverMatched) {
    disk.file("home/Library/Developer/Xcode/DerivedData/Proj/__pycache__/x.pyc", 5);
    NodeRef tree = disk.build();
    FileNode* derived = tree.get();
    // Goes down one name at a time, and each break stops at the first matching child; a missing
    // name leaves derived unchanged, which the assertion catches.
    for (const char* name : {"home", "Library", "Developer", "Xcode", "DerivedData"})
        for (FileNode* child : derived->children())
            if (child->name() == name) {
                derived = child;
                break;
            }
    ASSERT_EQ(derived->name(), "DerivedData");
    auto suggestions = CleanupEngine::analyze(refInTree(tree, derived), {}, options);
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].title.text(), "Python 字节码缓存（__pycache__）");
}

TEST_F(CleanupEngineTest, ActiveProjectsAreLeftOutAndCounted) {
    repo("home/a", 89);
    disk.file("home/a/package.json");
    disk.file("home/a/node_modules/x", 10);
    repo("home/b", 90);
    disk.file("home/b/package.json");
    disk.file("home/b/node_modules/x", 10);
    disk.file("home/c/package.json"); // no repository at all
    disk.file("home/c/node_modules/x", 10);

    // Project a is 89 days old, b is 90 and c has no repository, so a project counts as active
    // when its age is below the window. A window of 90 excludes only a; 91 excludes a and b; 89
    // excludes neither. Windows of 0 and -5 act like 90. Turning the exclusion off lists all
    // three.
    struct Case {
        int64_t window;
        bool exclude;
        const char* title; // nullptr: no suggestion
        const char* detail;
    } cases[] = {
        {90, true, "node_modules（2 个项目）",
         "依赖目录，可重新 npm / yarn install 还原·1 个近期活跃项目已自动排除"},
        {0, true, "node_modules（2 个项目）",
         "依赖目录，可重新 npm / yarn install 还原·1 个近期活跃项目已自动排除"},
        {-5, true, "node_modules（2 个项目）",
         "依赖目录，可重新 npm / yarn install 还原·1 个近期活跃项目已自动排除"},
        {91, true, "node_modules（1 个项目）",
         "依赖目录，可重新 npm / yarn install 还原·2 个近期活跃项目已自动排除"},
        {89, true, "node_modules（3 个项目）", "依赖目录，可重新 npm / yarn install 还原"},
        {90, false, "node_modules（3 个项目）", "依赖目录，可重新 npm / yarn install 还原"},
    };
    for (const auto& c : cases) {
        options.activeRepoDays = c.window;
        options.excludeActiveGit = c.exclude;
        auto suggestions = analyze();
        ASSERT_EQ(suggestions.size(), 1u) << c.window;
        EXPECT_EQ(suggestions[0].title.text(), QString::fromUtf8(c.title)) << c.window;
        EXPECT_EQ(suggestions[0].detail.text(), QString::fromUtf8(c.detail)) << c.window;
    }
}

// Both dependency folders lie in one repository active a day ago; the sub project gets its
// activity from the parent's .git. Both are excluded, and no empty suggestion is left behind.
TEST_F(CleanupEngineTest, WhenEveryProjectIsActiveTheSuggestionDisappears) {
    repo("home/a", 1);
    disk.file("home/a/package.json");
    disk.file("home/a/node_modules/x", 10);
    disk.file("home/a/sub/package.json");
    disk.file("home/a/sub/node_modules/x", 10);
    EXPECT_TRUE(analyze().empty());
}

// Titles count what is listed, and details count what was excluded. Pods lists the two projects
// without a repository and reports the three active ones. The two environments inside the active
// envs repository are excluded and counted, which leaves only free/env.
TEST_F(CleanupEngineTest, DependencyTitlesCountListedAndDetailsCountActive) {
    for (const char* name : {"p1", "p2", "p3"}) {
        repo(std::string("home/active/") + name, 5);
        disk.file(std::string("home/active/") + name + "/Podfile");
        disk.file(std::string("home/active/") + name + "/Pods/x", 10);
    }
    for (const char* name : {"q1", "q2"}) {
        disk.file(std::string("home/old/") + name + "/Podfile");
        disk.file(std::string("home/old/") + name + "/Pods/x", 10);
    }
    repo("home/envs", 2);
    disk.file("home/envs/.venv/pyvenv.cfg", 10);
    disk.file("home/envs/tool/venv/pyvenv.cfg", 10);
    disk.file("home/free/env/pyvenv.cfg", 10);

    auto suggestions = analyze();
    const CleanupSuggestion* pods = find(suggestions, "Pods（2 个项目）");
    ASSERT_TRUE(pods);
    EXPECT_EQ(pods->detail.text(),
              "CocoaPods 依赖目录，可重新 pod install 还原·3 个近期活跃项目已自动排除");
    const CleanupSuggestion* envs = find(suggestions, "Python 虚拟环境（1 个）");
    ASSERT_TRUE(envs);
    EXPECT_EQ(envs->detail.text(),
              "Python 虚拟环境，重建后 pip install 即可还原·2 个近期活跃项目已自动排除");
    EXPECT_EQ(relative(*envs), std::vector<std::string>{"home/free/env"});
}

// Alpha, used exactly 30 days ago, already counts as long unused, while Recent at 29 days does
// not. Exactly, never used and added 30 days ago, counts as never opened. Windows of 0 and -1 act
// like 30. The sizes 40, 30, 20 and 10 give the item order.
TEST_F(CleanupEngineTest, ApplicationWindowsAndNames) {
    app("root/Applications/Alpha.app", LastUse::usedAt(daysAgo(30)), std::nullopt, 40);
    app("root/Applications/Beta.app", LastUse::usedAt(daysAgo(31)), std::nullopt, 30);
    app("root/Applications/Gamma.app", LastUse::usedAt(daysAgo(300)), std::nullopt, 20);
    app("root/Applications/Delta.app", LastUse::usedAt(daysAgo(365)), std::nullopt, 10);
    app("root/Applications/Recent.app", LastUse::usedAt(daysAgo(29)), std::nullopt, 5);
    // A young last use wins over an old install date; neither date lists nothing; so does an
    // unknown last use whatever the install date says.
    app("home/Applications/Used.app", LastUse::usedAt(daysAgo(2)), 400);
    app("home/Applications/Dateless.app", LastUse::neverUsed(), std::nullopt);
    app("home/Applications/NoIndex.app", LastUse::unknown(), 400);
    app("home/Applications/Exactly.app", LastUse::neverUsed(), 30);

    for (int64_t window : {30, 0, -1}) {
        options.unusedAppDays = window;
        auto suggestions = analyze();
        ASSERT_EQ(suggestions.size(), 2u);
        const CleanupSuggestion* unused = find(suggestions, "长期未使用的应用");
        ASSERT_TRUE(unused);
        // The detail names the first three applications and shortens the rest.
        EXPECT_EQ(unused->detail.text(), "4 个 app 超 30 天未打开：Alpha、Beta、Gamma 等");
        EXPECT_EQ(relative(*unused), (std::vector<std::string>{"root/Applications/Alpha.app",
                                                               "root/Applications/Beta.app",
                                                               "root/Applications/Gamma.app",
                                                               "root/Applications/Delta.app"}));
        // An application item's display name is the bundle's folder name, and its icon is the
        // bundle itself.
        EXPECT_EQ(unused->items[0].displayName, "Alpha.app");
        EXPECT_EQ(unused->items[0].iconPath, tmp / "root/Applications/Alpha.app");
        const CleanupSuggestion* never = find(suggestions, "从未打开过的应用");
        ASSERT_TRUE(never);
        EXPECT_EQ(never->detail.text(), "1 个 app 安装超 30 天但 Spotlight 未见使用记录：Exactly");
    }

    // At 300 days only Gamma (300) and Delta (365) remain. Exactly, added 30 days ago, no longer
    // qualifies, so the never-opened card goes away.
    options.unusedAppDays = 300;
    auto suggestions = analyze();
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].detail.text(), "2 个 app 超 300 天未打开：Gamma、Delta");
}

TEST_F(CleanupEngineTest, ExclusionsMatchExactPathsOnly) {
    disk.file("home/one/package.json");
    disk.file("home/one/node_modules/x", 20);
    disk.file("home/two/package.json");
    disk.file("home/two/node_modules/x", 10);
    disk.file("home/py/__pycache__/x", 1);

    auto titlesOf = [&](const std::set<std::string>& exclusions) {
        return byTitle(analyze(exclusions));
    };
    // The parent of an item drops nothing.
    auto all = titlesOf({tmp / "home/one", tmp / "home"});
    // one (20 bytes) comes before two (10 bytes), since items are listed largest first.
    EXPECT_EQ(all["node_modules（2 个项目）"],
              (std::vector<std::string>{"home/one/node_modules", "home/two/node_modules"}));
    // The exact path drops that item, and the title counts what is listed.
    auto some = titlesOf({tmp / "home/one/node_modules"});
    EXPECT_FALSE(some.contains("node_modules（2 个项目）"));
    EXPECT_EQ(some["node_modules（1 个项目）"], std::vector<std::string>{"home/two/node_modules"});
    // Every item of a kind ignored: the suggestion goes.
    auto none = titlesOf({tmp / "home/py/__pycache__", tmp / "home/one/node_modules/"});
    EXPECT_FALSE(none.contains("Python 字节码缓存（__pycache__）"));
    EXPECT_EQ(none["node_modules（2 个项目）"].size(), 2u); // a trailing slash is another path
}

// Safe suggestions come before review ones, each group largest first, and ties keep their produced
// order. Cargo and Gradle (300 each) come before DerivedData (100). node_modules (10000) leads the
// review group even though it is the largest overall, and then device support and Pods follow, at
// 50 each.
TEST_F(CleanupEngineTest, SafeBeforeReviewThenLargestFirstStable) {
    disk.file("home/Library/Developer/Xcode/DerivedData/x", 100);
    disk.file("home/rust/Cargo.toml");
    disk.file("home/rust/target/x", 300);
    disk.file("home/gradle/build.gradle");
    disk.file("home/gradle/build/x", 300);
    disk.file("home/web/package.json");
    disk.file("home/web/node_modules/x", 10000);
    disk.file("home/Library/Developer/Xcode/iOS DeviceSupport/x", 50);
    disk.file("home/ios/Podfile");
    disk.file("home/ios/Pods/x", 50);

    std::vector<QString> titles;
    for (const auto& s : analyze())
        titles.push_back(s.title.text());
    EXPECT_EQ(titles,
              (std::vector<QString>{"Cargo 构建产物（target）", "Gradle 构建产物（build）",
                                    "DerivedData（Xcode 构建产物）", "node_modules（1 个项目）",
                                    "Xcode 设备支持与模拟器缓存", "Pods（1 个项目）"}));
}

// The items follow size, largest first: com.apple.bird (500) is dropped, then foo (50),
// Thing.bundle (20) and small (5). foo takes its application's name and icon, Thing.bundle uses
// its own path as the icon, and small has no icon. iconPaths(5) therefore yields two paths.
TEST_F(CleanupEngineTest, CacheItemsFollowTheTreeAndTakeTheirIdentity) {
    disk.file("root/Applications/Foo.app/Contents/Info.plist", 1,
              test::makePlist({{"CFBundleIdentifier", std::string("com.example.foo")}},
                              test::PlistFormat::binary));
    disk.file("home/Library/Caches/small/x", 5);
    disk.file("home/Library/Caches/com.example.foo/x", 50);
    disk.file("home/Library/Caches/Thing.bundle/x", 20);
    disk.file("home/Library/Caches/com.apple.bird/x", 500);

    auto suggestions = analyze();
    const CleanupSuggestion* caches = find(suggestions, "系统缓存与日志");
    ASSERT_TRUE(caches);
    EXPECT_EQ(relative(*caches), (std::vector<std::string>{"home/Library/Caches/com.example.foo",
                                                           "home/Library/Caches/Thing.bundle",
                                                           "home/Library/Caches/small"}));
    EXPECT_EQ(caches->items[0].displayName, "Foo（com.example.foo）");
    EXPECT_EQ(caches->items[0].iconPath, tmp / "root/Applications/Foo.app");
    EXPECT_EQ(caches->items[1].displayName, "Thing.bundle");
    EXPECT_EQ(caches->items[1].iconPath, tmp / "home/Library/Caches/Thing.bundle"); // a package
    EXPECT_EQ(caches->items[2].displayName, "small");
    EXPECT_FALSE(caches->items[2].iconPath);
    EXPECT_EQ(caches->iconPaths(5).size(), 2u);
    for (const auto& item : caches->items)
        EXPECT_FALSE(item.id.isNull());
}

TEST_F(CleanupEngineTest, PathsStayRightWhenTheTreeMixesAbsoluteNodes) {
    // Trees made outside a scan can hold absolute nodes among listed ones; the listed siblings
    // after them must still get their own paths.
    disk.file("elsewhere/rust/Cargo.toml");
    disk.file("home/code/web/package.json");
    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    // Gives folder a children array from the arena, filled with kids, and points each kid's parent
    // at folder.
    auto link = [&](FileNode* folder, std::vector<FileNode*> kids) {
        FileNode** array = FileTree::allocateChildren(arena, kids.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            kids[i]->setParent(folder);
            array[i] = kids[i];
        }
        folder->setChildren(array, uint32_t(kids.size()));
    };
    FileNode* root = tree->makeAbsolute(arena, tmp / "home", "home", true, 0, FileTree::kNoDate, 1);
    FileNode* code = FileTree::makeChild(arena, root, "code", true, 0, FileTree::kNoDate, 2);
    // rust is absolute, so its path is its own, not code's path with its name added.
    FileNode* rust =
        tree->makeAbsolute(arena, tmp / "elsewhere/rust", "rust", true, 0, FileTree::kNoDate, 3);
    FileNode* target = FileTree::makeChild(arena, rust, "target", true, 9, FileTree::kNoDate, 4);
    FileNode* web = FileTree::makeChild(arena, code, "web", true, 0, FileTree::kNoDate, 5);
    FileNode* modules =
        FileTree::makeChild(arena, web, "node_modules", true, 7, FileTree::kNoDate, 6);
    link(root, {code});
    link(code, {rust, web});
    link(rust, {target});
    link(web, {modules});

    auto got = byTitle(CleanupEngine::analyze(tree->ref(root), {}, options));
    EXPECT_EQ(got["Cargo 构建产物（target）"], std::vector<std::string>{"elsewhere/rust/target"});
    EXPECT_EQ(got["node_modules（1 个项目）"],
              std::vector<std::string>{"home/code/web/node_modules"});
}

} // namespace
} // namespace sorvek

namespace sorvek {
namespace {

class CleanupEnginePreferencesTest : public test::TempLayoutTest {};

TEST_F(CleanupEnginePreferencesTest, OptionsComeFromThePreferencesAsTheyAreNow) {
    auto unset = CleanupEngine::Options::fromPreferences();
    EXPECT_EQ(unset.activeRepoDays, 0); // the analysis falls back to 90
    EXPECT_EQ(unset.unusedAppDays, 0);  // and to 30
    EXPECT_TRUE(unset.excludeActiveGit);

    Pref::setInteger(Pref::activeRepoDays, 14);
    Pref::setInteger(Pref::unusedAppDays, 60);
    Pref::setBool(Pref::excludeActiveGit, false);
    auto set = CleanupEngine::Options::fromPreferences();
    EXPECT_EQ(set.activeRepoDays, 14);
    EXPECT_EQ(set.unusedAppDays, 60);
    EXPECT_FALSE(set.excludeActiveGit);

    // A stored value that is not a number reads as 0, like an unset one.
    Preferences::setValue(Pref::activeRepoDays, QStringLiteral("soon"));
    EXPECT_EQ(CleanupEngine::Options::fromPreferences().activeRepoDays, 0);
}

// analyze gets no options here, so each call reads the preferences, against the real current time.
// The repository's only date is HEAD, 20 days old. The default window of 90 excludes it and a
// window of 14 does not. A window of 30 would exclude it, but the exclusion is switched off.
TEST_F(CleanupEnginePreferencesTest, AnalysisWithoutOptionsReadsThePreferences) {
    test::DiskTreeFixture disk(tmp.path());
    const QDateTime now = QDateTime::currentDateTime();
    disk.file("web/.git/HEAD");
    disk.file("web/package.json");
    disk.file("web/node_modules/x", 10);
    setModified(tmp / "web/.git/HEAD",
                dateFromUnixNanoseconds(int64_t(now.addDays(-20).toMSecsSinceEpoch()) * 1'000'000));
    test::SourceLanguage texts;
    EXPECT_TRUE(CleanupEngine::analyze(disk.build(), {}).empty()); // active within 90 days
    Pref::setInteger(Pref::activeRepoDays, 14);
    ASSERT_EQ(CleanupEngine::analyze(disk.build(), {}).size(), 1u);
    Pref::setInteger(Pref::activeRepoDays, 30);
    Pref::setBool(Pref::excludeActiveGit, false);
    ASSERT_EQ(CleanupEngine::analyze(disk.build(), {}).size(), 1u);
}

// A copy as `cp -al` makes it: folders made anew, every file one more link.
void copyByLinks(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path at = fs::path(to) / fs::relative(entry.path(), from);
        // A failing ASSERT in this void helper returns only from the helper, and the calling test
        // goes on.
        if (entry.is_directory())
            fs::create_directories(at);
        else
            ASSERT_EQ(::link(entry.path().c_str(), at.c_str()), 0) << at;
    }
}

// Gives the allocated size, not the length: st_blocks counts 512-byte units. On a filesystem with
// 4096-byte blocks, a 300,000-byte file takes 74 blocks, which is 303,104 bytes. lstat does not
// follow a final symbolic link.
int64_t diskBytes(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return int64_t(st.st_blocks) * 512;
}

// Five snapshots of a project, every file linked in each: each rule lists all five folders,
// whichever of them carries the files' sizes, and its card measures what the five free
// together.
TEST_F(CleanupEngineTest, SnapshotsOfAProjectAreListedAllAndMeasuredTogether) {
    const std::string lib = tmp.writeFile("home/backup/snap0/web/node_modules/lib/index.js",
                                          std::string(300000, 'i'));
    const std::string util = tmp.writeFile("home/backup/snap0/web/node_modules/lib/util.js",
                                           std::string(100000, 'u'));
    const std::string pyc = tmp.writeFile("home/backup/snap0/web/tools/__pycache__/m.pyc",
                                          std::string(50000, 'p'));
    tmp.writeFile("home/backup/snap0/web/package.json", "{}");
    // Snapshots 1 to 4 hold hard links to snap0's files, so the five node_modules folders share
    // the same two files.
    for (int i = 1; i < 5; ++i)
        copyByLinks(tmp / "home/backup/snap0", tmp / ("home/backup/snap" + std::to_string(i)));
    // The activity check is off, so no repository lookup can drop a snapshot.
    options.excludeActiveGit = false;
    const NodeRef root = DiskScanner(2).scan(tmp / "home");
    ASSERT_TRUE(root);
    std::map<std::string, std::vector<std::string>> items;
    std::map<std::string, int64_t> totals;
    for (const CleanupSuggestion& s : CleanupEngine::analyze(root, {}, options)) {
        items[s.title.text().toStdString()] = relative(s);
        totals[s.title.text().toStdString()] = s.totalSize();
    }
    auto inEach = [](const std::string& folder) {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i)
            out.push_back("home/backup/snap" + std::to_string(i) + "/web/" + folder);
        return out;
    };
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::string modules = "node_modules（5 个项目）";
    const std::string caches = "Python 字节码缓存（__pycache__）";
    EXPECT_EQ(sorted(items[modules]), inEach("node_modules"));
    // The total counts the shared files' allocated size once, not five times.
    EXPECT_EQ(totals[modules], diskBytes(lib) + diskBytes(util));
    EXPECT_EQ(sorted(items[caches]), inEach("tools/__pycache__"));
    EXPECT_EQ(totals[caches], diskBytes(pyc));
    // package.json alone offers nothing else, so there are exactly the two cards.
    EXPECT_EQ(items.size(), 2u);
}

// A store of packages linked into projects' dependency folders, before or after them in path
// order: the projects are listed whichever link carries the files, the card counts only what
// leaves the disk with them (the store keeps a link of every package file), and a card that
// would free nothing is not shown.
TEST_F(CleanupEngineTest, AStoreLinkedIntoProjectsNeitherHidesNorInflatesTheirCard) {
    struct Case {
        const char* store;
        const char* ownFileIn; // a file of the project's own, not linked; none: only links
    } cases[] = {
        {"zstore", nullptr}, {"zstore", "a"}, {"0store", nullptr}, {"0store", "b"}};
    options.excludeActiveGit = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " " + (c.ownFileIn ? c.ownFileIn : "-"));
        // A fresh TempDir per case, so links from earlier cases do not change the link counts.
        test::TempDir place;
        const std::string store = place.writeFile(std::string("home/code/") + c.store +
                                                      "/files/pkg/index.js",
                                                  std::string(200000, 's'));
        for (const char* project : {"a", "b"}) {
            place.writeFile(std::string("home/code/") + project + "/package.json", "{}");
            const std::string at =
                place.makeDir(std::string("home/code/") + project + "/node_modules/pkg");
            ASSERT_EQ(::link(store.c_str(), (at + "/index.js").c_str()), 0);
        }
        int64_t own = 0;
        if (c.ownFileIn)
            own = diskBytes(place.writeFile(std::string("home/code/") + c.ownFileIn +
                                                "/node_modules/.modules.yaml",
                                            std::string(8000, 'y')));
        // A copy, so each case's layout stays local to that case.
        CleanupEngine::Options here = options;
        here.layout = std::make_shared<PlatformLayout>(
            PlatformLayout::underHome(place / "home", place / "root"));
        const NodeRef root = DiskScanner(2).scan(place / "home");
        ASSERT_TRUE(root);
        const auto suggestions = CleanupEngine::analyze(root, {}, here);
        // With only links, the store keeps every file and deleting both folders frees nothing, so
        // no card is shown.
        if (!c.ownFileIn) {
            EXPECT_TRUE(suggestions.empty()) << suggestions.front().title.text().toStdString();
            continue;
        }
        ASSERT_EQ(suggestions.size(), 1u);
        std::vector<std::string> items;
        for (const CleanupItem& item : suggestions[0].items)
            items.push_back(item.node->path().substr(place.path().size() + 1));
        std::sort(items.begin(), items.end());
        EXPECT_EQ(suggestions[0].title.text().toStdString(), "node_modules（2 个项目）");
        EXPECT_EQ(items, (std::vector<std::string>{"home/code/a/node_modules",
                                                   "home/code/b/node_modules"}));
        // Only the unlinked file leaves the disk, so the total is its allocated size.
        EXPECT_EQ(suggestions[0].totalSize(), own);
    }
}

// Dependency folders as a real scan leaves them: one the scan could not read has no known
// size and is not offered; one deeper than PATH_MAX is judged by its project marker.
TEST_F(CleanupEngineTest, DependencyFoldersFromARealScan) {
    tmp.writeFile("home/locked/package.json", "{}");
    tmp.writeFile("home/locked/node_modules/lib.js", std::string(4096, 'l'));
    tmp.writeFile("home/open/package.json", "{}");
    tmp.writeFile("home/open/node_modules/lib.js", std::string(4096, 'o'));
    // Twenty segments of 250 characters give a path longer than PATH_MAX.
    std::string segment(250, 'p');
    test::RemoveTreeOnExit cleanup{tmp / ("home/" + segment)};
    test::makeChain(tmp / "home", segment, 20);
    std::string deep = tmp / "home";
    for (int i = 0; i < 20; ++i)
        deep += "/" + segment;
    ASSERT_GT(deep.size(), size_t(PATH_MAX));
    {
        // Made relative to the deep folder's descriptor: its path is too long for one call.
        int at = ::open((tmp / "home").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Goes down one segment at a time and closes each parent's descriptor; a failed open
        // leaves at as -1, which ends the loop.
        for (int i = 0; i < 20 && at >= 0; ++i) {
            int next = ::openat(at, segment.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(at);
            at = next;
        }
        ASSERT_GE(at, 0);
        ASSERT_EQ(::mkdirat(at, "node_modules", 0755), 0);
        for (const char* name : {"package.json", "node_modules/lib.js"}) {
            int fd = ::openat(at, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            std::string data(4096, 'd');
            ASSERT_EQ(::write(fd, data.data(), data.size()), ssize_t(data.size()));
            ::close(fd);
        }
        ::close(at);
    }
    ::chmod((tmp / "home/locked/node_modules").c_str(), 0000);
    test::makeReachable(tmp.path());
    options.excludeActiveGit = false;
    std::string why;
    // The scan runs unprivileged so that mode 0000 really blocks reading the locked folder, which
    // permission bits would not do for root.
    auto result = test::runUnprivileged(
        [&] {
            NodeRef root = DiskScanner(2).scan(tmp / "home");
            if (!root)
                return std::string("no scan");
            std::string out;
            for (const auto& s : CleanupEngine::analyze(root, {}, options)) {
                out += s.title.text().toStdString() + ":";
                // Paths longer than PATH_MAX are written as "deep", so the result can be searched
                // for a short marker.
                for (const auto& item : s.items)
                    out += " " + std::string(item.node->path().size() > PATH_MAX
                                                 ? "deep"
                                                 : item.node->path().substr(tmp.path().size() + 1));
                out += ";";
            }
            return out;
        },
        &why);
    ::chmod((tmp / "home/locked/node_modules").c_str(), 0755);
    // No result means the child could not be set up, and the test is skipped with the reason it
    // gave.
    if (!result)
        GTEST_SKIP() << why;
    std::string expected = "node_modules（2 个项目）:";
    std::vector<std::string> items{" home/open/node_modules", " deep"};
    // The result must begin with the card for two projects: open and the deep one, with the locked
    // folder left out.
    EXPECT_EQ(result->rfind(expected, 0), 0u) << *result;
    for (const auto& item : items)
        EXPECT_NE(result->find(item), std::string::npos) << *result;
    EXPECT_EQ(result->find("locked"), std::string::npos) << *result;
}

} // namespace
} // namespace sorvek
