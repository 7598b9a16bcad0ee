#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace sorvek {

// A value stepped by fixed amounts within bounds, shown as a sentence beside − and + buttons.
class SettingsStepper : public QWidget {
    Q_OBJECT
public:
    SettingsStepper(int minimum, int maximum, int step, std::function<QString(int)> text,
                    QWidget* parent = nullptr);

    int value() const { return value_; }
    // Shows a value (clamped) without announcing it.
    void showValue(int value);
    // One step up or down, as the buttons do; stays within the bounds.
    void stepBy(int steps);

signals:
    void valueChanged(int value);

private:
    void refresh();

    int minimum_, maximum_, step_;
    int value_;
    std::function<QString(int)> text_;
    QLabel* label_;
    QToolButton* down_;
    QToolButton* up_;
};

} // namespace sorvek
