#pragma once

#include "Views/Settings/SettingsTab.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace sorvek {

class PrefToggle;

// What happens at launch, the folder of an automatic launch scan, the rescan reminder and the
// rules a scan walks by. Only reads and writes preferences.
class ScanSettings : public SettingsTab {
public:
    explicit ScanSettings(QWidget* parent = nullptr);

    QComboBox* launchPicker() const { return launch_; }
    QLineEdit* locationField() const { return location_; }
    QWidget* locationRow() const { return locationRow_; }
    PrefToggle* reminderToggle() const { return reminder_; }
    QWidget* intervalRow() const { return intervalRow_; }
    QComboBox* intervalPicker() const { return interval_; }

    void chooseDefaultLocation();

private:
    void reload();

    QComboBox* launch_;
    QLineEdit* location_;
    QWidget* locationRow_;
    PrefToggle* battery_;
    PrefToggle* reminder_;
    QWidget* intervalRow_;
    QComboBox* interval_;
    struct Rule {
        QString key;
        bool fallback;
        PrefToggle* toggle;
    };
    std::vector<Rule> rules_;
};

} // namespace sorvek
