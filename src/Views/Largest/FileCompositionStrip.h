#pragma once

#include "Models/FileNode.h"
#include "Models/StorageCategory.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace sorvek {

// A thin bar of coloured segments: the bytes of each storage category in a list of files.
class FileCompositionStrip : public QWidget {
    Q_OBJECT

public:
    struct Amount {
        StorageCategory category;
        int64_t bytes = 0;
    };
    static constexpr qreal kGap = 3;

    explicit FileCompositionStrip(QWidget* parent = nullptr);
    void setFiles(std::vector<NodeRef> files);
    const std::vector<NodeRef>& files() const { return files_; }
    const std::vector<Amount>& currentAmounts() const { return amounts_; }
    // The whole strip's opacity (dimmed while the list is being worked out).
    void setOpacity(qreal opacity);
    qreal opacity() const { return opacity_; }

    // One amount per category present, largest first; equal totals in the categories' fixed
    // order, so the strip looks the same on every run.
    static std::vector<Amount> amounts(const std::vector<NodeRef>& files);
    // The segments' widths in a strip `width` wide.
    static std::vector<qreal> segmentWidths(const std::vector<Amount>& amounts, qreal width);
    // The segment's text at a point, or empty.
    QString toolTipAt(QPointF position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<QRectF> segmentRects() const;

    std::vector<NodeRef> files_;
    std::vector<Amount> amounts_;
    qreal opacity_ = 1;
};

} // namespace sorvek
