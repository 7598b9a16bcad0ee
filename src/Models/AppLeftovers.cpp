/*
 * Builds the uninstall plan for an application bundle: leftover files in the user's Library and
 * the background items that would outlive the app. plan() answers from a per-bundle-path cache or
 * queues scan() on a small low-priority pool. scan() reads the bundle identifier, derives
 * candidate paths from it and from the bundle's file name, and describes each one that exists with
 * its size. It sorts the leftovers largest first, then collects launch agents, daemons and
 * privileged helpers. A plan stays cached until invalidate() erases its path.
 */
#include "Models/AppLeftovers.h"

#include "Platform/AppBundle.h"
#include "Platform/DirectoryListing.h"
#include "Platform/FileIdentity.h"
#include "Platform/PlatformLayout.h"
#include "Platform/PropertyList.h"
#include "Utilities/L10n.h"
#include "Utilities/PoolsAtExit.h"
#include "Utilities/RunOnPool.h"
#include "Utilities/SharedCache.h"
#include "Utilities/TextSplit.h"

#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

// Filled only by scan(); the empty plan returned for a stale request is never stored.
SharedCache<std::string, AppUninstallPlan>& planCache() {
    // Never destroyed: pool jobs may still use it while the process exits.
    static auto* instance = new SharedCache<std::string, AppUninstallPlan>;
    return *instance;
}

// At most four scans run at once, at low thread priority.
QThreadPool& queue() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setObjectName("app.sorvek.app-leftovers");
        p->setMaxThreadCount(4);
        p->setThreadPriority(QThread::LowPriority);
        return PoolsAtExit::add(p);
    }();
    return *pool;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Trailing slashes are dropped first, so "/Apps/Foo.app/" gives "Foo.app"; a path with no slash
// comes back whole.
std::string lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A dot at position 0 is not an extension, so ".hidden" stays whole, while "My.App.app" gives
// "My.App".
std::string withoutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name;
}

// Counts graphemes of the UTF-8 name, so the three-character minimum below counts what a user
// sees, not bytes.
qsizetype characterCount(std::string_view text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               QString::fromUtf8(text.data(), qsizetype(text.size())));
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

} // namespace

// The empty label is reached only for a value outside the three kinds.
QString AppBackgroundItem::label(Kind kind) {
    switch (kind) {
    case Kind::loginAgent:
        return L("登录代理");
    case Kind::daemon:
        return L("系统守护进程");
    case Kind::privilegedHelper:
        return L("特权助手");
    }
    return {};
}

// isStale is called on the pool thread when the job starts; if it returns true the job returns an
// empty plan without scanning or caching.
QFuture<AppUninstallPlan> AppLeftovers::plan(const std::string& bundlePath,
                                             std::function<bool()> isStale) {
    if (auto hit = cached(bundlePath))
        return QtFuture::makeReadyFuture(*hit);
    return runOnPool(queue(), [bundlePath, isStale = std::move(isStale)] {
        // Asked once, when the turn comes; a scan that has started runs to its end.
        return isStale && isStale() ? AppUninstallPlan::empty() : scan(bundlePath);
    });
}

std::optional<AppUninstallPlan> AppLeftovers::cached(const std::string& bundlePath) {
    return planCache().find(bundlePath);
}

void AppLeftovers::invalidate(const std::string& bundlePath) {
    planCache().erase(bundlePath);
}

// Blocks the caller until every queued and running scan has finished.
void AppLeftovers::waitForQueue() {
    queue().waitForDone();
}

