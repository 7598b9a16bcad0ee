#pragma once

#include "Models/AppUninstallPlan.h"
#include "Models/CleanupSuggestion.h"
#include "ViewModels/SorvekModel.h"
#include "Views/Kit/AdaptiveColor.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace sorvek {

class FoldPanel;
class GlyphButton;
class ItemRow;
class SymbolView;
class ToneLabel;

// One cleanup suggestion: a header with a three-state check box, badge, title, detail, icons,
// size and item count; expanded, its items largest first, a list whose lines Up, Down, Home,
// End, Page Up and Page Down move the focus along, one stop of Tab. Holds no model: everything goes through the
// callbacks.
class CleanupCard : public QWidget {
    Q_OBJECT

public:
    using Selection = SorvekModel::SuggestionSelection;
    struct Callbacks {
        std::function<bool(const CleanupItem&)> isItemSelected;
        std::function<void()> toggleSuggestion;
        std::function<void(const CleanupItem&)> toggleItem;
        std::function<std::optional<AppUninstallPlan>(const CleanupItem&)> uninstallPlan;
        std::function<bool(const AppLeftover&)> isLeftoverSelected;
        std::function<void(const AppLeftover&)> toggleLeftover;
        std::function<void(const NodeRef&)> onReveal;
        std::function<void(const std::vector<CleanupItem>&)> onIgnoreItems;
        // The whole suggestion ignored from the card's menu; without it, onIgnoreItems with all
        // its items.
        std::function<void()> onIgnoreSuggestion;
    };

    // Longer lists scroll in a box of this height when the card scrolls.
    static constexpr int scrollBoxHeight = 300;
    static constexpr size_t inlineItemLimit = 10;

    CleanupCard(CleanupSuggestion suggestion, AdaptiveColor accent, Selection selection,
                Callbacks callbacks, bool scrolls, QWidget* parent = nullptr);
    // The same, sharing a suggestion held elsewhere (the model's) instead of a copy of it.
    CleanupCard(std::shared_ptr<const CleanupSuggestion> suggestion, AdaptiveColor accent,
                Selection selection, Callbacks callbacks, bool scrolls, QWidget* parent = nullptr);

    const CleanupSuggestion& suggestion() const { return *suggestion_; }
    Selection selection() const { return selection_; }
    // New selection figures from the model: check box, outline, item and leftover lines.
    void setSelection(Selection selection);
    void refreshItems();
    // New plans: the item lines are built again.
    void refreshPlans();

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    bool isHovering() const { return hovering_; }
    // The item line hovered is the one under the pointer now (none where `mayHover` is false:
    // the pointer is off the page): the lines moved under a pointer that stayed (the keys or the
    // wheel scrolled the box or the page), and the window system tells which one it is over only
    // once the pointer moves.
    void followPointer(bool mayHover = true);
    // The item block's fold, eased between collapsed and expanded.
    FoldPanel* itemFold() const { return fold_; }

    QAbstractButton* checkBox() const;
    QWidget* summaryArea() const { return summary_; }
    // The item lines built now, largest first; in a scroll box only those in view and the one
    // holding the keys.
    std::vector<ItemRow*> rows() const;
    // How many item lines the card has, built or not.
    size_t lineCount() const { return sorted_.size(); }
    // The built line at `line` of the card's order, or null.
    ItemRow* rowAt(size_t line) const;
    // Where `row` stands in the card's order; -1 when it is not one of its lines.
    int lineOf(const ItemRow* row) const;
    // The box the lines scroll in; null when they sit in the card.
    QScrollArea* itemScrollArea() const { return scrollArea_; }
    // The card's context menu, parented to `parent`.
    QMenu* makeContextMenu(QWidget* parent);

    // Where the scroll box is scrolled to: the line at its top and the pixels into it (lines
    // change height with the language).
    struct BoxPlace {
        size_t line = 0;
        int into = 0;
    };
    BoxPlace boxPlace() const;
    // A card built again in place of one the user had scrolled: the box goes back to `box`
    // once laid out (settlePlace), and the line of item `keysPath` (where it went away, the one
    // now at `keysLine`: the next, else the one before) is built and held for the keys.
    // Returns that line.
    std::optional<size_t> keepPlace(BoxPlace box, const std::string& keysPath,
                                    std::optional<size_t> keysLine);
    // Laid out: the box at its kept place, the held line in view where it holds the keys.
    void settlePlace();
    // The items in the order the card shows them.
    static std::vector<CleanupItem> sortedItems(const CleanupSuggestion& suggestion);

signals:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshHeader();
    void buildItemBlock();
    ItemRow* makeRow(const CleanupItem& item, QWidget* parent);
    // The keys that move along a list, pressed on the item line `line`.
    bool moveAlongLines(QWidget* line, QEvent* event);
    // A scroll box's lines: where each lies, measured once per kind of line.
    void measureLines();
    int heightOf(const std::optional<AppUninstallPlan>& plan, const CleanupItem& item);
    // Builds the lines in the box's view (and keeps the one holding the keys), drops the others.
    void placeLines();
    // Shows line `line` of a scroll box on a spare row, or a new one.
    ItemRow* lineRow(size_t line);
    void orderLines();
    // Builds line `line` of a scroll box and scrolls its main line into view.
    ItemRow* showLine(size_t line);
    // Space, Return and the menu key on a scroll box's line, and the line taking the keys.
    void keysOnLine(QWidget* line, QEvent* event);
    // The lines are one stop of Tab, as a list is: the line that holds the keys, or held them
    // last (else the first built), takes Tab with its leftovers; the others take the keys by a
    // click or the keys that move along the lines. Tab from it goes on past the box, Shift+Tab
    // back to the summary, and Tab into the box comes back to it.
    void markTabStop();
    // A line's stop took the keys: its line is the one Tab stops at.
    void keysCameTo(QWidget* stop);

    std::shared_ptr<const CleanupSuggestion> suggestion_;
    AdaptiveColor accent_;
    Selection selection_;
    Callbacks callbacks_;
    bool scrolls_;
    bool expanded_ = false;
    bool hovering_ = false;

    QWidget* header_ = nullptr;
    GlyphButton* check_ = nullptr;
    QWidget* summary_ = nullptr;
    SymbolView* chevron_ = nullptr;
    FoldPanel* fold_ = nullptr;
    QWidget* itemBlock_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    // The widget the box's lines lie on, as tall as all of them.
    QWidget* linesHost_ = nullptr;
    std::vector<CleanupItem> sorted_;
    // Inline lines: all of them, in order.
    std::vector<ItemRow*> rows_;
    // A scroll box's lines: the top of each (and the end), the main line's height, and the lines
    // built now by their place.
    std::vector<int> tops_;
    int mainHeight_ = 0;
    std::map<size_t, ItemRow*> built_;
    std::vector<ItemRow*> spare_;
    // The place a card built again goes back to, until it is laid out.
    std::optional<size_t> heldLine_;
    // The line that holds the keys, or held them last.
    std::optional<size_t> keysLine_;
    std::optional<BoxPlace> keptPlace_;
    std::map<std::pair<size_t, size_t>, int> shapeHeights_;
};

} // namespace sorvek
