#pragma once

#include <QFont>

namespace sorvek {

// The interface font at a size in logical pixels (one design point is one pixel). Fractional
// sizes round to whole pixels, the only sizes QFont takes in pixels.
class SystemFont {
public:
    static QFont make(qreal pixelSize, QFont::Weight weight = QFont::Normal);
};

} // namespace sorvek
