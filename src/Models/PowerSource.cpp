/*
 * Answers from UPower on the system bus when it replies, otherwise reads sysfs.
 */
#include "Models/PowerSource.h"

#include "Platform/PowerSupply.h"

namespace sorvek {

bool PowerSource::isOnBattery() {
    if (std::optional<bool> answer = PowerSupply::onBatteryFromUPower(QDBusConnection::systemBus()))
        return *answer;
    return PowerSupply::onBatteryFromSysfs();
}

} // namespace sorvek
