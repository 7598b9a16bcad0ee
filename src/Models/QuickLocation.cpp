/*
 * Builds the start page's quick scan cards from the current layout. The boot volume comes first,
 * then home, Downloads and Pictures, each dropped when its folder is missing, then an applications
 * card when one of the candidate folders exists. Downloads and Pictures come from UserDirs with a
 * home-relative fallback. Cards whose folder equals the last scanned path are marked.
 */
#include "Models/QuickLocation.h"

#include "Platform/PlatformLayout.h"
#include "Platform/UserDirs.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <sys/stat.h>

namespace sorvek {

namespace {

// The boot volume under the name every other screen gives it.
QString bootVolumeName(const std::optional<VolumeInfo>& volume) {
    // An empty name or "/" gives VolumeInfo::systemName() instead.
    if (volume && !volume->name.isEmpty() && volume->name != QLatin1String("/"))
        return volume->name;
    return VolumeInfo::systemName();
}

bool isFolder(const std::string& path) {
    struct stat st {};
    // stat() follows symlinks, so a link to a folder counts as a folder; any stat failure counts
    // as not a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where this user's desktop applications live: the Flatpak installations (the user's, then the
// system's), the Snap folder, else the user's own desktop entries. Nothing when none exists.
std::optional<std::string> applicationsFolder(const PlatformLayout& layout) {
    // The first existing candidate wins, so the user's Flatpak installation hides the system one,
    // the Snap folder and the desktop entries.
    for (const std::string& folder :
         {layout.xdgDataHome + "/flatpak/app", layout.inSystem("/var/lib/flatpak/app"),
          layout.inSystem("/snap"), layout.xdgDataHome + "/applications"})
        if (isFolder(folder))
            return folder;
    return std::nullopt;
}

} // namespace

std::vector<QuickLocation>
QuickLocation::standard(const std::optional<std::string>& lastScannedPath) {
    return standard(lastScannedPath, VolumeInfo::cachedBootVolume());
}

std::vector<QuickLocation>
QuickLocation::standard(const std::optional<std::string>& lastScannedPath,
                        const std::optional<VolumeInfo>& bootVolume) {
    const auto layout = PlatformLayout::current();
    const std::string& home = layout->home;
    const std::string downloads =
        UserDirs::lookup("DOWNLOAD").value_or(layout->inHome("Downloads"));
    const std::string pictures = UserDirs::lookup("PICTURES").value_or(layout->inHome("Pictures"));

    // Without a boot volume the volume card keeps its place but has an empty subtitle.
    std::vector<QuickLocation> cards = {
        {QStringLiteral("volume"),
         bootVolumeName(bootVolume),
         QStringLiteral("internaldrive"),
         {0.36, 0.55, 0.85},
         "/",
         bootVolume ? Formatting::bytes(bootVolume->totalBytes) : QString()},
        {QStringLiteral("home"),
         L("主目录"),
         QStringLiteral("house.fill"),
         {0.40, 0.70, 0.52},
         home,
         QStringLiteral("~")},
        {QStringLiteral("downloads"),
         L("下载"),
         QStringLiteral("arrow.down.circle.fill"),
         {0.85, 0.64, 0.34},
         downloads,
         QStringLiteral("~/Downloads")},
        {QStringLiteral("pictures"),
         L("图片"),
         QStringLiteral("photo.fill.on.rectangle.fill"),
         {0.82, 0.46, 0.58},
         pictures,
         QStringLiteral("~/Pictures")},
    };
    // A place that is not there would only start a scan that fails.
    std::erase_if(cards, [](const QuickLocation& card) {
        // The volume card is always kept; its url "/" is not checked.
        return card.id != QLatin1String("volume") && !isFolder(card.url);
    });
    // Added after the filter; applicationsFolder() has already checked that this folder exists.
    if (std::optional<std::string> apps = applicationsFolder(*layout))
        cards.push_back({QStringLiteral("apps"),
                         L("应用程序"),
                         QStringLiteral("square.grid.2x2.fill"),
                         {0.58, 0.50, 0.78},
                         *apps,
                         Formatting::tildePath(std::string_view(*apps))});
    if (lastScannedPath) {
        // Matching is exact string equality, so a trailing slash or a "~" spelling does not match;
        // every card with that url is marked.
        for (QuickLocation& card : cards)
            card.isLastScanned = card.url == *lastScannedPath;
    }
    return cards;
}

} // namespace sorvek
