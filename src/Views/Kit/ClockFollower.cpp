#include "Views/Kit/ClockFollower.h"

#include "ViewModels/MinuteTicker.h"

#include <QEvent>
#include <QWidget>

namespace sorvek {

ClockFollower* ClockFollower::attach(QWidget* widget, MinuteTicker& ticker,
                                     std::function<void()> refresh) {
    return new ClockFollower(widget, ticker, std::move(refresh));
}

ClockFollower::ClockFollower(QWidget* widget, MinuteTicker& ticker, std::function<void()> refresh)
    : QObject(widget), ticker_(&ticker), refresh_(std::move(refresh)) {
    widget->installEventFilter(this);
    connect(&ticker, &MinuteTicker::minuteChanged, this, [this] {
        if (held_)
            refresh_();
    });
    setHeld(widget->isVisible());
}

ClockFollower::~ClockFollower() {
    setHeld(false);
}

void ClockFollower::setHeld(bool held) {
    if (held == held_)
        return;
    held_ = held;
    if (!ticker_)
        return;
    if (held)
        ticker_->hold();
    else
        ticker_->release();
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
