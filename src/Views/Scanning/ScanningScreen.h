#pragma once

#include <QWidget>

namespace sorvek {

class SorvekModel;
class ScanProgressToolbar;
class SkippedVolumesBanner;
class ScanSidebar;
class ScanMain;

// What the main window shows while a scan runs: the progress toolbar, the skipped-volumes
// banner, the sidebar and the main column. It repaints from the model's throttled progress
// only, once per batch of changes.
class ScanningScreen : public QWidget {
    Q_OBJECT
public:
    ScanningScreen(SorvekModel& model, bool scrolls, QWidget* parent = nullptr);

    // "正在扫描 — <target>", also set as the window's title while the screen is in a window.
    QString navigationTitle() const;
    // Reads the model into every piece now (changes are otherwise gathered and applied once
    // the event loop turns).
    void refresh();
    int refreshCount() const { return refreshes_; }

    ScanProgressToolbar* toolbar() const { return toolbar_; }
    SkippedVolumesBanner* banner() const { return banner_; }
    ScanSidebar* sidebar() const { return sidebar_; }
    ScanMain* main() const { return main_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();

    SorvekModel& model_;
    ScanProgressToolbar* toolbar_;
    SkippedVolumesBanner* banner_;
    ScanSidebar* sidebar_;
    ScanMain* main_;
    bool pending_ = false;
    int refreshes_ = 0;
};

} // namespace sorvek
