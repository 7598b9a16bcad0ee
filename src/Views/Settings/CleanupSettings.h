#pragma once

#include "Views/Settings/SettingsTab.h"

#include <string>

class QLabel;
class QSlider;

namespace sorvek {

class LabeledRow;
class PrefToggle;
class SettingsStepper;
class SorvekModel;

// The cleanup rules the user may change, the ignored paths with the means to restore them,
// and the two notifications. Rules apply from the next analysis; restoring a path analyses
// again at once when a scan is loaded.
class CleanupSettings : public SettingsTab {
public:
    explicit CleanupSettings(SorvekModel& model, QWidget* parent = nullptr);

    void restore(const std::string& path);
    void restoreAll();

    PrefToggle* activeProjectsToggle() const { return excludeActiveGit_; }
    SettingsStepper* activeDaysStepper() const { return activeDays_; }
    SettingsStepper* unusedDaysStepper() const { return unusedDays_; }
    // Why the stepper above is off; null where the platform records when apps were opened.
    QLabel* unusedAppsNote() const { return unusedAppsNote_; }
    PrefToggle* largeFileToggle() const { return largeFileAlert_; }
    QWidget* thresholdBlock() const { return thresholdBlock_; }
    QSlider* thresholdSlider() const { return threshold_; }
    QLabel* thresholdText() const { return thresholdText_; }
    // The scale under the slider, its two ends.
    QStringList thresholdScale() const;
    PrefToggle* notifyToggle() const { return notifyCleanupDone_; }
    // The hint when nothing is ignored, else the list.
    QWidget* ignoredContent() const { return ignored_; }

private:
    void reload();
    void rebuildIgnored();

    SorvekModel& model_;
    PrefToggle* excludeActiveGit_;
    SettingsStepper* activeDays_;
    SettingsStepper* unusedDays_;
    QLabel* unusedAppsNote_ = nullptr;
    LabeledRow* ignoredRow_ = nullptr;
    QWidget* ignored_ = nullptr;
    PrefToggle* notifyCleanupDone_;
    PrefToggle* largeFileAlert_;
    QWidget* thresholdBlock_;
    QSlider* threshold_;
    QLabel* thresholdText_;
    QLabel* scaleStart_ = nullptr;
    QLabel* scaleEnd_ = nullptr;
};

} // namespace sorvek
