#pragma once

#include "Views/Settings/HoldToExit.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace sorvek {

class ScreenWipeState;

// The screen-wipe mode: one black, frameless cover window per screen while the application
// swallows every key, click, scroll and pointer move. Holding Esc for 1.5 s leaves it; so do
// 300 s without a completed hold, a later loss of focus, a change of the screens, quitting,
// the machine going to sleep, the screen saver starting or the session losing the seat. It
// never grabs the keyboard or the pointer: a hung process cannot lock the user out. Main
// thread only.
class ScreenWipeController : public QObject {
    Q_OBJECT
public:
    using Clock = HoldToExit::Clock;
    static constexpr std::chrono::milliseconds kHoldToExit{1500};
    static constexpr std::chrono::milliseconds kTick{16};
    static constexpr std::chrono::seconds kAutoExit{300};
    static constexpr std::chrono::milliseconds kFocusGrace{600};
    // How long a release of Esc waits for the press of a repeat before it ends the hold.
    static constexpr std::chrono::milliseconds kRepeatGap{100};

    // What ends the mode from outside.
    enum class SafetyEvent {
        resignedActive,        // the application lost the focus
        screensChanged,        // a screen came, went or changed its geometry
        willTerminate,         // the application quits
        willSleep,             // the machine prepares for sleep
        screensDidSleep,       // the screen saver started
        sessionResignedActive, // another session took the seat
    };
    Q_ENUM(SafetyEvent)

    static ScreenWipeController& shared();

    void show();
    void dismiss();
    void beginHold();
    void endHold();
    void safetyExit(SafetyEvent event);

    bool isUp() const { return !windows_.empty(); }
    const std::vector<QPointer<QWidget>>& windows() const { return windows_; }
    const std::shared_ptr<ScreenWipeState>& state() const { return state_; }
    const HoldToExit& hold() const { return hold_; }
    bool cursorHidden() const { return cursorHidden_; }
    bool recheckPending() const;

    // One step of a running hold: the progress from the time Esc went down (up to its release);
    // leaves at 1.
    void tick();

    // Test seams: the clock holds and the focus grace are timed with, and the test of
    // whether the application has the focus (for the recheck).
    void setClock(std::function<Clock::time_point()> clock);
    void setIsActive(std::function<bool()> isActive);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // QtDBus delivers signals to slots named by signature only.
    void onPrepareForSleep(bool sleeping);
    void onScreenSaverActiveChanged(bool active);
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated);

private:
    ScreenWipeController();
    void observeSafetyExits();
    void stopObserving();
    bool handle(QEvent* event);

    std::vector<QPointer<QWidget>> windows_;
    std::shared_ptr<ScreenWipeState> state_;
    HoldToExit hold_;
    QTimer* ticker_;
    QTimer* autoExitTimer_;
    QTimer* resignRecheck_;
    std::vector<QMetaObject::Connection> observers_;
    bool filterInstalled_ = false;
    bool busObserved_ = false;
    bool cursorHidden_ = false;
    Clock::time_point shownAt_ = Clock::time_point::min(); // covers last up and activated
    std::function<Clock::time_point()> clock_;
    std::function<bool()> isActive_;
};

} // namespace sorvek
