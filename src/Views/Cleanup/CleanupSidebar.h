#pragma once

#include "Models/CleanupTier.h"
#include "Views/Kit/AdaptiveColor.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace sorvek {

class IgnoredPathsList;
class SorvekModel;

// The cleanup screen's left column: scope, tier filter, ignored paths, why the safe tier is
// safe, and the lifetime history. Reads the model directly.
class CleanupSidebar : public QWidget {
    Q_OBJECT

public:
    using TierFilter = std::optional<CleanupTier>;

    CleanupSidebar(SorvekModel& model, AdaptiveColor safeColor, AdaptiveColor reviewColor,
                   QWidget* parent = nullptr);

    // The screen's filter, shown here; a click on a row asks the screen through the callback.
    void setTierFilter(TierFilter filter);
    TierFilter tierFilter() const { return tierFilter_; }
    void setOnTierFilter(std::function<void(TierFilter)> onChange);
    // Whether the filter's row shown chosen is the screen's home stop: on a screen with no card
    // to take the keys, so they never go nowhere.
    void setFilterIsHome(bool home);

    // The scope the analysis is narrowed to, when it still belongs to the current tree.
    static bool isScopeActive(const SorvekModel& model);
    // The scope's name, or the scan's when the scope is not active.
    static QString scopeName(const SorvekModel& model);

    // Ignored paths: restore one or all (the store, the model, then a fresh analysis when a
    // tree exists).
    void restore(const std::string& path);
    void restoreAll();
    void showIgnored();
    bool isShowingIgnored() const;
    IgnoredPathsList* ignoredList() const;

    // The widgets the tests press.
    QAbstractButton* scopeButton() const { return scopeButton_; }
    QAbstractButton* filterButton(TierFilter tier) const;
    QWidget* ignoredSection() const { return ignoredSection_; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kPadding = 14;

    void arrangeFilter();
    QWidget* buildScope();
    QWidget* buildFilter();
    QWidget* buildIgnored();
    QWidget* buildSafetyNote();
    QWidget* buildHistory();
    QString lastCleanupText() const;
    void refreshPopover();

    SorvekModel& model_;
    AdaptiveColor safeColor_;
    AdaptiveColor reviewColor_;
    TierFilter tierFilter_;
    std::function<void(TierFilter)> onTierFilter_;
    bool filterIsHome_ = false;
    QWidget* content_ = nullptr;
    QAbstractButton* scopeButton_ = nullptr;
    QAbstractButton* filterButtons_[3] = {};
    QWidget* ignoredSection_ = nullptr;
    QWidget* manageButton_ = nullptr;
    QPointer<QLabel> historyLast_;
    QPointer<QWidget> popover_;
    bool refreshQueued_ = false;
};

} // namespace sorvek
