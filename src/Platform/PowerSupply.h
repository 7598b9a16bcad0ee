#pragma once

#include <QDBusConnection>

#include <optional>
#include <string>

namespace sorvek {

// Whether the machine runs on battery, from UPower or, without it, from the kernel's
// power-supply classes.
class PowerSupply {
public:
    static constexpr const char* defaultSysfsRoot = "/sys/class/power_supply";

    // UPower's OnBattery on the given bus; nothing when the bus or UPower cannot answer.
    static std::optional<bool> onBatteryFromUPower(const QDBusConnection& bus);
    // True when no mains supply is online and a system battery is discharging. Batteries of
    // devices (mice, keyboards) do not count.
    static bool onBatteryFromSysfs(const std::string& root = defaultSysfsRoot);
};

} // namespace sorvek
