#pragma once

#include "Views/Kit/AdaptiveColor.h"
#include "Views/Kit/ColorScheme.h"

#include <QColor>

class QWidget;

namespace sorvek {

// A text or symbol colour named by its role, resolved against the widget's scheme when drawn,
// so that a forced or changed appearance recolours without rebuilding.
struct Tone {
    enum class Role { primary, secondary, tertiary, accent, adaptive, fixed };

    Role role = Role::primary;
    AdaptiveColor color;
    QColor fixedColor;
    qreal opacity = 1;

    static Tone primary(qreal opacity = 1) { return {Role::primary, {}, {}, opacity}; }
    static Tone secondary(qreal opacity = 1) { return {Role::secondary, {}, {}, opacity}; }
    static Tone tertiary(qreal opacity = 1) { return {Role::tertiary, {}, {}, opacity}; }
    // The windows' accent tint.
    static Tone accent(qreal opacity = 1) { return {Role::accent, {}, {}, opacity}; }
    static Tone of(AdaptiveColor c, qreal opacity = 1) { return {Role::adaptive, c, {}, opacity}; }
    static Tone fixed(QColor c, qreal opacity = 1) { return {Role::fixed, {}, c, opacity}; }

    QColor resolve(const QWidget* widget) const;
    QColor resolve(ColorScheme scheme) const;
    // So a tone can stand wherever a scheme-to-colour function is asked for.
    QColor operator()(ColorScheme scheme) const { return resolve(scheme); }
};

} // namespace sorvek
