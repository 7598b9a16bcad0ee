#pragma once

#include "Models/StorageCategory.h"

#include <QString>

namespace sorvek {

// The symbol each storage category is shown with wherever a file has no icon of its own.
class CategorySymbol {
public:
    static QString of(StorageCategory category);
};

} // namespace sorvek
