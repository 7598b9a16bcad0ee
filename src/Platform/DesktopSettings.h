#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <optional>

namespace sorvek {

// What the desktop says about appearance, read through the freedesktop settings portal on the
// session bus: once when made, then on every change the portal reports. Without a portal (or
// before it answers) nothing is known: no colour preference, motion on.
//
//   DesktopSettings& desktop = DesktopSettings::shared();
//   desktop.reduceMotion();
//   connect(&desktop, &DesktopSettings::reduceMotionChanged, context, [] { ... });
class DesktopSettings : public QObject {
    Q_OBJECT
public:
    // Reads from the portal on `bus`. While the portal runs already, the first answers are
    // waited for (briefly), so the first window is drawn in the right scheme; a portal that
    // must be started first answers later, through the change signals.
    explicit DesktopSettings(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopSettings() override;

    // The process's reader, on the session bus; made on first use, on the main thread.
    static DesktopSettings& shared();

    // The desktop's colour scheme: true for dark, false for light; none when it states no
    // preference or there is no portal.
    std::optional<bool> prefersDark() const { return prefersDark_; }
    // The user turned animations off: GNOME's enable-animations false, or KDE's animation
    // duration factor 0.
    bool reduceMotion() const;

signals:
    void prefersDarkChanged();
    void reduceMotionChanged();

private:
    // One setting as the portal delivers it: `value` may be wrapped in variants.
    void take(const QString& group, const QString& key, const QVariant& value);
    void read(const QString& group, const QString& key, bool wait);

    QDBusConnection bus_;
    std::optional<bool> prefersDark_;
    std::optional<bool> animationsEnabled_; // GNOME
    std::optional<double> animationFactor_; // KDE
};

} // namespace sorvek
