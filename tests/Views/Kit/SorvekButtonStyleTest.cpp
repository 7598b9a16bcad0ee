/*
 * Checks SorvekButtonStyle's computed look (opacity, scale, colours, shadow) for each button state
 * and scheme, and how the style paints a label too long for its button. It also checks the
 * SorvekButton widget under reduced motion and SorvekIconBadge's metrics. look() depends only on
 * the scheme and state flags passed in, so most cases call it directly. Only the widget test goes
 * through real mouse events and the global reduce-motion hook, which it resets when done.
 */
#include "Views/Kit/SorvekButtonStyle.h"
#include "Views/Kit/Motion.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SorvekButton.h"
#include "Views/Kit/SorvekIconBadge.h"
#include "support/ColorText.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

using test::hex;

// Disabled outweighs pressed for opacity: 0.42 whether pressed or not. Pressing still scales to
// 0.985 unless motion is reduced, which holds scale at 1 and turns animation off. The primary flag
// changes none of these three values.
TEST(SorvekButtonStyleTest, OpacityAndScaleByState) {
    struct Case {
        bool enabled, pressed, reduceMotion;
        qreal opacity, scale;
        bool animated;
    } cases[] = {
        {true, false, false, 1.0, 1.0, true},   {true, true, false, 0.82, 0.985, true},
        {false, false, false, 0.42, 1.0, true}, {false, true, false, 0.42, 0.985, true},
        {true, true, true, 0.82, 1.0, false},   {false, true, true, 0.42, 1.0, false},
    };
    for (bool primary : {true, false})
        for (const auto& c : cases) {
            const auto look = SorvekButtonStyle(primary).look(ColorScheme::light, c.enabled,
                                                              c.pressed, c.reduceMotion);
            SCOPED_TRACE(testing::Message()
                         << "primary " << primary << " enabled " << c.enabled << " pressed "
                         << c.pressed << " reduce " << c.reduceMotion);
            EXPECT_DOUBLE_EQ(look.opacity, c.opacity);
            EXPECT_DOUBLE_EQ(look.scale, c.scale);
            EXPECT_EQ(look.animated, c.animated);
        }
}

TEST(SorvekButtonStyleTest, PrimaryAndPlainLooks) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // A primary button's border is white at about 10% alpha and its shadow is the accent fill
        // at about 12%. Colour and alpha are therefore compared separately, with a tolerance on
        // the alpha.
        const auto primary = SorvekButtonStyle(true).look(scheme, true, false, false);
        EXPECT_EQ(hex(primary.label), "#ffffffff");
        EXPECT_EQ(hex(primary.fill), hex(Palette::accentFill()));
        EXPECT_EQ(primary.border.rgb(), QColor(Qt::white).rgb());
        EXPECT_NEAR(primary.border.alphaF(), 0.10, 0.005);
        EXPECT_EQ(primary.shadow.rgb(), Palette::accentFill().rgb());
        EXPECT_NEAR(primary.shadow.alphaF(), 0.12, 0.005);
        EXPECT_EQ(primary.shadowRadius, 6);
        EXPECT_EQ(primary.shadowOffset, QPointF(0, 3));

        // A plain button takes its label, fill and border from the palette for the scheme, and its
        // shadow is fully transparent.
        const auto plain = SorvekButtonStyle(false).look(scheme, true, false, false);
        EXPECT_EQ(hex(plain.label), hex(Palette::ink.resolve(scheme)));
        EXPECT_EQ(hex(plain.fill), hex(Palette::card.resolve(scheme)));
        EXPECT_EQ(hex(plain.border), hex(Palette::border.resolve(scheme)));
        EXPECT_EQ(plain.shadow.alpha(), 0);
    }
    // The filled look does not change with the scheme.
    EXPECT_EQ(hex(SorvekButtonStyle(true).look(ColorScheme::light, true, false, false).fill),
              hex(SorvekButtonStyle(true).look(ColorScheme::dark, true, false, false).fill));
}

TEST(SorvekButtonStyleTest, ButtonDimsAtOnceUnderReduceMotion) {
    // Under reduced motion a press sets pressProgress straight to 1, so the look can be checked
    // right after the event with nothing to wait for.
    Motion::setReduceMotionHook([] { return true; });
    SorvekButton button("清理", true);
    button.resize(button.sizeHint());
    button.show();
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button.pressProgress(), 1.0);
    EXPECT_DOUBLE_EQ(button.currentLook().opacity, 0.82);
    EXPECT_DOUBLE_EQ(button.currentLook().scale, 1.0);
    // The spy is attached before release because clicked is emitted on release; the press alone
    // must not count.
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button.pressProgress(), 0.0);
    EXPECT_EQ(clicked.count(), 1);

    // Disabling changes the current look at once as well. The hook is reset last because it is
    // global.
    button.setEnabled(false);
    EXPECT_DOUBLE_EQ(button.currentLook().opacity, 0.42);
    Motion::setReduceMotionHook(nullptr);
}

// A button held narrower than its label (the cleanup sidebar's scope button with a long folder
// name) keeps its side padding clear: the label ends in "…" instead of running to the edges.
TEST(SorvekButtonStyleTest, ALabelTooLongForTheButtonStaysInsideItsPadding) {
    const SorvekButtonStyle style(false);
    const auto look = style.look(ColorScheme::light, true, false, false);
    const QSize size(140, 40);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        style.paint(p, QRectF(QPointF(0, 0), size),
                    QStringLiteral("Only \u201cA folder with a rather long name\u201d"), look);
    }
    const QColor fill = look.fill;
    // Only the left padding width is read and used on both sides, so the test assumes equal side
    // padding.
    const int pad = int(SorvekButtonStyle::padding().left());
    int inkInPadding = 0;
    // Only the two side padding strips are scanned. The scan leaves out 12 px at top and bottom
    // and 3 px at each outer edge, so the button's own border and corners are not counted.
    for (int y = 12; y < size.height() - 12; ++y)
        for (int x = 3; x < size.width() - 3; ++x) {
            if (x >= pad && x < size.width() - pad)
                continue;
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as ink when the summed absolute difference of its RGB channels from
            // the fill exceeds 60.
            if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                    std::abs(c.blue() - fill.blue()) >
                60)
                ++inkInPadding;
        }
    EXPECT_EQ(inkInPadding, 0);
}

TEST(SorvekIconBadgeTest, MeasuresFollowTheSide) {
    // For a 40 px side, the symbol font is 17.2 and the corner radius 11.2, which are 0.43 and
    // 0.28 of the side.
    const auto m = SorvekIconBadge::metrics(40);
    EXPECT_DOUBLE_EQ(m.symbolFontSize, 17.2);
    EXPECT_DOUBLE_EQ(m.cornerRadius, 11.2);
    SorvekIconBadge badge("folder.fill", Qt::red, 40);
    EXPECT_EQ(badge.size(), QSize(40, 40));
}

} // namespace
} // namespace sorvek
