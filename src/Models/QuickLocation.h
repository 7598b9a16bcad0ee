#pragma once

#include "Models/FileNode.h"
#include "Models/VolumeInfo.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// One of the fixed one-click scan targets of the start page.
struct QuickLocation {
    QString id;
    QString name;
    QString symbol;
    RgbColor tint;
    std::string url; // the folder a click scans, no trailing slash ("/" for the root)
    QString subtitle;
    bool isLastScanned = false;

    // The boot volume, then home, Downloads, Pictures and the folder of the user's
    // applications, each only where its folder exists, built anew on each call; every card
    // whose folder is `lastScannedPath` is marked. Main thread.
    static std::vector<QuickLocation> standard(const std::optional<std::string>& lastScannedPath);
    // The same with the boot volume given (nothing when it cannot be read).
    static std::vector<QuickLocation> standard(const std::optional<std::string>& lastScannedPath,
                                               const std::optional<VolumeInfo>& bootVolume);
};

} // namespace sorvek
