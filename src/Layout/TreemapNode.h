#pragma once

#include "Models/FileNode.h"

#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace sorvek {

// One laid-out treemap rectangle. A parent owns its children; a child refers to its parent
// weakly. Identified by its file's address.
class TreemapNode {
public:
    TreemapNode(NodeRef file, int depth, std::weak_ptr<TreemapNode> parent)
        : file(std::move(file)), depth(depth), parent(std::move(parent)) {}
    ~TreemapNode();
    TreemapNode(const TreemapNode&) = delete;
    TreemapNode& operator=(const TreemapNode&) = delete;

    const FileNode* id() const { return file.get(); }

    // The file or folder shown; for the folded rest of a folder, an aggregate node
    // (file->isAggregate()) that no file action may act on.
    NodeRef file;
    int depth = 0; // 0 for the layout's root
    std::weak_ptr<TreemapNode> parent;
    // The shown children, largest first, the aggregate last; empty where they do not fit.
    std::vector<std::shared_ptr<TreemapNode>> children;
    QRectF rect;                        // origin top-left, y downwards
    std::optional<QString> displayName; // already shortened to fit; none: no label
    std::optional<QString> displaySize; // a leaf's size text, already shortened
    double iconSide = 0;                // side of a package leaf's icon; 0: none
};

} // namespace sorvek
