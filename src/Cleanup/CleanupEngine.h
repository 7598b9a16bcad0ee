#pragma once

#include "Models/CleanupSuggestion.h"
#include "Models/FileNode.h"
#include "Platform/AppMetadataProvider.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/Date.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

class ApplicationLookup;

// Turns a scanned tree into tiered cleanup suggestions. Stateless: every call reads its inputs
// afresh. Reads the tree only; the caller holds read access to it. Blocks on small file-system
// reads, so run it off the main thread.
class CleanupEngine {
public:
    // The preference values and places one analysis uses.
    struct Options {
        int64_t activeRepoDays = 90; // 0 or below: 90
        int64_t unusedAppDays = 30;  // 0 or below: 30
        bool excludeActiveGit = true;
        std::shared_ptr<const PlatformLayout> layout;        // null: PlatformLayout::current()
        std::shared_ptr<const AppMetadataProvider> metadata; // null: AppMetadataProvider::current()
        std::optional<Date> now;                             // null: the clock
        // Asked now and then while the tree is walked; once it answers true the analysis ends
        // early and answers nothing. Null: never.
        std::function<bool()> isCancelled;

        // The user's "pref.activeRepoDays", "pref.unusedAppDays" and "pref.excludeActiveGit",
        // read now; the current layout, metadata provider and clock.
        static Options fromPreferences();
    };

    // Suggestions for the folders below root (root itself is never matched), items whose path
    // is in exclusions left out; safe before review, then by total size, largest first.
    static std::vector<CleanupSuggestion>
    analyze(const NodeRef& root, const std::set<std::string>& exclusions, const Options& options);
    // With the preferences as they are now (Options::fromPreferences()).
    static std::vector<CleanupSuggestion> analyze(const NodeRef& root,
                                                  const std::set<std::string>& exclusions);

    // The symbol of every kind of suggestion.
    static std::vector<QString> symbols();

    // Probes. None throws; each answers false, nothing or empty when it cannot tell.

    struct ItemIdentity {
        std::optional<QString> displayName;
        std::optional<std::string> iconPath;
        bool isEmpty() const { return !displayName && !iconPath; }
    };

    // Names inside the caches and logs folders that are never offered.
    static const std::set<std::string, std::less<>>& protectedCacheNames();

    // Last activity of the nearest version-controlled project holding the item (its parent
    // first, at most 40 folders up).
    static std::optional<Date> repoLastActivity(std::string_view itemPath);
    static AppMetadataProvider::LastUse appLastUsed(const std::string& bundlePath,
                                                    const AppMetadataProvider& metadata);
    static std::optional<Date> appInstallDate(const std::string& bundlePath,
                                              const AppMetadataProvider& metadata);
    // Whole calendar days from date to now (completed days, local calendar); negative for a
    // date in the future.
    static int64_t daysSince(Date date, Date now);
    static int64_t daysSince(Date date) { return daysSince(date, dateNow()); }
    // The user's caches or logs folder, an application container's, a sandboxed application's
    // cache folder, or the XDG caches folder.
    static bool isCanonicalCachesOrLogs(std::string_view path, const PlatformLayout& layout);
    // How the caches detail names a canonical folder: the folder itself, or for an application
    // container's or sandbox's folder the pattern of them all ("…/.var/app/*/cache").
    static std::string cachesPlace(std::string_view path, const PlatformLayout& layout);
    // The items a canonical folder stands for: the children of the user's own caches and logs
    // folders (never the folders themselves), any other folder as a whole.
    static std::vector<FileNode*> cacheItems(FileNode* node, std::string_view nodePath,
                                             const PlatformLayout& layout);
    // Whether an entry called `name` exists beside the node at nodePath (links followed).
    static bool hasSibling(std::string_view nodePath, std::string_view name);
    static bool isProjectNodeModules(std::string_view path);
    static bool isVirtualEnv(std::string_view name, std::string_view path);
    static QString simulatorRuntimeLabel(std::string_view runtime);
    static ItemIdentity identity(const FileNode& node, std::string_view nodePath,
                                 const PlatformLayout& layout, ApplicationLookup& applications);
};

} // namespace sorvek
