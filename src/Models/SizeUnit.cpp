#include "Models/SizeUnit.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

constexpr RawValueTable<SizeUnit::Value, 2> kTable({
    {SizeUnit::decimal, "GB"},
    {SizeUnit::binary, "GiB"},
});

} // namespace

QString SizeUnit::rawValue() const {
    return kTable.rawText(value_);
}

std::optional<SizeUnit> SizeUnit::fromRawValue(const QString& raw) {
    return kTable.fromRaw(raw);
}

} // namespace sorvek