// A bundle that cannot be opened still gets the name-based candidates, but no identifier paths and
// no background items. Every leftover shares one start time, taken before any path is examined.
AppUninstallPlan AppLeftovers::scan(const std::string& bundlePath) {
    if (auto hit = cached(bundlePath))
        return *hit;
    std::optional<std::string> bundleID;
    if (auto bundle = AppBundle::open(bundlePath))
        bundleID = bundle->bundleIdentifier();
    std::string appName = withoutExtension(lastComponent(bundlePath));
    std::string home = PlatformLayout::current()->home;

    AppUninstallPlan plan;
    std::set<std::string> seen;
    const Date started = FileIdentity::clockNow();
    for (const std::string& path : candidatePaths(bundleID, appName, home)) {
        // Repeats arise when, for instance, the app name equals the bundle ID, so a name folder
        // and an ID folder are the same path.
        if (!seen.insert(path).second)
            continue;
        if (auto leftover = describe(path)) {
            leftover->scanStarted = started;
            plan.leftovers.push_back(std::move(*leftover));
        }
    }
    // Largest first; stable_sort keeps candidate order among equal sizes.
    std::stable_sort(plan.leftovers.begin(), plan.leftovers.end(),
                     [](const AppLeftover& a, const AppLeftover& b) { return a.size > b.size; });
    plan.backgroundItems = backgroundItems(bundleID, bundlePath, home);

    planCache().insert(bundlePath, plan);
    return plan;
}

