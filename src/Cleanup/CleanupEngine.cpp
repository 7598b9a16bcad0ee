/*
 * Finds folders and applications in a scanned tree that can be moved to the Trash and groups them
 * into cleanup suggestions. An Analysis holds one run: walk visits folders depth first and hands
 * each to test, which files a match under one Kind in lists_ and stops the walk below it. run then
 * turns each non-empty list into a suggestion through add or addDependencyDirs, skipping excluded
 * paths. It measures the space all items free together, drops suggestions that free nothing
 * because of linked files, and orders the rest. kRules and lists_ are both indexed by Kind, so the
 * enum and the table must keep the same order.
 */
#include "Cleanup/CleanupEngine.h"

#include "Models/Pref.h"
#include "Platform/ApplicationLookup.h"
#include "Platform/TrashFolders.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/TextSplit.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace sorvek {

namespace {

// False when the suffix is longer than the text; an empty suffix always matches.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A cheap screen before FileNode::isApp, which builds the extension.
bool mayBeApp(const FileNode& node) {
    std::string_view name = node.name();
    if (name.size() < 4)
        return false;
    // OR with 0x20 lowers ASCII capitals only, so ".APP" and ".app" both pass the screen.
    std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'a' && (tail[2] | 0x20) == 'p' &&
           (tail[3] | 0x20) == 'p';
}

// Indexes kRules and lists_ and sizes both through kindCount; the entries of kRules follow this
// order.
enum Kind : size_t {
    derivedData,
    deviceSupport,
    caches,
    swiftBuild,
    cargoTarget,
    mavenTarget,
    gradleBuild,
    pycache,
    nodeModules,
    pods,
    virtualEnvs,
    unusedApps,
    neverOpenedApps,
    kindCount
};

// Title and detail are localisation keys. Titles with %lld are filled with the number of items,
// and partTitle is handed to the suggestion for the three dependency kinds.
struct Rule {
    const char* title;
    const char* detail;
    const char* symbol;
    CleanupTier tier;
    const char* partTitle = nullptr; // titles that count: part of the folders
};

// One entry per Kind, in enum order. The caches detail takes the folder list for its %@, and the
// two application details take a count, the day window and a list of names.
constexpr std::array<Rule, kindCount> kRules = {{
    {LKey("DerivedData（Xcode 构建产物）"),
     LKey("所有项目的中间编译产物，删除后下次构建会自动重新生成"), "hammer.fill",
     CleanupTier::safe},
    {LKey("Xcode 设备支持与模拟器缓存"),
     LKey("旧设备调试支持与模拟器缓存，连接设备或启动模拟器时按需重建"), "iphone",
     CleanupTier::review},
    // The detail names the folders where the items were found.
    {LKey("系统缓存与日志"),
     LKey("%@ 里的各应用缓存，按大小列出，应用会按需重建；重建代价高的项（Homebrew、pip、"
          "JetBrains 等）可单独取消勾选"),
     "tray.full.fill", CleanupTier::safe},
    {LKey("SwiftPM 构建产物（.build）"), LKey("Swift 包的构建缓存，下次构建会自动重新生成"),
     "shippingbox.fill", CleanupTier::safe},
    {LKey("Cargo 构建产物（target）"), LKey("Rust 项目的构建缓存，下次 cargo build 会自动重新生成"),
     "gearshape.2.fill", CleanupTier::safe},
    {LKey("Maven 构建产物（target）"), LKey("Java 项目的构建输出，下次 mvn 构建会自动重新生成"),
     "cube.fill", CleanupTier::safe},
    {LKey("Gradle 构建产物（build）"), LKey("Gradle 项目的构建输出，下次构建会自动重新生成"),
     "wrench.and.screwdriver.fill", CleanupTier::safe},
    {LKey("Python 字节码缓存（__pycache__）"),
     LKey("Python 运行时自动生成的字节码缓存，删除后按需重建"),
     "chevron.left.forwardslash.chevron.right", CleanupTier::safe},
    {LKeyN("node_modules（%lld 个项目）"), LKey("依赖目录，可重新 npm / yarn install 还原"),
     "shippingbox", CleanupTier::review, LKeyN("node_modules（%lld 个项目中的 %lld 个）")},
    {LKeyN("Pods（%lld 个项目）"), LKey("CocoaPods 依赖目录，可重新 pod install 还原"),
     "shippingbox", CleanupTier::review, LKeyN("Pods（%lld 个项目中的 %lld 个）")},
    {LKeyN("Python 虚拟环境（%lld 个）"), LKey("Python 虚拟环境，重建后 pip install 即可还原"),
     "terminal.fill", CleanupTier::review, LKeyN("Python 虚拟环境（%lld 个中的 %lld 个）")},
    {LKey("长期未使用的应用"), LKeyN("%lld 个 app 超 %lld 天未打开：%@"), "clock.badge.xmark",
     CleanupTier::review},
    {LKey("从未打开过的应用"), LKeyN("%lld 个 app 安装超 %lld 天但 Spotlight 未见使用记录：%@"),
     "questionmark.app.dashed", CleanupTier::review},
}};

// True when any item's node is linked or holds links; items without a node are passed over.
bool holdsLinks(const CleanupSuggestion& suggestion) {
    return std::any_of(suggestion.items.begin(), suggestion.items.end(), [](const CleanupItem& item) {
        return item.node && (item.node->isLinked() || item.node->holdsLinks());
    });
}

// A matched node with the path the walk computed for it.
struct Match {
    FileNode* node;
    std::string path;
    std::string place = {}; // caches and logs: the folder searched, as the user would type it
};

// The state of one analysis.
class Analysis {
public:
    // Options left empty take the current layout, metadata and clock. A day window of zero or less
    // takes 90 for repositories and 30 for applications.
    Analysis(const NodeRef& root, const std::set<std::string>& exclusions,
             const CleanupEngine::Options& options)
        : root_(root), exclusions_(exclusions) {
        layout_ = options.layout ? options.layout : PlatformLayout::current();
        metadata_ = options.metadata ? options.metadata : AppMetadataProvider::current();
        now_ = options.now.value_or(dateNow());
        activeRepoDays_ = options.activeRepoDays > 0 ? options.activeRepoDays : 90;
        unusedAppDays_ = options.unusedAppDays > 0 ? options.unusedAppDays : 30;
        excludeActiveGit_ = options.excludeActiveGit;
        isCancelled_ = options.isCancelled;
        const std::string& home = layout_->home;
        // Prefixes end in a slash so that only paths inside the folder match, not a sibling whose
        // name merely begins the same.
        xcodePrefix_ = home + "/Library/Developer/Xcode/";
        simulatorPrefix_ = home + "/Library/Developer/CoreSimulator/";
        userAppsPrefix_ = home + "/Applications/";
        systemAppsPrefix_ = layout_->inSystem("/Applications") + "/";
        for (const char* system :
             {"/System", "/usr", "/opt", "/Library/Frameworks", "/Library/Python", "/Applications"})
            systemPrefixes_.push_back(layout_->inSystem(system) + "/");
    }

