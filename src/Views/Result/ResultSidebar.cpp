#include "Views/Result/ResultSidebar.h"

#include "Models/FileTree.h"
#include "Utilities/L10n.h"
#include "Views/Kit/DoubleClickGuard.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/ItemKeys.h"
#include "Views/Kit/PageScroll.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/TabOrder.h"
#include "Views/Result/LegendRow.h"
#include "Views/Result/NavRow.h"
#include "Views/Result/ResultDivider.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Result/SelectionInspector.h"
#include "Views/Result/SidebarList.h"

#include "Utilities/Formatting.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

namespace sorvek {

ResultSidebar::ResultSidebar(const Inputs& inputs, QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // A plain child: the sidebar's own fill shows through, and Qt repaints it under the rows.
    sections_ = new QWidget(this);
    sections_->installEventFilter(this);
    auto* stack = new QVBoxLayout(sections_);
    stack->setContentsMargins(12, 16, 12, 16);
    stack->setSpacing(18);
    navList_ = new SidebarList;
    navList_->setObjectName(QStringLiteral("navList"));
    // Space previews a file, as in the treemap; a folder opens.
    navList_->setSpaceAction([this](QAbstractButton* row) {
        const NodeRef& node = static_cast<NavRow*>(row)->node();
        if (!node || node->isAggregate() || (node->isDirectory() && !node->isPackage()))
            return false;
        emit preview(node);
        return true;
    });
    // Where the arrows go is what is chosen.
    connect(navList_, &SidebarList::keysOnRow, this,
            [this](QAbstractButton* row) { emit chooseItem(static_cast<NavRow*>(row)->node()); });
    // The Item commands given while the list holds the keys act on its ringed row, chosen or not.
    // Without the ring (a click gave the list the keys), the row current is the one clicked and
    // chosen, or a stand-in of a folder opened by the click: the choice answers.
    ItemKeys::setSource(navList_, [this]() -> std::optional<NodeRef> {
        if (const auto* row = static_cast<const NavRow*>(navList_->current());
            row && FocusRing::shows(navList_))
            return row->node();
        return std::nullopt;
    });
    navSection_ = section(L("本层子项"), navList_);
    stack->addWidget(navSection_);
    legendList_ = new SidebarList;
    legendList_->setObjectName(QStringLiteral("legendList"));
    legendSection_ = section(L("分类"), legendList_);
    stack->addWidget(legendSection_);
    stack->addStretch(1);
    divider_ = new ResultDivider(Qt::Horizontal, this);
    setInputs(inputs);
}

std::vector<CategoryAmount> ResultSidebar::legend(const std::vector<CategoryAmount>& breakdown) {
    std::vector<CategoryAmount> out;
    for (const CategoryAmount& a : breakdown)
        if (a.category != StorageCategory::other)
            out.push_back(a);
    return out;
}

std::vector<double> ResultSidebar::fractions(const std::vector<NodeRef>& items) {
    int64_t largest = 1;
    for (const NodeRef& n : items)
        largest = std::max(largest, FileTree::heldBytes(*n));
    std::vector<double> out;
    out.reserve(items.size());
    for (const NodeRef& n : items)
        out.push_back(double(FileTree::heldBytes(*n)) / double(largest));
    return out;
}

void ResultSidebar::setInputs(const Inputs& inputs) {
    const FileNode* wasSelected = inputs_.selection.get();
    const bool selectionChanged = inputs.selection.get() != wasSelected;
    const bool placed = scroll_ || column_->indexOf(sections_) >= 0;
    const bool chosenChanged = selectionChanged || inputs.activeCategory != inputs_.activeCategory;
    const bool sectionsChanged = !placed || inputs.navItems != inputs_.navItems ||
                                 inputs.breakdown != inputs_.breakdown || chosenChanged ||
                                 inputs.scrolls != inputs_.scrolls;
    inputs_ = inputs;
    if (sectionsChanged)
        rebuildSections(chosenChanged);

    if (inputs_.selection) {
        if (!inspector_) {
            inspector_ =
                new SelectionInspector(inputs_.selection, inputs_.subject, inputs_.canTrash, this);
            column_->addWidget(divider_);
            column_->addWidget(inspector_);
            connect(inspector_, &SelectionInspector::preview, this,
                    [this] { emit preview(inspector_->node()); });
            connect(inspector_, &SelectionInspector::reveal, this,
                    [this] { emit reveal(inspector_->node()); });
            connect(inspector_, &SelectionInspector::trash, this,
                    [this] { emit trash(inspector_->node()); });
            connect(inspector_, &SelectionInspector::enter, this,
                    [this] { emit enter(inspector_->node()); });
        } else {
            inspector_->setInputs(inputs_.selection, inputs_.subject, inputs_.canTrash);
        }
        divider_->show();
        inspector_->show();
        orderInspectorStops();
    } else if (inspector_) {
        column_->removeWidget(inspector_);
        column_->removeWidget(divider_);
        divider_->hide();
        inspector_->hide();
        inspector_->deleteLater();
        inspector_ = nullptr;
    } else {
        divider_->hide();
    }

    // A row selected elsewhere (treemap, search), or chosen where the keys went, is scrolled
    // into view, measured once the inspector has taken its share of the height.
    if (inputs_.selection.get() != wasSelected && scroll_)
        for (NavRow* row : navRows())
            if (row->selected()) {
                column_->activate();
                scroll_->ensureWidgetVisible(row, 0, 0);
            }
}

void ResultSidebar::takePlaceOf(const ResultSidebar& old) {
    // A row of `list` that stands for what `was` stood for: the same item, the same category.
    auto counterpart = [](const SidebarList* list, const QAbstractButton* was) {
        const std::vector<QAbstractButton*>& rows = list->rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto* item = qobject_cast<const NavRow*>(rows[i]);
            const auto* wasItem = qobject_cast<const NavRow*>(was);
            const auto* category = qobject_cast<const LegendRow*>(rows[i]);
            const auto* wasCategory = qobject_cast<const LegendRow*>(was);
            if ((item && wasItem && item->node() == wasItem->node()) ||
                (category && wasCategory &&
                 category->item().category == wasCategory->item().category))
                return int(i);
        }
        return -1;
    };
    const int offset = old.scroll_ ? old.scroll_->verticalScrollBar()->value() : 0;
    // Where it was scrolled, by the row at the top of its view and how far into it: rows change
    // height with the language's font.
    QPointer<QAbstractButton> top;
    int into = 0;
    bool topSeen = false;
    const std::pair<const SidebarList*, SidebarList*> lists[] = {{old.navList_, navList_},
                                                                 {old.legendList_, legendList_}};
    for (const auto& [was, now] : lists) {
        if (const QAbstractButton* current = was->current())
            now->setCurrent(counterpart(now, current));
        for (const QAbstractButton* row : was->rows()) {
            const int y = row->mapTo(old.sections_, QPoint(0, 0)).y();
            if (topSeen || !row->isVisibleTo(old.sections_) || y + row->height() <= offset)
                continue;
            topSeen = true;
            if (const int at = counterpart(now, row); at >= 0) {
                top = now->rows()[size_t(at)];
                into = offset - y;
            }
        }
    }
    if (!old.scroll_ || !scroll_)
        return;
    QTimer::singleShot(0, this, [this, offset, top, into] {
        // Laid out now, so every offset is in reach.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!scroll_)
            return;
        // The row, unless new figures replaced the rows meanwhile.
        const bool placed = top && top->isVisibleTo(sections_);
        scroll_->verticalScrollBar()->setValue(
            placed ? top->mapTo(sections_, QPoint(0, 0)).y() + into : offset);
        for (SidebarList* list : {navList_, legendList_})
            if (window()->focusWidget() == list)
                list->keepCurrentInView();
    });
}

