#pragma once

#include "Models/StorageCategory.h"
#include "Models/VolumeInfo.h"
#include "Utilities/Date.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;

namespace sorvek {

class MenuBarPopover;
class SorvekModel;

// The tray popover's root: works out from the model what the popover shows, supplies its
// actions, and records a used-space sample of the boot volume each time it is shown.
class MenuBarContent : public QWidget {
    Q_OBJECT
public:
    MenuBarContent(SorvekModel& model, std::function<void()> dismiss, QWidget* parent = nullptr);

    // The values shown, from the model and the boot volume (when the model knows none).
    struct Derived {
        QString volumeName;
        int64_t usedBytes = 0;
        int64_t availableBytes = 0;
        bool volumeKnown = false;
        bool isBootVolume = false; // the figures are the boot volume's
        std::vector<CategoryAmount> topCategories;
        int64_t cleanableBytes = 0;
        int cleanableCount = 0;
        std::optional<Date> lastScan;
    };
    static Derived derive(const SorvekModel& model, const std::optional<VolumeInfo>& bootVolume);

    // The sample recorded when the popover opens: the boot volume's used bytes, only when
    // there is a boot volume that uses any; nothing otherwise.
    static std::optional<int64_t> usageSample(const std::optional<VolumeInfo>& bootVolume);

    MenuBarPopover* popover() const { return popover_; }
    // Re-reads the model (the controller calls it before showing).
    void refresh();
    void recordUsage();

    // The first action, depth first through submenus, whose shortcut is exactly Ctrl+comma;
    // triggers it. False when there is none.
    static bool triggerSettingsItem(const QList<QAction*>& actions);
    static void openPreferences();
    // Brings the main window forward: the first plain top-level window, restored if minimised.
    static void activate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scanNow();
    void openCleanup();

    SorvekModel& model_;
    std::function<void()> dismiss_;
    MenuBarPopover* popover_;
    bool refreshQueued_ = false;
};

} // namespace sorvek
