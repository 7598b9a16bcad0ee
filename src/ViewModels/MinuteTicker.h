#pragma once

#include "Utilities/Date.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace sorvek {

// One timer for every relative time on a shown screen ("3 min ago"): while anything holds it,
// minuteChanged fires just after each turn of the clock's minute, so those texts follow the
// clock; while nothing is shown that needs it, no timer runs.
class MinuteTicker : public QObject {
    Q_OBJECT
public:
    using Schedule = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    // `now`: the clock the texts are worked out from. `schedule` runs a job on the main thread
    // once a delay has passed; none: a timer of its own.
    explicit MinuteTicker(std::function<Date()> now, Schedule schedule = {},
                          QObject* parent = nullptr);

    // A text that follows the clock was shown (hold) or hidden (release).
    void hold();
    void release();
    int holders() const { return holders_; }

    // From `now` to just after the next turn of its minute.
    static std::chrono::milliseconds untilNextMinute(Date now);

signals:
    void minuteChanged();

private:
    void arm();
    void disarm();
    void fire(unsigned generation);

    std::function<Date()> now_;
    Schedule schedule_;
    QTimer timer_;
    int holders_ = 0;
    bool armed_ = false;
    unsigned generation_ = 0; // a job of an earlier arming does nothing
};

} // namespace sorvek