int ResultSidebar::wholeNamesWidth(int narrowest) const {
    constexpr int64_t largest = std::numeric_limits<int64_t>::max();
    // The widest a row can be: its name in the stronger weight of the selected row.
    std::vector<std::unique_ptr<QWidget>> rows;
    for (const StorageCategory category : StorageCategory::allCases())
        if (category != StorageCategory::other)
            rows.push_back(std::make_unique<LegendRow>(CategoryAmount{category, largest}, true));
    for (const char* name : {"Downloads", "Documents", "Pictures", "Projects", "Desktop"}) {
        const std::string path = std::string("/") + name;
        rows.push_back(
            std::make_unique<NavRow>(FileNode::make(path, name, true, largest), true, 1.0));
    }
    int row = 0;
    for (const auto& r : rows) {
        auto* figure = r->findChild<QLabel*>(QStringLiteral("figure"));
        for (const bool binary : {false, true}) {
            figure->setText(Formatting::bytes(largest, binary));
            r->layout()->invalidate();
            row = std::max(row, r->sizeHint().width());
        }
    }
    const QMargins padding = sections_->layout()->contentsMargins();
    int width = row + padding.left() + padding.right();
    if (inputs_.scrolls)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(width, narrowest);
}

QWidget* ResultSidebar::section(const QString& title, SidebarList* list) {
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto* heading =
        new ResultLabel(title.toUpper(), 11, QFont::DemiBold, ResultLook::Tone::secondary);
    heading->setContentsMargins(6, 0, 0, 0);
    stack->addWidget(heading);
    stack->addWidget(list);
    return box;
}

