/*
 * Answers volume questions about this machine's mounts: capacity from statvfs, device numbers from
 * lstat, a label from the devRoot/disk/by-label entry that matches a mount's block device or
 * source path, and whether a disk is internal from the sysfs node of its block device. label and
 * isInternal both go through blockDevice, which takes the device numbers from the mount entry or,
 * when those are zero, from the /dev node its source names. Every path into /dev or /sys is built
 * from the two roots given at construction.
 */
#include "Platform/SystemVolumeProbe.h"

#include "Platform/StandardPath.h"

#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace sorvek {

namespace {

// Reads once, at most 256 bytes, so a longer first line is cut there; an empty file gives an empty
// string.
std::optional<std::string> firstLine(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::array<char, 256> buffer;
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (n < 0)
        return std::nullopt;
    std::string text(buffer.data(), size_t(n));
    if (size_t nl = text.find('\n'); nl != std::string::npos)
        text.resize(nl);
    return text;
}

// Saturates instead of overflowing: a product above the int64 maximum gives that maximum, and a
// zero block size gives 0.
int64_t bytesOf(uint64_t blocks, uint64_t blockSize) {
    constexpr uint64_t maxBytes = uint64_t(std::numeric_limits<int64_t>::max());
    if (blockSize != 0 && blocks > maxBytes / blockSize)
        return std::numeric_limits<int64_t>::max();
    return int64_t(blocks * blockSize);
}

} // namespace

SystemVolumeProbe::SystemVolumeProbe(std::string devRoot, std::string sysRoot)
    : devRoot_(std::move(devRoot)), sysRoot_(std::move(sysRoot)) {}

std::optional<VolumeProbe::Capacity>
SystemVolumeProbe::capacity(const std::string& mountPoint) const {
    struct statvfs sv {};
    if (::statvfs(mountPoint.c_str(), &sv) != 0)
        return std::nullopt;
    return capacityOf(sv);
}

VolumeProbe::Capacity SystemVolumeProbe::capacityOf(const struct statvfs& sv) {
    // statvfs counts blocks in f_frsize units; f_bsize stands in when that is zero.
    const uint64_t unit = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    // Blocks kept back for root (5 % on a default ext4) are neither usable nor freeable by the
    // user, so they are left out of the capacity: total − available is then what df calls used.
    const uint64_t usedBlocks = sv.f_blocks > sv.f_bfree ? sv.f_blocks - sv.f_bfree : 0;
    // Example: f_blocks 1000, f_bfree 100, f_bavail 50 give 900 used and 950 user blocks, so total
    // is 950 units and available 50; the sum saturates rather than wraps.
    const uint64_t userBlocks = usedBlocks > std::numeric_limits<uint64_t>::max() - sv.f_bavail
                                    ? std::numeric_limits<uint64_t>::max()
                                    : usedBlocks + sv.f_bavail;
    return Capacity{bytesOf(userBlocks, unit), bytesOf(sv.f_bavail, unit)};
}

bool SystemVolumeProbe::isDirectory(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> SystemVolumeProbe::deviceID(const std::string& path) const {
    struct stat st {};
    // lstat, so a symbolic link reports the device it sits on, not its target's.
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return uint64_t(st.st_dev);
}

std::string SystemVolumeProbe::unescapeUdevName(std::string_view name) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // All four characters of "\xNN" must be present and both digits hex, so "My\x20Disk" gives
        // "My Disk"; a cut or malformed escape is copied as it is.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex(name[i + 2]) >= 0 &&
            hex(name[i + 3]) >= 0) {
            out.push_back(char(hex(name[i + 2]) * 16 + hex(name[i + 3])));
            i += 3;
            continue;
        }
        out.push_back(name[i]);
    }
    return out;
}

std::string SystemVolumeProbe::inDev(const std::string& source) const {
    // "/dev/sda1" with devRoot "/tmp/dev" gives "/tmp/dev/sda1"; other sources pass unchanged.
    if (source.starts_with("/dev/"))
        return devRoot_ + source.substr(4);
    return source;
}

std::optional<std::pair<unsigned, unsigned>>
SystemVolumeProbe::blockDevice(const MountEntry& mount) const {
    if (mount.major != 0)
        return std::pair{mount.major, mount.minor};
    // Some file systems (btrfs) report an anonymous device; their source still names the disk.
    if (!mount.source.starts_with("/dev/"))
        return std::nullopt;
    struct stat st {};
    if (::stat(inDev(mount.source).c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return std::nullopt;
    return std::pair{unsigned(major(st.st_rdev)), unsigned(minor(st.st_rdev))};
}

std::optional<std::string> SystemVolumeProbe::label(const MountEntry& mount) const {
    const std::string folder = devRoot_ + "/disk/by-label";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::pair<unsigned, unsigned>> device = blockDevice(mount);
    // The canonical source path, for matching links when the device numbers do not.
    std::optional<std::string> source =
        mount.source.starts_with("/") ? canonicalPath(inDev(mount.source)) : std::nullopt;

    std::optional<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string link = folder + "/" + name;
        struct stat st {};
        bool sameDevice = device && ::stat(link.c_str(), &st) == 0 && S_ISBLK(st.st_mode) &&
                          major(st.st_rdev) == device->first && minor(st.st_rdev) == device->second;
        // Compared by path only when the device did not match; source is known to be set here.
        bool samePath = !sameDevice && source && canonicalPath(link) == source;
        // The first match in readdir order wins.
        if (sameDevice || samePath) {
            found = unescapeUdevName(name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::optional<bool> SystemVolumeProbe::isInternal(const MountEntry& mount) const {
    // A network file system counts as not internal without looking at any device.
    if (MountTable::isNetworkFileSystem(mount.fsType))
        return false;
    std::optional<std::pair<unsigned, unsigned>> device = blockDevice(mount);
    if (!device)
        return std::nullopt;
    std::optional<std::string> node =
        canonicalPath(sysRoot_ + "/dev/block/" + std::to_string(device->first) + ":" +
                      std::to_string(device->second));
    if (!node)
        return std::nullopt;
    // Any "/usb" in the resolved sysfs path counts as external.
    if (node->find("/usb") != std::string::npos)
        return false;
    // A partition's "removable" flag sits on its disk, one folder up.
    std::string disk = *node;
    struct stat st {};
    if (::stat((disk + "/partition").c_str(), &st) == 0)
        disk = disk.substr(0, disk.rfind('/'));
    // Only a "1" counts as removable: a missing or unreadable flag leaves the disk internal.
    if (firstLine(disk + "/removable") == "1")
        return false;
    return true;
}

} // namespace sorvek
