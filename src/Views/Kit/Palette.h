#pragma once

#include "Views/Kit/AdaptiveColor.h"

namespace sorvek {

// The application's own colours, shared by every screen.
class Palette {
public:
    static constexpr AdaptiveColor panel{0xF6F8F8, 0x151C20};
    static constexpr AdaptiveColor sidebar{0xEDF2F1, 0x192328};
    static constexpr AdaptiveColor card{0xFFFFFF, 0x202C31};
    static constexpr AdaptiveColor accent{0x126B62, 0x6BD5BF};
    static constexpr AdaptiveColor accentWash{0xE5F2ED, 0x203B36};
    static constexpr AdaptiveColor border{0xDCE5E2, 0x36464C};
    static constexpr AdaptiveColor ink{0x1F3538, 0xE6F0ED};
    static constexpr AdaptiveColor success{0x25754F, 0x7DD5A1};
    static constexpr AdaptiveColor caution{0x966218, 0xEAC17C};

    // The primary buttons' fill and the brand mark's first tile: sRGB (0.07, 0.40, 0.37) in
    // both schemes, a little deeper than the light accent.
    static QColor accentFill();
};

} // namespace sorvek