void ResultSidebar::rebuildSections(bool chosenChanged) {
    const int scrolledTo = scroll_ ? scroll_->verticalScrollBar()->value() : 0;

    // The ring goes round the selected row where the choice changed; else, and without one, it
    // stays on the row it was on where that row is still listed (new figures leave the keys
    // where they are), or goes to the folder that holds it (the folder just left). Where the
    // row went away (moved to the Trash), or the folder shown that held it, its neighbour in the
    // list it stood in takes it: the next row still listed, else the one before. Else the first.
    // A list with no row current keeps none.
    const auto* wasNav = static_cast<const NavRow*>(navList_->current());
    const FileNode* ringed = wasNav ? wasNav->node().get() : nullptr;
    std::vector<NodeRef> wasListed;
    for (QAbstractButton* row : navList_->rows())
        wasListed.push_back(static_cast<const NavRow*>(row)->node());
    int navCurrent = -1, selectedRow = -1;
    for (size_t i = 0; i < inputs_.navItems.size(); ++i) {
        const FileNode* node = inputs_.navItems[i].get();
        if (node == ringed)
            navCurrent = int(i);
        if (node == inputs_.selection.get())
            selectedRow = int(i);
    }
    bool offRinged = false;
    if (ringed && navCurrent < 0 && selectedRow < 0) {
        std::unordered_map<const FileNode*, int> listed;
        for (size_t i = 0; i < inputs_.navItems.size(); ++i)
            listed.emplace(inputs_.navItems[i].get(), int(i));
        auto listedAt = [&](const FileNode* node) {
            const auto it = listed.find(node);
            return it == listed.end() ? -1 : it->second;
        };
        auto neighbour = [&](const std::vector<NodeRef>& list, const FileNode* gone) {
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const NodeRef& n) { return n.get() == gone; });
            if (it == list.end())
                return -1;
            for (auto after = it + 1; after != list.end(); ++after)
                if (const int at = listedAt(after->get()); at >= 0)
                    return at;
            for (auto before = it; before != list.begin();)
                if (const int at = listedAt((--before)->get()); at >= 0)
                    return at;
            return -1;
        };
        for (const FileNode* at = ringed->parent(); at && navCurrent < 0; at = at->parent())
            navCurrent = listedAt(at);
        if (navCurrent < 0)
            navCurrent = neighbour(wasListed, ringed);
        if (inputs_.subject == leftSubject_)
            for (const FileNode* at = ringed; at && navCurrent < 0; at = at->parent())
                navCurrent = neighbour(leftListed_, at);
        offRinged = navCurrent >= 0;
    }
    if (inputs_.subject != shownSubject_) {
        leftSubject_ = std::exchange(shownSubject_, inputs_.subject);
        leftListed_ = std::move(wasListed);
    }
    // Up a level, or the ringed row moved away, by the keys while the list holds them: its ring
    // shows where they went.
    const bool ringsAnew = offRinged && FocusRing::keysLast() && navList_->hasFocus();
    // New figures leave the ring where the keys are; a new choice takes it.
    const int current = !chosenChanged && navCurrent >= 0 ? navCurrent
                        : selectedRow >= 0                ? selectedRow
                        : wasNav                          ? std::max(navCurrent, 0)
                                                          : -1;
    // Where the keys went off a row that went away, or up a level, while none is chosen (the
    // folder shown is, or a choice no longer listed), the row they went to is chosen now,
    // inspector and all, as the arrows choose. A ring that only shows chooses nothing: the
    // commands given by keys act on the ringed row all the same.
    NodeRef keysChose;
    if (selectedRow < 0 && current >= 0 && current < int(inputs_.navItems.size()) && ringsAnew) {
        selectedRow = current;
        keysChose = inputs_.navItems[size_t(current)];
        inputs_.selection = keysChose;
    }
    const std::vector<double> fr = fractions(inputs_.navItems);
    std::vector<QAbstractButton*> navRows;
    for (size_t i = 0; i < inputs_.navItems.size(); ++i) {
        const NodeRef& node = inputs_.navItems[i];
        auto* row = new NavRow(node, int(i) == selectedRow, fr[i]);
        connect(row, &QAbstractButton::clicked, this, [this, node] {
            DoubleClickGuard::clickMoved();
            emit selectItem(node);
        });
        navRows.push_back(row);
    }
    navList_->setRows(std::move(navRows), current, selectedRow);
    if (ringsAnew)
        FocusRing::keysMovedIn(navList_);
    if (keysChose)
        emit chooseItem(keysChose);
    navSection_->setVisible(!inputs_.navItems.empty());

    const auto* wasLegend = static_cast<const LegendRow*>(legendList_->current());
    const std::vector<CategoryAmount> items = legend(inputs_.breakdown);
    std::vector<QAbstractButton*> legendRows;
    int legendCurrent = -1, activeRow = -1;
    for (const CategoryAmount& item : items) {
        const bool active = inputs_.activeCategory == item.category;
        auto* row = new LegendRow(item, active);
        const StorageCategory category = item.category;
        connect(row, &QAbstractButton::clicked, this, [this, category] {
            if (inputs_.activeCategory == category)
                emit activeCategoryChanged(std::nullopt);
            else
                emit activeCategoryChanged(category);
        });
        if (wasLegend && wasLegend->item().category == category)
            legendCurrent = int(legendRows.size());
        if (active)
            activeRow = int(legendRows.size());
        legendRows.push_back(row);
    }
    legendList_->setRows(std::move(legendRows),
                         !chosenChanged && legendCurrent >= 0 ? legendCurrent
                         : activeRow >= 0                     ? activeRow
                         : wasLegend                          ? std::max(legendCurrent, 0)
                                                              : -1,
                         activeRow);
    legendSection_->setVisible(!items.empty());

    placeSections();
    if (scroll_) {
        // A new selection keeps the list where the user left it.
        sections_->adjustSize();
        scroll_->verticalScrollBar()->setValue(scrolledTo);
        // As little further as shows the row that holds the keys (back from a folder).
        if (navList_->hasFocus())
            navList_->keepCurrentInView();
    }
}

