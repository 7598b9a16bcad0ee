#pragma once

#include "Models/AppDetails.h"
#include "Models/AppUninstallPlan.h"
#include "Models/CleanupItem.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;

namespace sorvek {

class FileIconView;
class SymbolView;
class ToneLabel;

// One line of an expanded cleanup card: check box, icon, name, subtitle, hover actions and
// size; under an application with a known plan, its leftovers and background items.
class ItemRow : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<bool(const AppLeftover&)> isLeftoverSelected;
        std::function<void(const AppLeftover&)> toggleLeftover;
        std::function<void()> toggle;
        std::function<void()> onReveal;
        std::function<void()> onIgnore;
    };
    using DetailsLoader = std::function<QFuture<std::optional<AppDetails>>(const std::string&)>;

    ItemRow(CleanupItem item, bool isSelected, std::optional<AppUninstallPlan> plan,
            Actions actions, QWidget* parent = nullptr);

    const CleanupItem& item() const { return item_; }
    // Another item in the same row: the details of the old path are dropped, the new path's
    // are loaded (when the row has been shown).
    void setItem(CleanupItem item);
    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    const std::optional<AppUninstallPlan>& plan() const { return plan_; }
    void setPlan(std::optional<AppUninstallPlan> plan);
    // Re-reads which leftovers are selected.
    void refreshLeftovers();

    QString subtitle() const;
    // Where some of its files have a link outside it: how many, and what moving it alone frees
    // (the hover of the line's mark and figure); empty otherwise.
    QString linkNote() const;
    const std::optional<AppDetails>& details() const { return details_; }
    bool isHovering() const { return hovering_; }
    void setHovering(bool hovering);

    QWidget* mainRow() const { return mainRow_; }
    QAbstractButton* revealButton() const { return revealButton_; }
    QAbstractButton* ignoreButton() const { return ignoreButton_; }
    // The indented block of leftovers and background items; null when there is none.
    QWidget* uninstallBlock() const { return uninstallBlock_; }
    const std::vector<QWidget*>& leftoverRows() const { return leftoverRows_; }
    QString leftoverHeader() const;
    // The two actions of the line's context menu, parented to `parent`.
    QMenu* makeContextMenu(QWidget* parent);

    // Where application details come from; empty restores the details store (tests).
    static void setDetailsLoader(DetailsLoader loader);

signals:
    void detailsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMainRow();
    void rebuildUninstallBlock();
    void refreshMainRow();
    void startDetails();
    QWidget* makeLeftoverRow(const AppLeftover& leftover);

    CleanupItem item_;
    bool isSelected_;
    std::optional<AppUninstallPlan> plan_;
    Actions actions_;
    bool hovering_ = false;
    std::optional<AppDetails> details_;
    // The path whose details the row waits for; an answer for another path is dropped.
    std::string detailsPath_;
    quint64 detailsToken_ = 0;
    bool shown_ = false;

    QVBoxLayout* layout_ = nullptr;
    QWidget* mainRow_ = nullptr;
    SymbolView* check_ = nullptr;
    FileIconView* icon_ = nullptr;
    ToneLabel* name_ = nullptr;
    ToneLabel* subtitle_ = nullptr;
    QWidget* nameColumn_ = nullptr;
    QAbstractButton* revealButton_ = nullptr;
    QAbstractButton* ignoreButton_ = nullptr;
    QWidget* hoverActions_ = nullptr;
    QWidget* figure_ = nullptr;
    SymbolView* linkMark_ = nullptr;
    ToneLabel* size_ = nullptr;
    QWidget* uninstallBlock_ = nullptr;
    ToneLabel* leftoverHeader_ = nullptr;
    ToneLabel* keptNote_ = nullptr;
    std::vector<QWidget*> leftoverRows_;
};

} // namespace sorvek
