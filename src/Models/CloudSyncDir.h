#pragma once

#include "Models/InodeKey.h"
#include "Platform/MountTable.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// A folder that a cloud-sync service keeps in the user's home folder. Every read there goes
// through the provider, so a cold scan of it is very slow.
struct CloudSyncDir {
    std::string id;   // equal to path
    std::string path; // standardized absolute path
    QString name;     // the folder's own name
    QString kindLabel;

    bool operator==(const CloudSyncDir&) const = default;

    // The provider's label for a folder name; first matching prefix wins, case-sensitive.
    static QString providerLabel(std::string_view folderName);

    // The folders below "Library/CloudStorage" in the home folder of the current layout,
    // sorted by name; then the folders Linux sync clients keep in the home folder (Dropbox,
    // Nextcloud, ownCloud, OneDrive, pCloud, MEGA, Syncthing's "Sync" …), sorted; then cloud
    // drives mounted through FUSE below the home folder (rclone, gvfs), in mount order. Only
    // real folders count, never links.
    static std::vector<CloudSyncDir> all();
    static std::vector<CloudSyncDir> all(const std::vector<MountEntry>& mounts);
    static bool isSyncClientFolder(std::string_view name);
    // The provider of a FUSE cloud drive by its file-system type; nothing for other types.
    static std::optional<QString> fuseCloudLabel(std::string_view fsType);
    // The folders of all() that lie strictly inside the scan root, in the order of all().
    static std::vector<CloudSyncDir> under(const std::string& scanRoot);

private:
    // The folder with this identity is a proper ancestor of `path` (other than "/").
    static bool isAncestor(const InodeKey& folder, const std::string& path);
};

} // namespace sorvek
