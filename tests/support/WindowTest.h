#pragma once

#include "Models/Pref.h"
#include "ServiceProvider.h"
#include "Views/Kit/ApplicationStyle.h"
#include "Views/Kit/Motion.h"
#include "support/ModelTestKit.h"

#include <QApplication>

namespace sorvek::test {

// A test of the window as a user meets it after onboarding: the preferences at their defaults,
// no folder handed over, the application's own style, and motion that shows its end at once;
// the style and motion are put back afterwards.
class WindowTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Pref::registerDefaults();
        SorvekServiceProvider::shared().takePendingURL();
        Pref::setBool(Pref::hasCompletedOnboarding, true);
        savedStyle_ = QApplication::style()->name();
        QApplication::setStyle(new ApplicationStyle);
        Motion::setReduceMotionHook([] { return true; });
    }
    void TearDown() override {
        Motion::setReduceMotionHook({});
        QApplication::setStyle(savedStyle_);
        ModelTest::TearDown();
    }

private:
    QString savedStyle_;
};

} // namespace sorvek::test
