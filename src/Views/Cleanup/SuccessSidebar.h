#pragma once

#include "Models/CleanupHistory.h"
#include "Models/CleanupResult.h"
#include "Views/Kit/AdaptiveColor.h"

#include <QWidget>

namespace sorvek {

// The receipt's left column: this cleanup, the disk status and the lifetime totals.
class SuccessSidebar : public QWidget {
    Q_OBJECT

public:
    SuccessSidebar(const CleanupResult& result, const CleanupHistory& history,
                   const QString& volumeName, AdaptiveColor green, QWidget* parent = nullptr);

    // Every shown text, top to bottom (tests).
    QStringList texts() const;

    // Halves away from zero, as the receipt shows durations.
    static int64_t roundedSeconds(double seconds);
    // Every item of this cleanup was deleted for good and none was left unlocated.
    static bool isFullyDeleted(const CleanupResult& result);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvek
