#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace sorvek {

// A switch with a text beside it; only the switch toggles, the text does not.
class PrefToggle : public QWidget {
public:
    explicit PrefToggle(const QString& label, QWidget* parent = nullptr);

    QCheckBox* toggle() const { return toggle_; }
    QLabel* label() const { return label_; }
    bool isOn() const;
    // Shows a value without announcing a change.
    void showValue(bool on);

private:
    QCheckBox* toggle_;
    QLabel* label_;
};

} // namespace sorvek
