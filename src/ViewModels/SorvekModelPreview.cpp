// Fixed sample states for the developer renders: values only, no job, no file, no preference.

#include "Models/CancellationFlag.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/L10n.h"
#include "ViewModels/JobPools.h"
#include "ViewModels/ModelInteraction.h"
#include "ViewModels/SorvekModel.h"

#include <chrono>

namespace sorvek {

namespace {

// Each call makes a new id, so item ids chosen earlier never match items built again. A package
// also gets its own path as its icon path.
CleanupItem itemFor(NodeRef node) {
    CleanupItem item;
    item.id = QUuid::createUuid();
    item.displayName = node->displayName();
    if (node->isPackage())
        item.iconPath = node->path();
    // The node is moved in last, after its name and path have been read.
    item.node = std::move(node);
    return item;
}

// One item standing for the whole suggestion, named after it.
CleanupItem singleItem(const QString& title, int64_t size) {
    // The node lies at path "/" with the suggestion's title as its name and carries the given byte
    // size.
    return itemFor(FileNode::make("/", title.toStdString(), true, size));
}

CleanupItem appItem(const QString& name, double gigabytes) {
    // The bundle is named after the app under /Applications, with decimal gigabytes: 5.4 becomes
    // 5,400,000,000 bytes.
    std::string bundle = name.toStdString() + ".app";
    return itemFor(
        FileNode::make("/Applications/" + bundle, bundle, true, int64_t(gigabytes * 1e9)));
}

CleanupSuggestion suggestion(const char* title, const char* detail, const char* symbol,
                             CleanupTier tier) {
    // Title and detail go through L, the symbol name is taken as Latin-1, and the item list starts
    // empty.
    return {QUuid::createUuid(), L(title), L(detail), QString::fromLatin1(symbol), tier, {}};
}

CleanupSuggestion singleSuggestion(const char* title, const char* detail, const char* symbol,
                                   CleanupTier tier, int64_t size) {
    CleanupSuggestion s = suggestion(title, detail, symbol, tier);
    // The single item is named with the already localized title text.
    s.items.push_back(singleItem(s.title.text(), size));
    return s;
}

CleanupSuggestion appSuggestion(const char* title, const char* detail, const char* symbol,
                                const QStringList& names, const std::vector<double>& gigabytes) {
    CleanupSuggestion s = suggestion(title, detail, symbol, CleanupTier::review);
    // Names and sizes are paired by index, and the shorter list sets the count; here three names
    // and three sizes give three items.
    for (size_t i = 0; i < size_t(names.size()) && i < gigabytes.size(); ++i)
        s.items.push_back(appItem(names[qsizetype(i)], gigabytes[i]));
    return s;
}

} // namespace

// A mid-scan state with no scanner job behind it. Because used bytes equal total bytes,
// scanFraction reads 287,000,000,000 / 512,000,000,000 ≈ 0.56.
void SorvekModel::applyPreviewScan() {
    const Date now = dateNow();
    setScanRootURL(std::string("/"));
    setPhase(Phase::scanning);
    setIsVolumeScan(true);
    setVolumeName(QStringLiteral("Macintosh HD"));
    setVolumeTotalBytes(512'000'000'000);
    setVolumeUsedBytes(512'000'000'000);
    setFilesPerSecond(4200);
    setBytesPerSecond(1'340'000'000);

    ScanProgress p;
    p.files = 1'850'000;
    p.folders = 48'217;
    p.bytes = 287'000'000'000;
    p.path = "/Users/brask/Library/Caches/com.apple.bird/Sync/Snapshots";
    p.depth = 12;
    p.largestFileName = "Docker.raw";
    p.largestFileSize = 12'800'000'000;
    // scannedCategories lists these by size: apps 128, photos 84, videos 56, developer 42, system
    // 38, other 19, archives 12, then documents 8 (in billions of bytes).
    p.categoryBytes = {
        {StorageCategory::apps, 128'000'000'000},    {StorageCategory::photos, 84'000'000'000},
        {StorageCategory::videos, 56'000'000'000},   {StorageCategory::system, 38'000'000'000},
        {StorageCategory::documents, 8'000'000'000}, {StorageCategory::developer, 42'000'000'000},
        {StorageCategory::archives, 12'000'000'000}, {StorageCategory::other, 19'000'000'000},
    };
    using std::chrono::seconds;
    // Discovery times run newest first: now, two seconds earlier, then five seconds earlier.
    p.discoveries = {
        {QUuid::createUuid(), QStringLiteral("~/Photos/Library/originals/2024"), 2'400'000'000,
         now},
        {QUuid::createUuid(), QStringLiteral("~/Library/Containers/com.apple.Safari/Data/Caches"),
         1'100'000'000, now - seconds(2)},
        {QUuid::createUuid(), QStringLiteral("~/Library/Developer/CoreSimulator/Devices"),
         800'000'000, now - seconds(5)},
    };
    setProgress(std::move(p));
}

void SorvekModel::applyPreviewCleanup() {
    const Date now = dateNow();
    setPhase(Phase::loaded);
    setViewMode(ViewMode::cleanup);
    setIsVolumeScan(true);
    setVolumeName(QStringLiteral("Macintosh HD"));
    setVolumeUsedBytes(354'000'000'000);
    // 354,000,000,000 used of 500,000,000,000 bytes.
    setVolumeTotalBytes(500'000'000'000);

    using T = CleanupTier;
    // Eleven suggestions in all: the first seven are safe-tier, while the app suggestion and the
    // last three are review-tier.
    Suggestions list;
    list.push_back(singleSuggestion(LKey("Xcode iOS 模拟器废弃运行时"),
                                    LKey("6 个 iOS 14–16 旧模拟器·当前项目仅使用 iOS 17/18"),
                                    "iphone", T::safe, 8'400'000'000));
    list.push_back(singleSuggestion(LKey("DerivedData（Xcode 构建产物）"),
                                    LKey("所有项目的中间编译产物·删除后下次构建会自动重新生成"),
                                    "hammer.fill", T::safe, 6'200'000'000));
    list.push_back(singleSuggestion(LKey("系统缓存与日志"),
                                    LKey("~/Library/Caches 与 Logs 中超 30 天未访问的项目"),
                                    "tray.full.fill", T::safe, 4'000'000'000));
    list.push_back(singleSuggestion(LKey("Homebrew 下载缓存"),
                                    LKey("已安装包的下载缓存，可重新下载"), "shippingbox.fill",
                                    T::safe, 2'000'000'000));
    list.push_back(singleSuggestion(LKey("npm / yarn 缓存"), LKey("包管理器缓存，安装时按需重建"),
                                    "shippingbox.fill", T::safe, 1'600'000'000));
    list.push_back(singleSuggestion(LKey("旧 iOS 设备支持"), LKey("已不连接设备的调试符号"),
                                    "iphone", T::safe, 1'200'000'000));
    list.push_back(singleSuggestion(LKey("QuickLook 缩略图缓存"),
                                    LKey("预览缩略图缓存，访问时重建"), "photo.fill", T::safe,
                                    800'000'000));
    list.push_back(appSuggestion(
        LKey("长期未使用的应用"),
        LKey("3 个 app 超 90 天未打开·DaVinci Resolve、GarageBand、iMovie"), "clock.badge.xmark",
        {QStringLiteral("DaVinci Resolve"), QStringLiteral("GarageBand"), QStringLiteral("iMovie")},
        {5.4, 2.1, 1.1}));
    list.push_back(
        singleSuggestion(LKey("node_modules（5 个项目）"),
                         LKey("2 个超 90 天无 git commit·harbor-notes-v5 近期活跃，已自动排除"),
                         "shippingbox", T::review, 4'800'000'000));
    list.push_back(singleSuggestion(LKey("大型旧下载文件"),
                                    LKey("~/Downloads 中超 90 天未访问、大于 500 MB 的文件"),
                                    "arrow.down.circle.fill", T::review, 2'600'000'000));
    list.push_back(singleSuggestion(LKey("Docker 磁盘镜像"),
                                    LKey("Docker.raw 可在 Docker 设置中回收"), "cube.box.fill",
                                    T::review, 2'300'000'000));
    setCleanupSuggestions(std::move(list));

    UuidSet selected;
    // Read back through cleanupSuggestions() so the selected ids are those the model now holds.
    // Every item of a safe-tier suggestion is chosen, which here means seven items.
    for (const CleanupSuggestion& s : cleanupSuggestions())
        if (s.tier == CleanupTier::safe)
            for (const CleanupItem& item : s.items)
                selected.insert(item.id);
    setSelectedItemIDs(std::move(selected));

    // The first value lies 1,209,600 seconds (14 days) before now.
    setCleanupHistory({now - std::chrono::seconds(1'209'600), 287'000'000'000, 0});
}

void SorvekModel::applyPreviewCleanupResult() {
    const Date now = dateNow();
    setPhase(Phase::loaded);
    setViewMode(ViewMode::cleanup);
    setIsVolumeScan(true);
    setVolumeName(QStringLiteral("Macintosh HD"));
    setVolumeTotalBytes(512'000'000'000);
    setVolumeUsedBytes(322'800'000'000);

    CleanupResult r;
    r.id = QUuid::createUuid();
    // The trashed total matches the details: 8.4 + 6.2 + 4.0 + 2.3 + 1.4 + 1.0 + 0.9 = 24.2
    // billion bytes. It also equals usedBefore minus usedAfter, 347 − 322.8.
    r.trashedBytes = 24'200'000'000;
    r.fileCount = 287'431;
    // Seven items, one for each detail line below.
    r.itemCount = 7;
    r.duration = 47.0;
    r.details = {
        {L("Xcode iOS 模拟器废弃运行时"), 8'400'000'000},
        {L("DerivedData（Xcode 构建产物）"), 6'200'000'000},
        {L("系统缓存与日志"), 4'000'000'000},
        {L("npm 全局缓存"), 2'300'000'000},
        {L("浏览器缓存（Safari + Chrome）"), 1'400'000'000},
        {L("应用日志"), 1'000'000'000},
        {L("旧安装包"), 900'000'000},
    };
    r.usedBefore = 347'000'000'000;
    r.usedAfter = 322'800'000'000;
    r.totalCapacity = 512'000'000'000;
    r.isVolume = true;
    r.systemUsedAfter = 322'800'000'000;
    // Available plus used after cleanup adds up to the capacity: 189.2 + 322.8 = 512 billion
    // bytes.
    r.systemAvailableAfter = 189'200'000'000;
    setLastCleanupResult(std::move(r));

    setCleanupHistory({now, 311'000'000'000, 9});
}

void SorvekModel::applyPreviewIncompleteScan(bool protectedOnly) {
    // Starts from the mid-scan sample and then marks the scan as loaded.
    applyPreviewScan();
    setPhase(Phase::loaded);
    // Each field its own change, as a finishing scan reports them.
    auto change = [this](auto edit) {
        ScanProgress p = progress();
        edit(p);
        setProgress(std::move(p));
    };
    change([](ScanProgress& p) { p.isFinalizing = false; });
    change([](ScanProgress& p) { p.unreadableDirectories = 492; });
    // With protectedOnly, all 492 unreadable folders count as system-protected and none as
    // permission-denied.
    change([&](ScanProgress& p) { p.permissionDeniedDirectories = protectedOnly ? 0 : 239; });
    change([&](ScanProgress& p) { p.systemProtectedDirectories = protectedOnly ? 492 : 247; });
    // Taken from the running platform layout, so that sample path follows the current home folder.
    const std::string home = PlatformLayout::current()->home;
    change([&](ScanProgress& p) {
        p.unreadableSamples = {
            "/Library/Bluetooth",
            "/Library/Caches/com.apple.amsengagementd.classicdatavault",
            home + "/Library/Mail",
            "/private/var/db/dslocal",
            "/System/Library/Templates/Data/private/var/at",
        };
    });
}

} // namespace sorvek
