#pragma once

#include "Layout/Treemap.h"

#include <QColor>

class QPainter;

namespace sorvek {

// The two outlines over a treemap: the selected node and the hovered one.
class HighlightCanvas {
public:
    HighlightCanvas(const TreemapNode* root, const FileNode* selectedID, const FileNode* hoverID)
        : root_(root), selectedID_(selectedID), hoverID_(hoverID) {}

    bool operator==(const HighlightCanvas& o) const {
        return root_ == o.root_ && selectedID_ == o.selectedID_ && hoverID_ == o.hoverID_;
    }

    // Outlines of tiles cut to `within` when it is valid: inside the keyboard's ring, so a
    // selected tile at the edge keeps an outline of its own apart from the ring.
    void paint(QPainter& painter, const QColor& accent, const QRectF& within = QRectF()) const;

    // The first node, depth first, whose file has this identity.
    static const TreemapNode* find(const TreemapNode* node, const FileNode* id);

    // The rectangle an outline of `id` would take, for partial repaints; empty for none.
    QRectF outlineBounds(const FileNode* id) const;

private:
    const TreemapNode* outlined(const FileNode* id) const;

    const TreemapNode* root_;
    const FileNode* selectedID_;
    const FileNode* hoverID_;
};

} // namespace sorvek
