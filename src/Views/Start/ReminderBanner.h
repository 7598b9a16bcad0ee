#pragma once

#include <QWidget>

namespace sorvek {

class SorvekModel;
class SorvekButton;
class PlainButton;

// The strip under the hero card asking for a new scan when the last one is old.
class ReminderBanner : public QWidget {
    Q_OBJECT
public:
    explicit ReminderBanner(SorvekModel& model, QWidget* parent = nullptr);

    SorvekButton* rescanButton() const { return rescan_; }
    PlainButton* closeButton() const { return close_; }

private:
    SorvekModel& model_;
    SorvekButton* rescan_;
    PlainButton* close_;
};

} // namespace sorvek
