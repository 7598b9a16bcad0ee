/*
 * Checks that DesktopSettings reads the colour scheme and reduced-motion keys from a settings
 * portal when it is made, and follows the portal's change signals afterwards. PortalOnBus serves a
 * chosen Settings map on a private bus; each DesktopSettings reads through its own named client
 * connection. Expected values: color-scheme 1 means dark, 2 light, and 0 or unset no preference.
 * Either GNOME enable-animations false or a KDE AnimationDurationFactor of 0 (even as the text
 * "0") means reduced motion.
 */
#include "Platform/DesktopSettings.h"

#include "support/FakeSettingsPortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvek {
namespace {

using test::kAppearance;
using test::kGnome;
using test::kKde;
using test::PortalOnBus;
using test::Settings;

TEST(DesktopSettingsTest, ReadsTheColourSchemeAndTheReducedMotionKeysAtStart) {
    test::PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    struct Case {
        const char* what;
        Settings settings;
        std::optional<bool> dark;
        bool reduceMotion;
    } cases[] = {
        {"nothing set", {}, std::nullopt, false},
        {"prefers dark", {{{kAppearance, "color-scheme"}, QVariant(1u)}}, true, false},
        {"prefers light", {{{kAppearance, "color-scheme"}, QVariant(2u)}}, false, false},
        {"no preference", {{{kAppearance, "color-scheme"}, QVariant(0u)}}, std::nullopt, false},
        {"GNOME animations off", {{{kGnome, "enable-animations"}, QVariant(false)}}, {}, true},
        {"GNOME animations on", {{{kGnome, "enable-animations"}, QVariant(true)}}, {}, false},
        {"KDE factor 0, as text", {{{kKde, "AnimationDurationFactor"}, QVariant("0")}}, {}, true},
        {"KDE factor 0.5", {{{kKde, "AnimationDurationFactor"}, QVariant(0.5)}}, {}, false},
        {"dark and KDE factor 0",
         {{{kAppearance, "color-scheme"}, QVariant(1u)},
          {{kKde, "AnimationDurationFactor"}, QVariant(0.0)}},
         true,
         true},
    };
    // Each case gets a new client name, so each DesktopSettings reads through a new connection
    // while that case's portal is on the bus.
    int n = 0;
    for (const Case& c : cases) {
        // Scoped to one pass of the loop, so the next case's portal replaces it.
        PortalOnBus portal(bus, c.settings);
        ASSERT_TRUE(portal.ok()) << c.what;
        const QString name = QStringLiteral("client-%1").arg(n++);
        DesktopSettings settings(bus.connect(name));
        EXPECT_EQ(settings.prefersDark(), c.dark) << c.what;
        EXPECT_EQ(settings.reduceMotion(), c.reduceMotion) << c.what;
    }
}

// The portal starts only after DesktopSettings is made, so the changes it reports must reach a
// reader that found nothing at start.
TEST(DesktopSettingsTest, FollowsTheChangesThePortalReports) {
    test::PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    // Made before any portal runs: nothing is known, motion stays on.
    DesktopSettings settings(bus.connect(QStringLiteral("client")));
    EXPECT_EQ(settings.prefersDark(), std::nullopt);
    EXPECT_FALSE(settings.reduceMotion());

    PortalOnBus portal(bus, {});
    ASSERT_TRUE(portal.ok());
    QSignalSpy dark(&settings, &DesktopSettings::prefersDarkChanged);
    QSignalSpy motion(&settings, &DesktopSettings::reduceMotionChanged);

    portal.change(kAppearance, QStringLiteral("color-scheme"), QVariant(1u));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dark.count() == 1; }, 5000));
    EXPECT_EQ(settings.prefersDark(), true);
    portal.change(kAppearance, QStringLiteral("color-scheme"), QVariant(2u));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dark.count() == 2; }, 5000));
    EXPECT_EQ(settings.prefersDark(), false);

    portal.change(kGnome, QStringLiteral("enable-animations"), QVariant(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.count() == 1; }, 5000));
    EXPECT_TRUE(settings.reduceMotion());
    // A setting that changes nothing this reader knows raises no signal.
    portal.change(kGnome, QStringLiteral("cursor-size"), QVariant(24));
    portal.change(kGnome, QStringLiteral("enable-animations"), QVariant(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.count() == 2; }, 5000));
    EXPECT_FALSE(settings.reduceMotion());
    // Still 2: the reduced-motion changes above raised no colour-scheme signal.
    EXPECT_EQ(dark.count(), 2);
}

// A connection that was never opened gives the same defaults as a bus with no portal.
TEST(DesktopSettingsTest, WithoutABusNothingIsKnown) {
    DesktopSettings settings(QDBusConnection(QStringLiteral("not-connected")));
    EXPECT_EQ(settings.prefersDark(), std::nullopt);
    EXPECT_FALSE(settings.reduceMotion());
}

} // namespace
} // namespace sorvek
