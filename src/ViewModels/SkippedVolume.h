#pragma once

#include <QString>

#include <string>

namespace sorvek {

// A mounted volume or a cloud-sync folder that a scan leaves out.
struct SkippedVolume {
    std::string id; // the standardized mount point or folder path
    QString name;
    QString kindLabel;

    bool operator==(const SkippedVolume&) const = default;
};

} // namespace sorvek
