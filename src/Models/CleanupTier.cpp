/*
 * Gives each tier its section title and note: one pair for safe, the other for review.
 */
#include "Models/CleanupTier.h"

#include "Utilities/L10n.h"

namespace sorvek {

QString CleanupTier::title() const {
    return value_ == safe ? L("安全可删") : L("建议检查");
}

QString CleanupTier::note() const {
    return value_ == safe ? L("已默认选中") : L("需手动确认");
}

} // namespace sorvek
