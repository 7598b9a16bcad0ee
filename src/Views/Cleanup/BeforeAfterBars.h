#pragma once

#include "Models/CleanupResult.h"
#include "Views/Kit/AdaptiveColor.h"

#include <QWidget>

#include <optional>

namespace sorvek {

// Used space before the cleanup (measured) and after it (estimated), as two bars.
class BeforeAfterBars : public QWidget {
    Q_OBJECT

public:
    BeforeAfterBars(const CleanupResult& result, AdaptiveColor green, QWidget* parent = nullptr);

    // The share of the volume shown beside a figure; none for a folder scan.
    static std::optional<double> fraction(const CleanupResult& result, int64_t used);
    // The drawn share of the row's width: at least 2 %, at most all of it.
    static double barWidth(const CleanupResult& result, int64_t used);

    // The two rows' figure texts (size, then " · 80%" when there is a share).
    QString figureText(int row) const;
    double drawnWidth(int row) const;
};

} // namespace sorvek
