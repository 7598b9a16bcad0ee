#include "Platform/DesktopSettings.h"

#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

namespace sorvek {
namespace {

using Settings = std::map<std::pair<QString, QString>, QVariant>;

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");

// Stands in for the desktop portal's settings on a private bus: Read answers as the real one
// does (the value wrapped in one variant more), an unknown setting is an error.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortal(Settings settings) : settings_(std::move(settings)) {
        qRegisterMetaType<QDBusVariant>(); // to relay its change signal
    }

public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        QMutexLocker lock(&mutex_);
        const auto it = settings_.find({group, key});
        if (it == settings_.end()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(it->second)));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QMutex mutex_;
    Settings settings_;
};

// The portal on a thread of its own, so a reader that waits for its answers gets them.
class PortalOnBus {
public:
    PortalOnBus(test::PrivateBus& bus, Settings settings)
        : portal_(new FakePortal(std::move(settings))) {
        static int made = 0;
        service_ = bus.connect(QStringLiteral("portal-%1").arg(made++));
        registered_ = service_.registerObject(kPath, portal_,
                                              QDBusConnection::ExportAllSlots |
                                                  QDBusConnection::ExportAllSignals) &&
                      service_.registerService(kService);
        thread_.start();
        portal_->moveToThread(&thread_);
    }
    ~PortalOnBus() {
        service_.unregisterService(kService);
        service_.unregisterObject(kPath);
        QMetaObject::invokeMethod(
            portal_, [p = portal_] { delete p; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool ok() const { return registered_; }
    void change(const QString& group, const QString& key, const QVariant& value) {
        QMetaObject::invokeMethod(portal_, [p = portal_, group, key, value] {
            emit p->SettingChanged(group, key, QDBusVariant(value));
        });
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
    QThread thread_;
    FakePortal* portal_;
    QDBusConnection service_{QString()};
    bool registered_ = false;
};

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
    int n = 0;
    for (const Case& c : cases) {
        PortalOnBus portal(bus, c.settings);
        ASSERT_TRUE(portal.ok()) << c.what;
        const QString name = QStringLiteral("client-%1").arg(n++);
        DesktopSettings settings(bus.connect(name));
        EXPECT_EQ(settings.prefersDark(), c.dark) << c.what;
        EXPECT_EQ(settings.reduceMotion(), c.reduceMotion) << c.what;
    }
}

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
    EXPECT_EQ(dark.count(), 2);
}

TEST(DesktopSettingsTest, WithoutABusNothingIsKnown) {
    DesktopSettings settings(QDBusConnection(QStringLiteral("not-connected")));
    EXPECT_EQ(settings.prefersDark(), std::nullopt);
    EXPECT_FALSE(settings.reduceMotion());
}

} // namespace
} // namespace sorvek

#include "DesktopSettingsTest.moc"
