#pragma once

#include <QString>

namespace sorvek {

// The three texts a treemap label is set in.
enum class TreemapFont {
    containerHeader, // a folder's header strip
    leafName,
    leafSize,
};

// Measures label texts for the treemap layout, so the layout can be tested without fonts.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Typographic width of `text` set in `font`, in logical pixels.
    virtual double width(const QString& text, TreemapFont font) const = 0;
};

} // namespace sorvek
