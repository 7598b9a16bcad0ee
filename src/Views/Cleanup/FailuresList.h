#pragma once

#include "Models/CleanupFailure.h"

#include <QWidget>

#include <vector>

namespace sorvek {

// The items that could not be moved or deleted, each with its reason.
class FailuresList : public QWidget {
    Q_OBJECT

public:
    explicit FailuresList(std::vector<CleanupFailure> failures, QWidget* parent = nullptr);

    int dividerCount() const { return dividerCount_; }

private:
    int dividerCount_ = 0;
};

} // namespace sorvek
