#include "Views/Start/OnboardingView.h"

#include "Views/Kit/PlainButton.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/ToneLabel.h"
#include "support/SourceLanguage.h"

#include <QTest>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

TEST(OnboardingViewTest, FooterFollowsTheStep) {
    test::SourceLanguage source;
    struct Case {
        int step;
        bool back, skip;
        int skipPadding, dot;
        const char* primary;
    } cases[] = {
        {0, false, true, 0, 0, "继续"},     {1, true, true, 12, 1, "继续"},
        {2, true, false, 0, 2, "开始使用"}, {3, true, false, 0, -1, "开始使用"},
        {-1, false, true, 0, -1, "继续"},
    };
    for (const Case& c : cases) {
        OnboardingView view([] {}, c.step);
        EXPECT_EQ(view.backButton()->isVisibleTo(&view), c.back) << c.step;
        EXPECT_EQ(view.skipButton()->isVisibleTo(&view), c.skip) << c.step;
        EXPECT_EQ(view.skipLeadingPadding(), c.skipPadding) << c.step;
        EXPECT_EQ(view.highlightedDot(), c.dot) << c.step;
        EXPECT_EQ(view.primaryButton()->text(), QString::fromUtf8(c.primary)) << c.step;
    }
}

TEST(OnboardingViewTest, StepsRunInOrderAndFinishOnce) {
    int finished = 0;
    OnboardingView view([&] { ++finished; }, 0);
    view.primaryButton()->click();
    EXPECT_EQ(view.step(), 1);
    view.backButton()->click();
    EXPECT_EQ(view.step(), 0);
    view.primaryButton()->click();
    view.primaryButton()->click();
    EXPECT_EQ(view.step(), 2);
    EXPECT_EQ(finished, 0);
    view.primaryButton()->click();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view.step(), 2);

    OnboardingView skipping([&] { ++finished; }, 1);
    skipping.skipButton()->click();
    EXPECT_EQ(finished, 2);

    // A step before the first moves back into the walk-through.
    OnboardingView early([&] { ++finished; }, -1);
    early.primaryButton()->click();
    EXPECT_EQ(early.step(), 0);
}

TEST(OnboardingViewTest, ReturnPressesThePrimaryButton) {
    int finished = 0;
    OnboardingView view([&] { ++finished; }, 0);
    view.resize(720, 560);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.step(), 1);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(finished, 1);
}

TEST(OnboardingViewTest, AccessStepShowsTheProbeAnswer) {
    test::SourceLanguage source;
    OnboardingView view([] {}, 2);
    // Linux has no gate: the probe answers granted.
    EXPECT_TRUE(view.fdaGranted());
    auto* status = view.findChild<ToneLabel*>(QStringLiteral("statusText"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("已授予完整磁盘访问"));
    auto* recheck = view.findChild<SorvekButton*>(QStringLiteral("recheck"));
    ASSERT_NE(recheck, nullptr);
    recheck->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    status = view.findChild<ToneLabel*>(QStringLiteral("statusText"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("已授予完整磁盘访问"));
}

// No button of the step may do nothing: Linux has no settings pane to open for disk access.
TEST(OnboardingViewTest, AccessStepOffersOnlyButtonsThatDoSomething) {
    test::SourceLanguage source;
    OnboardingView view([] {}, 2);
    QStringList titles;
    for (const SorvekButton* b : view.findChildren<SorvekButton*>())
        if (b != view.primaryButton())
            titles << b->text();
    EXPECT_EQ(titles, QStringList{QStringLiteral("重新检查")});
}

} // namespace
} // namespace sorvek
