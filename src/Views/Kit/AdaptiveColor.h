#pragma once

#include "Views/Kit/ColorScheme.h"

#include <QColor>

#include <cstdint>

class QWidget;

namespace sorvek {

// A colour with one value for the light and one for the dark scheme, picked every time it is
// resolved, so a view follows the scheme it is drawn in.
struct AdaptiveColor {
    uint32_t light = 0; // 0xRRGGBB
    uint32_t dark = 0;

    static constexpr AdaptiveColor fixed(uint32_t rgb) { return {rgb, rgb}; }

    QColor resolve(ColorScheme scheme) const;
    QColor resolve(const QWidget* widget) const; // through Appearance
    QColor resolve(bool isDark) const {
        return resolve(isDark ? ColorScheme::dark : ColorScheme::light);
    }
    bool operator==(const AdaptiveColor&) const = default;
};

} // namespace sorvek
