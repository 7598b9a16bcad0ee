/*
 * Checks PowerSupply's two ways to tell whether the machine runs on battery. One is a sysfs
 * power_supply folder, built per case in a temporary directory from name-to-contents maps. The
 * other is UPower's OnBattery property, served by FakeUPower on a private D-Bus. Each source
 * returns false or nullopt when it has nothing to read.
 */
#include "Platform/PowerSupply.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

using namespace sorvek;

namespace {

// One supply folder: attribute name -> contents, as the kernel writes them (with newline).
using Supply = std::map<std::string, std::string>;

// Builds a mains supply whose online file holds "1" or "0".
Supply mains(bool online) {
    return {{"type", "Mains\n"}, {"online", online ? "1\n" : "0\n"}};
}
// Builds a battery; a scope file is written only when scope is given.
Supply battery(const char* status, const char* scope = nullptr) {
    Supply s{{"type", "Battery\n"}, {"status", std::string(status) + "\n"}};
    if (scope)
        s["scope"] = std::string(scope) + "\n";
    return s;
}

} // namespace

// The cases say a machine is on battery only when no mains or USB supply is online and some
// battery is Discharging. A battery whose scope is "Device", such as a mouse's, does not count,
// and no supplies at all means false.
TEST(PowerSupply, OnBatteryFromSysfs) {
    struct Case {
        const char* what;
        std::map<std::string, Supply> supplies;
        bool onBattery;
    } cases[] = {
        {"no supplies", {}, false},
        {"desktop on mains", {{"AC", mains(true)}}, false},
        {"unplugged laptop", {{"AC", mains(false)}, {"BAT0", battery("Discharging")}}, true},
        {"plugged laptop, battery still draining",
         {{"AC", mains(true)}, {"BAT0", battery("Discharging")}},
         false},
        {"charging", {{"AC", mains(false)}, {"BAT0", battery("Charging")}}, false},
        {"full", {{"AC", mains(false)}, {"BAT0", battery("Full")}}, false},
        {"battery without any mains entry", {{"BAT1", battery("Discharging", "System")}}, true},
        {"only a mouse is discharging",
         {{"AC", mains(false)}, {"hidpp_battery_0", battery("Discharging", "Device")}},
         false},
        {"second battery discharging",
         {{"AC", mains(false)}, {"BAT0", battery("Full")}, {"BAT1", battery("Discharging")}},
         true},
        {"USB-C charger online",
         {{"ucsi-source-psy-USBC000:001", {{"type", "USB\n"}, {"online", "1\n"}}},
          {"BAT0", battery("Discharging")}},
         false},
    };
    for (const Case& c : cases) {
        test::TempDir root;
        for (const auto& [name, attributes] : c.supplies)
            for (const auto& [attribute, value] : attributes)
                root.writeFile(name + "/" + attribute, value);
        EXPECT_EQ(PowerSupply::onBatteryFromSysfs(root.path()), c.onBattery) << c.what;
    }
    // A folder that does not exist gives false.
    EXPECT_FALSE(PowerSupply::onBatteryFromSysfs("/nonexistent/power_supply"));
}

namespace {

// Stands in for the power daemon on a private bus.
class FakeUPower : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)
public:
    // The constructor's value is returned unchanged as the exported OnBattery property.
    explicit FakeUPower(bool value) : value_(value) {}
    bool onBattery() const { return value_; }

private:
    bool value_;
};

} // namespace

TEST(PowerSupply, OnBatteryFromUPower) {
    for (bool value : {true, false}) {
        test::PrivateBus bus;
        if (!bus.ok())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        QDBusConnection client = bus.connect("client");
        // Before any service owns the UPower name, the query gives nullopt.
        EXPECT_EQ(PowerSupply::onBatteryFromUPower(client), std::nullopt) << "no daemon yet";

        // The caller blocks; the stand-in answers from a thread of its own.
        QThread serviceThread;
        FakeUPower upower(value);
        upower.moveToThread(&serviceThread);
        serviceThread.start();
        QDBusConnection service = bus.connect("service");
        ASSERT_TRUE(service.registerObject("/org/freedesktop/UPower", &upower,
                                           QDBusConnection::ExportAllProperties));
        // The name is claimed only after the object is registered, so a caller that finds the name
        // also finds the object.
        ASSERT_TRUE(service.registerService("org.freedesktop.UPower"));

        EXPECT_EQ(PowerSupply::onBatteryFromUPower(client), value);
        service.unregisterObject("/org/freedesktop/UPower");
        // The thread is stopped and joined before upower, declared after it, goes out of scope.
        serviceThread.quit();
        serviceThread.wait();
        // The object is moved back to the test's thread before it is destroyed at the end of the
        // iteration.
        upower.moveToThread(QThread::currentThread());
    }
    // A connection that never connected also gives nullopt.
    EXPECT_EQ(PowerSupply::onBatteryFromUPower(QDBusConnection("not-connected")), std::nullopt);
}

#include "PowerSupplyTest.moc"
