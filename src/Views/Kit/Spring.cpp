/*
 * Turns the step response of a damped spring into QEasingCurves: progress 0 … 1 maps onto the
 * spring's settle time, and the matching duration in milliseconds comes from the same time.
 */
#include "Views/Kit/Spring.h"

#include <cmath>

namespace sorvek {

namespace {

// Response is the spring's period in seconds; omega = 2π / response.
constexpr qreal kGentleResponse = 0.4, kGentleDamping = 0.7;
constexpr qreal kBouncyResponse = 0.28, kBouncyDamping = 0.4;

// Long enough for the envelope exp(-ζωt) to fall below 1 %.
qreal settleSeconds(qreal response, qreal damping) {
    // Gentle: omega ≈ 15.71, ζω ≈ 11.0, ln 100 ≈ 4.61, so about 0.419 s, 418 ms. Bouncy: ζω ≈
    // 8.98, about 0.513 s, 513 ms.
    const qreal omega = 2 * M_PI / response;
    return std::log(100.0) / (damping * omega);
}

// At the end of its time a spring is at rest exactly, not 1 % short of it.
qreal gentleCurve(qreal progress) {
    if (progress >= 1)
        return 1;
    return Spring::position(kGentleResponse, kGentleDamping,
                            progress * settleSeconds(kGentleResponse, kGentleDamping));
}

qreal bouncyCurve(qreal progress) {
    if (progress >= 1)
        return 1;
    return Spring::position(kBouncyResponse, kBouncyDamping,
                            progress * settleSeconds(kBouncyResponse, kBouncyDamping));
}

} // namespace

qreal Spring::position(qreal response, qreal damping, qreal t) {
    if (t <= 0)
        return 0;
    const qreal omega = 2 * M_PI / response;
    // Damping of 1 or more uses the critically damped form.
    if (damping >= 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    // Damped frequency; the sine term makes the start velocity zero.
    const qreal wd = omega * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-damping * omega * t) *
                   (std::cos(wd * t) + damping * omega / wd * std::sin(wd * t));
}

QEasingCurve Spring::gentle() {
    QEasingCurve c;
    c.setCustomType(&gentleCurve);
    return c;
}

int Spring::gentleDuration() {
    return int(settleSeconds(kGentleResponse, kGentleDamping) * 1000);
}

QEasingCurve Spring::bouncy() {
    QEasingCurve c;
    c.setCustomType(&bouncyCurve);
    return c;
}

int Spring::bouncyDuration() {
    return int(settleSeconds(kBouncyResponse, kBouncyDamping) * 1000);
}

} // namespace sorvek
