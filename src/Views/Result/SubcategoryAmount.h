#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

namespace sorvek {

// One application purpose group of an applications folder, identified by `id`.
struct SubcategoryAmount {
    QString id;
    QString label;
    QColor color;
    QString symbol;
    int64_t bytes = 0;

    bool operator==(const SubcategoryAmount&) const = default;
};

} // namespace sorvek
