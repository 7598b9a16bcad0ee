#pragma once

#include "Utilities/Date.h"

#include <cstdint>
#include <optional>

namespace sorvek {

// What the file system says about one directory entry (links are not followed unless asked), as far
// as telling one file-system object from another needs.
struct FileIdentity {
    enum class Kind : uint8_t { file, directory, symlink, other };

    Kind kind = Kind::other;
    uint64_t device = 0; // makedev(major, minor), as the scanner records it
    uint64_t inode = 0;  // 0 when the file system reports none
    // The mount the entry belongs to (a mount point: the mount on it). statx reports it; on
    // kernels that do not, the id of the mount table as /proc/self/fdinfo shows it.
    std::optional<uint64_t> mountID;
    uint32_t owner = 0;
    uint32_t linkCount = 0;               // 0 for a folder that has been removed
    uint32_t mode = 0;                    // permission bits and the sticky bit
    std::optional<int64_t> allocatedSize; // blocks * 512
    std::optional<int64_t> logicalSize;
    std::optional<int64_t> modificationNs;
    std::optional<int64_t> changeNs;
    std::optional<int64_t> birthNs; // only when the file system records it

    bool isDirectory() const { return kind == Kind::directory; }
    bool isSymlink() const { return kind == Kind::symlink; }
    // The same object: device, inode and kind all agree.
    bool sameObject(const FileIdentity& other) const {
        return inode != 0 && device == other.device && inode == other.inode && kind == other.kind;
    }
    // Both live on one mount (or, when no mount id is known, one device): the condition for a
    // rename between them. A bind mount of a folder on the same file system has the same
    // device, so only the mount id tells it apart.
    bool sameMount(const FileIdentity& other) const;

    // The entry `name` in the folder `dirFd` (AT_FDCWD for a path). Nothing when it cannot be
    // read; `error` then holds errno.
    static std::optional<FileIdentity> of(int dirFd, const char* name, int* error = nullptr);
    // What the entry `name` of `dirFd` points to when it is a link (the entry itself otherwise).
    static std::optional<FileIdentity> target(int dirFd, const char* name, int* error = nullptr);
    // The object an open descriptor refers to.
    static std::optional<FileIdentity> ofDescriptor(int fd, int* error = nullptr);
    // The mount id of an open descriptor from /proc/self/fdinfo (the ids of the mount table).
    static std::optional<uint64_t> mountIDFromFdinfo(int fd);

    // The clock the kernel stamps new items with (the coarse real-time clock). An item created
    // after this instant never carries an earlier time stamp, save for the rounding of file
    // systems with coarse time stamps (see stampedBefore).
    static Date clockNow();
    // Tests: clockNow() answers `clock` instead (none: the kernel's clock again). Set while no
    // job reads it.
    static void setClockForTesting(Date (*clock)());

    // The stamp `stampNs` is surely earlier than `instant` of clockNow(), allowing for stamps
    // rounded down to a coarse granule (FAT and exFAT keep 10 ms or 2 s): the granule is judged
    // from the stamp's own trailing zeros.
    static bool stampedBefore(int64_t stampNs, Date instant);
};

} // namespace sorvek
