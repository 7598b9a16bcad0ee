#pragma once

#include "ViewModels/SkippedVolume.h"

#include <QWidget>

#include <vector>

namespace sorvek {

class SorvekModel;
class ToneLabel;
class PlainButton;

// The strip naming the volumes and cloud-sync folders the scan leaves out, with a button that
// includes them and scans again. Takes no room when nothing was skipped.
class SkippedVolumesBanner : public QWidget {
    Q_OBJECT
public:
    explicit SkippedVolumesBanner(SorvekModel& model, QWidget* parent = nullptr);

    static QString headline(const std::vector<SkippedVolume>& skipped);
    void refresh();
    QString headlineText() const;
    PlainButton* includeButton() const { return include_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SorvekModel& model_;
    ToneLabel* headline_;
    PlainButton* include_;
};

} // namespace sorvek
