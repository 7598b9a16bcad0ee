#pragma once

#include "Views/Result/CapacityBar.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace sorvek {

class ResultLabel;
class FoldPanel;
class SorvekIconBadge;
class SymbolButton;

// The card atop the main pane: the shown folder's size with its context line, the capacity bar
// by category with its tooltip, and at the root of a volume that measured more than the system
// reports, the system's figures and a foldable explanation.
class CapacityHeader : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        int64_t usedBytes = 0;
        int64_t availableBytes = 0;
        bool isVolume = false;
        bool isRoot = false;
        double fractionOfRoot = 1;
        int64_t systemUsedBytes = 0;
        int64_t systemAvailableBytes = 0;
        std::vector<CategoryAmount> breakdown;
        std::optional<StorageCategory> activeCategory;
        bool explainExpanded = false;
    };

    explicit CapacityHeader(const Inputs& inputs, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    static QString sublabel(const Inputs& inputs);
    bool comparisonShown() const;
    bool expanded() const;
    void toggleExplanation();

    CapacityBar* bar() const { return bar_; }
    QWidget* tooltip() const { return tooltip_; }
    QWidget* comparison() const { return comparison_; }
    QWidget* explanation() const { return explanation_; }
    FoldPanel* explanationFold() const { return fold_; }
    // 0 hidden, 1 fully shown; between while it fades.
    qreal tooltipOpacity() const;

signals:
    void activeCategoryChanged(std::optional<sorvek::StorageCategory> category);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void placeTooltip();

    Inputs inputs_;
    std::optional<bool> explainOverride_;
    ResultLabel* value_;
    ResultLabel* unit_;
    ResultLabel* sub_;
    SorvekIconBadge* badge_;
    CapacityBar* bar_;
    QWidget* tooltip_;
    QWidget* comparison_;
    ResultLabel* systemLine_;
    QAbstractButton* toggle_;
    QWidget* explanation_;
    FoldPanel* fold_;
};

} // namespace sorvek
