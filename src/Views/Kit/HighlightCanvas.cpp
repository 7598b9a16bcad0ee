/*
 * Finds the treemap nodes of the selected and hovered files and strokes rounded outlines round
 * them: the selection solid at width 2, the hover at 60% alpha and width 1.5. Lookups walk the
 * tree from the root each time. Nodes too small or at the root are skipped, both when painting and
 * when reporting repaint bounds.
 */
#include "Views/Kit/HighlightCanvas.h"

#include "Views/Kit/StructureCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace sorvek {

const TreemapNode* HighlightCanvas::find(const TreemapNode* node, const FileNode* id) {
    if (!node || !id)
        return nullptr;
    // An explicit stack rather than recursion, so a deep tree cannot exhaust the call stack.
    std::vector<const TreemapNode*> stack{node};
    while (!stack.empty()) {
        const TreemapNode* n = stack.back();
        stack.pop_back();
        if (n->file.get() == id)
            return n;
        // Children go on in reverse so the first child is popped first, keeping preorder; the
        // first match in that order wins.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

const TreemapNode* HighlightCanvas::outlined(const FileNode* id) const {
    const TreemapNode* n = find(root_, id);
    // The root and tiles under 2 px on a side get no outline.
    if (!n || n == root_ || n->rect.width() < 2 || n->rect.height() < 2)
        return nullptr;
    return n;
}

QRectF HighlightCanvas::outlineBounds(const FileNode* id) const {
    const TreemapNode* n = outlined(id);
    // Growing by 2 px each way covers a width-2 stroke centred on the edge, plus antialiasing.
    return n ? n->rect.adjusted(-2, -2, 2, 2) : QRectF();
}

void HighlightCanvas::paint(QPainter& painter, const QColor& accent, const QRectF& within) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    auto stroke = [&](const TreemapNode* n, qreal alpha, qreal width) {
        // An invalid `within` draws the whole tile; a tile wholly outside it draws nothing.
        const QRectF rect = within.isValid() ? n->rect & within : n->rect;
        if (rect.isEmpty())
            return;
        QPainterPath shape;
        const qreal r = StructureCanvas::cornerRadius(rect);
        shape.addRoundedRect(rect, r, r);
        QColor c = accent;
        c.setAlphaF(float(accent.alphaF() * alpha));
        painter.strokePath(shape, QPen(c, width));
    };
    if (selectedID_)
        if (const TreemapNode* n = outlined(selectedID_))
            stroke(n, 1.0, 2);
    // A hovered tile that is also selected keeps only the selection's outline.
    if (hoverID_ && hoverID_ != selectedID_)
        if (const TreemapNode* n = outlined(hoverID_))
            stroke(n, 0.6, 1.5);
    painter.restore();
}

} // namespace sorvek
