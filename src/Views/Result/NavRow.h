#pragma once

#include "Models/FileNode.h"

#include <QAbstractButton>

namespace sorvek {

class FileIconView;
class ResultLabel;

// One item of the sidebar's list: icon, name and size over a bar comparing it with the
// largest item. The selected row is filled with the accent and drawn in white.
class NavRow : public QAbstractButton {
    Q_OBJECT
public:
    NavRow(NodeRef node, bool selected, double fraction, QWidget* parent = nullptr);

    const NodeRef& node() const { return node_; }
    bool selected() const { return selected_; }
    double fraction() const { return fraction_; }
    bool hovering() const { return hovering_; }
    // Tinted as under the pointer, or not (the list scrolled under a pointer that stayed).
    void setHovering(bool hovering);
    // The width of the size bar in a row of `rowWidth`; 0 when no bar is drawn.
    static qreal barWidth(double fraction, bool selected, qreal rowWidth);
    static QString symbol(const FileNode& node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    NodeRef node_;
    bool selected_;
    double fraction_;
    bool hovering_ = false;
};

} // namespace sorvek
