#pragma once

#include "Models/FileNode.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <string>

namespace sorvek {

// One removable file or folder of a suggestion; the node is shared with the scanned tree.
struct CleanupItem {
    QUuid id;
    NodeRef node;
    QString displayName;
    std::optional<std::string> iconPath; // a file or bundle whose icon stands for the item
};

} // namespace sorvek
