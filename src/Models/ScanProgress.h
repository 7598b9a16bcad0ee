#pragma once

#include "Models/StorageCategory.h"
#include "Utilities/Date.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

// A large file the scanner came across: the largest file of one listed folder, when big enough.
struct ScanDiscovery {
    QUuid id;
    QString path; // home folder abbreviated to "~", for display
    int64_t size = 0;
    Date date;
};

// A copy of a running scan's figures. Paths and names are the file system's bytes.
struct ScanProgress {
    int64_t files = 0;
    int64_t folders = 0; // entered into the work list, the root not included
    int64_t bytes = 0;
    std::string path;  // the folder most recently recorded or totalled
    int64_t depth = 0; // of that folder while scanning; 0 is the root
    std::optional<std::string> largestFileName;
    int64_t largestFileSize = 0;
    std::map<StorageCategory, int64_t> categoryBytes; // no key for a category without bytes
    std::vector<ScanDiscovery> discoveries;           // at most 8, newest first
    bool isFinalizing = false;
    int64_t unreadableDirectories = 0;
    int64_t permissionDeniedDirectories = 0;    // refused although the permission bits allow it
    int64_t systemProtectedDirectories = 0;     // refused because the permission bits forbid it
    std::vector<std::string> unreadableSamples; // at most 5
    // The scanned folder lies on a pseudo file system (proc, sysfs, ...): what it lists is made
    // by the kernel and takes no disk space.
    bool onPseudoFileSystem = false;
    bool isFinal = false;
};

} // namespace sorvek
