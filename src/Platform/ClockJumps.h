#pragma once

#include "Platform/UniqueFd.h"

#include <QDBusConnection>
#include <QObject>

class QSocketNotifier;

namespace sorvek {

// Tells when the wall clock may have moved against the clock timers run on, which stops while
// the machine sleeps: on waking (the login manager's PrepareForSleep(false) on `bus`) and when
// the time is set (a timer on the wall clock that the kernel cancels then). No timer runs for
// it: the process wakes only as the machine sleeps or wakes, or the time is set. Without the bus
// or the timer that source is left out, silently.
class ClockJumps : public QObject {
    Q_OBJECT
public:
    explicit ClockJumps(const QDBusConnection& bus, QObject* parent = nullptr);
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
};

} // namespace sorvek
