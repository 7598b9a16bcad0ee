#pragma once

#include "Platform/MountTable.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

class VolumeProbe;

// One mounted volume, and the listing of the mounted volumes.
struct VolumeInfo {
    std::string id;  // the mount point, standardized ("/" for the boot volume)
    QString name;    // the file system's label, else systemName() for "/", else the mount point's
                     // last component
    std::string url; // the mount point as the mount table gives it
    int64_t totalBytes = 1;                    // at least 1
    int64_t usedBytes = 0;                     // total minus available, never below 0
    bool isInternal = true;                    // true when it cannot be told
    std::optional<std::string> fileSystemType; // "ext4", "cifs", "fuseblk", ...
    std::optional<uint64_t> deviceID;          // st_dev of the mount point

    bool operator==(const VolumeInfo&) const = default;

    // File systems that are slow to read or not this system's own: network shares and
    // Windows partitions.
    // network: any other file system reached over a network (SSHFS, rclone, gvfs, Ceph …).
    enum class ForeignKind { windows, smb, afp, nfs, webdav, network };
    static std::optional<ForeignKind> foreignKind(std::string_view fileSystemType);
    // The localised name of a foreign kind; nothing for a native file system or no type.
    std::optional<QString> foreignKindLabel() const;

    // What the unlabelled system volume ("/") is called everywhere it is shown: the system's
    // own name (PRETTY_NAME), else "Linux".
    static QString systemName();

    // The browsable volumes: internal first, then largest first; equal ones in mount order.
    static std::vector<VolumeInfo> mounted();
    // The same, built from a mount table and a probe of the system.
    static std::vector<VolumeInfo> fromMounts(const std::vector<MountEntry>& mounts,
                                              const VolumeProbe& probe);

    struct FileSystemInfo {
        std::optional<std::string> fsType;
        std::optional<uint64_t> deviceID;
        bool operator==(const FileSystemInfo&) const = default;
    };
    // The type of the file system holding `path` and the device of `path` itself; each
    // part absent when it cannot be read.
    static FileSystemInfo statfsInfo(const std::string& path);
    static FileSystemInfo statfsInfo(const std::string& path,
                                     const std::vector<MountEntry>& mounts);

    // The boot volume: the one mounted on "/". A data disk that is larger or listed first
    // never takes its place.
    static std::optional<VolumeInfo> bootVolume(const std::vector<VolumeInfo>& volumes);
    // bootVolume(mounted()), kept for 60 s; a mount or unmount drops it at once.
    static std::optional<VolumeInfo> cachedBootVolume();
};

} // namespace sorvek

template <> struct std::hash<sorvek::VolumeInfo> {
    size_t operator()(const sorvek::VolumeInfo& v) const noexcept;
};