// Needs two or more non-empty dot-separated pieces and no slash: "com.example.App" passes; "App",
// ".com.x", "com..x", "a.b." and "" fail.
bool AppLeftovers::isPlausibleBundleID(std::string_view text) {
    if (text.find('/') != std::string_view::npos)
        return false;
    size_t pieces = 0;
    size_t start = 0;
    for (;;) {
        size_t dot = text.find('.', start);
        size_t end = dot == std::string_view::npos ? text.size() : dot;
        if (end == start)
            return false;
        ++pieces;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return pieces >= 2;
}

std::vector<std::string> AppLeftovers::candidatePaths(const std::optional<std::string>& bundleID,
                                                      std::string_view appName,
                                                      std::string_view home) {
    std::string library = std::string(home) + "/Library";
    std::vector<std::string> paths;
    // Each % becomes the ID: "/Preferences/%.plist" with "com.example.App" gives
    // "<home>/Library/Preferences/com.example.App.plist".
    if (bundleID && isPlausibleBundleID(*bundleID)) {
        const std::string& id = *bundleID;
        for (const char* pattern :
             {"/Application Support/%", "/Caches/%", "/Preferences/%.plist", "/Containers/%",
              "/Saved Application State/%.savedState", "/Logs/%", "/HTTPStorages/%",
              "/HTTPStorages/%.binarycookies", "/WebKit/%", "/Cookies/%.binarycookies",
              "/Application Scripts/%"}) {
            std::string path = library;
            for (const char* c = pattern; *c; ++c) {
                if (*c == '%')
                    path.append(id);
                else
                    path.push_back(*c);
            }
            paths.push_back(std::move(path));
        }
        for (std::string& group : groupContainers(id, library))
            paths.push_back(std::move(group));
    }
    // Short, hidden or slash-bearing names add no name folders. The length test runs first, so
    // front() never sees an empty name.
    if (characterCount(appName) >= 3 && appName.find('/') == std::string_view::npos &&
        appName.front() != '.') {
        for (const char* folder : {"/Application Support/", "/Caches/", "/Logs/"})
            paths.push_back(library + folder + std::string(appName));
    }
    return paths;
}

// Matches "group.<id>" exactly or any name ending in ".<id>", such as "ABC.<id>"; a missing or
// unreadable folder gives none.
std::vector<std::string> AppLeftovers::groupContainers(std::string_view bundleID,
                                                       std::string_view library) {
    std::string folder = std::string(library) + "/Group Containers";
    std::vector<std::string> paths;
    auto names = DirectoryListing::sortedNames(folder);
    if (!names)
        return paths;
    std::string exact = "group." + std::string(bundleID);
    std::string suffix = "." + std::string(bundleID);
    for (const std::string& name : *names)
        if (name == exact || endsWith(name, suffix))
            paths.push_back(folder + "/" + name);
    return paths;
}

// Uses lstat, so a symlink is reported as itself and never followed; a missing path gives nothing.
// Sizes count allocated 512-byte blocks, not file length.
std::optional<AppLeftover> AppLeftovers::describe(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    AppLeftover leftover;
    leftover.url = path;
    leftover.isDirectory = S_ISDIR(st.st_mode);
    leftover.isSymlink = S_ISLNK(st.st_mode);
    leftover.fileID = uint64_t(st.st_ino);
    leftover.device = uint64_t(st.st_dev);
    leftover.modificationDate =
        dateFromUnixNanoseconds(int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
    leftover.size = leftover.isDirectory ? directorySize(path) : int64_t(st.st_blocks) * 512;
    return leftover;
}

// Walks depth-first with an explicit stack, summing the allocated blocks of regular files only;
// links are never followed and unreadable folders are skipped. Once more than entryLimit entries
// (not counting . and ..) have been seen, it returns the total so far, so a huge tree gives an
// undercount instead of a long walk.
int64_t AppLeftovers::directorySize(const std::string& path, int64_t entryLimit) {
    int64_t total = 0;
    int64_t examined = 0;
    std::vector<std::string> pending{path};
    while (!pending.empty()) {
        std::string folder = std::move(pending.back());
        pending.pop_back();
        // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered.
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        std::vector<std::string> subfolders;
        while (dirent* entry = ::readdir(dir)) {
            std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            if (++examined > entryLimit) {
                ::closedir(dir);
                return total;
            }
            struct stat st {};
            // Entries that vanish between readdir and fstatat are skipped.
            if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISREG(st.st_mode))
                total += int64_t(st.st_blocks) * 512;
            else if (S_ISDIR(st.st_mode))
                subfolders.push_back(folder + "/" + std::string(name));
        }
        ::closedir(dir);
        // Pushed in reverse so that subfolders are popped, and walked, in listing order.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            pending.push_back(std::move(*it));
    }
    return total;
}

std::vector<AppBackgroundItem>
AppLeftovers::backgroundItems(const std::optional<std::string>& bundleID, std::string_view appPath,
                              std::string_view home) {
    std::vector<AppBackgroundItem> items;
    if (!bundleID || !isPlausibleBundleID(*bundleID))
        return items;
    const std::string& id = *bundleID;
    auto layout = PlatformLayout::current();
    using Kind = AppBackgroundItem::Kind;
    const std::pair<std::string, Kind> folders[] = {
        {std::string(home) + "/Library/LaunchAgents", Kind::loginAgent},
        {layout->inSystem("/Library/LaunchAgents"), Kind::loginAgent},
        {layout->inSystem("/Library/LaunchDaemons"), Kind::daemon},
    };
    for (const auto& [folder, kind] : folders) {
        auto names = DirectoryListing::sortedNames(folder);
        if (!names)
            continue;
        for (const std::string& name : *names) {
            if (!endsWith(name, ".plist"))
                continue;
            std::string path = folder + "/" + name;
            // The name is tested first, so a plist is read only when its name does not already
            // match.
            if (startsWith(name, id) || referencesApp(path, id, appPath))
                items.push_back({path, kind});
        }
    }
    std::string helpers = layout->inSystem("/Library/PrivilegedHelperTools");
    if (auto names = DirectoryListing::sortedNames(helpers)) {
        for (const std::string& name : *names)
            if (startsWith(name, id))
                items.push_back({helpers + "/" + name, Kind::privilegedHelper});
    }
    return items;
}

// A Label equal to the ID or starting with "<id>." counts. Otherwise Program and each
// ProgramArguments entry are tested for a path inside the bundle.
bool AppLeftovers::referencesApp(const std::string& plistPath, std::string_view bundleID,
                                 std::string_view appPath) {
    auto plist = PropertyList::readFile(plistPath);
    // An unreadable file or a root that is not a dictionary references nothing.
    if (!plist || !plist->isDictionary())
        return false;
    std::string id(bundleID);
    if (auto label = plist->string("Label");
        label && (*label == id || startsWith(*label, id + ".")))
        return true;
    std::vector<std::string> programs;
    if (auto program = plist->string("Program"))
        programs.push_back(std::move(*program));
    if (auto arguments = plist->strings("ProgramArguments"))
        programs.insert(programs.end(), arguments->begin(), arguments->end());
    // The added slash keeps "/Apps/Foo.app" from matching a program under "/Apps/Foo.app2/".
    std::string inside = std::string(appPath) + "/";
    return std::any_of(programs.begin(), programs.end(),
                       [&](const std::string& p) { return startsWith(p, inside); });
}

} // namespace sorvek