    std::vector<CleanupSuggestion> run();

private:
    void walk();
    void measureLinks();
    // Applies the rules to one folder; true when the walk goes below it.
    bool test(FileNode* node, const std::string& path);
    void listIfInactive(Kind kind, size_t& counter, FileNode* node, const std::string& path);
    void testApplication(FileNode* node, const std::string& path);

    // False when nothing was left to suggest.
    bool add(Kind kind, LocalText title, LocalText detail);
    void addDependencyDirs(Kind kind, int64_t excluded);
    // The names the application details list: the first three, without ".app".
    QStringList appNames(const std::vector<Match>& apps) const;
    // Names the folders the caches and logs were found in.
    LocalText cachesDetail() const;

    // References to the caller's arguments: an Analysis lives no longer than the analyze call that
    // builds it.
    const NodeRef& root_;
    const std::set<std::string>& exclusions_;
    std::shared_ptr<const PlatformLayout> layout_;
    std::shared_ptr<const AppMetadataProvider> metadata_;
    Date now_{};
    int64_t activeRepoDays_ = 90;
    int64_t unusedAppDays_ = 30;
    bool excludeActiveGit_ = true;
    std::function<bool()> isCancelled_;
    bool cancelled_ = false;
    std::string xcodePrefix_, simulatorPrefix_, userAppsPrefix_, systemAppsPrefix_;
    std::vector<std::string> systemPrefixes_;

