// The settings window's tab bar holds the keys when the window opens: it shows so with its ring
// on the current tab where the keys opened the window, and once the arrows move it otherwise.
#include "AppDelegate.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/MainWindow.h"
#include "support/ModelTestKit.h"
#include "support/SchemedFixture.h"
#include "support/ShownWindow.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek::test {
namespace settingskeys {
namespace {

using SettingsKeysTest = InEachScheme<ModelTest>;

QWidget* shownSettings() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("SettingsWindow") && w->isVisible())
            return w;
    return nullptr;
}

// Whether the current tab of `bar` shows a ring: a line's worth of its pixels around it change
// by 3:1 when the bar loses the keys. The keys come back to it after.
bool ringDrawn(QTabBar* bar) {
    const QRect tab = bar->tabRect(bar->currentIndex());
    const QImage ringed = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bar->clearFocus();
    const QImage plain = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    FocusRing::restore(bar, true);
    const qreal ratio = ringed.devicePixelRatio();
    const QRect area(tab.topLeft() * ratio, tab.size() * ratio);
    return pixelsChangedBy(plain.copy(area), ringed.copy(area), FocusRing::kMinimumContrast) >=
           tab.width() + tab.height();
}

TEST_P(SettingsKeysTest, TheTabBarThatHoldsTheKeysShowsItsRing) {
    AppDelegate delegate;
    delegate.showMainWindow();
    MainWindow* main = delegate.mainWindow();
    ASSERT_TRUE(showExposed(*main, {1000, 700}));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    struct Case {
        const char* what;
        std::function<void()> open;
        bool ringAtOnce;
    };
    const Case cases[] = {
        {"Ctrl+comma",
         [&] {
             QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : main;
             QTest::keyClick(at, Qt::Key_Comma, Qt::ControlModifier);
         },
         true},
        {"the mouse",
         [&] {
             // A click in the window, then the menu's command as a click on it gives it.
             QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                               QPoint(2, main->height() - 2));
             delegate.showSettings();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        QPointer<QWidget> window;
        ASSERT_TRUE(waitUntil([&] { return (window = shownSettings()); }, 5000));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto* view = window->findChild<SettingsView*>();
        ASSERT_TRUE(view);
        QTabBar* bar = view->tabs()->tabBar();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == bar; }, 5000));
        EXPECT_EQ(FocusRing::shows(bar), c.ringAtOnce);
        if (c.ringAtOnce) {
            EXPECT_TRUE(ringDrawn(bar)) << "no ring on the tab that holds the keys";
        }

        QTest::keyClick(bar, Qt::Key_Right);
        EXPECT_EQ(bar->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), bar);
        EXPECT_TRUE(FocusRing::shows(bar)) << "the arrow moved the keys without a ring";
        EXPECT_TRUE(ringDrawn(bar)) << "no ring on the tab the arrow went to";

        QTest::keyClick(bar, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 5000));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, SettingsKeysTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

} // namespace
} // namespace settingskeys
} // namespace sorvek::test
