/*
 * Maps the two size units to the raw texts "GB" and "GiB" that the preferences store. Both
 * directions read one table, which holds no labels.
 */
#include "Models/SizeUnit.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

// Rows carry no label key, unlike the other raw-value tables, so there is no label().
constexpr RawValueTable<SizeUnit::Value, 2> kSizeUnitTable({
    {SizeUnit::decimal, "GB"},
    {SizeUnit::binary, "GiB"},
});

} // namespace

QString SizeUnit::rawValue() const {
    return kSizeUnitTable.rawText(value_);
}

std::optional<SizeUnit> SizeUnit::fromRawValue(const QString& raw) {
    return kSizeUnitTable.fromRaw(raw);
}

} // namespace sorvek
