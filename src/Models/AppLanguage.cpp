/*
 * Converts the interface language setting between its value and the raw text stored in preferences
 * through a four-row table; labels come from a switch instead, since only the system choice is
 * localized.
 */
#include "Models/AppLanguage.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

constexpr RawValueTable<AppLanguage::Value, 4> kAppLanguageTable({
    {AppLanguage::system, "system"},
    {AppLanguage::zhHans, "zh-Hans"},
    {AppLanguage::zhHant, "zh-Hant"},
    {AppLanguage::en, "en"},
});

} // namespace

QString AppLanguage::rawValue() const {
    return kAppLanguageTable.rawText(value_);
}

std::optional<AppLanguage> AppLanguage::fromRawValue(const QString& raw) {
    return kAppLanguageTable.fromRaw(raw);
}

QString AppLanguage::label() const {
    // Each language is named in itself, whatever the interface language.
    switch (value_) {
    case system:
        return L("跟随系统");
    case zhHans:
        return QStringLiteral("简体中文");
    case zhHant:
        return QStringLiteral("繁體中文");
    case en:
        return QStringLiteral("English");
    }
    // Reached only when value_ holds none of the four enumerators.
    return {};
}

} // namespace sorvek
