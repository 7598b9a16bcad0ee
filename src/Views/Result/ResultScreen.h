#pragma once

#include "Models/FileNode.h"
#include "Models/SearchHit.h"
#include "Models/StorageCategory.h"
#include "Views/Result/FoldedItemsSheet.h"
#include "Views/Result/PathCrumb.h"
#include "Views/Result/SubcategoryAmount.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvek {

class MainPane;
class ResultSidebar;
class ResultSplitter;
class ResultToolbar;
class SearchResultsPanel;

// The result screen's layout, built from plain values and actions only: toolbar, sidebar,
// main pane, the floating search panel and the folded-items sheet. It holds two pieces of
// view state (the sheet is open, the highlighted search row) and never calls the model.
class ResultScreen : public QWidget {
    Q_OBJECT
public:
    using NodeAction = std::function<void(const NodeRef&)>;

    struct Inputs {
        std::vector<PathCrumb> crumbs;
        NodeRef subject;
        bool isRoot = true;
        bool isVolume = false;
        int64_t usedBytes = 0; // what the shown folder holds
        // Said where some of that is counted at another link.
        QString heldNote;
        // Where that is counted, once known, for a folder with nothing of its own to draw.
        QString countedIn;
        int64_t availableBytes = 0;
        double fractionOfRoot = 1;
        int itemCount = 0;
        int64_t systemUsedBytes = 0;
        int64_t systemAvailableBytes = 0;
        bool explainExpanded = false;
        std::vector<CategoryAmount> breakdown;
        std::vector<SubcategoryAmount> purposeSubcategories;
        std::vector<NodeRef> navItems;
        // The children the treemap folded in the given folder (the shown one or one below it).
        std::function<std::vector<NodeRef>(const NodeRef& folder)> foldedItems;
        int version = 0;
        QString searchText;
        std::function<void(const QString&)> setSearchText;
        std::vector<SearchHit> searchHits;
        // How many names matched in all (the hits are the best of them); fewer counts as the
        // hits alone.
        int64_t searchMatchCount = 0;
        bool isSearching = false;
        int searchFocusRequest = 0;
        std::optional<StorageCategory> activeCategory;
        std::function<void(std::optional<StorageCategory>)> setActiveCategory;
        NodeRef selection;
        bool canTrashSelection = false;
        std::vector<QString> staleNames;
        std::vector<std::string> staleIconPaths;
        int64_t staleBytes = 0;
        bool hasStale = false;
        bool canGoBack = false;
        bool scrolls = true;
        std::function<void()> onGoBack;
        NodeAction onCrumb, onEnter, onSelect, onPreview, onReveal, onTrash, onOpenHit;
        std::function<void()> onViewCleanup;
    };

    static constexpr int kMaxSearchRows = 8;
    // The sidebar's narrowest width; it starts as wide as its usual names need
    // (ResultSidebar::wholeNamesWidth) and its edge drags, the width kept with the window's state.
    static constexpr int kSidebarWidth = 212;
    static constexpr int kSidebarMaxWidth = 560;
    static constexpr const char* kSplitterName = "ResultSidebar";

    explicit ResultScreen(Inputs inputs, QWidget* parent = nullptr);
    ~ResultScreen() override;
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }

    // The toolbar's detail chip: none at the root.
    static std::optional<QString> detail(const Inputs& inputs);
    // What stands in the map's place for a folder whose every file is counted at another link:
    // empty for any other.
    static QString emptyMapNote(const Inputs& inputs);
    static QString trailingInfo(const Inputs& inputs);

    // View state and the key handling of the search field.
    bool showingFolded() const { return showingFolded_; }
    int highlightedHit() const { return highlightedHit_; }
    // Highlights the hit at `index` of those shown (a screen built again takes the old one's).
    void highlightHit(int index);
    void submitSearch();
    void moveSearch(int step);
    // Lists what `aggregate` stands for; without one, what the shown folder's own aggregate does.
    void showFolded(const NodeRef& aggregate = nullptr);
    void closeFolded();

    ResultToolbar* toolbar() const { return toolbar_; }
    ResultSidebar* sidebar() const { return sidebar_; }
    ResultSplitter* splitter() const { return splitter_; }
    MainPane* mainPane() const { return main_; }
    SearchResultsPanel* searchPanel() const { return panel_; }
    FoldedItemsSheet* foldedSheet() const { return sheet_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows a search hit where it lies, and gives the keys to what shows it.
    void openHit(const NodeRef& node);
    void sync(bool first);
    void placePanel();
    void call(const NodeAction& action, const NodeRef& node) const {
        if (action)
            action(node);
    }

    Inputs inputs_;
    bool showingFolded_ = false;
    int highlightedHit_ = 0;
    size_t shownHitCount_ = 0;
    QString shownHitText_;
    ResultToolbar* toolbar_;
    ResultSidebar* sidebar_;
    ResultSplitter* splitter_;
    MainPane* main_;
    SearchResultsPanel* panel_;
    QPointer<FoldedItemsSheet> sheet_;
};

} // namespace sorvek
