#include "ViewModels/MinuteTicker.h"

#include <QPointer>

namespace sorvek {

namespace {

// A little past the change: the texts read the clock a moment after the timer wakes.
constexpr std::chrono::milliseconds pastTheTurn(20);

} // namespace

MinuteTicker::MinuteTicker(std::function<Date()> now, Schedule schedule, QObject* parent)
    : QObject(parent), now_(std::move(now)), schedule_(std::move(schedule)) {
    timer_.setSingleShot(true);
    // A coarse timer may wake a little before the turn and leave the texts a minute behind.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(generation_); });
}

void MinuteTicker::hold(const QObject* holder, std::optional<Date> changes) {
    holders_[holder] = changes;
    arm();
}

void MinuteTicker::release(const QObject* holder) {
    if (holders_.erase(holder))
        arm();
}

Date MinuteTicker::nextMinute(Date now) {
    return std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes(1);
}

std::chrono::milliseconds MinuteTicker::untilNextMinute(Date now) {
    return std::chrono::ceil<std::chrono::milliseconds>(nextMinute(now) - now) + pastTheTurn;
}

void MinuteTicker::arm() {
    if (firing_)
        return;
    std::optional<Date> first;
    for (const auto& [holder, changes] : holders_)
        if (changes && (!first || *changes < *first))
            first = changes;
    if (first == armedFor_)
        return;
    disarm();
    if (!first)
        return;
    armedFor_ = first;
    const unsigned generation = generation_;
    using namespace std::chrono;
    const std::chrono::milliseconds delay =
        std::max(ceil<milliseconds>(*first - now_()), milliseconds(0)) + pastTheTurn;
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
    armedFor_.reset();
    ++generation_;
    timer_.stop();
}

void MinuteTicker::clockJumped() {
    // Every shown text, those that were never to change too: the time may have gone back.
    if (holders_.empty() || firing_)
        return;
    disarm();
    sayAnew();
}

void MinuteTicker::fire(unsigned generation) {
    if (!armedFor_ || generation != generation_)
        return;
    disarm();
    sayAnew();
}

void MinuteTicker::sayAnew() {
    firing_ = true;
    emit minuteChanged();
    firing_ = false;
    arm();
}

} // namespace sorvek
