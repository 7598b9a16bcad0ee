#include "Models/ViewMode.h"

#include "Utilities/L10n.h"

namespace sorvek {

std::string_view ViewMode::rawValue() const {
    switch (value_) {
    case dashboard:
        return "dashboard";
    case largest:
        return "largest";
    case cleanup:
        return "cleanup";
    }
    return "dashboard";
}

std::optional<ViewMode> ViewMode::fromRawValue(std::string_view raw) {
    for (ViewMode mode : allCases())
        if (mode.rawValue() == raw)
            return mode;
    return std::nullopt;
}

QString ViewMode::label() const {
    switch (value_) {
    case dashboard:
        return L("概览");
    case largest:
        return L("最大文件");
    case cleanup:
        return L("清理建议");
    }
    return {};
}

} // namespace sorvek
