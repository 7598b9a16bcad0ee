#pragma once

#include "Views/Settings/SettingsTab.h"

class QLabel;

namespace sorvek {

class SorvekModel;

// Disk access (nothing to check on Linux), clearing the recent list, the application's data folder
// and the reset of every setting (after a confirmation; the recent list, the ignored paths and the
// data files stay).
class AdvancedSettings : public SettingsTab {
public:
    explicit AdvancedSettings(SorvekModel& model, QWidget* parent = nullptr);

    void openConfigFolder();
    // Asks first; only the first button resets.
    void confirmReset();
    void clearRecent();
    // The folder the data files live in, as shown ("~/.local/share/Sorvek").
    static QString dataFolderText();

private:
    void showAccess();

    SorvekModel& model_;
    QLabel* accessIcon_;
    QLabel* accessText_;
};

} // namespace sorvek
