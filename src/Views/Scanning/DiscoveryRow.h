#pragma once

#include "Models/ScanProgress.h"

#include <QWidget>

namespace sorvek {

class PlainButton;
class ToneLabel;

// One large file met during the scan: its size, path and age; reveals the file from the
// hover button or a double click.
class DiscoveryRow : public QWidget {
    Q_OBJECT
public:
    DiscoveryRow(const ScanDiscovery& discovery, Date now, QWidget* parent = nullptr);

    const ScanDiscovery& discovery() const { return discovery_; }
    void setNow(Date now);
    bool isHovering() const { return hovering_; }
    PlainButton* revealButton() const { return reveal_; }

signals:
    void revealRequested(const QString& path);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setHovering(bool hovering);

    ScanDiscovery discovery_;
    bool hovering_ = false;
    PlainButton* reveal_;
    ToneLabel* age_;
};

} // namespace sorvek
