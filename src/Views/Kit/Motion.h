#pragma once

#include <functional>

namespace sorvek {

// Whether the user asked for reduced motion: animated components then show their resting
// state (no springs, spins, tilts or press shrinking). Linux has no common switch for it; the
// settings layer can install a reader, and tests set it directly.
class Motion {
public:
    static bool reduceMotion();
    static void setReduceMotionHook(std::function<bool()> hook);
};

} // namespace sorvek
