/*
 * Checks ToneLabel's line limit with word wrap on and at most two lines. A short text must be
 * shown unchanged. A long one must be cut to exactly two lines that each fit the content width,
 * the last ending in an ellipsis.
 */
#include "Views/Kit/ToneLabel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace sorvek {
namespace {

// A wrapped label held to a few lines ends its last line with "…" instead of losing the rest
// below its bottom edge.
TEST(ToneLabelTest, TextBeyondItsLastLineEndsInAnEllipsis) {
    struct Case {
        const char* text;
        bool cut;
    } cases[] = {
        {"Short text", false},
        {"A detail that is far too long to be shown on two lines of a narrow card, so the rest "
         "of it has to give way to an ellipsis at the end of the second line",
         true},
    };
    for (const auto& c : cases) {
        ToneLabel label(QString::fromUtf8(c.text), 11);
        label.setWordWrap(true);
        label.setMaximumLines(2);
        label.resize(180, label.maximumHeight());
        label.show();
        // shownText is read only after the label is exposed, so the check sees the text as laid
        // out at its shown width of 180 pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
        const QStringList lines = label.shownText().split(u'\n');
        SCOPED_TRACE(label.shownText().toStdString());
        EXPECT_EQ(label.shownText().endsWith(QStringLiteral("…")), c.cut);
        if (c.cut) {
            EXPECT_EQ(lines.size(), 2);
            for (const QString& line : lines)
                EXPECT_LE(label.fontMetrics().horizontalAdvance(line),
                          label.contentsRect().width());
        } else {
            EXPECT_EQ(label.shownText(), QString::fromUtf8(c.text));
        }
    }
}

} // namespace
} // namespace sorvek
