#include "Models/AppAppearance.h"

#include "Utilities/L10n.h"

namespace sorvek {

QString AppAppearance::rawValue() const {
    switch (value_) {
    case system:
        return QStringLiteral("system");
    case light:
        return QStringLiteral("light");
    case dark:
        return QStringLiteral("dark");
    }
    return {};
}

std::optional<AppAppearance> AppAppearance::fromRawValue(const QString& raw) {
    for (AppAppearance c : allCases()) {
        if (c.rawValue() == raw)
            return c;
    }
    return std::nullopt;
}

QString AppAppearance::label() const {
    switch (value_) {
    case system:
        return L("跟随系统");
    case light:
        return L("浅色");
    case dark:
        return L("深色");
    }
    return {};
}

} // namespace sorvek
