#pragma once

#include "Models/ViewMode.h"
#include "ViewModels/SorvekModel.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>

class QButtonGroup;
class QFrame;
class QToolButton;
class QVBoxLayout;

namespace sorvek {

class IncompleteScanBanner;
class StatusBar;
class TrashToast;

// The main window's content: which screen shows (onboarding, scanning, start page, the three
// result modes, the receipt, the empty result), the toolbar above it, the incomplete-scan
// banner and status bar around it, the Trash toast over it; it takes dropped folders and
// folders handed over from outside, and runs the window's first task.
class ContentView : public QWidget {
public:
    enum class Route { onboarding, scanning, start, result, largest, cleanup, receipt, empty };

    // firstTask: run the window's first task when it is first shown (false when the content
    // is rebuilt inside a window that already ran it).
    explicit ContentView(SorvekModel& model, QWidget* parent = nullptr, bool firstTask = true);
    ~ContentView() override;

    static Route route(bool onboarded, SorvekModel::Phase phase, ViewMode mode,
                       bool hasCleanupResult);
    // The banner, divider and status bar frame every route but onboarding and scanning.
    static bool isFramed(Route route);
    static bool showsBanner(SorvekModel::Phase phase, int64_t unreadable);
    static const char* routeName(Route route);

    // The arguments the first task reads when nothing was handed over: the program's own,
    // without developer options and their values.
    static void setLaunchArguments(QStringList arguments);

    // The window's first task: a handed-over folder, else the launch arguments and behaviour.
    void runFirstTask();
    // A drop of these URLs: the first counts when it is a local, absolute path that exists.
    // True when it was taken.
    bool acceptDrop(const QList<QUrl>& urls);
    // A screen's command given (Ctrl+1, Ctrl+2, Ctrl+3): the keys go to the shown screen's home
    // stop, also where that screen was already shown.
    void goHomeByCommand();

    Route currentRoute() const { return route_; }
    QWidget* page() const { return page_; }
    bool onboarded() const { return onboarded_; }
    IncompleteScanBanner* banner() const { return banner_; }
    StatusBar* statusBar() const { return statusBar_; }
    TrashToast* toast() const { return toast_; }
    QWidget* toolbar() const { return toolbar_; }
    QToolButton* newScanButton() const { return newScan_; }
    QToolButton* rescanButton() const { return rescan_; }
    QToolButton* modeButton(ViewMode mode) const { return modes_[size_t(mode)]; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildToolbar();
    void refresh();
    void refreshToolbar();
    void refreshBanner();
    void refreshToast();
    void showNewSizeUnit();
    void placeToast();
    void rescan();
    QWidget* makePage(Route route);

    SorvekModel& model_;
    bool onboarded_ = false;
    bool firstTaskPending_ = true;
    bool shownBefore_ = false;
    bool activatedBefore_ = false;
    Route route_ = Route::start;
    bool hasRoute_ = false;
    // The page is built again where it was (a new unit of sizes): the focus goes back to the
    // same control afterwards, not to the home stop of a screen shown anew.
    bool rebuildingInPlace_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QToolButton* newScan_ = nullptr;
    QToolButton* rescan_ = nullptr;
    std::array<QToolButton*, 3> modes_{};
    QButtonGroup* modeGroup_ = nullptr;
    IncompleteScanBanner* banner_ = nullptr;
    QWidget* pageHolder_ = nullptr;
    QPointer<QWidget> page_;
    QFrame* divider_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    TrashToast* toast_ = nullptr;
};

} // namespace sorvek