    // One list per Kind, filled by test in walk order; that order decides which application names
    // the details show.
    std::array<std::vector<Match>, kindCount> lists_;
    // Folders passed over because their repository was recently active; their numbers appear in
    // the dependency details.
    size_t activeNodeModules_ = 0, activePods_ = 0, activeVirtualEnvs_ = 0;
    std::vector<CleanupSuggestion> suggestions_;
    // Built for the first item add keeps, so an analysis that suggests nothing never builds it.
    std::unique_ptr<ApplicationLookup> applications_;
    // What lies in a Trash is never suggested for a move to the Trash.
    std::optional<TrashFolders> trash_;
};

std::vector<CleanupSuggestion> Analysis::run() {
    walk();
    // A cancelled walk yields no suggestions at all, not a partial set.
    if (cancelled_)
        return {};

    // Texts are kept as keys and figures and looked up when shown.
    for (Kind kind : {derivedData, deviceSupport, caches, swiftBuild, cargoTarget, mavenTarget,
                      gradleBuild, pycache})
        add(kind, lookedUp(kRules[kind].title),
            kind == caches ? cachesDetail() : lookedUp(kRules[kind].detail));
    addDependencyDirs(nodeModules, int64_t(activeNodeModules_));
    addDependencyDirs(pods, int64_t(activePods_));
    addDependencyDirs(virtualEnvs, int64_t(activeVirtualEnvs_));
    // The details are built when shown, from the count, the unused-days window (used for both
    // kinds), the first three names, and a trailing mark when there are more than three.
    for (Kind kind : {unusedApps, neverOpenedApps}) {
        const auto& apps = lists_[kind];
        if (apps.empty())
            continue;
        add(kind, lookedUp(kRules[kind].title),
            LocalText::built([key = kRules[kind].detail, count = qint64(apps.size()),
                              days = qint64(unusedAppDays_), names = appNames(apps),
                              more = apps.size() > 3] {
                QString list = names.join(L("、"));
                if (more)
                    list += L(" 等");
                return Lfn(key, {count, days, list});
            }));
    }

    measureLinks();
    std::vector<std::pair<int64_t, size_t>> totals;
    for (size_t i = 0; i < suggestions_.size(); ++i) {
        const int64_t total = suggestions_[i].totalSize();
        // Links whose files keep a link elsewhere: moving them frees nothing.
        if (total <= 0 && holdsLinks(suggestions_[i]))
            continue;
        // Reached by any suggestion with a positive total, and by one with no linked items even
        // when its total is zero.
        totals.emplace_back(total, i);
    }
    // A safe suggestion goes before one of another tier. Within a tier the larger total comes
    // first, and stable_sort keeps the add order for equal totals; a safe 1 GB suggestion thus
    // precedes a review 5 GB one.
    std::stable_sort(totals.begin(), totals.end(), [&](const auto& a, const auto& b) {
        CleanupTier ta = suggestions_[a.second].tier, tb = suggestions_[b.second].tier;
        if (ta != tb)
            return ta == CleanupTier::safe;
        return a.first > b.first;
    });
    std::vector<CleanupSuggestion> ordered;
    ordered.reserve(suggestions_.size());
    // Moves out of suggestions_, leaving its entries moved-from.
    for (const auto& entry : totals)
        ordered.push_back(std::move(suggestions_[entry.second]));
    return ordered;
}

void Analysis::measureLinks() {
    // All items at once: what one frees may depend on another moving with it.
    std::vector<const FileNode*> nodes;
    for (const CleanupSuggestion& suggestion : suggestions_)
        for (const CleanupItem& item : suggestion.items)
            nodes.push_back(item.node.get());
    // The loop below walks the suggestions in the same order as the one above, so the running
    // index gives each item the entry at its own position.
    std::vector<FreedSpace::ItemRef> measured = FreedSpace::measure(nodes);
    size_t at = 0;
    for (CleanupSuggestion& suggestion : suggestions_)
        for (CleanupItem& item : suggestion.items)
            item.space = std::move(measured[at++]);
}

void Analysis::walk() {
    trash_ = TrashFolders::current(*layout_);
    // A tree rooted in a Trash yields nothing at all.
    if (trash_->holds(root_->path()))
        return;
    // Depth first, children in stored order, without recursion: trees can be very deep. One
    // path buffer follows the walk; a frame keeps the length of its parent's path in it.
    struct Frame {
        FileNode* node;
        // Length of the path buffer when the parent's children were pushed; the buffer is cut back
        // to it before this name is added.
        size_t parentLength;
        bool restores; // marks the end of an absolute node's subtree
    };
    std::string path = root_->path();
    std::vector<std::string> savedPaths;
    std::vector<Frame> stack;
    auto pushChildren = [&](FileNode* folder) {
        auto children = folder->children();
        // Only folders go on the stack, pushed last to first so they come off in stored order.
        for (size_t i = children.size(); i-- > 0;)
            if (children[i]->isDirectory())
                stack.push_back({children[i], path.size(), false});
    };
    pushChildren(root_.get());
    for (size_t visited = 0; !stack.empty(); ++visited) {
        // Checked on the first visit and on every 256th after it. A cancel leaves lists_ partly
        // filled, and run then returns nothing.
        if (isCancelled_ && visited % 256 == 0 && isCancelled_()) {
            cancelled_ = true;
            return;
        }
        Frame frame = stack.back();
        stack.pop_back();
        if (frame.restores) {
            path = std::move(savedPaths.back());
            savedPaths.pop_back();
            continue;
        }
        FileNode* node = frame.node;
        if (node->isAbsolute()) {
            // Carries its own path (trees made outside a scan): walk its subtree from there and
            // put the buffer back afterwards for its siblings.
            savedPaths.push_back(path);
            // The marker goes under the node's children, so it comes off only after the whole
            // subtree, when the path is put back for the siblings.
            stack.push_back({nullptr, 0, true});
            path = node->path();
        } else {
            // Example: with parentLength 8 for "/Users/a", the name "Library" gives
            // "/Users/a/Library". A root path of "/" gets no second slash, giving "/Users".
            path.resize(frame.parentLength);
            if (path.empty() || path.back() != '/')
                path.push_back('/');
            path.append(node->name());
        }
        if (test(node, path))
            pushChildren(node);
    }
}

// Rules are tried in order and the first that applies wins, so a "target" folder beside both
// Cargo.toml and pom.xml counts as a Cargo one. Every branch that applies returns false, even when
// it lists nothing, so nested matches such as node_modules inside node_modules are never listed on
// their own.
bool Analysis::test(FileNode* node, const std::string& path) {
    std::string_view name = node->name();
    // Trash folders are skipped with everything in them.
    if (TrashFolders::mayBeTrashName(name) && trash_->isTrashFolder(path))
        return false;
    if (name == "DerivedData" && startsWith(path, xcodePrefix_)) {
        lists_[derivedData].push_back({node, path});
        return false;
    }
    if (endsWith(name, "DeviceSupport") && startsWith(path, xcodePrefix_)) {
        lists_[deviceSupport].push_back({node, path});
        return false;
    }
    // Simulator caches are listed with the device support, not with the general caches.
    if (name == "Caches" && startsWith(path, simulatorPrefix_)) {
        lists_[deviceSupport].push_back({node, path});
        return false;
    }
    if (CleanupEngine::isCanonicalCachesOrLogs(path, *layout_)) {
        const std::string place = CleanupEngine::cachesPlace(path, *layout_);
        // cacheItems may give the folder itself or items in it; only the folder itself reuses the
        // walk's path.
        for (FileNode* item : CleanupEngine::cacheItems(node, path, *layout_))
            lists_[caches].push_back({item, item == node ? path : item->path(), place});
        return false;
    }
    if (name == ".build" && CleanupEngine::hasSibling(path, "Package.swift")) {
        lists_[swiftBuild].push_back({node, path});
        return false;
    }
    if (name == "target" && CleanupEngine::hasSibling(path, "Cargo.toml")) {
        lists_[cargoTarget].push_back({node, path});
        return false;
    }
    if (name == "target" && CleanupEngine::hasSibling(path, "pom.xml")) {
        lists_[mavenTarget].push_back({node, path});
        return false;
    }
    if (name == "build" && (CleanupEngine::hasSibling(path, "build.gradle") ||
                            CleanupEngine::hasSibling(path, "build.gradle.kts"))) {
        lists_[gradleBuild].push_back({node, path});
        return false;
    }
    if (name == "__pycache__") {
        // Bytecode under the system's own folders is not listed, and the walk still does not go
        // below it.
        bool system = std::any_of(systemPrefixes_.begin(), systemPrefixes_.end(),
                                  [&](const std::string& p) { return startsWith(path, p); });
        if (!system)
            lists_[pycache].push_back({node, path});
        return false;
    }
    if (name == "node_modules") {
        if (CleanupEngine::hasSibling(path, "package.json") &&
            CleanupEngine::isProjectNodeModules(path))
            listIfInactive(nodeModules, activeNodeModules_, node, path);
        return false;
    }
    if (name == "Pods" && CleanupEngine::hasSibling(path, "Podfile")) {
        listIfInactive(pods, activePods_, node, path);
        return false;
    }
    if (CleanupEngine::isVirtualEnv(name, path)) {
        listIfInactive(virtualEnvs, activeVirtualEnvs_, node, path);
        return false;
    }
    // Application bundles are never walked into; only those in the system or user Applications
    // folder are tested for use.
    if (mayBeApp(*node) && node->isApp()) {
        if (startsWith(path, systemAppsPrefix_) || startsWith(path, userAppsPrefix_))
            testApplication(node, path);
        return false;
    }
    return true;
}

void Analysis::listIfInactive(Kind kind, size_t& counter, FileNode* node, const std::string& path) {
    // Nothing to get back, or nothing the scan could read (its size is unknown, not zero). A
    // folder whose files are all counted at another link holds them all the same: what its
    // card frees is measured with the others.
    if (node->size() == 0 && !node->holdsLinks())
        return;
    // Example with the 90-day window: a repository last active 30 days ago has its folder counted
    // as active and not listed. One active 120 days ago, or with no activity found, is listed.
    if (excludeActiveGit_) {
        if (auto activity = CleanupEngine::repoLastActivity(path);
            activity && CleanupEngine::daysSince(*activity, now_) < activeRepoDays_) {
            ++counter;
            return;
        }
    }
    lists_[kind].push_back({node, path});
}

void Analysis::testApplication(FileNode* node, const std::string& path) {
    auto lastUse = CleanupEngine::appLastUsed(path, *metadata_);
    using State = AppMetadataProvider::LastUse::State;
    // Example with the 30-day window: an application last used 45 days ago is listed as unused,
    // and one used 10 days ago is not listed. A never-used application counts from its install
    // date and is left out when that date is unknown.
    switch (lastUse.state) {
    case State::used:
        if (CleanupEngine::daysSince(lastUse.date, now_) >= unusedAppDays_)
            lists_[unusedApps].push_back({node, path});
        break;
    case State::neverUsed:
        if (auto added = CleanupEngine::appInstallDate(path, *metadata_);
            added && CleanupEngine::daysSince(*added, now_) >= unusedAppDays_)
            lists_[neverOpenedApps].push_back({node, path});
        break;
    case State::unknown:
        // Without a usage record nothing says the application was never opened.
        break;
    }
}

// Items whose path is in the exclusions are skipped; when none remain, nothing is added and the
// call returns false.
bool Analysis::add(Kind kind, LocalText title, LocalText detail) {
    std::vector<CleanupItem> items;
    for (const Match& match : lists_[kind]) {
        if (exclusions_.contains(match.path))
            continue;
        if (!applications_)
            applications_ = std::make_unique<ApplicationLookup>(*layout_);
        auto identity = CleanupEngine::identity(*match.node, match.path, *layout_, *applications_);
        CleanupItem item;
        // Each item and each suggestion gets a fresh random id, so ids differ from one analysis to
        // the next.
        item.id = QUuid::createUuid();
        item.node = refInTree(root_, match.node);
        item.displayName = identity.displayName ? *identity.displayName : match.node->displayName();
        // The icon comes from the identity, else from the package's own path; a plain folder gets
        // neither.
        if (identity.iconPath)
            item.iconPath = identity.iconPath;
        else if (match.node->isPackage())
            item.iconPath = match.path;
        items.push_back(std::move(item));
    }
    if (items.empty())
        return false;
    const Rule& rule = kRules[kind];
    suggestions_.push_back({QUuid::createUuid(), std::move(title), std::move(detail),
                            QString::fromUtf8(rule.symbol), rule.tier, std::move(items)});
    return true;
}

void Analysis::addDependencyDirs(Kind kind, int64_t excluded) {
    if (lists_[kind].empty())
        return;
    const Rule& rule = kRules[kind];
    // The note on active projects is appended only when at least one was passed over.
    LocalText detail = LocalText::built([key = rule.detail, excluded] {
        QString text = L(key);
        if (excluded >= 1)
            text += Lfn("·%lld 个近期活跃项目已自动排除", {excluded});
        return text;
    });
    // The empty title is replaced below once the item count after exclusions is known: 5 folders
    // found with 2 excluded give a title counting 3.
    if (!add(kind, LocalText(), std::move(detail)))
        return;
    // The title counts what is listed: ignored folders are not.
    CleanupSuggestion& suggestion = suggestions_.back();
    suggestion.title = LocalText::built(
        [key = rule.title, count = qint64(suggestion.items.size())] { return Lfn(key, {count}); });
    suggestion.countedTitleKey = rule.title;
    suggestion.countedPartKey = rule.partTitle;
}

QStringList Analysis::appNames(const std::vector<Match>& apps) const {
    QStringList names;
    // At most three, in walk order; remove takes out every ".app" in the name, case-sensitively.
    for (size_t i = 0; i < apps.size() && i < 3; ++i)
        names << apps[i].node->displayName().remove(".app");
    return names;
}

LocalText Analysis::cachesDetail() const {
    QStringList places;
    for (const Match& match : lists_[caches])
        if (!exclusions_.contains(match.path)) {
            QString place = Formatting::tildePath(match.place, layout_->home);
            if (!places.contains(place))
                places << place;
        }
    // The user's own folders first, then the patterns of the applications' ones.
    std::stable_partition(places.begin(), places.end(),
                          [](const QString& place) { return !place.contains(u'*'); });
    return LocalText::built(
        [key = kRules[caches].detail, places] { return Lf(key, {places.join(L("、"))}); });
}

} // namespace

