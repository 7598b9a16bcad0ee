#include "Views/Shell/MainWindow.h"

#include "ViewModels/SorvekModel.h"
#include "Views/Cleanup/CleanupView.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Palette.h"
#include "Views/Largest/LargestFilesView.h"
#include "Views/Result/ResultSidebar.h"
#include "Views/Result/ResultView.h"
#include "Views/Shell/ContentView.h"
#include "Views/Shell/ShellActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QShortcut>

namespace sorvek {

MainWindow::MainWindow(SorvekModel& model, ShellActions& actions, QWidget* parent)
    : QMainWindow(parent), model_(model), actions_(actions) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Sorvek"));
    setMinimumSize(900, 600);
    resize(1180, 780);
    setAcceptDrops(false); // the content takes drops
    content_ = new ContentView(model_, this);
    setCentralWidget(content_);
    buildMenus();
    // After the action's own change of screen, which only moves keys that were in the page.
    for (QAction* mode : actions_.viewModes)
        connect(mode, &QAction::triggered, this, [this] { content_->goHomeByCommand(); });
    // As the close button: the delegate decides whether the application ends with it.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this,
            &QWidget::close);
    applyAppearance();
}

void MainWindow::buildMenus() {
    menuBar()->clear();
    actions_.populate(menuBar());
    // Shortcuts work while the menu bar is hidden by the desktop (global menus) too.
    addActions(actions_.findChildren<QAction*>());
    // What the Item commands act on is asked of this window from now on.
    actions_.refresh();
}

void MainWindow::rebuild() {
    actions_.retranslate();
    buildMenus();
    auto* next = new ContentView(model_, this, false);
    // While the old page is still in the window, where its focus tells which line held the keys,
    // and its lists are where the user scrolled them.
    if (QWidget* current = centralWidget()) {
        if (auto* was = current->findChild<CleanupView*>())
            if (auto* now = next->findChild<CleanupView*>())
                now->takeFoldsOf(*was);
        if (auto* was = current->findChild<LargestFilesView*>())
            if (auto* now = next->findChild<LargestFilesView*>())
                now->takePlaceOf(*was);
        if (auto* was = current->findChild<ResultSidebar*>())
            if (auto* now = next->findChild<ResultSidebar*>())
                now->takePlaceOf(*was);
        if (auto* was = current->findChild<ResultView*>())
            if (auto* now = next->findChild<ResultView*>())
                now->takeSearchOf(*was);
    }
    QWidget* old = takeCentralWidget();
    setCentralWidget(next);
    // Shown now rather than on the next turn, so the focus can be given back into it.
    next->show();
    content_ = next;
    if (old)
        old->deleteLater();
    applyAppearance();
}

void MainWindow::applyAppearance() {
    const ColorScheme scheme = Appearance::resolve(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, Palette::accent.resolve(scheme));
    pal.setColor(QPalette::Link, Palette::accent.resolve(scheme));
    setPalette(pal);
    // The window's pieces pick their colours again (they do on a style change), as after a
    // change of the desktop's palette.
    for (QWidget* w : findChildren<QWidget*>()) {
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &change);
    }
    update();
}

bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::ApplicationPaletteChange)
        applyAppearance();
    return QMainWindow::event(e);
}

} // namespace sorvek
