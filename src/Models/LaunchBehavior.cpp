#include "Models/LaunchBehavior.h"

#include "Utilities/L10n.h"

namespace sorvek {

QString LaunchBehavior::rawValue() const {
    switch (value_) {
    case overview:
        return QStringLiteral("overview");
    case autoScan:
        return QStringLiteral("autoScan");
    case lastLocation:
        return QStringLiteral("lastLocation");
    }
    return {};
}

std::optional<LaunchBehavior> LaunchBehavior::fromRawValue(const QString& raw) {
    for (LaunchBehavior c : allCases()) {
        if (c.rawValue() == raw)
            return c;
    }
    return std::nullopt;
}

QString LaunchBehavior::label() const {
    switch (value_) {
    case overview:
        return L("显示概览");
    case autoScan:
        return L("自动扫描");
    case lastLocation:
        return L("打开上次位置");
    }
    return {};
}

} // namespace sorvek
