/*
 * Looks up the filter's sizes and ages by raw value, labels them, and tests a file against all
 * three conditions, returning false at the first one it fails.
 */
#include "Models/LargeFileFilter.h"

#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

#include <chrono>

namespace sorvek {

std::optional<LargeFileFilter::MinimumSize>
LargeFileFilter::MinimumSize::fromRawValue(int64_t bytes) {
    // A linear search over the four cases; a value that is not among them gives nullopt.
    for (MinimumSize m : allCases()) {
        if (m.rawValue() == bytes)
            return m;
    }
    return std::nullopt;
}

QString LargeFileFilter::MinimumSize::label() const {
    if (value_ == any)
        return L("不限大小");
    return Lf("至少 %@", {Formatting::bytes(rawValue())});
}

std::optional<LargeFileFilter::Modified> LargeFileFilter::Modified::fromRawValue(int64_t days) {
    for (Modified m : allCases()) {
        if (m.rawValue() == days)
            return m;
    }
    return std::nullopt;
}

QString LargeFileFilter::Modified::label() const {
    if (value_ == any)
        return L("不限修改时间");
    return Lfn("超过 %lld 天未修改", {qlonglong(rawValue())});
}

bool LargeFileFilter::admits(int64_t size, std::optional<Date> modificationDate,
                             const std::function<StorageCategory()>& categoryOf, Date now) const {
    if (size < minimumSize.rawValue())
        return false;
    if (modified != Modified::any) {
        if (!modificationDate)
            return false;
        // For example, quarter puts the limit 90 × 86,400 seconds before now; a file modified
        // after it is too recent.
        const Date limit = now - std::chrono::seconds(modified.rawValue() * 86'400);
        if (*modificationDate > limit)
            return false;
    }
    // A set category with no categoryOf rejects the file.
    if (category && (!categoryOf || categoryOf() != *category))
        return false;
    return true;
}

} // namespace sorvek
