#pragma once

#include "Models/VolumeInfo.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <optional>

class QIcon;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace sorvek {

class MenuBarContent;
class SorvekModel;
class TrayPresence;

// The tray status item: an icon that draws the used share of the disk (of the volume of the
// last scan, else of the boot volume) and names it in its tooltip; a click opens the usage
// popover, its context menu opens the main window or quits. Follows "pref.showInMenuBar" and
// refreshes every 60 s while shown. Without a usable tray nothing is installed and the
// application quits with its last window, so closing the window never leaves an invisible
// process; the item comes as soon as the desktop says a tray appeared, and goes when it says
// the tray went (trayLost), with no polling in between.
class MenuBarController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kTitleRefresh{60};

    explicit MenuBarController(SorvekModel& model, QObject* parent = nullptr);
    ~MenuBarController() override;

    // Installs or removes the item after any preference change, and refreshes its figure.
    void preferencesChanged();
    void refreshVisibility();
    bool isInstalled() const { return statusItem_ != nullptr; }
    // Whether the application should keep running with no window open.
    bool keepsApplicationRunning() const { return isInstalled(); }

    void togglePopover();
    bool isPopoverShown() const;
    QWidget* popoverWindow() const { return popover_; }
    // The text shown for the used share ("63%"), or empty when nothing is known.
    QString bootVolumePercent() const;
    static QString percentText(int64_t modelUsed, int64_t modelTotal,
                               const std::optional<VolumeInfo>& bootVolume);
    // The used share as a fraction for the icon; nothing when unknown.
    static std::optional<double> usedFraction(int64_t modelUsed, int64_t modelTotal,
                                              const std::optional<VolumeInfo>& bootVolume);

    // The tray picture of a used share (none: unknown), drawn at any size and pixel ratio.
    static QIcon trayIcon(std::optional<double> fraction);

    // Test seam: whether a tray exists (the system's answer unless set).
    static void setTrayAvailableForTesting(std::optional<bool> available);
    // What tells it that a tray came or went (a panel may start after the program, as an
    // autostart races it, or go away).
    TrayPresence& trayPresence() const { return *presence_; }

signals:
    // The item was removed because the tray it was in went away, the preference still on.
    void trayLost();

private:
    void install();
    void remove();
    void refreshTitle();
    void placePopover();

    SorvekModel& model_;
    QSystemTrayIcon* statusItem_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTimer* titleTimer_ = nullptr;
    TrayPresence* presence_ = nullptr;
    QPointer<QWidget> popover_;
    MenuBarContent* content_ = nullptr;
};

} // namespace sorvek
