#pragma once

#include "Models/StorageCategory.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

namespace sorvek {

// What the pointer is over in the capacity bar; no category for the free-space segment.
struct BarHoverInfo {
    QString label;
    QColor color;
    int64_t bytes = 0;
    double fraction = 0;
    std::optional<StorageCategory> category;
    bool operator==(const BarHoverInfo&) const = default;
};

// The capsule bar of the capacity header: one segment per category, then free space at the
// root of a volume. Reports hover and clicks in its own coordinates.
class CapacityBar : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<CategoryAmount> breakdown;
        int64_t usedBytes = 0;
        int64_t availableBytes = 0;
        bool volumeRoot = false;
        bool comparisonShown = false;
        std::optional<StorageCategory> activeCategory;
    };

    explicit CapacityBar(QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return inputs_; }

    // The bar's scale: used plus free at the volume root, else used; at least 1.
    static double divisor(const Inputs& inputs);
    static std::optional<BarHoverInfo> barInfo(const Inputs& inputs, qreal x, qreal width,
                                               const QColor& secondary);
    // The category a click at x leaves highlighted.
    static std::optional<StorageCategory> clickResult(const Inputs& inputs, qreal x, qreal width);
    // Left edge of the 220-wide tooltip for a pointer at x in a bar of `width`.
    static qreal tooltipX(qreal hoverX, qreal width);

    const std::optional<BarHoverInfo>& hoverInfo() const { return hoverInfo_; }
    qreal hoverX() const { return hoverX_; }
    void hoverAt(qreal x);
    void clickAt(qreal x);
    void hoverEnded();

signals:
    void activeCategoryChanged(std::optional<sorvek::StorageCategory> category);
    void hoverChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Inputs inputs_;
    std::optional<BarHoverInfo> hoverInfo_;
    qreal hoverX_ = 0;
};

} // namespace sorvek
