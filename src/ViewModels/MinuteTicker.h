#pragma once

#include "Utilities/Date.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace sorvek {

// One timer for every relative time on a shown screen ("3 min ago"): it wakes when the first of
// the shown texts will next read otherwise, and minuteChanged has them all say it anew; a text
// that reads "3 days ago" wakes nothing for hours. While nothing is shown that needs it, no
// timer runs. The timer's clock stops while the machine sleeps and ignores the time being set:
// clockJumped has the texts say it anew at once and works the wake-up out again.
class MinuteTicker : public QObject {
    Q_OBJECT
public:
    using Schedule = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    // `now`: the clock the texts are worked out from. `schedule` runs a job on the main thread
    // once a delay has passed; none: a timer of its own.
    explicit MinuteTicker(std::function<Date()> now, Schedule schedule = {},
                          QObject* parent = nullptr);

    // A text that follows the clock was shown, or worked out anew (hold: `changes` is when it
    // next reads otherwise, none: never), or hidden (release).
    void hold(const QObject* holder, std::optional<Date> changes);
    void release(const QObject* holder);
    // The wall clock may have moved against the timer's: woken from sleep, or the time set.
    void clockJumped();
    int holders() const { return int(holders_.size()); }
    Date now() const { return now_(); }

    // The next turn of the minute after `now`, and from `now` to just after it.
    static Date nextMinute(Date now);
    static std::chrono::milliseconds untilNextMinute(Date now);

signals:
    void minuteChanged();

private:
    void arm();
    void disarm();
    void fire(unsigned generation);
    void sayAnew();

    std::function<Date()> now_;
    Schedule schedule_;
    QTimer timer_;
    std::map<const QObject*, std::optional<Date>> holders_;
    std::optional<Date> armedFor_;
    bool firing_ = false;     // the holders say anew; it arms once they have
    unsigned generation_ = 0; // a job of an earlier arming does nothing
};

} // namespace sorvek
