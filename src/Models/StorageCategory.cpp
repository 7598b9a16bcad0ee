/*
 * Assigns every scanned byte to one of eight storage categories. Rules look at a name's extension
 * kinds, at fixed path prefixes and fragments, and at package extensions of directories. There are
 * three rule sets: FileContext for a folder's listed items, fileCategory for names under an
 * inherited folder category, and classifyFile for a file's own full path. breakdown walks a
 * subtree and hands folder categories down to fileCategory. The table also gives each category a
 * raw value, a label key and two display colours.
 */
#include "Models/StorageCategory.h"

#include "Models/RawValueTable.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace sorvek {

namespace {

// Bit flags, so one extension word can carry several kinds and a lookup answers all of them with a
// single map entry.
enum ExtensionKind : uint8_t {
    kImage = 1,
    kVideo = 2,
    kDocument = 4,
    kCode = 8,
    kArchive = 16,
    kAppFile = 32, // app, ipa
};

// Marked transparent so that, with std::equal_to<>, the map can be searched with any string_view
// without building a key.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using ExtensionTable = std::unordered_map<std::string_view, uint8_t, ViewHash, std::equal_to<>>;

// Built once on first use; C++ initialises the function-local static exactly once even with
// concurrent callers. Keys view string literals, so they stay valid for the whole program.
const ExtensionTable& extensionTable() {
    static const ExtensionTable table = [] {
        ExtensionTable t;
        auto add = [&t](std::initializer_list<std::string_view> words, uint8_t kind) {
            // Or-ing into the slot lets a word named in two lists keep both kinds instead of the
            // later list overwriting the earlier one.
            for (auto w : words)
                t[w] |= kind;
        };
        add({"png", "jpg", "jpeg", "gif", "heic", "heif", "tiff", "bmp", "webp", "svg", "cr2",
             "nef", "arw", "dng"},
            kImage);
        add({"mp4", "mov", "avi", "mkv", "wmv", "flv", "m4v", "webm", "mpg", "mpeg", "m2ts"},
            kVideo);
        add({"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt", "md", "rtf", "pages",
             "numbers", "key", "csv", "epub", "json", "xml", "yaml", "yml"},
            kDocument);
        add({"swift", "c",    "cpp", "h",  "hpp", "m",  "mm", "py", "js", "ts",       "tsx",
             "jsx",   "java", "go",  "rs", "rb",  "kt", "sh", "o",  "a",  "framework"},
            kCode);
        add({"zip", "rar",  "7z", "tar", "gz",  "tgz", "bz2", "tbz", "xz",          "zst",
             "lz",  "lzma", "z",  "dmg", "iso", "img", "pkg", "cdr", "sparseimage", "toast"},
            kArchive);
        add({"app", "ipa"}, kAppFile);
        return t;
    }();
    return table;
}

// Matched against a whole folder name, exactly and case-sensitively, by isDeveloperDirName.
constexpr std::array<std::string_view, 9> kDeveloperDirNames = {
    "node_modules", "DerivedData", "CoreSimulator", "Pods",     ".build",
    ".gradle",      ".cargo",      ".swiftpm",      "Developer"};

// Every prefix ends in "/", and callers append "/" to folder paths, so "/usr" matches while
// "/usrlocal" does not.
constexpr std::array<std::string_view, 9> kSystemPrefixes = {
    "/System/", "/Library/", "/private/", "/usr/", "/bin/", "/sbin/", "/opt/", "/cores/", "/dev/"};

// Searched anywhere in the path. "/Xcode" has no trailing slash, so it also matches folders such
// as "/Xcode-beta.app/".
constexpr std::array<std::string_view, 10> kDeveloperFragments = {
    "/Developer/", "/DerivedData/", "/CoreSimulator/", "/node_modules/", "/Xcode",
    "/.build/",    "/.gradle/",     "/.cargo/",        "/Pods/",         "/.swiftpm/"};

bool isSystemPath(std::string_view p) {
    return std::any_of(kSystemPrefixes.begin(), kSystemPrefixes.end(),
                       [p](std::string_view prefix) { return p.starts_with(prefix); });
}

bool isDeveloperPath(std::string_view p) {
    return std::any_of(
        kDeveloperFragments.begin(), kDeveloperFragments.end(),
        [p](std::string_view fragment) { return p.find(fragment) != std::string_view::npos; });
}

// Matches anywhere, not only at the root: "/Users/me/Applications" with a slash appended counts as
// well.
bool containsApplications(std::string_view p) {
    return p.find("/Applications/") != std::string_view::npos;
}

// The kinds an already lower-cased extension belongs to.
uint8_t kindsOfLowered(std::string_view lowered) {
    if (lowered.empty())
        return 0;
    const auto& table = extensionTable();
    auto it = table.find(lowered);
    return it == table.end() ? 0 : it->second;
}

// Lower-cases an extension; ASCII stays allocation-free, anything else takes the node's rule.
uint8_t kindsOf(std::string_view extension) {
    // Extensions longer than 16 bytes get no kinds. Every table word fits, the longest being
    // "sparseimage" at 11.
    std::array<char, 16> buf;
    if (extension.empty() || extension.size() > buf.size())
        return 0;
    for (size_t i = 0; i < extension.size(); ++i) {
        auto c = static_cast<unsigned char>(extension[i]);
        // Any non-ASCII byte gives up the fast path. The text is wrapped as the name
        // "x.<extension>" and lowered by the node's own rule, so both paths agree with what
        // FileNode::extension() yields.
        if (c >= 0x80) {
            std::string lowered = FileNode::lowercaseExtension("x." + std::string(extension));
            return kindsOfLowered(lowered);
        }
        buf[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
    }
    return kindsOfLowered({buf.data(), extension.size()});
}

// The name's extension: after the last ".", none when that dot is the first or last character.
std::string_view nameExtension(std::string_view name) {
    // Example: "archive.tar.gz" yields "gz". ".bashrc" yields nothing, and "notes." yields an
    // empty view, which kindsOf turns into no kinds.
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot + 1);
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.ends_with(suffix);
}

std::string withSlash(std::string_view path) {
    std::string q(path);
    q.push_back('/');
    return q;
}

constexpr RawValueTable<StorageCategory::Value, StorageCategory::count> kStorageCategoryTable({
    {StorageCategory::apps, "apps", LKey("应用程序")},
    {StorageCategory::photos, "photos", LKey("照片")},
    {StorageCategory::videos, "videos", LKey("视频")},
    {StorageCategory::system, "system", LKey("系统")},
    {StorageCategory::documents, "documents", LKey("文档")},
    {StorageCategory::developer, "developer", LKey("开发")},
    {StorageCategory::archives, "archives", LKey("压缩 / 镜像")},
    {StorageCategory::other, "other", LKey("其他")},
});

} // namespace

