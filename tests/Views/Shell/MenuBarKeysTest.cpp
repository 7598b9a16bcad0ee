// The main window's menu bar after a menu opened by the mouse was closed with Esc: the bar keeps
// the keys, and shows on which title.
#include "Views/Kit/Appearance.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/ShellActions.h"
#include "support/ModelTestKit.h"
#include "support/SchemedFixture.h"
#include "support/ShownWindow.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

namespace sorvek::test {
namespace menubarkeys {
namespace {

using MenuBarKeysTest = InEachScheme<ModelTest>;

// What the menu bar shows now.
QImage shot(QMenuBar* bar) {
    return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A click opens the first menu and Esc closes it: the bar holds the keys with that title marked
// by the ring, whose mark Tab moves to the next title; Esc again gives the keys back to the
// control that had them, with its ring at once.
TEST_P(MenuBarKeysTest, EscAfterAMenuOpenedByTheMouseShowsTheTitleThatHoldsTheKeys) {
    ShellActions actions(*model, {});
    MainWindow window(*model, actions);
    ASSERT_TRUE(showExposed(window, {1000, 700}));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Tab);
    QPointer<QWidget> before = QApplication::focusWidget();
    ASSERT_TRUE(before);

    QMenuBar* bar = window.menuBar();
    ASSERT_GE(bar->actions().size(), 2);
    QAction* first = bar->actions()[0];
    QAction* second = bar->actions()[1];
    const QImage plain = shot(bar);
    // The room a mark may take around a title, inside the bar.
    auto around = [&](QAction* title) {
        return bar->actionGeometry(title).adjusted(-3, -3, 3, 3) & bar->rect();
    };
    auto marked = [&](const QImage& now, QAction* title) {
        const QRect r = around(title);
        const QRect inner = bar->actionGeometry(title);
        return pixelsChangedBy(plain.copy(r), now.copy(r), FocusRing::kMinimumContrast) >=
               inner.width() + inner.height();
    };

    const QPoint on = bar->mapTo(&window, bar->actionGeometry(first).center());
    ASSERT_TRUE(waitUntil([&] { return window.childAt(on) == bar; }));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, on);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget(); }, 5000));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }, 5000));
    ASSERT_EQ(QApplication::focusWidget(), bar);
    ASSERT_EQ(bar->activeAction(), first);
    EXPECT_TRUE(marked(shot(bar), first)) << "the title that holds the keys shows nothing";

    QTest::keyClick(bar, Qt::Key_Tab);
    ASSERT_EQ(bar->activeAction(), second);
    const QImage moved = shot(bar);
    EXPECT_TRUE(marked(moved, second)) << "the mark did not follow Tab";
    EXPECT_FALSE(marked(moved, first)) << "the first title stays marked";

    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), before.data());
    EXPECT_TRUE(FocusRing::shows(before.data())) << "the keys came back without their ring";
    EXPECT_FALSE(bar->activeAction());
    EXPECT_FALSE(marked(shot(bar), second)) << "a title stays marked without the keys";
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, MenuBarKeysTest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

} // namespace
} // namespace menubarkeys
} // namespace sorvek::test
