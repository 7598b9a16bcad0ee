// Asking for a window brings it to the user whatever state it was left in: a minimised window
// comes back (as it was before, maximised stays maximised), raised and active.
#include "AppDelegate.h"
#include "Views/Settings/MenuBarContent.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/ShellActions.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

// The first visible top-level widget named SettingsWindow, or null when none is shown.
QWidget* settingsWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("SettingsWindow") && w->isVisible())
            return w;
    return nullptr;
}

class WindowFrontTest : public ModelTest {};

TEST_F(WindowFrontTest, EveryWayToAWindowBringsItBackFromTheMinimisedState) {
    AppDelegate delegate;
    delegate.showMainWindow();
    MainWindow* main = delegate.mainWindow();
    ASSERT_TRUE(showExposed(*main, {1000, 700}));
    delegate.showSettings();
    QWidget* settings = settingsWindow();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));

    // One way of asking for a window, with the state the window is left in beforehand.
    struct Case {
        const char* route;
        QWidget* window;
        Qt::WindowStates left; // the state the user left the window in
        std::function<void()> ask;
    };
    // The maximised case checks that restoring keeps the maximised flag.
    const std::vector<Case> cases{
        {"Settings from its shortcut and the File menu", settings, Qt::WindowMinimized,
         [&] { delegate.actions().settings->trigger(); }},
        {"Settings from the tray", settings, Qt::WindowMinimized,
         [] { MenuBarContent::openPreferences(); }},
        {"the main window from the tray", main, Qt::WindowMinimized,
         [] { MenuBarContent::activate(); }},
        {"a maximised main window from the tray", main, Qt::WindowMinimized | Qt::WindowMaximized,
         [] { MenuBarContent::activate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // Each case minimises its window afresh, so the restoration done by the previous case does
        // not carry over.
        c.window->setWindowState(c.left);
        // Waiting until the window is really minimised makes ask start from that state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.window->isMinimized(); }));
        c.ask();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c.window->isMinimized(); }, 2000));
        // The active flag is masked out and only minimised is dropped from the expected state:
        // Minimized | Maximized must come back as Maximized, and Minimized alone as no state.
        EXPECT_EQ(c.window->windowState() & ~Qt::WindowActive, c.left & ~Qt::WindowMinimized);
        EXPECT_TRUE(c.window->isVisible());
        // Being restored is not enough; the window must also become active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(c.window, 2000));
    }
}

} // namespace
} // namespace sorvek::test
