// The keys that close a window on a Linux desktop: Escape and Ctrl+W for the settings window,
// Ctrl+W for the main window, each through the window's own close; and Ctrl+Q, which quits from
// any window.
#include "AppDelegate.h"
#include "MenuBarController.h"
#include "Views/Settings/GeneralSettings.h"
#include "Views/Shell/LaunchedAppTest.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/ShellActions.h"
#include "support/ModelTestKit.h"
#include "support/ShownWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace {

// Counts the close requests a window receives, the way the delegate hears of them.
class CloseCounter : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            ++closes;
        return QObject::eventFilter(watched, event);
    }
};

void press(QWidget* window, const QKeySequence& keys) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
}

QWidget* shownSettings() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("SettingsWindow") && w->isVisible())
            return w;
    return nullptr;
}

class WindowCloseKeysTest : public ModelTest {};

TEST_F(WindowCloseKeysTest, EscapeOrControlWClosesTheSettingsWindow) {
    AppDelegate delegate;
    delegate.showMainWindow(); // the application keeps running without its settings
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate.mainWindow()));
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        delegate.showSettings();
        QPointer<QWidget> settings;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("SettingsWindow") && w->isVisible())
                settings = w;
        ASSERT_TRUE(settings);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        settings->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
        press(settings, keys);
        // Closed, and so gone: the next one is built anew.
        ASSERT_TRUE(QTest::qWaitFor([&] { return settings.isNull(); }, 2000))
            << keys.toString().toStdString();
    }
    EXPECT_TRUE(delegate.mainWindow()->isVisible());
}

TEST_F(WindowCloseKeysTest, ControlWClosesTheMainWindowAsItsCloseButtonDoes) {
    ShellActions actions(*model, {});
    MainWindow window(*model, actions);
    CloseCounter counter;
    window.installEventFilter(&counter);
    ASSERT_TRUE(showExposed(window, {1000, 700}));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    press(&window, QKeySequence(Qt::Key_Escape)); // not a close key here
    EXPECT_TRUE(window.isVisible());
    press(&window, QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(counter.closes, 1);
    EXPECT_FALSE(window.isVisible());
}

// Escape in the open list of a drop-down closes the list alone; the next one closes the window.
TEST_F(WindowCloseKeysTest, EscapeClosesAnOpenDropDownBeforeTheSettingsWindow) {
    AppDelegate delegate;
    delegate.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate.mainWindow()));
    for (QComboBox* (GeneralSettings::*picker)() const :
         {&GeneralSettings::appearancePicker, &GeneralSettings::languagePicker}) {
        delegate.showSettings();
        QPointer<QWidget> settings = shownSettings();
        ASSERT_TRUE(settings);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        settings->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
        GeneralSettings* general = nullptr;
        for (QWidget* w : settings->findChildren<QWidget*>())
            if (!general)
                general = dynamic_cast<GeneralSettings*>(w);
        ASSERT_TRUE(general);
        QComboBox* box = (general->*picker)();
        box->setFocus();
        box->showPopup();
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_TRUE(list);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));

        // The list has the keyboard while it is open.
        QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 1000));
        QTest::qWait(50);
        ASSERT_TRUE(settings);
        EXPECT_TRUE(settings->isVisible());

        press(settings, QKeySequence(Qt::Key_Escape));
        EXPECT_TRUE(QTest::qWaitFor([&] { return settings.isNull(); }, 2000));
    }
}

class QuitKeyTest : public LaunchedAppTest {};

// Ctrl+Q quits from each window of the program, as the menus say: the main window, the
// settings window, a window that knows nothing of the menus (as the preview window) and the
// tray popover.
TEST_F(QuitKeyTest, ControlQQuitsFromEveryWindow) {
    launchWithMainWindow(AppAppearance::light);
    QSignalSpy quits(delegate->actions().quit, &QAction::triggered);
    QWidget* main = delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    delegate->showSettings();
    QWidget* settings = shownSettings();
    ASSERT_TRUE(settings);
    QWidget other(nullptr, Qt::Window);
    ASSERT_TRUE(showExposed(other, {300, 200}));

    const std::pair<const char*, QWidget*> windows[] = {
        {"main", main}, {"settings", settings}, {"other", &other}};
    for (const auto& [name, window] : windows) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << name;
        const qsizetype before = quits.count();
        press(window, QKeySequence(Qt::CTRL | Qt::Key_Q));
        EXPECT_EQ(quits.count(), before + 1) << name;
    }

    auto* tray = delegate->findChild<MenuBarController*>();
    ASSERT_TRUE(tray);
    tray->togglePopover();
    QWidget* popover = tray->popoverWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    const qsizetype before = quits.count();
    press(popover, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(quits.count(), before + 1) << "popover";
}

} // namespace
} // namespace sorvek::test
