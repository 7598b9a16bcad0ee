#pragma once

#include "Models/FileNode.h"

#include "Views/Kit/PitchedRowList.h"

#include <set>
#include <string>
#include <vector>

namespace sorvek {

// The sheet's list of folded items. Only the rows in view are painted, so a folder with a
// hundred thousand small children opens at once. A hovered row shows its reveal and trash
// buttons; a click elsewhere on a row opens it. The keys move the current row as in every such
// list; Return and Space open the ringed one, as a click does. A press on a row makes it
// current.
class FoldedItemsList : public PitchedRowList {
    Q_OBJECT
public:
    // Padding over the name and its date line, each with room for the Chinese face a name may
    // fall back to.
    static int rowHeight();

    explicit FoldedItemsList(QWidget* parent = nullptr);
    void setItems(std::vector<NodeRef> items);
    const std::vector<NodeRef>& items() const { return items_; }
    int hoveredRow() const { return hovered_; }

    enum class Part { none, row, reveal, trash };
    // What a point in the viewport falls on, and the row's index.
    std::pair<Part, int> partAt(QPoint point) const;
    void clickAt(QPoint point);

signals:
    void open(const sorvek::NodeRef& node);
    void reveal(const sorvek::NodeRef& node);
    void trash(const sorvek::NodeRef& node);

protected:
    void activate(int index) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF revealRect(const QRectF& row) const;
    QRectF trashRect(const QRectF& row) const;

    std::vector<NodeRef> items_;
    int hovered_ = -1;
    std::set<std::string> iconsAsked_;
};

} // namespace sorvek
