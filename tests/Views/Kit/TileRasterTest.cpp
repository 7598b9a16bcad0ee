/*
 * Checks TileRaster, which paints antialiased rounded rectangles straight into a QImage: a fill
 * with a top-to-bottom gradient, a stroke centred on the edge, and a single pass that does both.
 * Results are compared pixel by pixel in three ways: against exact coverage, against QPainter's
 * own rounded rectangle, and against separate fill and stroke passes, at device pixel ratios 1 and
 * 2.
 */
#include "Views/Kit/TileRaster.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>

namespace sorvek {
namespace {

// Makes a transparent image of w by h logical pixels; dpr is truncated to a whole number for the
// pixel size, so callers pass 1 or 2.
QImage blank(int w, int h, qreal dpr = 1) {
    QImage img(w * int(dpr), h * int(dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

int alphaAt(const QImage& img, int x, int y) {
    return qAlpha(img.pixel(x, y));
}

TEST(TileRasterTest, FillCoversTheShapeAndNothingElse) {
    QImage img = blank(40, 30);
    // The rect spans x 5.5 to 25.5 and y 4 to 14. Pixel column 26 begins past its right edge,
    // pixel row 14 begins on its bottom edge, and the radius 4 corner leaves pixel (5, 4) empty
    // while (7, 5) is partly inside the arc.
    TileRaster(img).fill(QRectF(5.5, 4, 20, 10), 4, Qt::red, Qt::red);
    EXPECT_EQ(img.pixel(15, 8), qRgba(255, 0, 0, 255)); // inside
    EXPECT_EQ(alphaAt(img, 4, 8), 0);                   // left of it
    EXPECT_EQ(alphaAt(img, 26, 8), 0);                  // right of it
    EXPECT_EQ(alphaAt(img, 15, 14), 0);                 // below (bottom edge excluded)
    EXPECT_NEAR(alphaAt(img, 5, 8), 128, 1);            // half the pixel covered
    EXPECT_EQ(alphaAt(img, 5, 4), 0);                   // the corner is cut away
    EXPECT_GT(alphaAt(img, 7, 5), 0);
}

TEST(TileRasterTest, MatchesQtsRoundedRectangle) {
    // Against Qt's own antialiased fill, at one and two device pixels per logical pixel.
    for (qreal dpr : {1.0, 2.0}) {
        const QRectF r(3.3, 2.6, 31.4, 17.9);
        const QColor c = QColor::fromRgbF(0.2f, 0.5f, 1.0f, 0.3f);
        QImage ours = blank(40, 24, dpr), qts = blank(40, 24, dpr);
        TileRaster(ours).fill(r, 5, c, c);
        {
            QPainter p(&qts);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(r, 5, 5);
            p.fillPath(shape, c);
        }
        int worst = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                worst = std::max(worst, std::abs(alphaAt(ours, x, y) - alphaAt(qts, x, y)));
        // Up to 12 alpha levels of 255 may differ, leaving room for small differences along the
        // antialiased edges.
        EXPECT_LE(worst, 12) << "dpr " << dpr;
    }
}

TEST(TileRasterTest, GradientRunsTopToBottom) {
    QImage img = blank(10, 100);
    TileRaster(img).fill(QRectF(0, 0, 10, 100), 0, QColor(0, 0, 255, 200), QColor(0, 0, 255, 40));
    EXPECT_GT(alphaAt(img, 5, 1), alphaAt(img, 5, 50));
    EXPECT_GT(alphaAt(img, 5, 50), alphaAt(img, 5, 98));
    // Row 0's centre lies at y 0.5, giving 200 - 160 * 0.005 = 199.2; row 99's centre at 99.5
    // gives 200 - 160 * 0.995 = 40.8, hence 199 and 41 within 2.
    EXPECT_NEAR(alphaAt(img, 5, 0), 199, 2);
    EXPECT_NEAR(alphaAt(img, 5, 99), 41, 2);
}

TEST(TileRasterTest, StrokeLeavesTheMiddleAlone) {
    QImage img = blank(30, 30);
    // A line of width 1 centred on the edge at y 5 covers 4.5 to 5.5, so it takes half of pixel
    // rows 4 and 5 and, on the left side, half of column 4, while row 2 and the centre stay empty.
    TileRaster(img).stroke(QRectF(5, 5, 20, 20), 3, Qt::black, 1);
    EXPECT_EQ(alphaAt(img, 15, 15), 0);
    EXPECT_EQ(alphaAt(img, 15, 2), 0);
    EXPECT_NEAR(alphaAt(img, 15, 4), 128, 1); // half of the line lies outside the edge
    EXPECT_NEAR(alphaAt(img, 15, 5), 128, 1);
    EXPECT_NEAR(alphaAt(img, 4, 15), 128, 1);
}

TEST(TileRasterTest, OnePassEqualsFillThenStroke) {
    struct Case {
        QRectF rect;
        qreal radius;
    } cases[] = {
        {{3.3, 2.6, 31.4, 17.9}, 3.58},
        {{0.5, 0.5, 12, 40}, 2.4},
        {{2, 3, 2.5, 2.5}, 0.5},
        {{-4, -3, 20, 12}, 2.4}, // partly outside the image
    };
    for (qreal dpr : {1.0, 2.0})
        for (const auto& c : cases) {
            const QColor top(40, 90, 255, 70), bottom(40, 90, 255, 40), edge(40, 90, 255, 80);
            QImage apart = blank(40, 48, dpr), together = blank(40, 48, dpr);
            TileRaster(apart).fill(c.rect, c.radius, top, bottom);
            TileRaster(apart).stroke(c.rect, c.radius, edge, 0.75);
            // fillAndStroke must match a fill followed by a stroke within 3 alpha levels,
            // including for a tiny rect and for one that starts outside the image.
            TileRaster(together).fillAndStroke(c.rect, c.radius, top, bottom, edge, 0.75);
            int worst = 0;
            for (int y = 0; y < apart.height(); ++y)
                for (int x = 0; x < apart.width(); ++x)
                    worst =
                        std::max(worst, std::abs(alphaAt(apart, x, y) - alphaAt(together, x, y)));
            EXPECT_LE(worst, 3) << "dpr " << dpr << " rect " << c.rect.x() << "," << c.rect.y();
        }
}

} // namespace
} // namespace sorvek
