/*
 * Tracks three desktop settings from the freedesktop settings portal: the colour scheme, GNOME's
 * enable-animations and KDE's animation duration factor. The constructor subscribes to
 * SettingChanged, then issues a Read for each setting; both the answers and later changes go
 * through take. take unwraps nested variants, updates the optional fields and emits a change
 * signal only when the derived value moves. read blocks on its answer only when the portal is
 * already registered, and otherwise lets it arrive asynchronously. shared() makes one instance on
 * the session bus, parented to the application.
 */
#include "Platform/DesktopSettings.h"

#include <QCoreApplication>
#include <QDBusAbstractInterface>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace sorvek {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kEnableAnimations = QStringLiteral("enable-animations");
const QString kKdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kAnimationFactor = QStringLiteral("AnimationDurationFactor");

// A running portal answers in milliseconds; a stuck one must not hold up the launch.
constexpr int kReadTimeoutMs = 1000;

// Example: a QDBusVariant holding a QDBusVariant holding uint 1 comes out as uint 1; any depth of
// wrapping is removed.
QVariant unwrapped(QVariant value) {
    // Read wraps its answer in one variant more than the setting itself.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

// The portal's settings interface; a Qt signal of the D-Bus signal's name is connected to it.
class PortalSettingsInterface : public QDBusAbstractInterface {
    Q_OBJECT
public:
    PortalSettingsInterface(const QDBusConnection& bus, QObject* parent)
        : QDBusAbstractInterface(kService, kPath, "org.freedesktop.portal.Settings", bus, parent) {}

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

DesktopSettings::DesktopSettings(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
    qRegisterMetaType<QDBusVariant>(); // the change signal's value, known by name to QtDBus
    // Without a bus nothing is read or subscribed, so every setting stays unknown.
    if (!bus_.isConnected())
        return;
    auto* portal = new PortalSettingsInterface(bus_, this);
    connect(portal, &PortalSettingsInterface::SettingChanged, this,
            [this](const QString& group, const QString& key, const QDBusVariant& value) {
                // Values from the signal take the same path as Read answers.
                take(group, key, value.variant());
            });
    // An activatable portal that is not running yet is not waited for; its answers come through
    // the watchers later.
    const bool running = bus_.interface() && bus_.interface()->isServiceRegistered(kService);
    read(kAppearance, kColorScheme, running);
    read(kGnomeInterface, kEnableAnimations, running);
    read(kKdeGlobals, kAnimationFactor, running);
}

DesktopSettings::~DesktopSettings() = default;

DesktopSettings& DesktopSettings::shared() {
    static QPointer<DesktopSettings> instance;
    // QPointer turns null when the instance is destroyed, for example with its parent, so a later
    // call makes a new reader.
    if (!instance)
        instance = new DesktopSettings(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *instance;
}

bool DesktopSettings::reduceMotion() const {
    // Unknown values compare unequal to false and 0.0, so motion counts as on until a setting says
    // otherwise.
    return animationsEnabled_ == false || animationFactor_ == 0.0;
}

void DesktopSettings::read(const QString& group, const QString& key, bool wait) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    message << group << key;
    QDBusPendingCall call = bus_.asyncCall(message, kReadTimeoutMs);
    // Blocks for at most kReadTimeoutMs.
    if (wait)
        call.waitForFinished();
    // The watcher serves both paths: a finished call is answered at once, a pending one on its
    // finished signal, and either way the watcher deletes itself.
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    auto answer = [this, group, key](QDBusPendingCallWatcher* w) {
        const QDBusMessage reply = w->reply();
        // A setting the desktop does not have comes back as an error: it stays unknown.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(group, key, reply.arguments().constFirst());
        w->deleteLater();
    };
    if (watcher->isFinished())
        answer(watcher);
    else
        connect(watcher, &QDBusPendingCallWatcher::finished, this, answer);
}

void DesktopSettings::take(const QString& group, const QString& key, const QVariant& raw) {
    const QVariant value = unwrapped(raw);
    if (group == kAppearance && key == kColorScheme) {
        bool ok = false;
        // A value that does not convert, such as text, clears the preference.
        const uint scheme = value.toUInt(&ok);
        // 1 prefers dark, 2 prefers light, 0 (and anything else) states no preference.
        const std::optional<bool> dark = !ok           ? std::nullopt
                                         : scheme == 1 ? std::optional(true)
                                         : scheme == 2 ? std::optional(false)
                                                       : std::nullopt;
        if (dark != prefersDark_) {
            prefersDark_ = dark;
            emit prefersDarkChanged();
        }
        return;
    }
    // Only a change of the combined answer emits, so a KDE factor of 0 makes a GNOME change
    // invisible to listeners.
    const bool reducedBefore = reduceMotion();
    if (group == kGnomeInterface && key == kEnableAnimations) {
        // Any value that is not a bool makes the GNOME setting unknown.
        animationsEnabled_ = value.metaType() == QMetaType::fromType<bool>()
                                 ? std::optional(value.toBool())
                                 : std::nullopt;
    } else if (group == kKdeGlobals && key == kAnimationFactor) {
        // KDE's portal hands the configuration entry over as text.
        bool ok = false;
        const double factor = value.toDouble(&ok);
        // Example: "0" gives 0.0 and turns reduceMotion on; "1.5" does not; unparsable text makes
        // it unknown.
        animationFactor_ = ok ? std::optional(factor) : std::nullopt;
    } else {
        // Other settings the portal reports are ignored without a signal.
        return;
    }
    if (reduceMotion() != reducedBefore)
        emit reduceMotionChanged();
}

} // namespace sorvek

#include "DesktopSettings.moc"
