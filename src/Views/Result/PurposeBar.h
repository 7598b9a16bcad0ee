#pragma once

#include "Views/Result/SubcategoryAmount.h"

#include <QWidget>

#include <vector>

namespace sorvek {

// The thin bar of an applications folder split by what its applications are for, with a legend.
class PurposeBar : public QWidget {
    Q_OBJECT
public:
    PurposeBar(std::vector<SubcategoryAmount> subcategories, int64_t total,
               QWidget* parent = nullptr);
    void setInputs(std::vector<SubcategoryAmount> subcategories, int64_t total);
    // Width of each block in a bar of `width`.
    static std::vector<qreal> blockWidths(const std::vector<SubcategoryAmount>& subcategories,
                                          int64_t total, qreal width);

private:
    class Strip;
    void rebuild();

    std::vector<SubcategoryAmount> subcategories_;
    int64_t total_;
    QWidget* strip_;
    QWidget* legend_ = nullptr;
};

} // namespace sorvek
