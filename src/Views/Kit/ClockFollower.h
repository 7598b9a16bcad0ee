#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace sorvek {

class MinuteTicker;

// Keeps the relative times a widget shows ("3 min ago") in step with the clock: `refresh` runs
// when the widget is shown and, while it is shown, at each minute the shared ticker marks.
class ClockFollower : public QObject {
public:
    // Owned by `widget`.
    static ClockFollower* attach(QWidget* widget, MinuteTicker& ticker,
                                 std::function<void()> refresh);
    ~ClockFollower() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClockFollower(QWidget* widget, MinuteTicker& ticker, std::function<void()> refresh);
    void setHeld(bool held);

    QPointer<MinuteTicker> ticker_;
    std::function<void()> refresh_;
    bool held_ = false;
};

} // namespace sorvek
