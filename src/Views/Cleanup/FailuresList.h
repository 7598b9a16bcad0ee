#pragma once

#include "Models/CleanupFailure.h"

#include <QWidget>

#include <vector>

namespace sorvek {

class FailureRows;

// The items that could not be moved or deleted, each with its reason. A cleanup may leave
// thousands: only the rows in view exist (made once, then given other failures as the page
// scrolls), so the receipt opens and scrolls at once whatever the count. The rows take no keys
// and no clicks; the page around them scrolls.
class FailuresList : public QWidget {
    Q_OBJECT

public:
    explicit FailuresList(std::vector<CleanupFailure> failures, QWidget* parent = nullptr);

    // The lines between the rows.
    int dividerCount() const;
    // The rows made so far, and the row showing failure `index` (null while out of view).
    int rowsMade() const;
    QWidget* rowFor(int index) const;

private:
    FailureRows* rows_ = nullptr;
};

} // namespace sorvek