std::string_view StorageCategory::rawValue() const {
    return kStorageCategoryTable.raw(value_);
}

std::optional<StorageCategory> StorageCategory::fromRawValue(std::string_view raw) {
    return kStorageCategoryTable.fromRaw(raw);
}

QString StorageCategory::label() const {
    return kStorageCategoryTable.label(value_);
}

RgbColor StorageCategory::color() const {
    // Components run from 0 to 1. deep() gives a darker shade of the same hue for each case.
    switch (value_) {
    case apps:
        return {0.22, 0.56, 1.0};
    case photos:
        return {1.0, 0.42, 0.56};
    case videos:
        return {0.62, 0.46, 0.98};
    case system:
        return {0.27, 0.71, 0.78};
    case documents:
        return {0.16, 0.80, 0.54};
    case developer:
        return {1.0, 0.62, 0.20};
    case archives:
        return {0.64, 0.46, 0.30};
    case other:
        return {0.66, 0.67, 0.72};
    }
    // Reached only by a value outside the enum; it returns the colour of other.
    return {0.66, 0.67, 0.72};
}

RgbColor StorageCategory::deep() const {
    switch (value_) {
    case apps:
        return {0.11, 0.36, 0.74};
    case photos:
        return {0.72, 0.18, 0.34};
    case videos:
        return {0.40, 0.26, 0.74};
    case system:
        return {0.13, 0.44, 0.50};
    case documents:
        return {0.07, 0.50, 0.33};
    case developer:
        return {0.66, 0.40, 0.08};
    case archives:
        return {0.44, 0.30, 0.17};
    case other:
        return {0.44, 0.45, 0.50};
    }
    return {0.44, 0.45, 0.50};
}

StorageCategory::FileContext StorageCategory::FileContext::make(std::string_view folderPath) {
    // The slash lets the folder itself match the prefix and fragment lists, so "/usr" is treated
    // like "/usr/".
    std::string q = withSlash(folderPath);
    return {containsApplications(q), isDeveloperPath(q), isSystemPath(q)};
}

StorageCategory StorageCategory::FileContext::category(const FileNode& node) const {
    // A directory is classed only by its package extension. Any other directory is other, and its
    // contents are counted separately.
    if (node.isDirectory())
        return terminalBucket(node.extension()).value_or(other);
    std::string_view name = node.name();
    uint8_t kinds = kindsOf(nameExtension(name));
    // Precedence runs from applications, to photos and videos, to developer, to system, archives
    // and documents. So a .png under /Applications counts as apps, while a .png under /Library
    // counts as photos.
    if (inApplications || (kinds & kAppFile))
        return apps;
    if (endsWith(name, ".photoslibrary"))
        return photos;
    if (kinds & kImage)
        return photos;
    if (kinds & kVideo)
        return videos;
    // Developer paths are checked before system ones here, so something under
    // "/Library/Developer/" counts as developer, unlike location().
    if (inDeveloperPath || name.starts_with("Xcode"))
        return developer;
    if (kinds & kCode)
        return developer;
    if (inSystemPath)
        return system;
    if (kinds & kArchive)
        return archives;
    if (kinds & kDocument)
        return documents;
    return other;
}

