/*
 * Turns a packed 0xRRGGBB light or dark value into an opaque QColor, choosing by scheme.
 */
#include "Views/Kit/AdaptiveColor.h"

#include "Views/Kit/Appearance.h"

namespace sorvek {

QColor AdaptiveColor::resolve(ColorScheme scheme) const {
    const uint32_t v = scheme == ColorScheme::dark ? dark : light;
    // 0x336699 gives 0.2, 0.4 and 0.6; the top byte is ignored.
    return QColor::fromRgbF(float(((v >> 16) & 0xFF) / 255.0), float(((v >> 8) & 0xFF) / 255.0),
                            float((v & 0xFF) / 255.0), 1.0f);
}

QColor AdaptiveColor::resolve(const QWidget* widget) const {
    return resolve(Appearance::resolve(widget));
}

} // namespace sorvek
