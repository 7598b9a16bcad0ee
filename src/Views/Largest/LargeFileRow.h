#pragma once

#include "Models/FileNode.h"
#include "Models/StorageCategory.h"
#include "Views/Kit/ColorScheme.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;
class QVariantAnimation;

namespace sorvek {

class FileIconView;
class MiddleElidedLabel;

// One entry of the largest-files list: tick, rank, icon, name and folder, date, size with a
// bar relative to the largest entry, and preview and locate buttons. Passive: every action is
// a callback, and everything shown comes from its node and state. Only hovering is its own.
class LargeFileRow : public QWidget {
    Q_OBJECT

public:
    struct State {
        int rank = 1;
        bool selected = false; // ticked
        bool active = false;   // the model's current selection
        bool ringed = false;   // the keys rest on it, not chosen
        bool disabled = false; // a cleanup runs
        double fraction = 0;   // size relative to the list's first entry
        bool canTrash = true;
        bool operator==(const State&) const = default;
    };
    struct Actions {
        std::function<void()> onSelect, onToggle, onPreview, onLocate, onReveal, onTrash;
    };

    // The padding and the taller of the icon and the name over its folder, each line with room
    // for the Chinese face a name may fall back to.
    static int rowHeight();
    static constexpr int kInset = 130; // where the dividers and column headings start

    LargeFileRow(NodeRef node, State state, Actions actions, QWidget* parent = nullptr);

    const NodeRef& node() const { return node_; }
    const State& state() const { return state_; }
    // Updates the flags only; the node's texts and icon stay.
    void setState(const State& state);
    void setActions(Actions actions) { actions_ = std::move(actions); }
    bool isHovering() const { return hovering_; }
    // How far the hover background has come in: 0 … 1.
    qreal hoverLevel() const { return hoverLevel_; }
    void setHovering(bool hovering);

    QCheckBox* checkBox() const { return check_; }
    QToolButton* previewButton() const { return previewButton_; }
    QToolButton* locateButton() const { return locateButton_; }
    QString dateText() const;
    // The context menu's entries, built on demand (the caller owns the menu).
    QMenu* makeContextMenu(QWidget* parent);
    // Opens that menu at a point of the screen, as a right click does.
    void popUpContextMenu(const QPoint& global);
    QColor backgroundColor() const;

    static StorageCategory entryCategory(const FileNode& node) {
        return StorageCategory::category(node);
    }
    static QString fallbackSymbol(StorageCategory category);
    static qreal barFillWidth(double fraction, qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyState();
    void settleHover();
    void refreshColors();
    static void call(const std::function<void()>& action) {
        if (action)
            action();
    }

    NodeRef node_;
    State state_;
    Actions actions_;
    StorageCategory category_;
    ColorScheme paintedScheme_ = ColorScheme::light;
    bool hovering_ = false;
    qreal hoverLevel_ = 0; // 0 … 1, animated
    QVariantAnimation* hoverAnimation_ = nullptr;
    QCheckBox* check_ = nullptr;
    QWidget* rank_ = nullptr;
    FileIconView* icon_ = nullptr;
    QWidget* nameBlock_ = nullptr;
    MiddleElidedLabel* name_ = nullptr;
    MiddleElidedLabel* folder_ = nullptr;
    QWidget* date_ = nullptr;
    QWidget* sizeCell_ = nullptr;
    QToolButton* previewButton_ = nullptr;
    QToolButton* locateButton_ = nullptr;
};

} // namespace sorvek
