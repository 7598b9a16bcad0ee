/*
 * Checks the symbol icons the views draw. Each named symbol must have an existing resource and
 * render at size times scale in exactly the asked colour. Every cleanup suggestion's symbol must
 * be known. An unknown name must yield a null image and paint nothing.
 */
#include "Views/Kit/Symbols.h"

#include "Cleanup/CleanupEngine.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

// Every symbol the screens name has an icon, and an icon draws in the asked colour.
TEST(SymbolsTest, NamedSymbolsDrawTinted) {
    const char* names[] = {
        "folder.fill", "app.fill",   "ellipsis.circle.fill", "square.grid.2x2.fill",
        "photo.fill",  "film.fill",  "gearshape.fill",       "doc.fill",
        "hammer.fill", "doc.zipper", "shippingbox.fill",     "sparkles",
        "viewfinder"};
    for (const char* name : names) {
        const QString path = Symbols::resourcePath(name);
        ASSERT_FALSE(path.isEmpty()) << name;
        EXPECT_TRUE(QFile::exists(path)) << name;
        const QImage img = Symbols::image(name, QColor(200, 10, 20), 16, 2);
        // 16 logical pixels at scale 2 give a 32 by 32 pixel image that carries a device pixel
        // ratio of 2.
        ASSERT_EQ(img.size(), QSize(32, 32)) << name;
        EXPECT_DOUBLE_EQ(img.devicePixelRatio(), 2.0);
        int inked = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Only fully opaque pixels are compared, since antialiased edge pixels are partly
                // transparent and do not hold the exact colour.
                if (c.alpha() == 255) {
                    ++inked;
                    EXPECT_EQ(c.rgb(), QColor(200, 10, 20).rgb()) << name;
                }
            }
        // More than 20 opaque pixels rules out an image that is blank or nearly so.
        EXPECT_GT(inked, 20) << name;
    }
}

// A card whose symbol has no icon shows an empty badge.
TEST(SymbolsTest, EveryKindOfCleanupSuggestionHasAnIcon) {
    for (const QString& name : CleanupEngine::symbols()) {
        EXPECT_TRUE(Symbols::has(name)) << name.toStdString();
        EXPECT_FALSE(Symbols::image(name, Qt::black, 16, 1).isNull()) << name.toStdString();
    }
}

TEST(SymbolsTest, UnknownNameDrawsNothing) {
    EXPECT_FALSE(Symbols::has("no.such.symbol"));
    EXPECT_TRUE(Symbols::image("no.such.symbol", Qt::black, 16, 1).isNull());
    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    Symbols::paint(p, QRectF(0, 0, 10, 10), "no.such.symbol", Qt::black, 10);
    p.end();
    // The centre of the target is still transparent, which shows that paint drew nothing for the
    // unknown name.
    EXPECT_EQ(target.pixelColor(5, 5).alpha(), 0);
}

} // namespace
} // namespace sorvek
