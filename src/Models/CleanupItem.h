#pragma once

#include "Models/FileNode.h"
#include "Models/FileTree.h"
#include "Models/FreedSpace.h"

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
    // Its linked files, as the analysis measured it among the other items; none without any.
    FreedSpace::ItemRef space = {};

    // What moving it alone frees.
    int64_t freedBytes() const { return node ? FreedSpace::alone(*node, space) : 0; }
    // What it holds: each of its files once, also one counted at another link (its figure in
    // the folder lists). A followed link holds nothing of its own.
    int64_t heldBytes() const {
        return !node || node->isSymlink() ? freedBytes() : FileTree::heldBytes(*node);
    }
    // Its files with a link outside it, in another item or not among the items at all.
    int64_t linkedFiles() const {
        return space ? space->keptFiles + int64_t(space->shared.size()) : 0;
    }
};

} // namespace sorvek
