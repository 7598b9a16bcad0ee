#pragma once

#include "Platform/UniqueFd.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <chrono>

class QSocketNotifier;

namespace sorvek {

// Tells when the wall clock may have moved against the clock timers run on, which stops while
// the machine sleeps: on waking (the login manager's PrepareForSleep(false) on `bus`) and when
// the time is set (a timer on the wall clock that the kernel cancels then). No timer runs for
// it: the process wakes only as the machine sleeps or wakes, or the time is set. Without the bus
// or the timer that source is left out, silently. Something may set the time many times a
// second for minutes: the first setting is told at once, those that follow at most once every
// kSettingsApart, the last of them always.
class ClockJumps : public QObject {
    Q_OBJECT
public:
    // Whether settings of the time are told (tests that count what they set off leave them out:
    // others on the machine may set the time meanwhile).
    enum class TimeSettings { told, leftOut };
    static constexpr std::chrono::milliseconds kSettingsApart{1000};

    explicit ClockJumps(const QDBusConnection& bus, TimeSettings settings = TimeSettings::told,
                        QObject* parent = nullptr);
    ~ClockJumps() override;

    // The process's watcher, on the system bus; made on first use, on the main thread.
    static ClockJumps& shared();

signals:
    void jumped();

private slots:
    void prepareForSleep(bool sleeping);

private:
    bool armClockTimer();
    void clockTimerReadable();

    QDBusConnection bus_;
    UniqueFd clockTimer_;
    QSocketNotifier* clockNotifier_ = nullptr;
    bool clockTimerFailed_ = false;
    // Started by a setting told: until it ends, the next ones wait unread.
    QTimer settingsApart_;
};

} // namespace sorvek
