#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace sorvek {

class ElidedLabel;
class SorvekModel;
struct ScanProgress;

// The one-line banner above a result whose scan could not read some folders: how many, how
// many the system protects, sample paths in a popup, and a rescan.
class IncompleteScanBanner : public QWidget {
public:
    // Answers whether the process may read every file of the user (tests replace it).
    using AccessProbe = std::function<bool()>;

    struct Counts {
        int64_t unreadable = 0;       // u
        int64_t permissionDenied = 0; // d
        int64_t systemProtected = 0;  // p
        static Counts of(const ScanProgress& progress);
    };

    explicit IncompleteScanBanner(SorvekModel& model, QWidget* parent = nullptr,
                                  AccessProbe probe = {});

    static bool accessMissing(const Counts& c, bool hasFullDiskAccess);
    static bool isSystemProtectedOnly(const Counts& c, bool hasFullDiskAccess);
    static QString headline(const Counts& c, bool hasFullDiskAccess);
    // The popup's lines after its title: the note on protected folders (when protected only),
    // one line per sample (home shown as "~"), and the remainder line.
    static QStringList sampleLines(const ScanProgress& progress, bool hasFullDiskAccess);
    // Linux has no access list to open: every readable folder is already scanned.
    static void openFullDiskAccessSettings();

    bool hasFullDiskAccess() const { return hasFullDiskAccess_; }
    bool showingSamples() const;
    void setShowingSamples(bool show);
    QString headlineText() const;
    bool showsAccessButton() const;
    bool rescanEnabled() const;
    QWidget* samplesPopup() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void refreshAccess();
    void refresh();
    void rebuildSamples();
    QColor tint() const;

    SorvekModel& model_;
    AccessProbe probe_;
    bool hasFullDiskAccess_ = true;
    int64_t probedFor_ = -1;
    QLabel* icon_ = nullptr;
    ElidedLabel* headline_ = nullptr;
    QPushButton* view_ = nullptr;
    QPushButton* access_ = nullptr;
    QPushButton* rescan_ = nullptr;
    QFrame* popup_ = nullptr;
};

} // namespace sorvek
