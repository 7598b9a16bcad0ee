/*
 * Ties a widget's refresh callback to a shared MinuteTicker. An event filter on the widget holds
 * the ticker while the widget is shown and releases it when hidden. Each wake while held refreshes
 * the texts and tells the ticker when to wake next. The follower is a child of the widget, so it
 * is destroyed with it, and the destructor releases any hold.
 */
#include "Views/Kit/ClockFollower.h"

#include "ViewModels/MinuteTicker.h"

#include <QEvent>
#include <QWidget>

namespace sorvek {

ClockFollower* ClockFollower::attach(QWidget* widget, MinuteTicker& ticker,
                                     std::function<void()> refresh, Changes changes) {
    return new ClockFollower(widget, ticker, std::move(refresh), std::move(changes));
}

ClockFollower::ClockFollower(QWidget* widget, MinuteTicker& ticker, std::function<void()> refresh,
                             Changes changes)
    : QObject(widget), ticker_(&ticker), refresh_(std::move(refresh)),
      changes_(std::move(changes)) {
    widget->installEventFilter(this);
    connect(&ticker, &MinuteTicker::minuteChanged, this, [this] {
        // Ticks that arrive while this follower is not held are ignored.
        if (!held_)
            return;
        refresh_();
        tellTicker();
    });
    // A widget that is already visible when attached is held at once, since no Show event will
    // come.
    setHeld(widget->isVisible());
}

ClockFollower::~ClockFollower() {
    setHeld(false);
}

void ClockFollower::textsChanged() {
    if (held_)
        tellTicker();
}

void ClockFollower::tellTicker() {
    // The QPointer goes null once the ticker is destroyed, and from then on nothing is held or
    // released.
    if (!ticker_)
        return;
    const Date now = ticker_->now();
    // The wake time comes from changes_ when one was given, else from the next minute's turn after
    // the ticker's current time.
    ticker_->hold(this, changes_ ? changes_(now) : MinuteTicker::nextMinute(now));
}

void ClockFollower::setHeld(bool held) {
    // A repeated show or hide leaves the hold as it is.
    if (held == held_)
        return;
    held_ = held;
    if (!ticker_)
        return;
    if (held)
        tellTicker();
    else
        ticker_->release(this);
}

bool ClockFollower::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        // What was worked out while hidden may be minutes old.
        setHeld(true);
        refresh_();
    } else if (event->type() == QEvent::Hide) {
        setHeld(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sorvek
