#pragma once

#include "Models/FileNode.h"
#include "Models/ScanProgress.h"
#include "Utilities/Date.h"
#include "ViewModels/SkippedVolume.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvek {

// One finished scan kept in memory; `root` keeps its whole tree alive. Identified by `id`.
struct CachedResult {
    QUuid id;
    std::string url; // the scanned folder or volume
    NodeRef root;
    QString name;
    int64_t size = 0;
    int64_t fileCount = 0; // what the scan counted; the unit of the cache's budget
    bool isVolume = false;
    Date date;
    ScanProgress progress;
    std::vector<SkippedVolume> skippedVolumes;
};

} // namespace sorvek
