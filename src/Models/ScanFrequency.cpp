#include "Models/ScanFrequency.h"

#include "Utilities/L10n.h"

namespace sorvek {

QString ScanFrequency::rawValue() const {
    switch (value_) {
    case manual:
        return QStringLiteral("manual");
    case daily:
        return QStringLiteral("daily");
    case weekly:
        return QStringLiteral("weekly");
    case monthly:
        return QStringLiteral("monthly");
    }
    return {};
}

std::optional<ScanFrequency> ScanFrequency::fromRawValue(const QString& raw) {
    for (ScanFrequency c : allCases()) {
        if (c.rawValue() == raw)
            return c;
    }
    return std::nullopt;
}

QString ScanFrequency::label() const {
    switch (value_) {
    case manual:
        return L("手动");
    case daily:
        return L("每天一次");
    case weekly:
        return L("每周一次");
    case monthly:
        return L("每月一次");
    }
    return {};
}

} // namespace sorvek
