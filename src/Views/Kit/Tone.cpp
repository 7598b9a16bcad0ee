/*
 * Turns a Tone into a concrete colour. The widget overload first finds the scheme the widget is
 * drawn in; the scheme overload then picks the colour for the role and scales its alpha by the
 * tone's opacity.
 */
#include "Views/Kit/Tone.h"

#include "Views/Kit/Appearance.h"
#include "Views/Kit/SystemColors.h"

namespace sorvek {

QColor Tone::resolve(const QWidget* widget) const {
    return resolve(Appearance::resolve(widget));
}

QColor Tone::resolve(ColorScheme scheme) const {
    QColor c;
    switch (role) {
    case Role::primary:
        c = SystemColors::label(scheme);
        break;
    case Role::secondary:
        c = SystemColors::secondaryLabel(scheme);
        break;
    case Role::tertiary:
        c = SystemColors::tertiaryLabel(scheme);
        break;
    case Role::accent:
        c = SystemColors::accent(scheme);
        break;
    case Role::adaptive:
        c = color.resolve(scheme);
        break;
    case Role::fixed:
        c = fixedColor;
        break;
    }
    // Multiplies rather than replaces the alpha, so a role colour already at alpha 0.6 with
    // opacity 0.5 ends at 0.3.
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

} // namespace sorvek
