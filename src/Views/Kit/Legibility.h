#pragma once

#include <QColor>

namespace sorvek {

// What text a user must read keeps from what it is drawn on.
class Legibility {
public:
    // The contrast ratio every such text reaches against its background.
    static constexpr double kMinimumContrast = 4.5;
    // Small labels on coloured tiles: their thin strokes, drawn at one pixel a point, never take
    // the whole colour, so they keep this much to spare and what is drawn still reads at 4.5:1.
    static constexpr double kSmallLabelContrast = 4.8;

    // `text` as drawn over the opaque `background` when it stands out from it by `ratio`;
    // otherwise the least step of it, opaque, toward black (or white, when it is lighter than the
    // background) that does, so it keeps its hue as far as it can.
    static QColor atLeast(const QColor& text, const QColor& background,
                          double ratio = kMinimumContrast);
    // `top`, translucent or not, laid over the opaque `under`: what the eye sees.
    static QColor over(const QColor& top, const QColor& under);
};

} // namespace sorvek
