/*
 * Decides whether the machine runs on battery in two independent ways. onBatteryFromUPower asks
 * UPower's OnBattery property over D-Bus with a blocking call of at most one second, and gives
 * nothing on any failure or non-boolean answer. onBatteryFromSysfs walks the power-supply class
 * folder, reading small attribute files through attribute(), and judges from battery status and
 * supply online flags. Callers choose between the two.
 */
#include "Platform/PowerSupply.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace sorvek {

namespace {

// Without an answer within this time UPower is taken as absent, so a launch never stalls.
constexpr int upowerTimeoutMs = 1000;

// Reads at most 128 bytes in a single read and strips trailing newlines and spaces, so
// "Discharging\n" compares equal to "Discharging". A missing or empty file gives an empty string,
// which matches no expected value.
std::string attribute(const std::string& folder, const char* name) {
    int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::array<char, 128> buffer;
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (n <= 0)
        return {};
    std::string value(buffer.data(), size_t(n));
    while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

} // namespace

std::optional<bool> PowerSupply::onBatteryFromUPower(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.UPower") << QStringLiteral("OnBattery");
    QDBusMessage reply = bus.call(call, QDBus::Block, upowerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().first();
    // Properties.Get wraps the answer in a D-Bus variant, so it is unwrapped before the type
    // check.
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

bool PowerSupply::onBatteryFromSysfs(const std::string& root) {
    DIR* dir = ::opendir(root.c_str());
    if (!dir)
        return false;
    bool mainsOnline = false;
    bool discharging = false;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string supply = root + "/" + name;
        const std::string type = attribute(supply, "type");
        if (type == "Battery") {
            // Peripherals report scope "Device"; the machine's own battery "System" or nothing.
            if (attribute(supply, "scope") != "Device" &&
                attribute(supply, "status") == "Discharging")
                discharging = true;
        } else if (type == "Mains" || type.starts_with("USB")) {
            if (attribute(supply, "online") == "1")
                mainsOnline = true;
        }
    }
    ::closedir(dir);
    // A discharging battery with any mains or USB supply online still gives false. An unreadable
    // folder, or no battery at all, also gives false.
    return discharging && !mainsOnline;
}

} // namespace sorvek
