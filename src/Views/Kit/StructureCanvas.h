#pragma once

#include "Layout/Treemap.h"
#include "Models/StorageCategory.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;

namespace sorvek {

class TileRaster;

// Paints every laid-out rectangle of a treemap: category fills and gradients, outlines, folder
// headers, names, sizes and package icons, with faded leaves for a highlighted category or a
// dimming predicate. Its key decides when a cached drawing must be painted again.
class StructureCanvas {
public:
    using DimPredicate = std::function<bool(const FileNode&)>;

    // The drawing's redraw key. The predicate cannot be compared: its owner changes dimToken
    // whenever its answers change.
    struct Key {
        const TreemapNode* root = nullptr;
        std::optional<StorageCategory> activeCategory;
        bool isDark = false;
        int dimToken = 0;
        int iconVersion = 0;
        bool operator==(const Key& o) const {
            return root == o.root && isDark == o.isDark && dimToken == o.dimToken &&
                   iconVersion == o.iconVersion &&
                   activeCategory.has_value() == o.activeCategory.has_value() &&
                   (!activeCategory || activeCategory->index() == o.activeCategory->index());
        }
    };

    // Drawing values of one category in one scheme.
    struct Values {
        QColor text, edge;
        QColor folderFill, folderStroke, folderHeader;
        QColor gradientTop, gradientBottom;
        QColor aggregateFill, leafStroke;
        QColor fadedFill, fadedStroke;
    };
    static Values values(StorageCategory category, bool isDark);

    StructureCanvas(const TreemapNode* root, std::optional<StorageCategory> activeCategory,
                    bool isDark, int dimToken, int iconVersion, DimPredicate dim);

    Key key() const { return key_; }
    bool operator==(const StructureCanvas& o) const { return key_ == o.key_; }

    // Paints the root's children into a premultiplied ARGB32 image (its device pixel ratio
    // gives the scale); the root itself is never painted.
    void paint(QImage& image) const;

    // The shape of a node's rectangle (also the outline's).
    static qreal cornerRadius(const QRectF& rect);

private:
    // Shapes first (fills and outlines, straight into the image), then labels and icons over
    // them: nothing drawn later overlaps a node's interior, so the result equals painting each
    // node whole in turn.
    void drawShapes(const TreemapNode& node, TileRaster& raster) const;
    void drawLabels(const TreemapNode& node, QPainter& painter) const;
    bool faded(const FileNode& file, StorageCategory category) const;
    const Values& valuesFor(StorageCategory category) const;

    Key key_;
    DimPredicate dim_;
    Values table_[StorageCategory::count];
    // Each node's display category, worked out once per painting.
    mutable std::vector<StorageCategory> categories_;
    mutable size_t labelCursor_ = 0;
};

} // namespace sorvek
