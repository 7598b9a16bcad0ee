#pragma once

#include "Models/FileNode.h"
#include "Models/ViewMode.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QMenuBar;
class QWidget;

namespace sorvek {

class SorvekModel;

// One QAction per menu command, created once, enabled from the model's state and what the
// window's keys are on in one place, and laid out into the window's menus.
class ShellActions : public QObject {
public:
    struct Hooks {
        std::function<void()> about;
        std::function<void()> checkForUpdates;
        std::function<void()> feedback;
        std::function<void()> settings;
        std::function<void()> quit;
    };

    ShellActions(SorvekModel& model, Hooks hooks, QObject* parent = nullptr);

    // Fills a menu bar: File, Item ("项目"), View and Help.
    void populate(QMenuBar* bar) const;
    // Titles again, for a change of the interface language.
    void retranslate();
    // Every enabled state from the model.
    void refresh();

    QAction* about = nullptr;
    QAction* checkForUpdates = nullptr;
    QAction* feedback = nullptr;
    QAction* newScan = nullptr;
    QAction* openFolder = nullptr;
    QAction* scanHome = nullptr;
    QAction* rescan = nullptr;
    QAction* cancelScan = nullptr;
    QAction* settings = nullptr;
    QAction* quit = nullptr;
    QAction* quickLook = nullptr;
    QAction* reveal = nullptr;
    QAction* trash = nullptr;
    QAction* goUp = nullptr;
    QAction* goTop = nullptr;
    std::array<QAction*, 3> viewModes{};
    QAction* search = nullptr;

private:
    QAction* make(std::function<void()> action);
    // The item the Item commands act on: the one the keys of the window holding the commands
    // are on (ItemKeys), null where its shown screen has none.
    NodeRef keyedItem() const;
    bool canTrashKeyedItem() const;
    void moveSelectionToTrash();

    SorvekModel& model_;
    Hooks hooks_;
};

} // namespace sorvek
