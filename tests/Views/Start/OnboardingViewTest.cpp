/*
 * Checks OnboardingView, a stepped walk-through built with a finish callback, a start step and
 * optionally a disk-access probe. The tests cover the footer buttons and highlighted dot per step,
 * moving through steps by click and by Return, and the finish callback running once. They also
 * cover the access step's status from the probe and the texts each language shows. Views are built
 * directly at a given step, so steps outside 0..2 show how the view treats them.
 */
#include "Views/Start/OnboardingView.h"

#include "Utilities/L10n.h"
#include "Views/Kit/Appearance.h"

#include "Views/Kit/PlainButton.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/ToneLabel.h"
#include "support/ColorText.h"
#include "support/PictureProbe.h"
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
        // skipPadding is the skip button's leading padding; dot is the highlighted dot, or -1 for
        // none.
        int skipPadding, dot;
        const char* primary;
    } cases[] = {
        {0, false, true, 0, 0, "继续"},     {1, true, true, 12, 1, "继续"},
        {2, true, false, 0, 2, "开始使用"}, {3, true, false, 0, -1, "开始使用"},
        {-1, false, true, 0, -1, "继续"},
    };
    // Steps 3 and -1 lie outside the three dots: 3 gets the last step's footer, -1 the first's,
    // and neither highlights a dot.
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
    // On the last step the primary button calls the finish callback instead of advancing, so the
    // step stays 2.
    view.primaryButton()->click();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view.step(), 2);

    OnboardingView skipping([&] { ++finished; }, 1);
    // Skip finishes from step 1 without walking the remaining steps.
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
    // Key events reach only the active window, so the test waits for activation before pressing
    // Return.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.step(), 1);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Return);
    // Return moves from 0 to 1 and from 1 to 2, then finishes: three presses, one finish.
    EXPECT_EQ(finished, 1);
}

TEST(OnboardingViewTest, AccessStepShowsTheProbeAnswer) {
    test::SourceLanguage source;
    // Linux has no gate: the system's probe answers granted.
    EXPECT_TRUE(OnboardingView([] {}, 2).fdaGranted());

    bool granted = false;
    int asked = 0;
    // The fourth argument replaces the probe. It counts its calls and answers with `granted`, so
    // the test controls both.
    OnboardingView view([] {}, 2, nullptr,
                        [&] {
                            ++asked;
                            return granted;
                        });
    // Forced light so the expected tints and the lightness check are those of the light badge.
    Appearance::force(&view, ColorScheme::light);
    struct Shown {
        bool granted;
        const char* status;
        QColor tint;
    };
    const Shown refused{false, "尚未授予", QColor(255, 149, 0)};
    const Shown allowed{true, "已授予完整磁盘访问", QColor(52, 199, 89)};
    auto expectShows = [&](const Shown& shown, int probes) {
        SCOPED_TRACE(shown.status);
        EXPECT_EQ(asked, probes);
        EXPECT_EQ(view.fdaGranted(), shown.granted);
        auto* status = view.findChild<ToneLabel*>(QStringLiteral("statusText"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), QString::fromUtf8(shown.status));
        // In the tint's hue, deepened as far as it must be to be read on the light badge.
        const QColor color = status->resolvedColor();
        // A hue within 6 of the tint keeps the colour recognisable, and lower lightness shows it
        // was deepened for legibility.
        EXPECT_LE(test::hueDistance(color, shown.tint), 6) << test::hexText(color);
        EXPECT_LT(color.lightnessF(), shown.tint.lightnessF()) << test::hexText(color);
    };
    auto recheck = [&] {
        auto* button = view.findChild<SorvekButton*>(QStringLiteral("recheck"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("重新检查"));
        button->click();
        // Lets the recheck's rebuild run and deletes widgets waiting on deleteLater, so findChild
        // afterwards does not find a label about to go.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    expectShows(refused, 1);
    granted = true; // granted meanwhile: shown once asked again
    // The probe is not polled: the view still shows refused and asked stays 1 until a recheck.
    expectShows(refused, 1);
    recheck();
    expectShows(allowed, 2);
    granted = false;
    recheck();
    expectShows(refused, 3);
}

// No button of the step may do nothing: Linux has no settings pane to open for disk access.
TEST(OnboardingViewTest, AccessStepOffersOnlyButtonsThatDoSomething) {
    test::SourceLanguage source;
    OnboardingView view([] {}, 2);
    QStringList titles;
    for (const SorvekButton* b : view.findChildren<SorvekButton*>())
        if (b != view.primaryButton())
            titles << b->text();
    // Only the recheck button besides the primary; a button opening a settings pane would add a
    // second title.
    EXPECT_EQ(titles, QStringList{QStringLiteral("重新检查")});
}

// This build finds no long-unused applications and needs no grant to read the disk: no page
// says otherwise, in any language, and the access page says so in each.
TEST(OnboardingViewTest, PagesPromiseOnlyWhatThisBuildDoes) {
    struct Language {
        const char* id;
        std::vector<const char*> never;
        const char* noGrant;
    } languages[] = {
        {"zh-Hans", {"没打开", "需要权限", "未授权"}, "无需授权"},
        {"zh-Hant", {"沒開啟", "沒打開", "需要權限", "未授權"}, "不需要授權"},
        {"en", {"no longer open", "needs permission", "without"}, "needs no grant"},
    };
    for (const Language& language : languages) {
        L10nOverride::set(QString::fromUtf8(language.id));
        QStringList texts;
        // Texts of all three steps are pooled per language. A banned word on any step fails, and
        // the no-grant phrase may be on any of them.
        for (int step : {0, 1, 2}) {
            OnboardingView view([] {}, step);
            for (const QLabel* label : view.findChildren<QLabel*>())
                texts << label->text();
        }
        for (const char* word : language.never)
            EXPECT_TRUE(texts.filter(QString::fromUtf8(word), Qt::CaseInsensitive).isEmpty())
                << language.id << ": " << word;
        // Unlike the banned words, this phrase is matched case-sensitively.
        EXPECT_FALSE(texts.filter(QString::fromUtf8(language.noGrant)).isEmpty()) << language.id;
    }
    // Back to the system language for later tests.
    L10nOverride::followSystem();
}

} // namespace
} // namespace sorvek
