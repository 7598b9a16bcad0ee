/*
 * Finds the folders that cloud-sync services keep for the user and decides which of them lie
 * inside a scan root. all() collects three sources in a fixed order: the CloudStorage folders,
 * home-folder folders with known client names, and FUSE mounts below home. A path seen earlier
 * keeps its entry over later duplicates. under() first tests the path prefix and then falls back
 * to device and inode identity, which also catches folders reached through links, bind mounts or
 * the root's own volume.
 */
#include "Models/CloudSyncDir.h"

#include "Platform/MountTable.h"
#include "Platform/PlatformLayout.h"
#include "Platform/StandardPath.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

// stat follows links, so a link and its target share a key; a failed stat gives nothing.
std::optional<InodeKey> identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return InodeKey{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

// The path is a mount point. A link is never one, whatever it points at.
bool isVolumeRoot(const std::string& path) {
    if (path == "/")
        return true;
    struct statx stx {};
    // AT_SYMLINK_NOFOLLOW keeps a link from counting as a mount root. AT_NO_AUTOMOUNT avoids
    // triggering an automount just to ask. A failed call answers false.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_INO, &stx) != 0)
        return false;
    // Trusted only when the kernel says it reports this attribute.
    if (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Kernels before 5.8: a folder on another device than its parent.
    struct stat self {
    }, parent{};
    // The folder itself is read with lstat, while "/.." is read with stat so that it resolves to
    // the real parent.
    return S_ISDIR(stx.stx_mode) && ::lstat(path.c_str(), &self) == 0 &&
           ::stat((path + "/..").c_str(), &parent) == 0 && self.st_dev != parent.st_dev;
}

// Examples: "/a/b" gives "/a", "/a" gives "/", and a path without any slash comes back unchanged,
// which lets isAncestor stop.
std::string parentPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The real folders (not links, not hidden) directly in `folder`, sorted: the directory's own
// order is arbitrary, and a sorted list keeps the skipped list stable.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        // Skips hidden names, along with "." and "..".
        if (name.empty() || name.front() == '.')
            continue;
        struct stat st {};
        // fstatat is relative to the open directory and does not follow links, so a link to a
        // folder is skipped.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Order matters: "Sync" must match exactly, while "pCloudDrive" and "MEGAsync" fall under their
// client's prefix and "Box Sync" falls under "Box". An unknown name gets the generic localized
// label.
QString CloudSyncDir::providerLabel(std::string_view folderName) {
    // Linux sync clients keep their folder in the home folder under their own name.
    static constexpr std::pair<std::string_view, const char*> linuxClients[] = {
        {"Nextcloud", "Nextcloud"}, {"ownCloud", "ownCloud"}, {"pCloud", "pCloud"},
        {"MEGA", "MEGA"},           {"Insync", "Insync"},     {"Yandex.Disk", "Yandex.Disk"},
        {"Seafile", "Seafile"},
    };
    if (folderName == "Sync") // Syncthing's default folder
        return QStringLiteral("Syncthing");
    for (const auto& [prefix, label] : linuxClients)
        if (folderName.starts_with(prefix))
            return QString::fromLatin1(label);
    if (folderName.starts_with("OneDrive"))
        return QStringLiteral("OneDrive");
    if (folderName.starts_with("Dropbox"))
        return QStringLiteral("Dropbox");
    if (folderName.starts_with("GoogleDrive") || folderName.starts_with("Google Drive"))
        return QStringLiteral("Google Drive");
    if (folderName.starts_with("Box"))
        return QStringLiteral("Box");
    return L("云同步");
}

std::vector<CloudSyncDir> CloudSyncDir::all() {
    return all(MountTable::read());
}

std::vector<CloudSyncDir> CloudSyncDir::all(const std::vector<MountEntry>& mounts) {
    const PlatformLayout& layout = *PlatformLayout::current();
    std::vector<CloudSyncDir> dirs;
    // A linear scan for duplicates: the first source to name a path keeps its name and label. The
    // path also serves as the id.
    auto add = [&](const std::string& path, std::string_view name, QString label) {
        for (const CloudSyncDir& d : dirs)
            if (d.path == path)
                return;
        dirs.push_back({path, path, Formatting::displayName(name), std::move(label)});
    };

    // When this folder is missing or unreadable, folderNames yields nothing and the source adds no
    // entries.
    const std::string storage = layout.inHome("Library/CloudStorage");
    for (const std::string& name : folderNames(storage))
        add(standardizedPath(storage + "/" + name), name, providerLabel(name));

    // The folders Linux sync clients keep in the home folder, by their usual names.
    const std::string home = standardizedPath(layout.inHome(""));
    for (const std::string& name : folderNames(home))
        if (isSyncClientFolder(name))
            add(standardizedPath(home + "/" + name), name, providerLabel(name));

    // Cloud drives mounted through FUSE below the home folder.
    for (const MountEntry& m : mounts) {
        const std::string point = standardizedPath(m.mountPoint);
        // The home folder itself and mounts outside it are skipped.
        if (point == home || !MountTable::isAtOrBelow(point, home))
            continue;
        std::optional<QString> label = fuseCloudLabel(m.fsType);
        struct stat st {};
        // Mounts with unknown file-system types are dropped, as are points that are not real
        // folders, such as links.
        if (label && ::lstat(point.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            add(point, std::string_view(point).substr(point.rfind('/') + 1), *label);
    }
    return dirs;
}

bool CloudSyncDir::isSyncClientFolder(std::string_view name) {
    static constexpr std::string_view exact[] = {
        "Dropbox", "Nextcloud", "ownCloud",    "OneDrive", "pCloudDrive",  "MEGA",    "MEGAsync",
        "Sync",    "Insync",    "Yandex.Disk", "Seafile",  "Google Drive", "Box Sync"};
    for (std::string_view e : exact)
        if (name == e)
            return true;
    // "Dropbox (Team)", "OneDrive - Company"
    return name.starts_with("Dropbox (") || name.starts_with("OneDrive - ");
}

std::optional<QString> CloudSyncDir::fuseCloudLabel(std::string_view fsType) {
    if (fsType == "fuse.rclone" || fsType == "rclone")
        return QStringLiteral("rclone");
    if (fsType == "fuse.gvfsd-fuse" || fsType == "fuse.google-drive-ocamlfuse")
        return QStringLiteral("Google Drive");
    if (fsType == "fuse.onedriver")
        return QStringLiteral("OneDrive");
    return std::nullopt;
}

std::vector<CloudSyncDir> CloudSyncDir::under(const std::string& scanRoot) {
    const std::string root = standardizedPath(scanRoot);
    // Adding the slash keeps "/home/u" from claiming "/home/u2". A root of "/" already ends in
    // one.
    const std::string rootSlash = root.ends_with('/') ? root : root + "/";
    const std::optional<InodeKey> rootKey = identity(root);
    const bool rootIsVolume = isVolumeRoot(root);

    std::vector<CloudSyncDir> inside;
    for (CloudSyncDir& dir : all()) {
        // The root itself is never listed as being inside.
        if (dir.path == root)
            continue;
        std::optional<InodeKey> key = identity(dir.path);
        // Only when both identities are unknown is nothing left to compare. A folder with a
        // missing key can still pass by prefix or by its ancestors.
        if (!key && !rootKey)
            continue;
        if (key && rootKey && *key == *rootKey)
            continue; // the root itself under another name
        // Every folder is inside "/".
        if (root == "/" || dir.path.starts_with(rootSlash)) {
            inside.push_back(std::move(dir));
            continue;
        }
        if (!rootKey)
            continue;
        // Inside the root under a path that does not show it: on the root's volume, or
        // reached through a link or a bind mount.
        if ((rootIsVolume && key && key->dev == rootKey->dev) || isAncestor(*rootKey, dir.path))
            inside.push_back(std::move(dir));
    }
    return inside;
}

bool CloudSyncDir::isAncestor(const InodeKey& folder, const std::string& path) {
    // The walk starts at the parent, so the folder itself is never its own ancestor, and "/" is
    // never compared.
    std::string current = parentPath(standardizedPath(path));
    while (current != "/") {
        // An ancestor that cannot be stat'ed compares unequal and the walk goes on.
        if (identity(current) == folder)
            return true;
        std::string up = parentPath(current);
        if (up == current)
            return false;
        current = up;
    }
    return false;
}

} // namespace sorvek
