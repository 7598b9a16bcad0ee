/*
 * Checks ScanActivityGlyph. With no fraction, trim is a fixed 0.23. A known fraction is clamped to
 * 0–1, and NaN is treated as 0. An unknown fraction makes the glyph spin unless reduced motion is
 * on. A known fraction, or reduced motion, holds the arc still at −90.
 */
#include "Views/Kit/ScanActivityGlyph.h"
#include "Views/Kit/Motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sorvek {
namespace {

TEST(ScanActivityGlyphTest, TrimClampsTheFraction) {
    struct Case {
        std::optional<double> fraction;
        qreal trim;
    } cases[] = {
        {std::nullopt, 0.23}, {0.0, 0.0},  {0.5, 0.5},          {1.0, 1.0},
        {1.4, 1.0},           {-0.2, 0.0}, {std::nan(""), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScanActivityGlyph::trim(c.fraction), c.trim)
            << (c.fraction ? *c.fraction : -1);
}

TEST(ScanActivityGlyphTest, UnknownShareSpinsUnlessMotionIsReduced) {
    {
        ScanActivityGlyph glyph;
        glyph.show();
        EXPECT_TRUE(glyph.isRotating());
        EXPECT_TRUE(glyph.isSpinning());
        glyph.setFraction(0.4); // a known share stands still, from the top
        EXPECT_FALSE(glyph.isSpinning());
        EXPECT_EQ(glyph.arcRotation(), -90);
    }
    // The reduce-motion hook is global. It is reset at the end, and EXPECT failures do not return
    // early, so the reset always runs.
    Motion::setReduceMotionHook([] { return true; });
    {
        ScanActivityGlyph glyph;
        glyph.show();
        EXPECT_FALSE(glyph.isSpinning());
        EXPECT_EQ(glyph.arcRotation(), -90);
        EXPECT_DOUBLE_EQ(ScanActivityGlyph::trim(glyph.fraction()), 0.23);
    }
    Motion::setReduceMotionHook(nullptr);
}

} // namespace
} // namespace sorvek
