#include "AppDelegate.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Utilities/L10n.h"
#include "Views/Settings/SettingsView.h"

#include "Views/Shell/LaunchedAppTest.h"
#include "support/ShownWindow.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace sorvek {
namespace settingslanguage {
namespace {

class SettingsLanguageTest : public test::LaunchedAppTest {
protected:
    void TearDown() override {
        L10nOverride::followSystem();
        test::LaunchedAppTest::TearDown();
    }
};

// The settings window, open at the foot of the screen, is rebuilt when its own language picker
// switches from English to Chinese: the new window is as tall as its Chinese texts, footer
// and all, and stays whole on the screen.
TEST_F(SettingsLanguageTest, ASwitchedWindowTakesTheNewHeightAndStaysOnTheScreen) {
    Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
    launchWithMainWindow(AppAppearance::light);
    delegate->showSettings();
    QWidget* before = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(before));
    QTest::qWait(50); // the height of the tab shown is taken on the next turn
    const QRect area = before->screen()->availableGeometry();
    before->move(area.left() + 40, area.bottom() + 1 - before->frameGeometry().height());
    QTest::qWait(20);
    const QRect englishFrame = before->frameGeometry();

    QPointer<QWidget> old(before);
    Preferences::setValue(Pref::appLanguage, QStringLiteral("zh-Hant"));
    ASSERT_TRUE(test::waitUntil([&] { return !old; }, 5000));
    QWidget* after = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(after));
    QTest::qWait(50);

    const QRect frame = after->frameGeometry();
    EXPECT_TRUE(area.contains(frame));
    EXPECT_EQ(frame.left(), englishFrame.left());
    const int needed = after->layout()->hasHeightForWidth()
                           ? after->layout()->totalHeightForWidth(after->width())
                           : after->sizeHint().height();
    EXPECT_GE(after->height(), needed);
    const QString footer = L("所有更改自动保存");
    int footers = 0;
    for (QLabel* label : after->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text() != footer)
            continue;
        ++footers;
        EXPECT_TRUE(test::shownWithin(label, after, after->rect()));
        EXPECT_GE(label->height(), label->sizeHint().height());
    }
    EXPECT_EQ(footers, 1);
}

} // namespace
} // namespace settingslanguage
} // namespace sorvek
