#pragma once

#include "Platform/UniqueFd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// One line of /proc/<pid>/mountinfo, with the escaped fields decoded to raw bytes.
struct MountEntry {
    int mountID = 0;
    int parentID = 0;
    unsigned major = 0;
    unsigned minor = 0;
    std::string root; // the folder of the file system that is mounted here ("/" for all of it)
    std::string mountPoint; // relative to the process's root
    std::string options;    // per-mount options
    std::string fsType;     // "ext4", "fuse.sshfs", ...
    std::string source;     // "/dev/sda1", "server:/export", "tmpfs", ...
    std::string superOptions;

    bool operator==(const MountEntry&) const = default;
};

// The kernel's table of mounts as this process sees it.
class MountTable {
public:
    static constexpr const char* defaultPath = "/proc/self/mountinfo";

    // Lines that do not have the mountinfo shape are skipped.
    static std::vector<MountEntry> parse(std::string_view text);
    // Decodes the kernel's octal escapes (\040 space, \011 tab, \012 newline, \134 backslash).
    static std::string unescape(std::string_view field);
    // The whole file, or nothing when it cannot be read.
    static std::optional<std::string> readText(const std::string& path = defaultPath);
    // parse(readText(path)); empty when unreadable.
    static std::vector<MountEntry> read(const std::string& path = defaultPath);
    // The table of the calling thread's mount namespace (which may differ from the process's).
    static std::vector<MountEntry> readForThisThread();

    // The mount whose mount point holds `canonicalPath` (an absolute path without links, "."
    // or ".."): the longest mount point that is the path or one of its ancestors; of mounts
    // stacked on one point, the later one, which hides the others.
    static const MountEntry* containing(const std::vector<MountEntry>& mounts,
                                        std::string_view canonicalPath);

    // Some mount point lies strictly below `folder` (absolute, standardized).
    static bool hasMountBelow(const std::vector<MountEntry>& mounts, std::string_view folder);

    // Kernel interfaces that hold no user data (proc, sysfs, cgroup ...).
    static bool isPseudoFileSystem(std::string_view fsType);
    // File systems reached over a network or from a remote service (NFS, SMB, SSHFS, rclone,
    // gvfs, Ceph …), by their type in the mount table.
    static bool isNetworkFileSystem(std::string_view fsType);
    // `path` is `folder` or lies below it (both absolute and standardized).
    static bool isAtOrBelow(std::string_view path, std::string_view folder);
};

// The mount table of the calling thread's namespace for a run of work on that thread: read once,
// and again only after the kernel marks a change (a mount or unmount since the last look).
class MountTableWatch {
public:
    // Whether the table may have changed since the last call: true at the first, and at every
    // call where the kernel's mark cannot be had. Only this call looks at the mark, so that
    // every cache built on the table can follow it.
    bool changed();
    // The table as of the last call of changed(), read when that call said so.
    const std::vector<MountEntry>& mounts();
    // Some mount point lies strictly below `folder` now (changed() and hasMountBelow).
    bool hasMountBelow(std::string_view folder);
    // Counts the changes seen: what is built on the table is current while this stays.
    uint64_t generation() const { return generation_; }

private:
    UniqueFd marks_;
    uint64_t namespace_ = 0; // the inode of the namespace marks_ was opened in
    std::optional<std::vector<MountEntry>> mounts_;
    uint64_t generation_ = 0;
};

} // namespace sorvek
