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
#include "Views/Shell/ShellActions.h"
#include "Views/Start/PrimaryActionButton.h"
#include "Views/Start/PrimaryActions.h"

#include "Views/Shell/LaunchedAppTest.h"
#include "support/ShownWindow.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWindow>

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

// The settings window, open at the foot of the screen, is built again in place when its own
// language picker switches from English to Chinese: the window is then as tall as its Chinese
// texts, footer and all, and stays whole on the screen.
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

    QPointer<QWidget> oldTabs = before->findChild<SettingsView*>()->tabs();
    Preferences::setValue(Pref::appLanguage, QStringLiteral("zh-Hant"));
    ASSERT_TRUE(test::waitUntil([&] { return !oldTabs; }, 5000)) << "not built again";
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
// of the settings. A switch of the language builds what both windows show again, each with the
// focus and its ring back on the same control; Esc then closes the settings and gives the keys
// back to the main window, ring and all.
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

    QPointer<QWidget> oldPicker = languagePicker();
    Preferences::setValue(Pref::appLanguage, QStringLiteral("zh-Hant"));
    ASSERT_TRUE(test::waitUntil([&] { return !oldPicker && languagePicker(); }, 5000));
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

// The keys on the language picker of the settings, in Simplified Chinese: Down chooses the next
// language, and the keys typed into that window while it speaks it anew still land there. A
// second Down chooses the language after, and Ctrl+Q quits.
TEST_F(SettingsLanguageTest, KeysTypedDuringASwitchLand) {
    Preferences::setValue(Pref::appLanguage, QStringLiteral("zh-Hans"));
    launchWithMainWindow(AppAppearance::light);
    QSignalSpy quits(delegate->actions().quit, &QAction::triggered);
    delegate->showSettings();
    QWidget* settings = shownWindowNamed(QStringLiteral("SettingsWindow"));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    auto languagePicker = [&]() -> QComboBox* {
        if (QWidget* shown = shownWindowNamed(QStringLiteral("SettingsWindow")))
            for (QWidget* w : shown->findChildren<QWidget*>())
                if (auto* general = dynamic_cast<GeneralSettings*>(w);
                    general && general->isVisible())
                    return general->languagePicker();
        return nullptr;
    };
    ASSERT_TRUE(tabTo(settings, languagePicker));
    QPointer<QComboBox> first = languagePicker();
    ASSERT_EQ(first->currentData().toString(), QStringLiteral("zh-Hans"));
    // What the window system does: each key goes to the window the user typed into.
    QPointer<QWindow> typedInto = settings->windowHandle();
    auto type = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(typedInto) << "the window the keys go to is gone";
        QTest::keyClick(typedInto.data(), key, modifiers);
    };

    type(Qt::Key_Down);
    ASSERT_EQ(Pref::currentAppLanguage(), AppLanguage::zhHant);
    ASSERT_TRUE(test::waitUntil([&] { return !first && languagePicker(); }, 5000))
        << "the settings were not built in the new language";
    type(Qt::Key_Down);
    EXPECT_EQ(Pref::currentAppLanguage(), AppLanguage::en) << "the second Down was lost";
    type(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits.count(), 1) << "Ctrl+Q was lost";
}

} // namespace
} // namespace settingslanguage
} // namespace sorvek
