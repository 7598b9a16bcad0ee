#pragma once

#include "Models/CleanupResult.h"
#include "Views/Kit/AdaptiveColor.h"

#include <QWidget>

namespace sorvek {

class ToneLabel;

// What was moved per group, in the receipt's order; groups past `visibleCount` fold into one
// muted row.
class DetailsReceipt : public QWidget {
    Q_OBJECT

public:
    DetailsReceipt(const CleanupResult& result, AdaptiveColor green, int visibleCount,
                   QWidget* parent = nullptr);

    int rowCount() const { return rowCount_; }
    int dividerCount() const { return dividerCount_; }
    bool hasFoldedRow() const { return !foldedTitle_.isEmpty(); }
    // The folded row's whole title, and as shown at its width: names that do not fit give way,
    // whole, to how many more there are.
    const QString& foldedTitle() const { return foldedTitle_; }
    QString foldedShownText() const;
    int64_t foldedBytes() const { return foldedBytes_; }

private:
    int rowCount_ = 0;
    int dividerCount_ = 0;
    QString foldedTitle_;
    ToneLabel* folded_ = nullptr;
    int64_t foldedBytes_ = 0;
};

} // namespace sorvek
