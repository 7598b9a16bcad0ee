#pragma once

#include "Models/AppLanguage.h"
#include "Models/SizeUnit.h"
#include "Views/Settings/SettingsTab.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace sorvek {

class PrefToggle;
class SorvekModel;

// Appearance, language, size unit, login item, tray item and the file manager entry. Three
// changes act on the running application at once (size unit, login item, language); they
// run for a change, by the user or by a reset, never for the value first shown.
class GeneralSettings : public SettingsTab {
public:
    struct Handlers {
        std::function<void(SizeUnit)> sizeUnit;
        std::function<void(bool)> launchAtLogin;
        std::function<void(AppLanguage)> appLanguage;
    };
    static Handlers defaultHandlers();

    explicit GeneralSettings(SorvekModel& model, QWidget* parent = nullptr,
                             Handlers handlers = defaultHandlers());

    QComboBox* appearancePicker() const { return appearance_; }
    QComboBox* languagePicker() const { return language_; }
    QComboBox* sizeUnitPicker() const { return sizeUnit_; }
    QLabel* sizeUnitNote() const { return sizeUnitNote_; }
    PrefToggle* launchAtLoginToggle() const { return launchAtLogin_; }
    PrefToggle* menuBarToggle() const { return showInMenuBar_; }

    static QString sizeUnitNoteText(SizeUnit unit);

protected:
    bool event(QEvent* event) override;

private:
    // The "enabled" mark in the success colour of the scheme now shown.
    void paintFinderEnabled();
    // Shows the stored values and runs the handlers of the values that changed.
    void reload();

    Handlers handlers_;
    QComboBox* appearance_;
    QComboBox* language_;
    QComboBox* sizeUnit_;
    QLabel* sizeUnitNote_;
    PrefToggle* launchAtLogin_;
    PrefToggle* showInMenuBar_;
    QWidget* finderEnabled_;
    QLabel* finderEnabledIcon_ = nullptr;
    QLabel* finderEnabledWord_ = nullptr;
    SizeUnit shownSizeUnit_;
    AppLanguage shownLanguage_;
    bool shownLaunchAtLogin_ = false;
};

} // namespace sorvek
