/*
 * Sorts application bundles by purpose and reads their last-use dates. purpose matches the
 * lowercased name against four keyword lists in a fixed order, then falls back to the bundle's
 * declared category. info joins that with the date from the platform metadata provider. infoMap
 * spreads the nodes over worker threads that take indexes from one atomic counter. They look each
 * path up in a process-wide cache and gather the results under a mutex.
 */
#include "Models/AppMetadata.h"

#include "Platform/AppBundle.h"
#include "Platform/AppMetadataProvider.h"
#include "Utilities/Formatting.h"
#include "Utilities/SharedCache.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace sorvek {

namespace {

SharedCache<std::string, AppInfo>& infoCache() {
    // Never destroyed: pool jobs may still use it while the process exits.
    static auto* instance = new SharedCache<std::string, AppInfo>;
    return *instance;
}

const std::vector<const char*> kBrowserNames = {"safari", "chrome", "chromium", "firefox", "edge",
                                                "arc",    "brave",  "opera",    "vivaldi"};
const std::vector<const char*> kCommsNames = {
    "wechat", "weixin", "slack",  "telegram", "discord", "messages", "zoom", "teams",   "whatsapp",
    "qq",     "lark",   "feishu", "skype",    "outlook", "signal",   "line", "dingtalk"};
const std::vector<const char*> kDevNames = {
    "xcode",  "android studio", "intellij", "visual studio", "pycharm",      "webstorm",
    "goland", "clion",          "datagrip", "rider",         "sublime text", "iterm",
    "docker", "postman",        "tower",    "sourcetree",    "tableplus",    "fork",
    "cursor", "warp",           "nova",     "fleet"};
const std::vector<const char*> kCreativeNames = {
    "photoshop", "illustrator", "lightroom", "premiere",    "after effects", "final cut",
    "logic",     "garageband",  "imovie",    "davinci",     "resolve",       "sketch",
    "blender",   "cinema 4d",   "affinity",  "capture one", "audition",      "indesign",
    "procreate", "pixelmator",  "figma"};

// A plain substring test, so a word also matches inside a longer name: "google chrome" contains
// "chrome". The name must already be lowercased, since the lists are.
bool containsAny(const QString& text, const std::vector<const char*>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return text.contains(QString::fromUtf8(w)); });
}

// The bundle's file name without its extension.
QString bundleName(const std::string& path) {
    // Trailing slashes are dropped, but a lone "/" is kept; "/Applications/Safari.app/" becomes
    // "Safari".
    std::string_view p(path);
    while (p.size() > 1 && p.back() == '/')
        p.remove_suffix(1);
    size_t slash = p.rfind('/');
    std::string_view name = slash == std::string_view::npos ? p : p.substr(slash + 1);
    size_t dot = name.rfind('.');
    // dot > 0 keeps a name that only starts with a dot, such as ".app", whole.
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return Formatting::displayName(name);
}

} // namespace

// The first list that matches wins. So a name containing both "chrome" and "slack" is a browser,
// and the category is read only when no name list matches.
AppPurpose AppMetadata::purpose(const QString& name, const std::optional<QString>& categoryType) {
    QString lower = name.toLower();
    if (containsAny(lower, kBrowserNames))
        return AppPurpose::browser;
    if (containsAny(lower, kCommsNames))
        return AppPurpose::communication;
    if (containsAny(lower, kDevNames))
        return AppPurpose::developerTools;
    if (containsAny(lower, kCreativeNames))
        return AppPurpose::creative;
    // Without a declared category, an unmatched name is always other.
    if (!categoryType)
        return AppPurpose::other;
    QString category = categoryType->toLower();
    if (category.contains("developer"))
        return AppPurpose::developerTools;
    // A category such as "public.app-category.graphics-design" matches "graphics" here.
    for (const char* word : {"graphics", "photo", "video", "music", "entertainment", "design"})
        if (category.contains(QLatin1String(word)))
            return AppPurpose::creative;
    if (category.contains("social"))
        return AppPurpose::communication;
    return AppPurpose::other;
}

std::optional<Date> AppMetadata::lastUsed(const std::string& bundlePath) {
    return AppMetadataProvider::current()->lastUsed(bundlePath).dateIfUsed();
}

AppInfo AppMetadata::info(const std::string& bundlePath) {
    std::optional<QString> category;
    // A bundle that does not open, or has no category key, leaves category empty, so only the name
    // decides.
    if (auto bundle = AppBundle::open(bundlePath))
        if (auto raw = bundle->infoString("LSApplicationCategoryType"))
            category = QString::fromUtf8(raw->data(), qsizetype(raw->size()));
    return {purpose(bundleName(bundlePath), category), lastUsed(bundlePath)};
}

std::unordered_map<const FileNode*, AppInfo>
AppMetadata::infoMap(const std::vector<NodeRef>& nodes) {
    std::unordered_map<const FileNode*, AppInfo> result;
    // Returns before any thread is started.
    if (nodes.empty())
        return result;
    std::mutex resultLock;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each index is claimed once by post-increment, so every node is handled by exactly one
        // thread. A thread stops when its claimed index passes the end.
        for (size_t i = next++; i < nodes.size(); i = next++) {
            const FileNode* node = nodes[i].get();
            std::string path = node->path();
            std::optional<AppInfo> hit = infoCache().find(path);
            // The cache is checked and filled in two steps. Two threads meeting the same path may
            // both compute it. Nodes that share a path still get their own entries, keyed by node.
            if (!hit) {
                hit = info(path); // no lock held while reading the bundle
                infoCache().insert(path, *hit);
            }
            std::lock_guard guard(resultLock);
            result[node] = *hit;
        }
    };
    // hardware_concurrency may answer 0, hence the floor of 1. For 3 nodes on 8 cores there are 3
    // workers: 2 new threads and the calling one.
    size_t workers =
        std::min<size_t>(nodes.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back(work);
    // The calling thread works too. It joins every thread before returning, since the lambda holds
    // the locals by reference.
    work();
    for (auto& t : threads)
        t.join();
    return result;
}

} // namespace sorvek
