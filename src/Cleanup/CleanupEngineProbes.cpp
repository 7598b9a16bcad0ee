/*
 * Answers the engine's small questions about one path or node: whether a folder is a canonical
 * caches or logs place and which children it stands for, how long ago the enclosing
 * version-controlled project or an application was last active, whether a node_modules or
 * virtual-environment folder belongs to a project, and what name and icon to show for a simulator
 * device or cached application. Path arithmetic goes through parentPath and joinPath, and
 * file-system checks go through LongPath::stat, so a missing entry yields false or nothing.
 */
#include "Cleanup/CleanupEngine.h"

#include "Platform/ApplicationLookup.h"
#include "Platform/LongPath.h"
#include "Platform/PropertyList.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Utilities/TextSplit.h"

#include <QDateTime>

#include <array>
#include <sys/stat.h>

namespace sorvek {

namespace {

// The path without its last component; "/" stays "/".
std::string parentPath(std::string_view path) {
    // Trailing slashes are dropped first so "/a/b/" gives "/a", like "/a/b"; the size > 1 guard
    // keeps a lone "/".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    // A name with no slash comes back unchanged, which repoLastActivity's up == folder test treats
    // as the top.
    if (slash == std::string_view::npos)
        return std::string(path);
    // For "/a" the slash is at index 0, so the parent is "/" rather than an empty string.
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // A separator is added only when missing, so "/" and ".git" give "/.git", not "//.git".
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

// Deep project folders have paths beyond PATH_MAX: looked up in pieces.
bool exists(const std::string& path) {
    struct stat st {};
    return LongPath::stat(path, st);
}

// The entry's own modification date (a link is not followed).
std::optional<Date> modificationDate(const std::string& path) {
    struct stat st {};
    if (!LongPath::stat(path, st, false))
        return std::nullopt;
    // Seconds and nanoseconds are merged into one count, e.g. 12 s and 500 ns give 12'000'000'500.
    return dateFromUnixNanoseconds(int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
}

// Fragments marking a node_modules folder as belonging to a version manager, package store, editor
// or application area rather than a project; entries ending in '/' match only where something
// follows the folder name.
constexpr std::array<std::string_view, 15> kToolOwnedNodeModules = {
    "/lib/node_modules",
    "/.nvm/",
    "/.volta/",
    "/.fnm/",
    "/.asdf/",
    "/.npm/",
    "/.pnpm-store/",
    "/Library/pnpm/",
    "/.yarn/",
    "/.config/yarn/",
    "/.vscode/",
    "/.vscode-insiders/",
    "/.cursor/",
    "/.windsurf/",
    "/Library/Application Support/"};

constexpr std::array<std::string_view, 4> kVirtualEnvNames = {"venv", ".venv", "env", "virtualenv"};

constexpr int kMaxRepoSearchFolders = 40;

} // namespace

const std::set<std::string, std::less<>>& CleanupEngine::protectedCacheNames() {
    // Built once on first call; std::less<> allows lookup by string_view without building a
    // std::string.
    static const std::set<std::string, std::less<>> names{"CloudKit", "com.apple.bird"};
    return names;
}

std::optional<Date> CleanupEngine::repoLastActivity(std::string_view itemPath) {
    // The search starts at the parent, so for "/a/repo" the first check is "/a/.git", not
    // "/a/repo/.git".
    std::string folder = parentPath(itemPath);
    for (int tested = 0; tested < kMaxRepoSearchFolders; ++tested) {
        std::string git = joinPath(folder, ".git");
        if (exists(git)) {
            // The first of logs/HEAD and HEAD with a readable date answers; failing both, the .git
            // entry's own date is used.
            for (const char* inside : {"/logs/HEAD", "/HEAD"})
                if (auto date = modificationDate(git + inside))
                    return date;
            return modificationDate(git);
        }
        std::string up = parentPath(folder);
        // Stops at the root, since parentPath("/") is "/". E.g. "/a/b/c" checks "/a/b", "/a", "/"
        // and then ends with nothing.
        if (up == folder)
            break;
        folder = std::move(up);
    }
    return std::nullopt;
}

AppMetadataProvider::LastUse CleanupEngine::appLastUsed(const std::string& bundlePath,
                                                        const AppMetadataProvider& metadata) {
    return metadata.lastUsed(bundlePath);
}

std::optional<Date> CleanupEngine::appInstallDate(const std::string& bundlePath,
                                                  const AppMetadataProvider& metadata) {
    return metadata.dateAdded(bundlePath);
}

int64_t CleanupEngine::daysSince(Date date, Date now) {
    // Completed days as a calendar counts them: whole local dates apart, less one when the
    // time of day has not come round yet.
    auto split = [](Date d) {
        // Floors to milliseconds for QDateTime and keeps the rest: ns = -1 gives ms = -1 and subMs
        // = 999'999, never negative.
        int64_t ns = unixNanoseconds(d);
        int64_t ms = ns / 1'000'000 - (ns % 1'000'000 < 0 ? 1 : 0);
        int64_t subMs = ns - ms * 1'000'000;
        QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
        // Time of day in nanoseconds, so two times within one millisecond still compare correctly.
        int64_t timeOfDay = int64_t(local.time().msecsSinceStartOfDay()) * 1'000'000 + subMs;
        return std::pair{local.date(), timeOfDay};
    };
    auto [fromDay, fromTime] = split(date);
    auto [toDay, toTime] = split(now);
    int64_t days = fromDay.daysTo(toDay);
    // From 23:00 on day 1 to 01:00 on day 2 is one date apart, but the time has not come round, so
    // 0. Mirrored for the future: now at 23:00 on day 1 and a date at 01:00 on day 3 gives -2 + 1
    // = -1.
    if (days > 0 && toTime < fromTime)
        --days;
    else if (days < 0 && toTime > fromTime)
        ++days;
    return days;
}

bool CleanupEngine::isCanonicalCachesOrLogs(std::string_view path, const PlatformLayout& layout) {
    const std::string& home = layout.home;
    // Exact string matches only; a trailing slash or another spelling of the folder is not
    // recognised.
    if (path == home + "/Library/Caches" || path == home + "/Library/Logs" ||
        path == layout.xdgCacheHome)
        return true;
    std::string containers = home + "/Library/Containers/";
    if (startsWith(path, containers)) {
        // The rest must be exactly id/Data/Library/Caches or id/Data/Library/Logs; a subfolder
        // gives five pieces and fails.
        auto pieces = splitNonEmpty(path.substr(containers.size()), '/');
        return pieces.size() == 4 && pieces[1] == "Data" && pieces[2] == "Library" &&
               (pieces[3] == "Caches" || pieces[3] == "Logs");
    }
    // A sandboxed (Flatpak) application's own cache folder stands with the containers'.
    std::string sandboxes = home + "/.var/app/";
    if (startsWith(path, sandboxes)) {
        auto pieces = splitNonEmpty(path.substr(sandboxes.size()), '/');
        return pieces.size() == 2 && pieces[1] == "cache";
    }
    return false;
}

std::string CleanupEngine::cachesPlace(std::string_view path, const PlatformLayout& layout) {
    if (path == layout.xdgCacheHome)
        return layout.xdgCacheHome;
    for (std::string prefix : {layout.home + "/Library/Containers/", layout.home + "/.var/app/"}) {
        if (!startsWith(path, prefix))
            continue;
        std::string_view rest = path.substr(prefix.size());
        const size_t slash = rest.find('/');
        if (slash != std::string_view::npos)
            return prefix + "*" + std::string(rest.substr(slash));
    }
    return std::string(path);
}

std::vector<FileNode*> CleanupEngine::cacheItems(FileNode* node, std::string_view nodePath,
                                                 const PlatformLayout& layout) {
    const std::string& home = layout.home;
    // Any other canonical folder is offered whole, as a one-element list.
    if (nodePath != home + "/Library/Caches" && nodePath != home + "/Library/Logs" &&
        nodePath != layout.xdgCacheHome)
        return {node};
    std::vector<FileNode*> items;
    const auto& protectedNames = protectedCacheNames();
    for (FileNode* child : node->children()) {
        // An empty folder, or one holding only aggregate or protected entries, gives an empty
        // list.
        if (child->isAggregate() || protectedNames.contains(child->name()))
            continue;
        items.push_back(child);
    }
    return items;
}

bool CleanupEngine::hasSibling(std::string_view nodePath, std::string_view name) {
    return exists(joinPath(parentPath(nodePath), name));
}

bool CleanupEngine::isProjectNodeModules(std::string_view path) {
    // Plain substring match anywhere: "/home/u/.npm/x/node_modules" contains "/.npm/" and is
    // tool-owned.
    for (std::string_view fragment : kToolOwnedNodeModules)
        if (path.find(fragment) != std::string_view::npos)
            return false;
    return true;
}

bool CleanupEngine::isVirtualEnv(std::string_view name, std::string_view path) {
    // The name must match exactly, then pyvenv.cfg must exist inside path, so a plain folder
    // called env fails.
    if (std::find(kVirtualEnvNames.begin(), kVirtualEnvNames.end(), name) == kVirtualEnvNames.end())
        return false;
    return exists(joinPath(path, "pyvenv.cfg"));
}

QString CleanupEngine::simulatorRuntimeLabel(std::string_view runtime) {
    // "a.b.X-1-2" gives label "X" and version pieces "1" and "2" joined with a dot, each through
    // Formatting::displayName; with no dash only the label is returned.
    auto dotted = splitNonEmpty(runtime, '.');
    if (dotted.empty())
        return {};
    auto dashed = splitNonEmpty(dotted.back(), '-');
    if (dashed.empty())
        return {};
    QString label = Formatting::displayName(dashed.front());
    if (dashed.size() == 1)
        return label;
    QStringList version;
    for (size_t i = 1; i < dashed.size(); ++i)
        version << Formatting::displayName(dashed[i]);
    return label + " " + version.join('.');
}

CleanupEngine::ItemIdentity CleanupEngine::identity(const FileNode& node, std::string_view nodePath,
                                                    const PlatformLayout& layout,
                                                    ApplicationLookup& applications) {
    std::string devices = layout.home + "/Library/Developer/CoreSimulator/Devices/";
    // The first piece below Devices is the device folder whose device.plist supplies the name and
    // runtime; a missing piece, file or name gives an empty identity.
    if (startsWith(nodePath, devices)) {
        auto pieces = splitNonEmpty(nodePath.substr(devices.size()), '/');
        if (pieces.empty())
            return {};
        auto plist =
            PropertyList::readFile(devices + std::string(pieces.front()) + "/device.plist");
        if (!plist)
            return {};
        auto name = plist->string("name");
        if (!name)
            return {};
        // A missing runtime becomes "", giving an empty label, so the shorter form without a
        // runtime is used.
        QString runtime = simulatorRuntimeLabel(plist->string("runtime").value_or(""));
        if (!runtime.isEmpty())
            return {Lf("%@（%@）模拟器缓存", {Formatting::displayName(*name), runtime}),
                    std::nullopt};
        return {Lf("%@ 模拟器缓存", {Formatting::displayName(*name)}), std::nullopt};
    }
    std::string_view name = node.name();
    bool inUserCaches = startsWith(nodePath, layout.home + "/Library/Caches/") ||
                        startsWith(nodePath, layout.xdgCacheHome + "/");
    // Only cache entries with a dot not in first place are looked up, e.g. "com.x.y" but not
    // ".cache" or "fonts"; the icon path is the application's path.
    if (inUserCaches && name.find('.') != std::string_view::npos && name.front() != '.') {
        auto app = applications.find(name);
        if (!app)
            return {};
        return {app->name + "（" + Formatting::displayName(name) + "）", app->path};
    }
    return {};
}

} // namespace sorvek
