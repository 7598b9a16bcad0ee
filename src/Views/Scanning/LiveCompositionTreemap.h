#pragma once

#include "Models/FileNode.h"
#include "Models/StorageCategory.h"

#include <QWidget>

#include <vector>

class QPainter;
class QVariantAnimation;

namespace sorvek {

class TreemapNode;

// The growing treemap of the scanning screen: one tile per storage category, its area the
// bytes of that category so far. Laid out by the treemap engine over a small synthetic tree.
class LiveCompositionTreemap : public QWidget {
    Q_OBJECT
public:
    explicit LiveCompositionTreemap(QWidget* parent = nullptr);

    void setItems(std::vector<CategoryAmount> items);
    const std::vector<CategoryAmount>& items() const { return items_; }
    // Whether the "识别中…" line stands in for the tiles (nothing yet, or too small to draw).
    bool showsPlaceholder() const;

    // The synthetic tree: a root "/" holding one file per item of at least 1 byte, at
    // "/<category raw value>", named by the category's label.
    static NodeRef makeRoot(const std::vector<CategoryAmount>& items);
    // The category a tile stands for, from its node's path (labels can collide across
    // translations, paths cannot); `other` when none matches.
    static StorageCategory categoryOf(const FileNode& tile);

    struct Tile {
        StorageCategory category;
        QRectF rect;
        QString name;
        int64_t bytes = 0;
    };
    // The laid-out tiles for a size, in the layout's order.
    static std::vector<Tile> tiles(const std::vector<CategoryAmount>& items, QSizeF size);

    struct Opacities {
        qreal top, bottom, outline;
    };
    static Opacities opacities(bool dark);
    // What a tile of this size shows: nothing, the name, or the name and the size.
    enum class Labels { none, name, nameAndSize };
    static bool paintsTile(QSizeF size) { return size.width() >= 2 && size.height() >= 2; }
    static Labels labelsFor(QSizeF size);
    // The texts a tile draws, each with its box: only what fits the tile's width, the name
    // elided and the size left out when they do not.
    struct Label {
        QString text;
        QRectF box;
        QFont font;
    };
    static std::vector<Label> labels(const Tile& tile);
    // The labels of the tiles as the widget now draws them (at rest).
    std::vector<Label> shownLabels() const;

    // Whether a change of the number of categories is being eased in.
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter, const Tile& tile, bool dark) const;

    std::vector<CategoryAmount> items_;
    // The tiles as drawn when the number of categories last changed, and the easing from them.
    std::vector<Tile> from_;
    qreal progress_ = 1;
    QVariantAnimation* animation_;
};

} // namespace sorvek
