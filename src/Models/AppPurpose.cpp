#include "Models/AppPurpose.h"

#include "Utilities/L10n.h"

namespace sorvek {

std::string_view AppPurpose::rawValue() const {
    switch (value_) {
    case developerTools:
        return "developerTools";
    case creative:
        return "creative";
    case communication:
        return "communication";
    case browser:
        return "browser";
    case other:
        return "other";
    }
    return "other";
}

std::optional<AppPurpose> AppPurpose::fromRawValue(std::string_view raw) {
    for (AppPurpose purpose : allCases())
        if (purpose.rawValue() == raw)
            return purpose;
    return std::nullopt;
}

QString AppPurpose::label() const {
    switch (value_) {
    case developerTools:
        return L("开发工具");
    case creative:
        return L("创意软件");
    case communication:
        return L("通讯");
    case browser:
        return L("浏览器");
    case other:
        return L("其他");
    }
    return {};
}

} // namespace sorvek
