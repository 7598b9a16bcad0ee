#pragma once

#include "Utilities/Date.h"

#include <QString>

#include <cstdint>
#include <string>

namespace sorvek {

// One remembered scan; `path` (the scan root, raw bytes) is its identity.
struct RecentScan {
    std::string path;
    QString name;
    int64_t size = 0;
    Date date;

    const std::string& id() const { return path; }
    bool operator==(const RecentScan&) const = default;
};

} // namespace sorvek
