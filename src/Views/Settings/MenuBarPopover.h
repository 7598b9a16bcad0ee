#pragma once

#include "Models/StorageCategory.h"
#include "Utilities/Date.h"
#include "Views/Kit/ColorScheme.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace sorvek {

// The tray popover drawn from plain values: the volume and its usage with the change over the
// past week, the biggest categories, what the safe cleanups would free, four menu rows and the
// time of the last scan. Holds no model; 300 logical pixels wide, as tall as its content.
class MenuBarPopover : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString volumeName;
        int64_t usedBytes = 0;
        int64_t availableBytes = 0;
        std::optional<int64_t> weeklyDelta;
        std::vector<CategoryAmount> breakdown;
        int64_t cleanableBytes = 0;
        int cleanableCount = 0;
        std::optional<Date> lastScan;
        std::function<Date()> now; // what the last scan is told against; none: the system clock
        std::function<void()> onScan, onOpenMain, onViewCleanup, onPreferences, onQuit;
    };

    static constexpr int kWidth = 300;

    explicit MenuBarPopover(Inputs inputs, QWidget* parent = nullptr);

    // Rebuilds the content from new values.
    void setInputs(Inputs inputs);
    // Tells the time since the last scan again, against the clock as it is now.
    void refreshTimes();
    const Inputs& inputs() const { return inputs_; }

    // Used share as a whole percent, halves away from zero; 0 when nothing is known.
    static int percentage(int64_t usedBytes, int64_t availableBytes);
    static double usedFraction(int64_t usedBytes, int64_t availableBytes);
    // "+1.2 GB", or with the minus sign U+2212 for space freed.
    static QString weeklyDeltaText(int64_t delta);
    // The footer: when the last scan ran, or that none did.
    static QString footerText(std::optional<Date> lastScan, Date now);

    static QColor green();
    static QColor amber();
    static QColor greenBackground(bool dark);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    Date now() const;

    Inputs inputs_;
    QVBoxLayout* layout_;
    QLabel* footer_ = nullptr;
    std::optional<ColorScheme> builtScheme_;
};

} // namespace sorvek
