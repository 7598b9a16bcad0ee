#pragma once

#include <QWidget>

namespace sorvek {

class ResultController;
class ResultScreen;
class SorvekModel;

// The result screen of a finished scan: the controller derives the values from the model and
// the screen shows them, rebuilt whenever the controller reports a change.
class ResultView : public QWidget {
    Q_OBJECT
public:
    explicit ResultView(SorvekModel& model, QWidget* parent = nullptr);

    ResultController* controller() const { return controller_; }
    ResultScreen* screen() const { return screen_; }
    // Rebuilds the screen from the controller now rather than on the next turn of the loop.
    void refresh();
    // A screen built again in place of `old` (in another language): the search shows the same
    // hits with the same one highlighted, so Return opens what it would have opened.
    void takeSearchOf(const ResultView& old);

private:
    ResultController* controller_;
    ResultScreen* screen_;
};

} // namespace sorvek
