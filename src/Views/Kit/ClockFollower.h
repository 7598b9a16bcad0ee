#pragma once

#include "Utilities/Date.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace sorvek {

class MinuteTicker;

// Keeps the relative times a widget shows ("3 min ago") in step with the clock: `refresh` runs
// when the widget is shown and, while it is shown, whenever the shared ticker wakes. `changes`
// says, from the clock's time, when the first of those texts next reads otherwise (none:
// never); without it, each minute's turn.
class ClockFollower : public QObject {
public:
    using Changes = std::function<std::optional<Date>(Date now)>;

    // Owned by `widget`.
    static ClockFollower* attach(QWidget* widget, MinuteTicker& ticker,
                                 std::function<void()> refresh, Changes changes = {});
    ~ClockFollower() override;

    // The texts were worked out anew: they may change sooner than they would have.
    void textsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClockFollower(QWidget* widget, MinuteTicker& ticker, std::function<void()> refresh,
                  Changes changes);
    void setHeld(bool held);
    void tellTicker();

    QPointer<MinuteTicker> ticker_;
    std::function<void()> refresh_;
    Changes changes_;
    bool held_ = false;
};

} // namespace sorvek
