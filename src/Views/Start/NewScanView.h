#pragma once

#include <QScrollArea>

namespace sorvek {

class SorvekModel;
class NewScanContent;

// The start page as the main window shows it: the content column in a vertical scroll view
// on the panel background.
class NewScanView : public QScrollArea {
    Q_OBJECT
public:
    explicit NewScanView(SorvekModel& model, QWidget* parent = nullptr);

    NewScanContent* content() const { return content_; }

signals:
    void wipeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NewScanContent* content_;
};

} // namespace sorvek
