#pragma once

#include "Views/Shell/IncompleteScanBanner.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace sorvek {

class SorvekButton;
class SorvekModel;

// Shown instead of a result when a finished scan gave nothing to display: the likely reason,
// and the way back to the start page.
class EmptyResultView : public QWidget {
public:
    using AccessProbe = IncompleteScanBanner::AccessProbe;

    explicit EmptyResultView(SorvekModel& model, QWidget* parent = nullptr, AccessProbe probe = {});

    // Why there is nothing to show; `itemsFound` counts the files and folders the scan met
    // below the root; `onPseudoFileSystem`: the folder lies on a file system the kernel makes
    // up (proc, sysfs, ...), which scans leave out whatever could or could not be read there.
    static QString explanation(const IncompleteScanBanner::Counts& c, bool hasFullDiskAccess,
                               int64_t itemsFound = 0, bool onPseudoFileSystem = false);
    static QString iconName(const IncompleteScanBanner::Counts& c, bool onPseudoFileSystem = false);

    QString explanationText() const;
    QString shownIcon() const { return iconName_; }
    bool showsAccessButton() const;
    SorvekButton* backButton() const { return back_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    SorvekModel& model_;
    bool hasFullDiskAccess_ = true; // read once, when the view is made
    QString iconName_;
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* explanation_ = nullptr;
    QPushButton* access_ = nullptr;
    SorvekButton* back_ = nullptr;
};

} // namespace sorvek
