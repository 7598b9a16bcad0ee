/*
 * Supplies the system-font text measurer that treemap layouts use when no other measurer is given.
 * It keeps one shared instance and three label fonts, each built once on first use from the
 * platform's general font at a fixed pixel size and weight. Widths come from Qt's floating-point
 * font metrics for the chosen font.
 */
#include "Layout/FontTextMeasurer.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace sorvek {

namespace {

QFont systemFont(int pixelSize, QFont::Weight weight) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

} // namespace

const FontTextMeasurer& FontTextMeasurer::shared() {
    // A function-local static is built on the first call, once even when threads race (C++11), and
    // lives until the process exits.
    static const FontTextMeasurer measurer;
    return measurer;
}

const QFont& FontTextMeasurer::font(TreemapFont font) {
    // Qt sizes fonts in whole pixels: the leaf name's 11.5 becomes 12.
    static const QFont header = systemFont(11, QFont::Medium);
    static const QFont leafName = systemFont(12, QFont::Medium);
    static const QFont leafSize = systemFont(10, QFont::Normal);
    switch (font) {
    case TreemapFont::containerHeader:
        return header;
    case TreemapFont::leafName:
        return leafName;
    case TreemapFont::leafSize:
        return leafSize;
    }
    // Reached only for a value outside the enum; falls back to the leaf-name font.
    return leafName;
}

double FontTextMeasurer::width(const QString& text, TreemapFont f) const {
    return QFontMetricsF(font(f)).horizontalAdvance(text);
}

} // namespace sorvek
