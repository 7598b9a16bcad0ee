#pragma once

#include "Models/FileNode.h"
#include "Views/Largest/LargeFileRow.h"

#include <QAbstractScrollArea>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sorvek {

// The rows of the largest-files page. Scrolling: only the rows on screen exist, each kept for
// its node while it stays on screen, so a long list of ticked files stays smooth. Not
// scrolling: every row is laid out in full. Keys (while focused): Up, Down, Home, End, Page Up
// and Page Down move the selection (kept in view), Space previews and Return ticks the file the
// keys are on when the list shows it (a row scrolled out of view is brought back first, and only
// the next press acts on it), the Menu key and Shift+F10 open its context menu; other keys pass
// on. The keyboard's focus shows as a ring around the list. The keys are on the selected file
// where the list shows it; brought in by the keys without one, they rest on the first row,
// ringed, and choose nothing until an arrow, Space or a click does.
class LargeFileList : public QAbstractScrollArea {
    Q_OBJECT

public:
    struct Callbacks {
        // State of the row at a position; actions of a node.
        std::function<LargeFileRow::State(const NodeRef&, int index)> stateOf;
        std::function<LargeFileRow::Actions(const NodeRef&)> actionsOf;
        // Makes a listed node the selection, kept in view.
        std::function<void(const NodeRef&)> makeCurrent;
        std::function<NodeRef()> selection;
        std::function<void(const NodeRef&)> preview;
        std::function<void(const NodeRef&)> toggle;
    };
    static int pitch() { return LargeFileRow::rowHeight() + 1; } // a row and its divider

    LargeFileList(bool scrolls, Callbacks callbacks, QWidget* parent = nullptr);

    // A list with the same nodes in the same order only refreshes the rows' states.
    void setFiles(std::vector<NodeRef> files);
    const std::vector<NodeRef>& files() const { return files_; }
    void refreshStates();
    // Scrolls so that the node's row is centred.
    void centreOn(const NodeRef& node);
    // Scrolls as little as shows the node's row whole.
    void keepInView(const NodeRef& node);
    // The file the keys are on: the selection where listed, else, while the list holds the keys,
    // the row they rest on unchosen; null for none.
    NodeRef keysOn() const;
    // Whether the node's row shows whole in the view.
    bool shows(const NodeRef& node) const;
    // The rows that exist now, top first.
    std::vector<LargeFileRow*> rows() const;
    LargeFileRow* rowFor(const FileNode* node) const;
    bool scrolls() const { return scrolls_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void layoutRows();
    bool listsSelection() const;
    LargeFileRow::State stateAt(size_t index) const;
    // Rests the keys on `node` without choosing it (null: on the selection again).
    void rest(NodeRef node);
    std::optional<size_t> indexOf(const NodeRef& node) const;

    bool scrolls_;
    Callbacks callbacks_;
    std::vector<NodeRef> files_;
    std::unordered_map<const FileNode*, LargeFileRow*> rows_;
    // The row the keys rest on while no listed file is chosen.
    NodeRef resting_;
};

} // namespace sorvek
