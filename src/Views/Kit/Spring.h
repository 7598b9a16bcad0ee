#pragma once

#include <QEasingCurve>

namespace sorvek {

// Easing curves that follow a damped spring (response in seconds, damping fraction), settled
// at the end of `duration()` milliseconds.
class Spring {
public:
    // response 0.4 s, damping 0.7: hovering.
    static QEasingCurve gentle();
    static int gentleDuration();
    // response 0.28 s, damping 0.4: taps, with a visible overshoot.
    static QEasingCurve bouncy();
    static int bouncyDuration();

    // Position of a spring released from 0 towards 1 after `seconds`.
    static qreal position(qreal response, qreal damping, qreal seconds);
};

} // namespace sorvek
