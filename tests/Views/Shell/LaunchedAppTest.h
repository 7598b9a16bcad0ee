#pragma once

#include "AppDelegate.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/Motion.h"

#include "Models/TempLayout.h"

#include <QApplication>
#include <QStyle>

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
    QPalette savedPalette;
    QFont savedFont;
    QString savedStyle;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace sorvek::test
