#include "Models/CloudSyncDir.h"

#include "Platform/PlatformLayout.h"
#include "Platform/StandardPath.h"
#include "Utilities/L10n.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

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
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_INO, &stx) != 0)
        return false;
    if (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Kernels before 5.8: a folder on another device than its parent.
    struct stat self {
    }, parent{};
    return S_ISDIR(stx.stx_mode) && ::lstat(path.c_str(), &self) == 0 &&
           ::stat((path + "/..").c_str(), &parent) == 0 && self.st_dev != parent.st_dev;
}

std::string parentPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

QString CloudSyncDir::providerLabel(std::string_view folderName) {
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
    const std::string folder = PlatformLayout::current()->inHome("Library/CloudStorage");
    std::vector<CloudSyncDir> dirs;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return dirs;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.')
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    // The directory's own order is arbitrary; a sorted list keeps the skipped list stable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = standardizedPath(folder + "/" + name);
        dirs.push_back({path, path, QString::fromUtf8(name), providerLabel(name)});
    }
    return dirs;
}

std::vector<CloudSyncDir> CloudSyncDir::under(const std::string& scanRoot) {
    const std::string root = standardizedPath(scanRoot);
    const std::string rootSlash = root.ends_with('/') ? root : root + "/";
    const std::optional<InodeKey> rootKey = identity(root);
    const bool rootIsVolume = isVolumeRoot(root);

    std::vector<CloudSyncDir> inside;
    for (CloudSyncDir& dir : all()) {
        if (dir.path == root)
            continue;
        std::optional<InodeKey> key = identity(dir.path);
        if (!key && !rootKey)
            continue;
        if (key && rootKey && *key == *rootKey)
            continue; // the root itself under another name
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
    std::string current = parentPath(standardizedPath(path));
    while (current != "/") {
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
