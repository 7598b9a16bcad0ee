#include "Views/Kit/TextStyle.h"

#include "Views/Kit/SystemFont.h"

#include <QFontDatabase>
#include <QHash>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace sorvek {

QFont TextStyle::caption(QFont::Weight weight) {
    return SystemFont::make(10, weight);
}

QFont TextStyle::callout(QFont::Weight weight) {
    return SystemFont::make(12, weight);
}

QFont TextStyle::body(QFont::Weight weight) {
    return SystemFont::make(13, weight);
}

QFont TextStyle::headline() {
    return SystemFont::make(13, QFont::DemiBold);
}

QFont TextStyle::title3(QFont::Weight weight) {
    return SystemFont::make(15, weight);
}

QFont TextStyle::title2(QFont::Weight weight) {
    return SystemFont::make(17, weight);
}

QFont TextStyle::largeTitle(QFont::Weight weight) {
    return SystemFont::make(26, weight);
}

QFont TextStyle::monospaced(qreal pixelSize, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont TextStyle::digits(qreal pixelSize, QFont::Weight weight) {
    // Qt 6.4 cannot ask for tabular figures; the interface faces' digits are of equal width.
    return SystemFont::make(pixelSize, weight);
}

int TextStyle::nameLineHeight(const QFont& font) {
    // Rows ask on every paint and hover: a font's answer is laid out once (main thread only).
    static QHash<QString, int> known;
    const QString key = font.key();
    if (auto it = known.constFind(key); it != known.cend())
        return *it;
    // Latin with a descender and an underscore beside Chinese: the layout picks the fallback
    // faces a name would get and takes the line's height over all of them.
    const int height = lineHeight(font, QStringLiteral("Ag_\u6587\u5B57"));
    known.insert(key, height);
    return height;
}

int TextStyle::lineHeight(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int own = QFontMetrics(font).height();
    if (!line.isValid())
        return own;
    // Whole pixels above and below the baseline: it is drawn on a whole pixel, and what hangs
    // below it (an underscore of a fallback face) needs all of the descent.
    return std::max(own, int(std::ceil(line.ascent()) + std::ceil(line.descent())));
}

} // namespace sorvek
