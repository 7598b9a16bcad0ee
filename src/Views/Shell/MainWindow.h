#pragma once

#include <QMainWindow>

namespace sorvek {

class ContentView;
class ShellActions;
class SorvekModel;

// The one main window: the menus and the content over the model. A change of the interface
// language rebuilds the content and the menu titles in place; the model keeps its state.
class MainWindow : public QMainWindow {
public:
    MainWindow(SorvekModel& model, ShellActions& actions, QWidget* parent = nullptr);

    ContentView* content() const { return content_; }
    SorvekModel& model() const { return model_; }
    // New content and menus, after a change of the interface language.
    void rebuild();
    // The accent and the colour scheme, after a change of the appearance.
    void applyAppearance();

protected:
    bool event(QEvent* e) override;

private:
    void buildMenus();

    SorvekModel& model_;
    ShellActions& actions_;
    ContentView* content_ = nullptr;
};

} // namespace sorvek
