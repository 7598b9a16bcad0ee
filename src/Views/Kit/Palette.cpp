/*
 * Gives the primary fill as one fixed opaque colour in every scheme.
 */
#include "Views/Kit/Palette.h"

namespace sorvek {

QColor Palette::accentFill() {
    return QColor::fromRgbF(0.07f, 0.40f, 0.37f, 1.0f);
}

} // namespace sorvek
