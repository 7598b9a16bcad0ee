#pragma once

namespace sorvek {

// Whether the machine currently runs on battery.
class PowerSource {
public:
    // Asked afresh on each call; false when nothing can be told.
    static bool isOnBattery();
};

} // namespace sorvek
