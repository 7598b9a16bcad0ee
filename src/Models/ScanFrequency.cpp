/*
 * Maps each scan frequency to its stored raw text and its label key through one four-row table.
 * rawValue, fromRawValue and label all read this table, so a new case needs a row here as well as
 * in the enum.
 */
#include "Models/ScanFrequency.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

constexpr RawValueTable<ScanFrequency::Value, 4> kScanFrequencyTable({
    {ScanFrequency::manual, "manual", LKey("手动")},
    {ScanFrequency::daily, "daily", LKey("每天一次")},
    {ScanFrequency::weekly, "weekly", LKey("每周一次")},
    {ScanFrequency::monthly, "monthly", LKey("每月一次")},
});

} // namespace

QString ScanFrequency::rawValue() const {
    return kScanFrequencyTable.rawText(value_);
}

std::optional<ScanFrequency> ScanFrequency::fromRawValue(const QString& raw) {
    return kScanFrequencyTable.fromRaw(raw);
}

QString ScanFrequency::label() const {
    return kScanFrequencyTable.label(value_);
}

} // namespace sorvek
