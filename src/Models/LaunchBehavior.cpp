/*
 * Maps each launch behaviour to its stored raw text and its label through one constant table, so
 * the three lookups below stay in step.
 */
#include "Models/LaunchBehavior.h"

#include "Models/RawValueTable.h"

namespace sorvek {

namespace {

// Each row holds the value, its raw text and its label key.
constexpr RawValueTable<LaunchBehavior::Value, 3> kLaunchBehaviorTable({
    {LaunchBehavior::overview, "overview", LKey("显示概览")},
    {LaunchBehavior::autoScan, "autoScan", LKey("自动扫描")},
    {LaunchBehavior::lastLocation, "lastLocation", LKey("打开上次位置")},
});

} // namespace

QString LaunchBehavior::rawValue() const {
    return kLaunchBehaviorTable.rawText(value_);
}

std::optional<LaunchBehavior> LaunchBehavior::fromRawValue(const QString& raw) {
    return kLaunchBehaviorTable.fromRaw(raw);
}

QString LaunchBehavior::label() const {
    return kLaunchBehaviorTable.label(value_);
}

} // namespace sorvek
