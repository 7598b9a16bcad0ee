#pragma once

#include "Layout/TextMeasurer.h"

#include <QFont>

namespace sorvek {

// Measures with the system font through Qt's font metrics. Needs a QGuiApplication.
class FontTextMeasurer final : public TextMeasurer {
public:
    static const FontTextMeasurer& shared();
    // The fonts the treemap's labels are measured and drawn in, sized in pixels; created on
    // first use and kept for the process.
    static const QFont& font(TreemapFont font);

    double width(const QString& text, TreemapFont font) const override;
};

} // namespace sorvek
