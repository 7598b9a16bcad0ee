#include "Models/SizeUnit.h"

namespace sorvek {

QString SizeUnit::rawValue() const {
    switch (value_) {
    case decimal:
        return QStringLiteral("GB");
    case binary:
        return QStringLiteral("GiB");
    }
    return {};
}

std::optional<SizeUnit> SizeUnit::fromRawValue(const QString& raw) {
    for (SizeUnit c : allCases()) {
        if (c.rawValue() == raw)
            return c;
    }
    return std::nullopt;
}

} // namespace sorvek
