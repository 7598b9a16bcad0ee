#pragma once

#include "Models/FileNode.h"
#include "Models/StorageCategory.h"

#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace sorvek {

class LegendRow;
class NavRow;
class SelectionInspector;
class SidebarList;

// The result screen's left column: the items of this level with size bars, the category
// legend that highlights a category, and the inspector of the selection.
class ResultSidebar : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<NodeRef> navItems;
        std::vector<CategoryAmount> breakdown;
        std::optional<StorageCategory> activeCategory;
        NodeRef selection;
        NodeRef subject;
        bool canTrash = false;
        bool scrolls = true;
    };

    explicit ResultSidebar(const Inputs& inputs, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    // A sidebar built again in place of `old` (in another language): the rows the keys were on
    // in its lists are current again and, once laid out, it is scrolled where `old` was, the
    // row holding the keys in view.
    void takePlaceOf(const ResultSidebar& old);

    // The breakdown without `other`.
    static std::vector<CategoryAmount> legend(const std::vector<CategoryAmount>& breakdown);
    // Each item's size over the largest one's (at least 1).
    static std::vector<double> fractions(const std::vector<NodeRef>& items);

    // The width at which every category name and the names of the usual home folders read
    // whole beside the widest size the formatting gives (in either unit), in the language and
    // fonts in use, the scroll bar taken off; never below `narrowest`.
    int wholeNamesWidth(int narrowest) const;

    std::vector<NavRow*> navRows() const;
    std::vector<LegendRow*> legendRows() const;
    SelectionInspector* inspector() const { return inspector_; }
    // The two lists, each one stop of Tab.
    SidebarList* navList() const { return navList_; }
    SidebarList* legendList() const { return legendList_; }

signals:
    void selectItem(const sorvek::NodeRef& node);
    // The keys went to the row of `node`: it becomes the selection, unopened.
    void chooseItem(const sorvek::NodeRef& node);
    void activeCategoryChanged(std::optional<sorvek::StorageCategory> category);
    void preview(const sorvek::NodeRef& node);
    void reveal(const sorvek::NodeRef& node);
    void trash(const sorvek::NodeRef& node);
    void enter(const sorvek::NodeRef& node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // `chosenChanged`: the selection or the active category is another than the rows show.
    void rebuildSections(bool chosenChanged);
    void placeSections();
    QWidget* section(const QString& title, SidebarList* list);
    // The inspector's stops after the lists, where Qt puts the new ones at the window's end.
    void orderInspectorStops();
    // The row hovered is the one under the pointer now (none where `mayHover` is false, the
    // pointer gone): the rows moved under a pointer that stayed (the wheel or the keys scrolled
    // the sidebar), and the window system tells which one it is over only once it moves.
    void followPointer(bool mayHover = true);

    Inputs inputs_;
    QVBoxLayout* column_;
    QScrollArea* scroll_ = nullptr;
    // Kept for the sidebar's life, so the lists keep the focus while their rows change.
    QWidget* sections_ = nullptr;
    QWidget* navSection_ = nullptr;
    QWidget* legendSection_ = nullptr;
    SidebarList* navList_ = nullptr;
    SidebarList* legendList_ = nullptr;
    bool placedInScroll_ = false;
    // The folder listed, and the one listed before it with its rows, so the keys can go to the
    // neighbour of a folder that went away while open. Held, not pointed at: a rescan frees the
    // old tree, and a new node could take the address of one remembered.
    NodeRef shownSubject_;
    NodeRef leftSubject_;
    std::vector<NodeRef> leftListed_;
    QWidget* divider_;
    SelectionInspector* inspector_ = nullptr;
};

} // namespace sorvek
