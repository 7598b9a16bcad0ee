#pragma once

#include "Models/AppUninstallPlan.h"

#include <QFuture>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// Finds an application's uninstall plan: its leftovers under the user's Library folder and its
// background items. Plans are built on a pool of at most four threads and cached by bundle
// path until invalidated.
class AppLeftovers {
public:
    // The cached plan at once; otherwise queued. When its turn comes, isStale() is asked once:
    // true gives the empty plan (nothing scanned or cached), false scans.
    static QFuture<AppUninstallPlan> plan(const std::string& bundlePath,
                                          std::function<bool()> isStale);
    static std::optional<AppUninstallPlan> cached(const std::string& bundlePath);
    // Builds the plan on the calling thread and caches it.
    static AppUninstallPlan scan(const std::string& bundlePath);
    static void invalidate(const std::string& bundlePath);
    // Waits until no plan is queued or being built (tests, and the end of the process, so that
    // no scan runs into the destruction of what it uses).
    static void waitForQueue();

    static bool isPlausibleBundleID(std::string_view text);
    static std::vector<std::string> candidatePaths(const std::optional<std::string>& bundleID,
                                                   std::string_view appName, std::string_view home);
    // Background folders come from the current platform layout; home is the user's.
    static std::vector<AppBackgroundItem>
    backgroundItems(const std::optional<std::string>& bundleID, std::string_view appPath,
                    std::string_view home);

    static constexpr int64_t kSizingEntryLimit = 200'000;
    // Allocated bytes of the regular files below a folder, from at most `entryLimit` entries;
    // symbolic links are never followed.
    static int64_t directorySize(const std::string& path, int64_t entryLimit = kSizingEntryLimit);

private:
    static std::optional<AppLeftover> describe(const std::string& path);
    static std::vector<std::string> groupContainers(std::string_view bundleID,
                                                    std::string_view library);
    static bool referencesApp(const std::string& plistPath, std::string_view bundleID,
                              std::string_view appPath);
};

} // namespace sorvek
