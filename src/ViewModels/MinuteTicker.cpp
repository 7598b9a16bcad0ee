#include "ViewModels/MinuteTicker.h"

#include <QPointer>

namespace sorvek {

MinuteTicker::MinuteTicker(std::function<Date()> now, Schedule schedule, QObject* parent)
    : QObject(parent), now_(std::move(now)), schedule_(std::move(schedule)) {
    timer_.setSingleShot(true);
    // A coarse timer may wake a little before the turn and leave the texts a minute behind.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(generation_); });
}

void MinuteTicker::hold() {
    if (holders_++ == 0 && !armed_)
        arm();
}

void MinuteTicker::release() {
    if (holders_ > 0 && --holders_ == 0)
        disarm();
}

std::chrono::milliseconds MinuteTicker::untilNextMinute(Date now) {
    using namespace std::chrono;
    constexpr int64_t minute = 60'000;
    // A little past the turn: the texts read the clock a moment after the timer wakes.
    constexpr int64_t pastTheTurn = 20;
    const int64_t ms = floor<milliseconds>(now.time_since_epoch()).count();
    const int64_t into = ((ms % minute) + minute) % minute;
    return milliseconds(minute - into + pastTheTurn);
}

void MinuteTicker::arm() {
    armed_ = true;
    const unsigned generation = ++generation_;
    const std::chrono::milliseconds delay = untilNextMinute(now_());
    if (!schedule_) {
        timer_.start(delay);
        return;
    }
    QPointer<MinuteTicker> self(this);
    schedule_(delay, [self, generation] {
        if (self)
            self->fire(generation);
    });
}

void MinuteTicker::disarm() {
    armed_ = false;
    ++generation_;
    timer_.stop();
}

void MinuteTicker::fire(unsigned generation) {
    if (!armed_ || generation != generation_)
        return;
    armed_ = false;
    emit minuteChanged();
    // A holder shown from inside the signal may have armed it already.
    if (holders_ > 0 && !armed_)
        arm();
}

} // namespace sorvek