void ResultSidebar::placeSections() {
    if (inputs_.scrolls && !scroll_) {
        column_->removeWidget(sections_);
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        PageScroll::followKeyboard(*scroll_);
        // Bare, so the sidebar's own fill shows through; no style sheet, which would hold the
        // palette of its day for the rows and the bar after a change of appearance.
        scroll_->viewport()->setAutoFillBackground(false);
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { followPointer(); });
        // Gone from the sidebar: a row hovered since it scrolled has no leave of its own.
        scroll_->viewport()->installEventFilter(this);
        column_->insertWidget(0, scroll_, 1);
        scroll_->setWidget(sections_);
        sections_->setAutoFillBackground(false); // setWidget turns it on
    } else if (!inputs_.scrolls && (scroll_ || column_->indexOf(sections_) < 0)) {
        if (scroll_) {
            scroll_->takeWidget();
            scroll_->hide();
            scroll_->deleteLater();
            scroll_ = nullptr;
        }
        sections_->setParent(this);
        column_->insertWidget(0, sections_, 1);
        sections_->show();
    }
}

void ResultSidebar::orderInspectorStops() {
    TabOrder::placeAfter(legendList_, inspector_);
}

void ResultSidebar::followPointer(bool mayHover) {
    // What the pointer is over, as the window shows it: a row scrolled out of view is under
    // nothing.
    const QWidget* under =
        mayHover ? window()->childAt(window()->mapFromGlobal(QCursor::pos())) : nullptr;
    for (NavRow* row : navRows())
        row->setHovering(under == row && row->isVisible());
    for (LegendRow* row : legendRows())
        row->setHovering(under == row && row->isVisible());
}

std::vector<NavRow*> ResultSidebar::navRows() const {
    std::vector<NavRow*> out;
    for (QAbstractButton* r : navList_->rows())
        out.push_back(static_cast<NavRow*>(r));
    return out;
}

std::vector<LegendRow*> ResultSidebar::legendRows() const {
    std::vector<LegendRow*> out;
    for (QAbstractButton* r : legendList_->rows())
        out.push_back(static_cast<LegendRow*>(r));
    return out;
}

bool ResultSidebar::eventFilter(QObject* watched, QEvent* event) {
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Leave)
        followPointer(false);
    // A click beside the rows (a heading, the room between or below the lists) gives the keys
    // to the nearer list, so they leave the stop they were on: on the row shown chosen, or on
    // none, so that Space and Return act on nothing the click did not choose.
    if (watched == sections_ && event->type() == QEvent::MouseButtonPress) {
        const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
        SidebarList* nearest = nullptr;
        int nearestDistance = std::numeric_limits<int>::max();
        for (SidebarList* list : {navList_, legendList_}) {
            if (!list->isVisibleTo(sections_) || list->rows().empty())
                continue;
            const QRect r(list->mapTo(sections_, QPoint(0, 0)), list->size());
            const int distance = y < r.top() ? r.top() - y : std::max(0, y - r.bottom());
            if (distance < nearestDistance) {
                nearest = list;
                nearestDistance = distance;
            }
        }
        if (nearest)
            nearest->focusChosenRow(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void ResultSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::sidebar.resolve(this));
}

} // namespace sorvek
