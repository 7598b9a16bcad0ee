/*
 * Converts each appearance value to the raw text stored in preferences and to a localized label,
 * and parses raw text back, all through one three-row table.
 */
#include "Models/AppAppearance.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

// Each row pairs a value with its raw text and its label key; rawValue(), fromRawValue() and
// label() all read this one table.
constexpr RawValueTable<AppAppearance::Value, 3> kAppAppearanceTable({
    {AppAppearance::system, "system", LKey("跟随系统")},
    {AppAppearance::light, "light", LKey("浅色")},
    {AppAppearance::dark, "dark", LKey("深色")},
});

} // namespace

QString AppAppearance::rawValue() const {
    return kAppAppearanceTable.rawText(value_);
}

std::optional<AppAppearance> AppAppearance::fromRawValue(const QString& raw) {
    return kAppAppearanceTable.fromRaw(raw);
}

QString AppAppearance::label() const {
    return kAppAppearanceTable.label(value_);
}

} // namespace sorvek
