#pragma once

#include "AppDelegate.h"
#include "Models/Pref.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"
#include "Views/Shell/MainWindow.h"

#include "Models/TempLayout.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QStyle>
#include <QTest>

#include <functional>
#include <memory>

namespace sorvek::test {

// A launched application in temporary folders. The launch changes the application's style,
// palette and font and installs the desktop's readers; they are put back afterwards so later
// tests in the same process start as before.
class LaunchedAppTest : public TempLayoutTest {
protected:
    void SetUp() override {
        TempLayoutTest::SetUp();
        savedPalette = QApplication::palette();
        savedStyle = QApplication::style()->name();
        savedFont = QApplication::font();
    }
    void TearDown() override {
        delegate.reset();
        Appearance::setPreferenceHook(nullptr);
        Appearance::setDesktopHook(nullptr);
        Motion::setReduceMotionHook({});
        QApplication::setStyle(savedStyle);
        QApplication::setPalette(savedPalette);
        QApplication::setFont(savedFont);
        TempLayoutTest::TearDown();
    }
    // Launches past onboarding with `appearance` and opens the main window.
    void launchWithMainWindow(AppAppearance appearance) {
        Pref::registerDefaults();
        Pref::setBool(Pref::hasCompletedOnboarding, true);
        Pref::setAppearance(appearance);
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching(nullptr);
        delegate->showMainWindow();
        main = delegate->mainWindow();
    }
    // The main window shown and exposed at a size every screen fits, with the keys.
    void showMain() {
        ASSERT_TRUE(main);
        ASSERT_TRUE(showExposed(*main, {1100, 760}));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    // Tabs round the main window until `is` picks the focused widget; answers it, or null.
    QWidget* tabInMainTo(const std::function<bool(QWidget*)>& is) {
        for (int i = 0; i < 60; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : main, Qt::Key_Tab);
            if (QWidget* now = QApplication::focusWidget(); now && is(now))
                return now;
        }
        return nullptr;
    }
    static QWidget* shownWindowNamed(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    QPalette savedPalette;
    QFont savedFont;
    QString savedStyle;
    std::unique_ptr<AppDelegate> delegate;
    MainWindow* main = nullptr;
};

} // namespace sorvek::test
