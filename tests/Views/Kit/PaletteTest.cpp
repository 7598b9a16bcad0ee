/*
 * Checks the kit's adaptive colours and the scheme lookup that chooses between them. Each Palette
 * entry resolves to fixed light and dark values. The neutral text styles keep 4.5:1 contrast on
 * every surface. The accent fill is one colour in both schemes. Appearance resolves a widget's
 * scheme from the nearest forced widget up its parent chain, and falls back to a global preference
 * hook when none is forced. The AppearanceTest fixture clears that hook after each test, because
 * the hook is shared state that would otherwise leak into later tests.
 */
#include "Views/Kit/Palette.h"
#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"
#include "support/ColorText.h"
#include "support/TextContrast.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

using test::hex;

// Each case pins one palette entry to its exact ARGB text in both schemes, so a changed colour
// fails under the entry's name.
TEST(PaletteTest, LightAndDarkValues) {
    struct Case {
        const char* name;
        AdaptiveColor color;
        const char* light;
        const char* dark;
    } cases[] = {
        {"panel", Palette::panel, "#fff6f8f8", "#ff151c20"},
        {"sidebar", Palette::sidebar, "#ffedf2f1", "#ff192328"},
        {"card", Palette::card, "#ffffffff", "#ff202c31"},
        {"accent", Palette::accent, "#ff126b62", "#ff6bd5bf"},
        {"accentWash", Palette::accentWash, "#ffe5f2ed", "#ff203b36"},
        {"border", Palette::border, "#ffdce5e2", "#ff36464c"},
        {"ink", Palette::ink, "#ff1f3538", "#ffe6f0ed"},
        {"success", Palette::success, "#ff25754f", "#ff7dd5a1"},
        {"caution", Palette::caution, "#ff966218", "#ffeac17c"},
    };
    // Both calls pass the scheme directly instead of a widget, so neither forced schemes nor the
    // preference hook can affect this test.
    for (const auto& c : cases) {
        EXPECT_EQ(hex(c.color.resolve(ColorScheme::light)), c.light) << c.name;
        EXPECT_EQ(hex(c.color.resolve(ColorScheme::dark)), c.dark) << c.name;
    }
}

// The neutral text styles read at 4.5:1 on every surface they are drawn on, in both schemes: the
// panes, the sidebars, the cards, the accent's wash, and a sidebar row selected under the accent
// at 0.14 (the darkest of them in light).
TEST(PaletteTest, TextStylesReadOnEverySurface) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // The sidebar is resolved once because it is used twice: as a plain surface and as the
        // base the translucent accent is laid over for the selected row.
        const QColor sidebar = Palette::sidebar.resolve(scheme);
        const std::pair<const char*, QColor> surfaces[] = {
            {"panel", Palette::panel.resolve(scheme)},
            {"sidebar", sidebar},
            {"card", Palette::card.resolve(scheme)},
            {"accentWash", Palette::accentWash.resolve(scheme)},
            {"selected row", test::over(withAlpha(Palette::accent.resolve(scheme), 0.14), sidebar)},
        };
        // The label, secondary and tertiary styles are checked on each surface in turn.
        const std::pair<const char*, QColor> styles[] = {
            {"label", SystemColors::label(scheme)},
            {"secondary", SystemColors::secondaryLabel(scheme)},
            {"tertiary", SystemColors::tertiaryLabel(scheme)},
        };
        // The text is blended onto its surface with test::over before the ratio is taken, because
        // the styles carry alpha. A style with less alpha lands closer to the surface colour and
        // so has less contrast.
        for (const auto& [surface, under] : surfaces)
            for (const auto& [style, text] : styles)
                EXPECT_GE(contrastRatio(test::over(text, under), under), 4.5)
                    << style << " on " << surface
                    << (scheme == ColorScheme::dark ? " (dark)" : " (light)");
        // Each style a step below the one before it.
        EXPECT_GT(SystemColors::label(scheme).alphaF(),
                  SystemColors::secondaryLabel(scheme).alphaF());
        // Together with the check above, this fixes a strict alpha order of label, then secondary,
        // then tertiary, which makes tertiary the hardest case for the contrast loop.
        EXPECT_GT(SystemColors::secondaryLabel(scheme).alphaF(),
                  SystemColors::tertiaryLabel(scheme).alphaF());
    }
}

