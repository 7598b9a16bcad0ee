#include "AppDelegate.h"

#include "Models/Pref.h"
#include "Models/Preferences.h"
#include "Models/SizeUnit.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Kit/FocusRing.h"
#include "Views/Settings/GeneralSettings.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Start/PrimaryActionButton.h"
#include "Views/Start/PrimaryActions.h"

#include "Views/Shell/LaunchedAppTest.h"
#include "support/ShownWindow.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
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
        Formatting::setUseBinaryUnits(false);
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

// Tabs round `window` until `target` has the focus.
bool tabTo(QWidget* window, const std::function<QWidget*()>& target) {
    for (int i = 0; i < 40; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : window, Qt::Key_Tab);
        if (QApplication::focusWidget() && QApplication::focusWidget() == target())
            return true;
    }
    return false;
}

// From the keyboard: the ring on the main window's folder button, then on the language picker
// of the settings. A switch of the language builds both windows again, each with the focus and
// its ring back on the same control; Esc then closes the settings and gives the keys back to
// the main window, ring and all.
TEST_F(SettingsLanguageTest, TheFocusComesBackToTheControlThatHadIt) {
    Preferences::setValue(Pref::appLanguage, QStringLiteral("en"));
    launchWithMainWindow(AppAppearance::light);
    MainWindow* main = delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    auto folderButton = [&]() -> QWidget* {
        auto* actions = main->findChild<PrimaryActions*>();
        return actions ? actions->folderButton() : nullptr;
    };
    ASSERT_TRUE(tabTo(main, folderButton));

    delegate->showSettings();
    QPointer<QWidget> before = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_TRUE(before);
    ASSERT_TRUE(QTest::qWaitForWindowActive(before));
    auto languagePicker = [&]() -> QWidget* {
        if (QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow")))
            for (QWidget* w : settings->findChildren<QWidget*>())
                if (auto* general = dynamic_cast<GeneralSettings*>(w))
                    return general->languagePicker();
        return nullptr;
    };
    ASSERT_TRUE(tabTo(before, languagePicker));

    Preferences::setValue(Pref::appLanguage, QStringLiteral("zh-Hant"));
    ASSERT_TRUE(test::waitUntil([&] { return !before; }, 5000));
    QWidget* after = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(after));
    QWidget* picker = languagePicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->hasFocus(); }, 2000));
    EXPECT_TRUE(FocusRing::shows(picker));
    // And the ring is drawn.
    const QImage ringed = test::picture(picker);
    picker->clearFocus();
    const QImage plain = test::picture(picker);
    EXPECT_GE(test::pixelsChangedBy(plain, ringed, FocusRing::kMinimumContrast),
              picker->width() + picker->height());
    FocusRing::restore(picker, true);
    ASSERT_TRUE(folderButton());
    EXPECT_EQ(main->focusWidget(), folderButton());
    // A new size unit builds the page again: the focus stays on the folder button.
    QPointer<QWidget> oldButton = folderButton();
    Preferences::setValue(Pref::sizeUnit, SizeUnit(SizeUnit::binary).rawValue());
    ASSERT_TRUE(test::waitUntil([&] { return folderButton() && folderButton() != oldButton; }));
    EXPECT_EQ(main->focusWidget(), folderButton());

    QPointer<QWidget> closing = after;
    QTest::keyClick(picker, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return !closing || !closing->isVisible(); }, 2000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    EXPECT_TRUE(QTest::qWaitFor([&] { return folderButton()->hasFocus(); }, 2000));
    EXPECT_TRUE(FocusRing::shows(folderButton()));
}

} // namespace
} // namespace settingslanguage
} // namespace sorvek
