#pragma once

#include "Models/StorageCategory.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace sorvek {

// The 10 px capsule of bytes per category so far; for a volume scan the grey rest is the
// part of the used space not scanned yet.
class CompositionBar : public QWidget {
    Q_OBJECT
public:
    explicit CompositionBar(QWidget* parent = nullptr);

    struct Segment {
        StorageCategory category; // meaningless for the rest
        qreal width = 0;
        bool isRest = false;
    };
    // The segments across `width`: one per category (bytes above 0), then the rest for a
    // volume scan. Never wider than `width` together.
    static std::vector<Segment> segments(const std::vector<CategoryAmount>& categories,
                                         int64_t scannedBytes, int64_t volumeUsedBytes,
                                         bool isVolumeScan, qreal width);

    void setFigures(std::vector<CategoryAmount> categories, int64_t scannedBytes,
                    int64_t volumeUsedBytes, bool isVolumeScan);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<CategoryAmount> categories_;
    int64_t scanned_ = 0;
    int64_t used_ = 0;
    bool isVolume_ = false;
};

} // namespace sorvek