std::optional<StorageCategory> StorageCategory::terminalBucket(std::string_view packageExtension) {
    // Packages counted as one item under a single category. Comparison is exact, so callers must
    // pass an extension that is already lower-cased.
    if (packageExtension == "app" || packageExtension == "appex")
        return apps;
    if (packageExtension == "photoslibrary" || packageExtension == "photolibrary")
        return photos;
    if (packageExtension == "sparsebundle")
        return archives;
    return std::nullopt;
}

std::optional<StorageCategory> StorageCategory::location(std::string_view directoryPath) {
    // Order differs from FileContext: the system prefix wins over developer fragments. For
    // example, "/Library/Developer/Xcode" yields system here. No match leaves the contents to
    // their own names.
    std::string q = withSlash(directoryPath);
    if (containsApplications(q))
        return apps;
    if (isSystemPath(q))
        return system;
    if (isDeveloperPath(q))
        return developer;
    return std::nullopt;
}

bool StorageCategory::isDeveloperDirName(std::string_view name) {
    return std::find(kDeveloperDirNames.begin(), kDeveloperDirNames.end(), name) !=
           kDeveloperDirNames.end();
}

StorageCategory StorageCategory::fileCategory(std::string_view name,
                                              std::optional<StorageCategory> location) {
    // Own kinds for apps, images, videos and code override the inherited category. Archives and
    // documents yield to it. For example, "logs.zip" under an inherited system folder counts as
    // system, while "shot.png" there stays photos.
    uint8_t kinds = kindsOf(nameExtension(name));
    if (kinds & kAppFile)
        return apps;
    if (kinds & kImage)
        return photos;
    if (kinds & kVideo)
        return videos;
    if (kinds & kCode)
        return developer;
    if (location)
        return *location;
    if (kinds & kArchive)
        return archives;
    if (kinds & kDocument)
        return documents;
    return other;
}

StorageCategory StorageCategory::classifyFile(const FileNode& file) {
    // file.extension() is taken as already lower-cased, so it bypasses kindsOf. The path is the
    // file's own, without an appended slash, so its name is part of the text the fragments are
    // searched in.
    uint8_t kinds = kindsOfLowered(file.extension());
    std::string path = file.path();
    if (kinds & kAppFile)
        return apps;
    if (containsApplications(path))
        return apps;
    if (endsWith(file.name(), ".photoslibrary"))
        return photos;
    if (kinds & kImage)
        return photos;
    if (kinds & kVideo)
        return videos;
    if (isDeveloperPath(path))
        return developer;
    if (kinds & kCode)
        return developer;
    if (isSystemPath(path))
        return system;
    if (kinds & kArchive)
        return archives;
    if (kinds & kDocument)
        return documents;
    return other;
}

StorageCategory StorageCategory::category(const FileNode& node) {
    if (node.isDirectory())
        return terminalBucket(node.extension()).value_or(other);
    return classifyFile(node);
}

std::vector<CategoryAmount> StorageCategory::breakdown(const FileNode& root) {
    // Outside the category indices 0 to 7, so a single byte can say "no inherited category".
    constexpr uint8_t kNone = 0xFF;
    struct Step {
        const FileNode* node;
        uint32_t depth;
        uint8_t location; // a category index, or kNone
    };
    std::array<int64_t, count> totals{};
    // An explicit stack instead of recursion, so deep trees cannot exhaust the call stack.
    std::vector<Step> stack{{&root, 0, kNone}};
    // Children go on the stack in reverse so they are visited in their order.
    while (!stack.empty()) {
        Step step = stack.back();
        stack.pop_back();
        const FileNode& node = *step.node;
        std::optional<StorageCategory> inherited;
        if (step.location != kNone)
            inherited = StorageCategory(Value(step.location));
        if (!node.isDirectory()) {
            // The file's bytes go to fileCategory's choice under whatever category its ancestors
            // handed down.
            totals[fileCategory(node.name(), inherited).index()] += node.size();
            continue;
        }
        // A package adds its own size figure once and its children are never visited, so nothing
        // inside it is counted twice.
        if (auto bucket = terminalBucket(node.extension())) {
            totals[bucket->index()] += node.size();
            continue;
        }
        std::optional<StorageCategory> handed;
        // A developer folder name overrides anything inherited. Otherwise an inherited category
        // passes down unchanged. Only when neither applies, and the folder is at depth 0 to 4, is
        // its path tested; deeper folders hand down nothing.
        if (isDeveloperDirName(node.name()))
            handed = developer;
        else if (inherited)
            handed = inherited;
        else if (step.depth < 5)
            handed = location(node.path());
        uint8_t code = handed ? uint8_t(handed->index()) : kNone;
        auto children = node.children();
        for (size_t i = children.size(); i-- > 0;)
            stack.push_back({children[i], step.depth + 1, code});
    }
    std::vector<CategoryAmount> out;
    // Categories with no bytes are left out, so an empty subtree yields an empty list.
    for (auto c : allCases())
        if (totals[c.index()] > 0)
            out.push_back({c, totals[c.index()]});
    // Stable, so equal totals keep the categories' fixed order.
    std::stable_sort(out.begin(), out.end(), [](const CategoryAmount& a, const CategoryAmount& b) {
        return a.bytes > b.bytes;
    });
    return out;
}

} // namespace sorvek