// accentFill takes no scheme. The channels are checked with a 1e-4 tolerance and then as exact
// hex, so both the fractional channel values and the stored 8-bit value are pinned.
TEST(PaletteTest, AccentFillIsOneColourInBothSchemes) {
    const QColor fill = Palette::accentFill();
    EXPECT_NEAR(fill.redF(), 0.07, 1e-4);
    EXPECT_NEAR(fill.greenF(), 0.40, 1e-4);
    EXPECT_NEAR(fill.blueF(), 0.37, 1e-4);
    EXPECT_EQ(fill.alpha(), 255);
    EXPECT_EQ(hex(fill), "#ff12665e");
}

class AppearanceTest : public ::testing::Test {
protected:
    void TearDown() override { Appearance::setPreferenceHook(nullptr); }
};

// Forcing alternates light, dark, light down the chain, so each widget must take its own forced
// scheme or its nearest forced ancestor's, not the window's. The leaf has no forced scheme and
// inherits inner's light.
TEST_F(AppearanceTest, ForcedSchemeWinsInsideItsSubtree) {
    QWidget window;
    auto* pane = new QWidget(&window);
    auto* inner = new QWidget(pane);
    auto* leaf = new QWidget(inner);

    Appearance::force(&window, ColorScheme::light);
    Appearance::force(pane, ColorScheme::dark);
    Appearance::force(inner, ColorScheme::light);
    EXPECT_EQ(Appearance::resolve(&window), ColorScheme::light);
    EXPECT_EQ(Appearance::resolve(pane), ColorScheme::dark);
    EXPECT_EQ(Appearance::resolve(leaf), ColorScheme::light);
    // Palette entries resolve against a widget through the same lookup: the pane gets panel's dark
    // value and the leaf its light one, matching the table in the first test.
    EXPECT_EQ(hex(Palette::panel.resolve(pane)), "#ff151c20");
    EXPECT_EQ(hex(Palette::panel.resolve(leaf)), "#fff6f8f8");

    // A forced scheme beats the preference; without one the preference decides.
    Appearance::setPreferenceHook([] { return ColorScheme::dark; });
    // With dark preferred, the leaf still resolves light, because inner's forced scheme is
    // consulted before the hook.
    EXPECT_EQ(Appearance::resolve(leaf), ColorScheme::light);
    // Passing nullopt clears a forced scheme. Only once all three ancestors are cleared does the
    // preference reach the leaf.
    Appearance::force(&window, std::nullopt);
    Appearance::force(pane, std::nullopt);
    Appearance::force(inner, std::nullopt);
    EXPECT_EQ(Appearance::resolve(leaf), ColorScheme::dark);
}

TEST_F(AppearanceTest, AppearanceChoiceMapsToASchemeOrTheSystem) {
    EXPECT_EQ(Appearance::schemeFor(AppAppearance::light), ColorScheme::light);
    EXPECT_EQ(Appearance::schemeFor(AppAppearance::dark), ColorScheme::dark);
    // system maps to no scheme, which leaves the choice to the preference or the system lookup.
    EXPECT_EQ(Appearance::schemeFor(AppAppearance::system), std::nullopt);
}

TEST_F(AppearanceTest, PreferenceIsReadAtPaintTime) {
    QWidget w;
    std::optional<ColorScheme> preference;
    // The hook captures preference by reference. Changing the local between calls therefore shows
    // the scheme is read on every resolve, not stored on the widget.
    Appearance::setPreferenceHook([&] { return preference; });
    // A hook that returns nullopt falls through to Appearance::system(), whatever that reports on
    // the machine running the test.
    EXPECT_EQ(Appearance::resolve(&w), Appearance::system());
    preference = ColorScheme::dark;
    EXPECT_EQ(hex(Palette::ink.resolve(&w)), "#ffe6f0ed");
    preference = ColorScheme::light;
    EXPECT_EQ(hex(Palette::ink.resolve(&w)), "#ff1f3538");
}

} // namespace
} // namespace sorvek
