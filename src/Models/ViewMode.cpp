/*
 * Maps each ViewMode to its stored raw string and its localized label through one three-row table.
 * Because all three lookups read that table, rawValue, fromRawValue and label always agree.
 */
#include "Models/ViewMode.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

constexpr RawValueTable<ViewMode::Value, 3> kViewModeTable({
    {ViewMode::dashboard, "dashboard", LKey("概览")},
    {ViewMode::largest, "largest", LKey("最大文件")},
    {ViewMode::cleanup, "cleanup", LKey("清理建议")},
});

} // namespace

std::string_view ViewMode::rawValue() const {
    return kViewModeTable.raw(value_);
}

std::optional<ViewMode> ViewMode::fromRawValue(std::string_view raw) {
    return kViewModeTable.fromRaw(raw);
}

QString ViewMode::label() const {
    return kViewModeTable.label(value_);
}

} // namespace sorvek
