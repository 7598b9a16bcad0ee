#pragma once

#include "Layout/Treemap.h"
#include "Models/StorageCategory.h"
#include "Views/Kit/ColorScheme.h"
#include "Views/Kit/StructureCanvas.h"
#include "Views/Kit/TreemapHoverCard.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QVariantAnimation;

namespace sorvek {

// The interactive treemap of one folder. It lays the folder out, paints the rectangles into a
// cached image and draws the selection, the hover outline and the hover card live over it. It
// turns pointer, clicks and keys into its signals and never changes the tree itself.
class DiskTreemap : public QWidget {
    Q_OBJECT
public:
    using DimPredicate = StructureCanvas::DimPredicate;
    using LayoutRef = std::shared_ptr<TreemapNode>;

    static constexpr int kDepthLimit = 4;
    static constexpr int kIconBatch = 12;
    static constexpr qreal kCornerRadius = 12;

    explicit DiskTreemap(NodeRef subject, QWidget* parent = nullptr);
    ~DiskTreemap() override;

    // Inputs from the owner.
    void setSubject(NodeRef subject); // a different folder lays out again
    const NodeRef& subject() const { return subject_; }
    void setActiveCategory(std::optional<StorageCategory> category);
    std::optional<StorageCategory> activeCategory() const { return activeCategory_; }
    void setSelectedID(const FileNode* id);
    const FileNode* selectedID() const { return selectedID_; }
    // Leaves the predicate answers true for are drawn faded. Every call counts as a change of
    // its answers: the owner calls it when its filter changes, not on every refresh.
    void setDim(DimPredicate dim);
    int dimToken() const { return dimToken_; }
    void setVersion(int version); // a new value lays out again
    int version() const { return version_; }
    // A node hovered in another list: outlined and carded while the pointer is on no node.
    void setPreviewHover(const FileNode* id);

    // State.
    const LayoutRef& layoutRoot() const { return layoutRoot_; }
    int layoutVersion() const { return layoutVersion_; }
    int iconVersion() const { return iconVersion_; }
    const NodeRef& hovered() const { return hovered_; }
    // The hover card's opacity as drawn, while it fades in or out.
    qreal cardOpacity() const { return cardOpacity_; }
    QPointF hoverPoint() const { return hoverPoint_; }

    void rebuild(QSizeF size);

    static TreemapNode* hit(TreemapNode* node, QPointF point);
    static TreemapNode* find(TreemapNode* node, const FileNode* id);

    // The node and anchor of the hover card, if one shows.
    std::optional<std::pair<NodeRef, QPointF>> resolvedHover() const;
    std::optional<TreemapHoverCard> tooltip() const;

    enum class MenuAction { expandAggregate, revealAggregateFolder, preview, reveal, enter, trash };
    struct MenuItem {
        QString title;
        MenuAction action;
        bool separatorBefore = false;
        bool destructive = false;
    };
    // The right-click menu for a node; empty for none (no node, or the subject).
    std::vector<MenuItem> contextMenuItems(const FileNode* node) const;
    void performMenuAction(MenuAction action, const NodeRef& node);

    enum class Direction { up, down, left, right };
    enum class KeyResult { handled, ignored };
    void moveSelection(Direction direction);
    KeyResult enterSelection();
    KeyResult previewSelection();
    // A click at a point in the view: opens a folder or the folded items, selects anything else.
    void click(QPointF point);

    static void collectLeaves(TreemapNode* node, std::vector<TreemapNode*>& into);
    static void collectIconPaths(TreemapNode* node, std::vector<std::string>& into);

    // Scheme the map draws with: the widget's appearance, resolved now.
    ColorScheme colorScheme() const;
    // The cached part of the drawing (panel and rectangles) painted anew at a device scale,
    // into a new image or over an image of the view's size.
    QImage renderStructure(qreal scale) const;
    void paintStructure(QImage& image) const;
    // How often the cached structure drawing was painted anew (hover and selection never do).
    int structureRenders() const { return structureRenders_; }

signals:
    void onEnter(const sorvek::NodeRef& node);
    void onSelect(const sorvek::NodeRef& node);
    void onPreview(const sorvek::NodeRef& node);
    void onReveal(const sorvek::NodeRef& node);
    void onTrash(const sorvek::NodeRef& node);
    void onExpandAggregate(const sorvek::NodeRef& node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class DiskTreemapTestAccess;

    void setHovered(NodeRef node);
    void updateHover(QPointF point);
    void loadIcons();
    void loadIconBatch(int generation, std::vector<std::string> paths, size_t start);
    void ensureStructure(qreal scale);
    void cardChanged(const std::optional<TreemapHoverCard>& before);
    // The file drawn under the point; none outside the map or without a layout.
    NodeRef fileAt(QPointF point) const;

    NodeRef subject_;
    std::optional<StorageCategory> activeCategory_;
    const FileNode* selectedID_ = nullptr;
    DimPredicate dim_;
    int dimToken_ = 0;
    int version_ = 0;
    const FileNode* previewHover_ = nullptr;

    LayoutRef layoutRoot_;
    int layoutVersion_ = 0;
    int iconVersion_ = 0;
    QSizeF size_;
    NodeRef hovered_;
    QPointF hoverPoint_;
    bool pointerInside_ = false;
    bool pressed_ = false;
    bool appeared_ = false;

    // The structure drawing and the key it was painted for.
    QImage structure_;
    std::optional<StructureCanvas::Key> structureKey_;
    qreal structureScale_ = 0;
    int structureRenders_ = 0;

    // The card's fade; a card that went away is painted while it fades out.
    qreal cardOpacity_ = 1;
    QVariantAnimation* cardFade_ = nullptr;
    std::optional<TreemapHoverCard> fadingCard_;
    std::optional<std::string> cardIconRequested_;
};

} // namespace sorvek
