#pragma once

#include "Models/QuickLocation.h"

#include <QWidget>

#include <optional>

namespace sorvek {

class SorvekModel;
class PrimaryActionButton;
class DropStrip;

// The hero card's scan triggers: the boot volume, a chosen folder, and the drop strip.
class PrimaryActions : public QWidget {
    Q_OBJECT
public:
    explicit PrimaryActions(SorvekModel& model, QWidget* parent = nullptr);

    // The boot volume's quick location, or nothing when it is not offered.
    std::optional<QuickLocation> volume() const;
    PrimaryActionButton* volumeButton() const { return volumeButton_; }
    PrimaryActionButton* folderButton() const { return folderButton_; }
    DropStrip* dropStrip() const { return dropStrip_; }

private:
    void rebuildVolumeButton();

    SorvekModel& model_;
    PrimaryActionButton* volumeButton_;
    PrimaryActionButton* folderButton_;
    DropStrip* dropStrip_;
    std::string volumeUrl_;
};

} // namespace sorvek
