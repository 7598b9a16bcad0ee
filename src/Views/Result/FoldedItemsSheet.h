#pragma once

#include "Models/FileNode.h"

#include <QDialog>

#include <vector>

namespace sorvek {

class FoldedItemsList;
class ResultLabel;
class ResultSearchField;

// The sheet listing the children the treemap folded into its aggregate, with their count and
// total, a filter and per-row actions. It acts only through its signals; "完成" and Esc close it.
class FoldedItemsSheet : public QDialog {
    Q_OBJECT
public:
    FoldedItemsSheet(const QString& parentName, std::vector<NodeRef> items,
                     QWidget* parent = nullptr);

    // Items whose names the filter's pattern scores, in their given order; an empty filter
    // keeps all of them, a blank one none.
    static std::vector<NodeRef> filtered(const std::vector<NodeRef>& items, const QString& filter);

    QString filter() const { return filter_; }
    void setFilter(const QString& filter);
    const std::vector<NodeRef>& items() const { return items_; }
    FoldedItemsList* list() const { return list_; }
    ResultSearchField* filterField() const { return field_; }
    QString title() const;
    QString subtitle() const;
    bool showsEmptyLine() const;

signals:
    void openItem(const sorvek::NodeRef& node);
    void revealItem(const sorvek::NodeRef& node);
    void trashItem(const sorvek::NodeRef& node);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString parentName_;
    std::vector<NodeRef> items_;
    QString filter_;
    FoldedItemsList* list_;
    ResultSearchField* field_;
    ResultLabel* empty_;
};

} // namespace sorvek
