#pragma once

#include "Models/FileNode.h"

#include <QString>

#include <cstdint>

namespace sorvek {

// One breadcrumb of the result screen: a folder on the way from the scan root to the shown one.
struct PathCrumb {
    NodeRef node;
    QString name;
    int64_t bytes = 0;
    bool isCurrent = false;

    const FileNode* id() const { return node.get(); }
};

} // namespace sorvek
