#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QColor>

namespace sorvek {

// The neutral text styles and highlight that the screens use beside the palette.
class SystemColors {
public:
    static QColor label(ColorScheme scheme);
    static QColor secondaryLabel(ColorScheme scheme);
    static QColor tertiaryLabel(ColorScheme scheme);
    // Fainter than any text that must be read: dividers and disabled controls.
    static QColor faint(ColorScheme scheme);
    // The highlight of selections and focus: the windows are tinted with the palette's accent.
    static QColor accent(ColorScheme scheme);
    // The translucent surface of floating cards.
    static QColor material(ColorScheme scheme);
};

// The colour with its alpha replaced.
QColor withAlpha(QColor color, qreal alpha);

} // namespace sorvek
