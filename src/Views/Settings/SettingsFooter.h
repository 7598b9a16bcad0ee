#pragma once

#include <QWidget>

namespace sorvek {

// The line under every settings tab: a divider, then "all changes are saved automatically".
class SettingsFooter : public QWidget {
public:
    explicit SettingsFooter(QWidget* parent = nullptr);
};

} // namespace sorvek
