#include "AppDelegate.h"

#include "Models/Pref.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemColors.h"
#include "Views/Settings/MenuBarPopover.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/MainWindow.h"

#include "Models/TempLayout.h"
#include "Views/Shell/LaunchedAppTest.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace sorvek {
namespace settingsappearance {
namespace {

// The colour of the most opaque pixel of an icon as shown: its ink.
QColor inkOf(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(16, 16), 2.0).toImage();
    QColor ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!ink.isValid() || c.alpha() > ink.alpha())
                ink = c;
        }
    return ink;
}

class SettingsAppearanceTest : public test::LaunchedAppTest {};

// The settings window stays open while the appearance changes both ways: its tab symbols take
// the new scheme's colour at once and stand out from the window behind them, like the main
// window's toolbar symbols.
TEST_F(SettingsAppearanceTest, TabIconsFollowTheAppearanceAtOnce) {
    launchWithMainWindow(AppAppearance::dark);
    ASSERT_TRUE(test::showExposed(*delegate->mainWindow(), {1100, 720}));
    delegate->showSettings();
    QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    auto* view = settings->findChild<SettingsView*>();
    ASSERT_NE(view, nullptr);

    for (AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        const ColorScheme scheme = *Appearance::schemeFor(appearance);
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        Pref::setAppearance(appearance);
        QTest::qWait(50); // the windows hear of the new palette through the event loop
        const QColor background = settings->palette().color(QPalette::Window);
        const QColor wanted = SystemColors::secondaryLabel(scheme);
        QTabWidget* tabs = view->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            const QColor ink = inkOf(tabs->tabIcon(i));
            EXPECT_EQ(ink.rgb(), wanted.rgb()) << tabs->tabText(i).toStdString();
            EXPECT_GE(contrastRatio(ink, background), 3.0) << tabs->tabText(i).toStdString();
        }
        // What the window shows: the first tab's symbol, left of its text, in the new colour.
        const QImage shown = tabs->tabBar()->grab().toImage();
        const QRect tab = tabs->tabBar()->tabRect(0);
        double strongest = 1;
        for (int y = tab.top(); y <= tab.bottom(); ++y)
            for (int x = tab.left(); x < tab.left() + tab.width() / 3; ++x)
                strongest = std::max(strongest,
                                     contrastRatio(shown.pixelColor(shown.devicePixelRatio() > 1
                                                                        ? QPoint(x * 2, y * 2)
                                                                        : QPoint(x, y)),
                                                   background));
        EXPECT_GE(strongest, 3.0) << "the first tab's symbol does not stand out";
    }
}

// The tray popover sits inside its own popup window: it is rebuilt in the new scheme, symbols
// included, while it is shown.
TEST_F(SettingsAppearanceTest, TrayPopoverFollowsTheAppearanceWhileShown) {
    ColorScheme wanted = ColorScheme::dark;
    Appearance::setPreferenceHook([&] { return std::optional(wanted); });
    Appearance::applyToApplication();
    QWidget window(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    MenuBarPopover::Inputs inputs;
    inputs.volumeName = QStringLiteral("Disk");
    inputs.usedBytes = 40'000'000'000;
    inputs.availableBytes = 60'000'000'000;
    auto* popover = new MenuBarPopover(inputs);
    layout->addWidget(popover);
    ASSERT_TRUE(test::showExposed(window, window.sizeHint()));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        const QList<QLabel*> before = popover->findChildren<QLabel*>();
        wanted = scheme;
        Appearance::applyToApplication();
        QTest::qWait(50);
        EXPECT_EQ(popover->palette().color(QPalette::Window), Palette::card.resolve(scheme));
        const QList<QLabel*> after = popover->findChildren<QLabel*>();
        EXPECT_FALSE(after.isEmpty());
        for (QLabel* label : after)
            EXPECT_FALSE(before.contains(label)) << "a label of the old scheme is still shown";
    }
}

} // namespace
} // namespace settingsappearance
} // namespace sorvek
