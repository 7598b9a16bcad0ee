#include "Views/Kit/Legibility.h"

#include "Views/Kit/FocusRing.h"

namespace sorvek {

namespace {

QColor mix(const QColor& from, const QColor& to, float share) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

QColor Legibility::over(const QColor& top, const QColor& under) {
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a),
                            top.greenF() * a + under.greenF() * (1 - a),
                            top.blueF() * a + under.blueF() * (1 - a));
}

QColor Legibility::atLeast(const QColor& text, const QColor& background, double ratio) {
    // A little to spare: the colours are drawn with 8 bits a channel and washes blend rounded.
    const double needed = ratio + 0.05;
    const QColor shown = over(text, background);
    if (contrastRatio(shown, background) >= needed)
        return text;
    const QColor end =
        shown.lightnessF() > background.lightnessF() ? QColor(Qt::white) : QColor(Qt::black);
    // The least share of the end colour, in steps of 1/256, that reaches the ratio.
    int low = 0, high = 256;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (contrastRatio(mix(shown, end, float(middle) / 256), background) >= needed)
            high = middle;
        else
            low = middle + 1;
    }
    return mix(shown, end, float(low) / 256);
}

} // namespace sorvek
