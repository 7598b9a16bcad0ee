/*
 * Checks that each one-line label that shortens text still draws the full height of a mixed
 * Chinese, bracket and underscore name inside a shown window. Each case builds its label inside a
 * window with a vertical layout, and the window is then shown and grabbed. `test::inkRows`
 * measures the rows of ink within the label's rectangle. That height is compared with what
 * `fullInkHeight` gets by painting the same text, unclipped, into a roomy image.
 */
#include "Models/CleanupResult.h"
#include "Views/Cleanup/DetailsReceipt.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/SystemFont.h"
#include "Views/Kit/ToneLabel.h"
#include "Views/Largest/MiddleElidedLabel.h"
#include "Views/Result/ResultLabel.h"
#include "Views/Shell/ElidedLabel.h"

#include "support/ShownWindow.h"

#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace sorvek {
namespace {

// One shared name, so every label is measured against the same glyphs.
const QString kTitle = QStringLiteral("Python 字节码缓存（__pycache__）");

// How many rows of ink `text` makes in `font` when nothing cuts it.
int fullInkHeight(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    // The image is four lines tall with the baseline at two lines, leaving a full line above and
    // below so no ascent or descent is clipped; with `fm.height()` 16 the image is 64 rows high
    // and the baseline sits at y = 32.
    QImage image(fm.horizontalAdvance(text) + 8, fm.height() * 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(4, fm.height() * 2), text);
    }
    const auto rows = test::inkRows(image, image.rect());
    // `inkRows` yields the first and last inked row, so the height is inclusive (rows 10 to 25
    // give 16); no ink gives 0.
    return rows ? rows->second - rows->first + 1 : 0;
}

// Each one-line label that shortens names, showing a name of Chinese, brackets and
// underscores in a shown window: all of its ink is drawn, underscores included.
TEST(ElidedLabelsTest, OneLineLabelsDrawEveryPartOfTheirTextInAShownWindow) {
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget*)> make; // the label, inside the given window
    } cases[] = {
        {"receipt detail row",
         [](QWidget* window) -> QWidget* {
             CleanupResult result;
             // A second entry gives the receipt more than one row, so the loop below must pick the
             // row whose text is `kTitle`; if none matches, the null return fails the assert in
             // the loop.
             result.details = {{kTitle, 5'200'000}, {QStringLiteral("Xcode"), 1'000'000}};
             auto* receipt = new DetailsReceipt(result, Palette::success, 5, window);
             window->layout()->addWidget(receipt);
             for (ToneLabel* label : receipt->findChildren<ToneLabel*>())
                 if (label->text() == kTitle)
                     return label;
             return nullptr;
         }},
        {"tone label, middle elided",
         [](QWidget* window) -> QWidget* {
             // Created without a parent; `addWidget` makes it a child of the window.
             auto* label = new ToneLabel(kTitle, 13.5);
             label->setElideMiddle(true);
             window->layout()->addWidget(label);
             return label;
         }},
        {"result label, elided",
         [](QWidget* window) -> QWidget* {
             auto* label = new ResultLabel(kTitle, 12.5);
             label->setElide(Qt::ElideRight);
             window->layout()->addWidget(label);
             return label;
         }},
        {"shell label",
         [](QWidget* window) -> QWidget* {
             auto* label = new ElidedLabel;
             label->setFont(SystemFont::make(12));
             label->setText(kTitle);
             window->layout()->addWidget(label);
             return label;
         }},
        {"largest-files label",
         [](QWidget* window) -> QWidget* {
             auto* label = new MiddleElidedLabel(SystemFont::make(13));
             label->setText(kTitle);
             window->layout()->addWidget(label);
             return label;
         }},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(8, 8, 8, 8);
        QWidget* label = c.make(&window);
        ASSERT_NE(label, nullptr) << c.what;
        // The stretch after the label takes the spare height, so the label is not given extra room
        // that would hide clipping.
        column->addStretch(1);
        ASSERT_TRUE(test::showExposed(window, {600, 240})) << c.what;
        // Gives pending paint events time to run before the grab.
        QTest::qWait(20);
        const QImage picture = window.grab().toImage();
        // `grab` covers the whole window, so the label's rectangle is mapped into window
        // coordinates.
        const QRect at(label->mapTo(&window, QPoint(0, 0)), label->size());
        const auto ink = test::inkRows(picture, at);
        ASSERT_TRUE(ink.has_value()) << c.what;
        EXPECT_GE(ink->second - ink->first + 1, fullInkHeight(label->font(), kTitle))
            << c.what << ": the text is cut (label " << label->height() << " high)";
        // Ink reaching the label's edge is ink cut off there.
        EXPECT_GT(ink->first, at.top()) << c.what;
        // `QRect::bottom()` is top + height − 1, so this requires the label's last row to stay
        // free of ink.
        EXPECT_LT(ink->second, at.bottom()) << c.what;
    }
}

} // namespace
} // namespace sorvek
