#pragma once

#include "Platform/VolumeProbe.h"

#include <string>
#include <sys/statvfs.h>

namespace sorvek {

// The volume probe of this machine: statvfs and lstat for capacity and device, udev's
// /dev/disk/by-label for labels and sysfs for whether a disk is removable or on USB. The two
// roots are folders, so tests can hand in fake /dev and /sys trees.
class SystemVolumeProbe : public VolumeProbe {
public:
    explicit SystemVolumeProbe(std::string devRoot = "/dev", std::string sysRoot = "/sys");

    std::optional<Capacity> capacity(const std::string& mountPoint) const override;
    bool isDirectory(const std::string& path) const override;
    std::optional<uint64_t> deviceID(const std::string& path) const override;
    std::optional<std::string> label(const MountEntry& mount) const override;
    std::optional<bool> isInternal(const MountEntry& mount) const override;

    // The capacity a statvfs answer gives.
    static Capacity capacityOf(const struct statvfs& sv);

    // udev writes unsafe bytes of a label as "\xNN".
    static std::string unescapeUdevName(std::string_view name);

private:
    // A "/dev/..." source path moved below devRoot.
    std::string inDev(const std::string& source) const;
    // The block device (major, minor) behind a mount, when it has one.
    std::optional<std::pair<unsigned, unsigned>> blockDevice(const MountEntry& mount) const;

    std::string devRoot_;
    std::string sysRoot_;
};

} // namespace sorvek
