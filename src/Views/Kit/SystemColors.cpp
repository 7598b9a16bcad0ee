#include "Views/Kit/SystemColors.h"

#include "Views/Kit/Palette.h"

namespace sorvek {

namespace {

bool dark(ColorScheme s) {
    return s == ColorScheme::dark;
}

} // namespace

QColor SystemColors::label(ColorScheme s) {
    return dark(s) ? withAlpha(Qt::white, 0.85) : withAlpha(Qt::black, 0.85);
}

// Both schemes keep even tertiary text at 4.5:1 on the panes, the sidebars and their tinted
// rows and cards (the light sidebar's selected row, under an accent wash, is the darkest), with
// the secondary style a step stronger.
QColor SystemColors::secondaryLabel(ColorScheme s) {
    return dark(s) ? withAlpha(Qt::white, 0.62) : withAlpha(Qt::black, 0.62);
}

QColor SystemColors::tertiaryLabel(ColorScheme s) {
    return dark(s) ? withAlpha(Qt::white, 0.53) : withAlpha(Qt::black, 0.56);
}

QColor SystemColors::faint(ColorScheme s) {
    return dark(s) ? withAlpha(Qt::white, 0.53) : withAlpha(Qt::black, 0.26);
}

QColor SystemColors::accent(ColorScheme s) {
    return Palette::accent.resolve(s);
}

QColor SystemColors::material(ColorScheme s) {
    return dark(s) ? QColor(0x2A, 0x33, 0x37, 248) : QColor(0xFC, 0xFC, 0xFC, 250);
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace sorvek
