#pragma once

#include "Utilities/Date.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace sorvek::Formatting {

// Decimal (powers of 1000) unless the size-unit preference asks for binary.
void setUseBinaryUnits(bool binary);
bool useBinaryUnits();

QString bytes(int64_t count);
QString date(Date d);
QString day(Date d);
QString shortDuration(double seconds);
QString percent(double fraction);
QString compactCount(int64_t n);
QString tildePath(std::string_view path); // raw path bytes
QString tildePath(const QString& path);
std::pair<QString, QString> splitValueUnit(const QString& formattedSize);
QString relativeTime(Date d, Date now);
// Points the date formatters at a locale ("zh-Hans", "en", ...); nothing: the system's.
void syncLocale(const std::optional<QString>& localeID);

// Home folder used for "~" abbreviation (tests may point it elsewhere).
QString homePath();
void setHomePathForTesting(const std::optional<QString>& path);

} // namespace sorvek::Formatting
