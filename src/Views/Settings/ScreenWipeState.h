#pragma once

#include <QObject>

namespace sorvek {

// What every cover window of one screen-wipe showing draws: the hold-to-exit progress and the
// number of input events swallowed since the mode was shown. Setting a value it already holds
// notifies nobody.
class ScreenWipeState : public QObject {
    Q_OBJECT
public:
    explicit ScreenWipeState(QObject* parent = nullptr) : QObject(parent) {}

    // 0 … 1 while Esc is held, 0 otherwise. Stored as given; the overlay clamps when drawing.
    double progress() const { return progress_; }
    void setProgress(double value);
    int activity() const { return activity_; }
    void setActivity(int value);

signals:
    void progressChanged();
    void activityChanged();

private:
    double progress_ = 0;
    int activity_ = 0;
};

} // namespace sorvek
