#pragma once

#include "Platform/MountTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvek {

// What the volume listing asks of the system about one mount. The listing logic runs on any
// implementation, so it can be checked against fixture mount tables.
class VolumeProbe {
public:
    struct Capacity {
        int64_t totalBytes = 0;     // what the user can have: blocks kept back for root left out
        int64_t availableBytes = 0; // what an unprivileged user may still write
    };

    virtual ~VolumeProbe() = default;

    virtual std::optional<Capacity> capacity(const std::string& mountPoint) const = 0;
    virtual bool isDirectory(const std::string& path) const = 0;
    // st_dev of the path itself (links not followed).
    virtual std::optional<uint64_t> deviceID(const std::string& path) const = 0;
    // The file system's label, when the system names one for the mount's device.
    virtual std::optional<std::string> label(const MountEntry& mount) const = 0;
    // Whether the device is built into the machine; nothing when that cannot be told.
    virtual std::optional<bool> isInternal(const MountEntry& mount) const = 0;
};

} // namespace sorvek
