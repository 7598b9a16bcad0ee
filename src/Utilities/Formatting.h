#pragma once

#include "Utilities/Date.h"

#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace sorvek::Formatting {

// Every function here may be called from any thread. The settings (unit, locale, home) are
// swapped atomically; a text already being built keeps the settings it started with.

// Decimal (powers of 1000) unless the size-unit preference asks for binary.
void setUseBinaryUnits(bool binary);
bool useBinaryUnits();

// "0 bytes", "1 byte", "999 bytes", "1 KB", "1.5 MB", "1.23 GB", "1,200 TB" ("0 字节" in a
// Chinese interface); in binary units "1 KiB", "1.5 MiB", "1.37 GiB", "1 TiB": the unit chosen
// by setUseBinaryUnits(); words and digits as syncLocale() chose.
QString bytes(int64_t count);
QString bytes(int64_t count, bool binary);

// Medium date and short time ("Jan 5, 2024 3:04 PM", "2024年1月5日 15:04") in the locale of
// syncLocale(), in the system time zone unless one is given.
QString date(Date d);
QString date(Date d, const QTimeZone& zone);
// The two halves of date(d): the medium date and the short time.
std::pair<QString, QString> dateParts(Date d);
// Short date ("1/5/24", "2024/1/5").
QString day(Date d);
QString day(Date d, const QTimeZone& zone);

// "42s", "1m 5s", "2h 3m" (or "1分钟5秒" …, after syncLocale()). Rounded to whole seconds,
// negative as zero.
QString shortDuration(double seconds);
// Whole percent: 0.125 gives "13%".
QString percent(double fraction);
// A count as the interface's locale writes it: "7,897" (no grouping where the locale has none).
QString count(int64_t n);
// 999, 1.0K, 1000.0K, 1.00M.
QString compactCount(int64_t n);
// A name or path of the file system as shown to the user on one line: its bytes read as UTF-8
// (an invalid sequence shows as U+FFFD; display only, never to act on) and every control
// character made visible: a line break as "⏎", a tab as "⇥", any other as U+FFFD, the
// bidirectional controls included. A name holding a newline then reads as one item, not two,
// and one holding a right-to-left override reads in the order of its bytes. The QString form
// does the second half.
QString displayName(std::string_view bytes);
QString displayName(const QString& text);
// The path with the home folder shown as "~", as displayName shows it.
QString tildePath(std::string_view path); // raw path bytes
QString tildePath(const QString& path);
// The same with a given home folder.
QString tildePath(std::string_view path, std::string_view home);
// "1.5 MB" gives ("1.5", "MB"); without a space the trailing letters are the unit.
std::pair<QString, QString> splitValueUnit(const QString& formattedSize);
// "刚刚", "%lld 分钟前", "%lld 小时前", "昨天 %@", "%lld 天前", or the month and day; days by the
// calendar in `zone` (the system time zone unless given).
QString relativeTime(Date d, Date now);
QString relativeTime(Date d, Date now, const QTimeZone& zone);
// When relativeTime(d, ...) may next read otherwise after `now`, never later than it does: the
// next turn of the clock's minute while it counts minutes; none once it gives the month and day.
std::optional<Date> relativeTimeChanges(Date d, Date now);
// Points the formatters at a locale ("zh-Hans", "en", ...); nothing: the system's. Dates, byte
// counts and Qt's default locale never speak another language than the interface: with no
// locale, a system locale in another language (LANG=C under a Chinese interface) gives way to
// the interface language, as does a locale whose catalogue is missing. Byte counts keep the
// system's digits when it speaks the same language. Main thread; after L10nOverride is set.
void syncLocale(const std::optional<QString>& localeID);

// Home folder used for "~" abbreviation: the current platform layout's, unless a test set one.
QString homePath();
void setHomePathForTesting(const std::optional<QString>& path);

} // namespace sorvek::Formatting