std::vector<CleanupSuggestion> CleanupEngine::analyze(const NodeRef& root,
                                                      const std::set<std::string>& exclusions,
                                                      const Options& options) {
    // A null root gives no suggestions.
    if (!root)
        return {};
    // The Analysis is a temporary, so its references to root and exclusions stay valid through
    // run.
    return Analysis(root, exclusions, options).run();
}

std::vector<CleanupSuggestion> CleanupEngine::analyze(const NodeRef& root,
                                                      const std::set<std::string>& exclusions) {
    // Reads the day windows and the active-repository switch from the saved preferences on each
    // call.
    return analyze(root, exclusions, Options::fromPreferences());
}

std::vector<QString> CleanupEngine::symbols() {
    std::vector<QString> out;
    // One symbol per rule, in Kind order.
    for (const Rule& rule : kRules)
        out.push_back(QString::fromUtf8(rule.symbol));
    return out;
}

CleanupEngine::Options CleanupEngine::Options::fromPreferences() {
    Options options;
    // A missing or non-numeric window reads as 0, which the analysis turns into its default.
    options.activeRepoDays = Pref::integerValue(Pref::activeRepoDays);
    options.unusedAppDays = Pref::integerValue(Pref::unusedAppDays);
    options.excludeActiveGit = Pref::cleanupExcludeActiveGit();
    return options;
}

} // namespace sorvek
