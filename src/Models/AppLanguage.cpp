#include "Models/AppLanguage.h"

#include "Utilities/L10n.h"

namespace sorvek {

QString AppLanguage::rawValue() const {
    switch (value_) {
    case system:
        return QStringLiteral("system");
    case zhHans:
        return QStringLiteral("zh-Hans");
    case zhHant:
        return QStringLiteral("zh-Hant");
    case en:
        return QStringLiteral("en");
    }
    return {};
}

std::optional<AppLanguage> AppLanguage::fromRawValue(const QString& raw) {
    for (AppLanguage c : allCases()) {
        if (c.rawValue() == raw)
            return c;
    }
    return std::nullopt;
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
    return {};
}

} // namespace sorvek
