/*
 * Maps each AppPurpose value to its raw string and its localized label through one five-entry
 * table. rawValue, fromRawValue and label all read that same table, so a new case needs only a new
 * row.
 */
#include "Models/AppPurpose.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

constexpr RawValueTable<AppPurpose::Value, 5> kAppPurposeTable({
    {AppPurpose::developerTools, "developerTools", LKey("开发工具")},
    {AppPurpose::creative, "creative", LKey("创意软件")},
    {AppPurpose::communication, "communication", LKey("通讯")},
    {AppPurpose::browser, "browser", LKey("浏览器")},
    {AppPurpose::other, "other", LKey("其他")},
});

} // namespace

std::string_view AppPurpose::rawValue() const {
    return kAppPurposeTable.raw(value_);
}

std::optional<AppPurpose> AppPurpose::fromRawValue(std::string_view raw) {
    return kAppPurposeTable.fromRaw(raw);
}

QString AppPurpose::label() const {
    return kAppPurposeTable.label(value_);
}

} // namespace sorvek
