#include "Utilities/Formatting.h"

#include "Platform/PlatformLayout.h"
#include "Utilities/L10n.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace sorvek::Formatting {

namespace {

// ---- settings shared by every thread -------------------------------------------------------

std::atomic<bool> binaryUnits{false};

// The digits of byte counts.
struct NumberSymbols {
    QString decimalPoint;
    QString groupSeparator;
    QString minus;
    bool groups = true;
};

// What the formatters need of a locale, built once per syncLocale(): dates and durations in
// `locale`, byte counts with the digits of `numbers`.
struct DateStyle {
    QLocale locale;
    QLocale numbers;
    NumberSymbols digits;
    QString byteUnit; // below one kilo-unit: one byte, any other count
    QString bytesUnit;
    QString mediumDate; // medium date style
    QString shortDate;  // short date style
    QString shortTime;  // short time style
    QString monthDay;   // month and day in the locale's order
    QString hourUnit;   // abbreviated duration units
    QString minuteUnit;
    QString secondUnit;
    QString unitSeparator;
};

// Qt writes a format as runs of pattern letters and literal text ('quoted' or any non-letter).
struct FormatToken {
    QString text;
    bool isField = false;
};

std::vector<FormatToken> tokenize(const QString& format) {
    std::vector<FormatToken> out;
    auto appendLiteral = [&](const QString& s) {
        if (!out.empty() && !out.back().isField)
            out.back().text += s;
        else
            out.push_back({s, false});
    };
    for (qsizetype i = 0; i < format.size();) {
        QChar c = format[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            while (j < format.size()) {
                if (format[j] == u'\'') {
                    if (j + 1 < format.size() && format[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            appendLiteral(format.mid(i, std::min(j + 1, format.size()) - i));
            i = j + 1;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            out.push_back({format.mid(i, j - i), true});
            i = j;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
    return out;
}

QString join(const std::vector<FormatToken>& tokens) {
    QString s;
    for (const auto& t : tokens)
        s += t.text;
    return s;
}

// Drops the fields written with `letter` and the separators that joined them to the rest:
// "dddd, MMMM d, yyyy" without 'd'-runs of length 4 gives "MMMM d, yyyy".
QString withoutField(const QString& format, QChar letter, int minLength,
                     const QString& extraSeparators = {}) {
    auto tokens = tokenize(format);
    const QString separators = QStringLiteral(" ,.，、/-:") + extraSeparators;
    auto isSep = [&](QChar c) { return separators.contains(c) || c.isSpace(); };
    for (size_t i = 0; i < tokens.size();) {
        const auto& t = tokens[i];
        if (!(t.isField && t.text[0] == letter && t.text.size() >= minLength)) {
            ++i;
            continue;
        }
        bool hasPrevField = false;
        for (size_t k = 0; k < i; ++k)
            hasPrevField |= tokens[k].isField;
        tokens.erase(tokens.begin() + qsizetype(i));
        if (!hasPrevField) {
            // Leading field: drop the separators that followed it.
            if (i < tokens.size() && !tokens[i].isField) {
                QString& s = tokens[i].text;
                qsizetype n = 0;
                while (n < s.size() && isSep(s[n]))
                    ++n;
                s.remove(0, n);
            }
        } else if (i > 0 && !tokens[i - 1].isField) {
            // Otherwise drop the separators that led to it.
            QString& s = tokens[i - 1].text;
            while (!s.isEmpty() && isSep(s.back()))
                s.chop(1);
        }
    }
    QString out = join(tokens).trimmed();
    return out;
}

// Qt 6.4 keeps CLDR's day-period letter 'B' in a few time formats but cannot write it.
QString sanitizedTimeFormat(const QString& format) {
    auto tokens = tokenize(format);
    for (auto& t : tokens)
        if (t.isField && t.text[0] == u'B')
            t.text = QStringLiteral("AP");
    return join(tokens);
}

NumberSymbols digitsOf(const QLocale& locale) {
    NumberSymbols s;
    s.decimalPoint = locale.decimalPoint();
    s.groupSeparator = locale.groupSeparator();
    s.minus = locale.negativeSign();
    s.groups =
        !(locale.numberOptions() & QLocale::OmitGroupSeparator) && locale.language() != QLocale::C;
    return s;
}

std::unique_ptr<const DateStyle> makeDateStyle(const QLocale& locale, const QLocale& numbers) {
    auto s = std::make_unique<DateStyle>();
    s->locale = locale;
    s->numbers = numbers;
    s->digits = digitsOf(numbers);
    // Medium: the long date without the weekday, the month abbreviated.
    QString medium = withoutField(locale.dateFormat(QLocale::LongFormat), u'd', 3);
    medium.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    s->mediumDate = medium;
    s->shortDate = locale.dateFormat(QLocale::ShortFormat);
    s->shortTime = sanitizedTimeFormat(locale.timeFormat(QLocale::ShortFormat));
    s->monthDay = withoutField(s->shortDate, u'y', 1, QStringLiteral("年년"));
    if (s->monthDay.isEmpty())
        s->monthDay = QStringLiteral("M/d");

    const bool chinese = locale.language() == QLocale::Chinese;
    if (chinese && locale.script() == QLocale::TraditionalHanScript) {
        s->hourUnit = QStringLiteral("小時");
        s->minuteUnit = QStringLiteral("分鐘");
        s->secondUnit = QStringLiteral("秒");
        s->byteUnit = s->bytesUnit = QStringLiteral("位元組");
    } else if (chinese) {
        s->hourUnit = QStringLiteral("小时");
        s->minuteUnit = QStringLiteral("分钟");
        s->secondUnit = QStringLiteral("秒");
        s->byteUnit = s->bytesUnit = QStringLiteral("字节");
    } else {
        s->hourUnit = QStringLiteral("h");
        s->minuteUnit = QStringLiteral("m");
        s->secondUnit = QStringLiteral("s");
        s->unitSeparator = QStringLiteral(" ");
        s->byteUnit = QStringLiteral("byte");
        s->bytesUnit = QStringLiteral("bytes");
    }
    return s;
}

bool sameLanguage(const QLocale& a, const QLocale& b) {
    return a.language() == b.language() && a.script() == b.script();
}

// Whether a catalogue speaks the locale's language: "fr" is shown in the source language.
bool hasCatalogue(const QLocale& locale) {
    const QStringList languages = AppLocale::localizations();
    return std::any_of(languages.begin(), languages.end(), [&](const QString& language) {
        return sameLanguage(QLocale(language), locale);
    });
}

// The interface's language as a locale.
QLocale shownLanguage() {
    return QLocale(AppLocale::shownLanguage());
}

// One style per locale, built on first use and kept for the life of the process; the current
// one is swapped with one atomic store, so a text sees one whole style.
QString styleKey(const QLocale& locale) {
    return locale.name() + u'|' + QLocale::scriptToCode(locale.script()) + u'|' +
           QString::number(int(locale.numberOptions()));
}

const DateStyle* internedDateStyle(const QLocale& locale, const QLocale& numbers) {
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<const DateStyle>> styles;
    const QString key = styleKey(locale) + u'/' + styleKey(numbers);
    std::lock_guard lock(mutex);
    auto& style = styles[key];
    if (!style)
        style = makeDateStyle(locale, numbers);
    return style.get();
}

// One language on a screen: a text the interface shows in its own language, next to dates and
// byte counts in the system's, reads as a fault. The system locale is kept where its language
// is the interface's (its own date order and digits); otherwise the interface language's.
const DateStyle* styleFor(const std::optional<QString>& localeID) {
    const QLocale system = QLocale::system();
    QLocale locale;
    if (localeID && !L10nOverride::returnsKeyAsIs() && hasCatalogue(QLocale(*localeID))) {
        locale = QLocale(*localeID);
    } else {
        const QLocale shown = shownLanguage();
        locale = sameLanguage(system, shown) ? system : shown;
    }
    return internedDateStyle(locale, sameLanguage(system, locale) ? system : locale);
}

std::atomic<const DateStyle*>& dateStyleSlot() {
    static std::atomic<const DateStyle*> slot{styleFor(std::nullopt)};
    return slot;
}

const DateStyle* dateStyle() {
    return dateStyleSlot().load(std::memory_order_acquire);
}

// Set only by tests; each value is kept for the life of the process so that readers never see
// it freed.
std::atomic<const std::string*> homeOverride{nullptr};

QString grouped(uint64_t value, const NumberSymbols& sym) {
    QString digits = QString::number(value);
    if (!sym.groups)
        return digits;
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, sym.groupSeparator);
    return digits;
}

QDateTime toDateTime(Date d, const QTimeZone* zone) {
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(d.time_since_epoch()).count();
    return zone ? QDateTime::fromMSecsSinceEpoch(ms, *zone)
                : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

// Whole days by the calendar: how many days can be added to `from` without passing `to`.
qint64 wholeDays(const QDateTime& from, const QDateTime& to, qint64 dateDelta) {
    qint64 days = dateDelta;
    while (days > 0 && from.addDays(days) > to)
        --days;
    return days;
}

Date fromDateTime(const QDateTime& dt) {
    return Date(std::chrono::milliseconds(dt.toMSecsSinceEpoch()));
}

QString relativeTimeIn(Date d, Date now, const QTimeZone* zone) {
    // In doubles: a file's date may lie centuries away, beyond 64-bit nanoseconds of difference.
    const double e = unixSeconds(now) - unixSeconds(d);
    if (e < 60)
        return L("刚刚");
    if (e < 3600)
        return Lf("%lld 分钟前", {qlonglong(e / 60)});

    const QDateTime local = toDateTime(d, zone);
    const QDateTime localNow = toDateTime(now, zone);
    const qint64 dateDelta = local.date().daysTo(localNow.date());
    if (dateDelta == 0)
        return Lf("%lld 小时前", {qlonglong(e / 3600)});
    const DateStyle* style = dateStyle();
    if (dateDelta == 1)
        return Lf("昨天 %@", {style->locale.toString(local, QStringLiteral("HH:mm"))});

    const qint64 days = wholeDays(local, localNow, dateDelta);
    if (days > 6)
        return style->locale.toString(local, style->monthDay);
    return Lfn("%lld 天前", {qlonglong(std::max<qint64>(days, 2))});
}

// Follows relativeTimeIn's steps: minutes, hours since d until the day turns, then whole days.
std::optional<Date> relativeTimeChangesIn(Date d, Date now, const QTimeZone* zone) {
    const double e = unixSeconds(now) - unixSeconds(d);
    // From "just now" through the minutes, and into the first hour, the minute's turn will do.
    if (e < 3600)
        return Date(std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes(1));
    const QDateTime local = toDateTime(d, zone);
    const QDateTime localNow = toDateTime(now, zone);
    const QDate tomorrow = localNow.date().addDays(1);
    const Date midnight =
        fromDateTime(zone ? tomorrow.startOfDay(*zone) : tomorrow.startOfDay(Qt::LocalTime));
    const qint64 dateDelta = local.date().daysTo(localNow.date());
    if (dateDelta == 0)
        return std::min(d + std::chrono::hours(qint64(e / 3600) + 1), midnight);
    if (dateDelta == 1) // "yesterday" till midnight
        return midnight;
    const qint64 days = wholeDays(local, localNow, dateDelta);
    if (days > 6)
        return std::nullopt;
    return std::min(fromDateTime(local.addDays(days + 1)), midnight);
}

} // namespace

void setUseBinaryUnits(bool binary) {
    binaryUnits.store(binary, std::memory_order_relaxed);
}

bool useBinaryUnits() {
    return binaryUnits.load(std::memory_order_relaxed);
}

// Our stand-in for the platform's byte-count formatter in its file (decimal) and binary
// styles: value, a space, unit; bytes below one kilo-unit, then KB with no decimals, MB with
// one and GB or TB with two, trailing zeros dropped, TB the largest unit. A value that rounds
// up to a whole next unit is written in that unit ("1 GB", not "1,000 MB"). Binary figures
// carry binary unit words (KiB … TiB): "1.37 GB" for 2^30-byte units reads as a wrong figure
// beside the decimal ones people know.
QString bytes(int64_t count, bool binary) {
    static const char* const decimalWords[] = {"", "KB", "MB", "GB", "TB"};
    static const char* const binaryWords[] = {"", "KiB", "MiB", "GiB", "TiB"};
    const char* const* units = binary ? binaryWords : decimalWords;
    static const int fractionDigits[] = {0, 0, 1, 2, 2};
    const DateStyle* style = dateStyle();
    const NumberSymbols& sym = style->digits;
    const bool negative = count < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(count) : uint64_t(count);
    const unsigned __int128 base = binary ? 1024 : 1000;

    int unit = 0;
    unsigned __int128 scale = 1;
    while (unit < 4 && magnitude >= scale * base) {
        scale *= base;
        ++unit;
    }
    unsigned __int128 rounded = 0;
    uint64_t pow10 = 1;
    for (;;) {
        pow10 = 1;
        for (int i = 0; i < fractionDigits[unit]; ++i)
            pow10 *= 10;
        // Round half up in exact integer arithmetic.
        rounded = (unsigned __int128)magnitude * pow10 * 2 + scale;
        rounded /= scale * 2;
        if (unit < 4 && unit > 0 && rounded >= base * pow10) {
            scale *= base;
            ++unit;
            continue;
        }
        break;
    }
    const uint64_t whole = uint64_t(rounded / pow10);
    uint64_t fraction = uint64_t(rounded % pow10);
    QString text = negative && rounded != 0 ? sym.minus : QString();
    text += grouped(whole, sym);
    if (fraction != 0) {
        QString digits =
            QString::number(fraction).rightJustified(QString::number(pow10).size() - 1, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += sym.decimalPoint + digits;
    }
    text += u' ';
    if (unit > 0)
        text += QString::fromLatin1(units[unit]);
    else
        text += magnitude == 1 ? style->byteUnit : style->bytesUnit;
    return text;
}

QString bytes(int64_t count) {
    return bytes(count, useBinaryUnits());
}

QString date(Date d) {
    const auto [day, time] = dateParts(d);
    return day + u' ' + time;
}

std::pair<QString, QString> dateParts(Date d) {
    const DateStyle* style = dateStyle();
    const QDateTime dt = toDateTime(d, nullptr);
    return {style->locale.toString(dt, style->mediumDate),
            style->locale.toString(dt, style->shortTime)};
}

QString date(Date d, const QTimeZone& zone) {
    const DateStyle* style = dateStyle();
    const QDateTime dt = toDateTime(d, &zone);
    return style->locale.toString(dt, style->mediumDate) + u' ' +
           style->locale.toString(dt, style->shortTime);
}

QString day(Date d) {
    const DateStyle* style = dateStyle();
    return style->locale.toString(toDateTime(d, nullptr), style->shortDate);
}

QString day(Date d, const QTimeZone& zone) {
    const DateStyle* style = dateStyle();
    return style->locale.toString(toDateTime(d, &zone), style->shortDate);
}

QString shortDuration(double seconds) {
    // Rounded half away from zero; negative and non-finite values count as zero.
    double r = std::isfinite(seconds) ? std::round(seconds) : 0.0;
    if (r < 0)
        r = 0;
    const double maxSeconds = double(std::numeric_limits<int64_t>::max() / 2);
    const int64_t s = int64_t(std::min(r, maxSeconds));
    const DateStyle* style = dateStyle();

    struct Part {
        int64_t value;
        const QString* unit;
    };
    std::vector<Part> parts;
    if (s < 60) {
        parts = {{s, &style->secondUnit}};
    } else if (s < 3600) {
        parts = {{s / 60, &style->minuteUnit}, {s % 60, &style->secondUnit}};
    } else {
        // Hours and minutes; the seconds left over are dropped.
        parts = {{s / 3600, &style->hourUnit}, {(s % 3600) / 60, &style->minuteUnit}};
    }
    QString text;
    for (const auto& p : parts) {
        if (p.value == 0 && parts.size() > 1)
            continue;
        if (!text.isEmpty())
            text += style->unitSeparator;
        text += QString::number(p.value) + *p.unit;
    }
    if (text.isEmpty())
        text = QString::number(s) + u's';
    return text;
}

QString percent(double fraction) {
    double r = std::round(fraction * 100.0);
    if (std::isnan(r))
        r = 0;
    constexpr double limit = 9.2e18;
    r = std::clamp(r, -limit, limit);
    return QString::number(qlonglong(r)) + u'%';
}

QString count(int64_t n) {
    const NumberSymbols& digits = dateStyle()->digits;
    // Magnitude without overflow for INT64_MIN.
    const uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    const QString text = grouped(magnitude, digits);
    return n < 0 ? digits.minus + text : text;
}

QString compactCount(int64_t n) {
    if (n < 1000)
        return QString::number(qlonglong(n));
    // printf's "%.1fK" / "%.2fM" rounding, with "." whatever the locale.
    char buffer[64];
    const bool thousands = n < 1000000;
    const double value = thousands ? double(n) / 1000.0 : double(n) / 1000000.0;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                thousands ? 1 : 2);
    return QString::fromLatin1(buffer, result.ptr - buffer) + (thousands ? u'K' : u'M');
}

namespace {
std::string homeBytes() {
    if (const std::string* o = homeOverride.load(std::memory_order_acquire))
        return *o;
    return PlatformLayout::current()->home;
}
} // namespace

namespace {
// What stands for a control character: a visible sign in the line, never a break or a gap.
char16_t visibleControl(char16_t c) {
    switch (c) {
    case u'\n':
    case u'\r':
    case 0x0085:       // next line
    case 0x2028:       // line separator
    case 0x2029:       // paragraph separator
        return 0x23CE; // ⏎
    case u'\t':
        return 0x21E5; // ⇥
    // Bidirectional controls: working, they would reorder the rest of the line, so that
    // "\u202Eevil\u202C.txt" reads as "live.txt".
    case 0x061C: // Arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x202A: // embeddings, overrides and their end
    case 0x202B:
    case 0x202C:
    case 0x202D:
    case 0x202E:
    case 0x2066: // isolates and their end
    case 0x2067:
    case 0x2068:
    case 0x2069:
        return 0xFFFD;
    default:
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) ? char16_t(0xFFFD) : c;
    }
}
} // namespace

QString displayName(const QString& text) {
    // Most names hold no control character: share the text unchanged.
    const auto control = [](QChar c) { return visibleControl(c.unicode()) != c.unicode(); };
    if (std::none_of(text.begin(), text.end(), control))
        return text;
    QString shown = text;
    for (QChar& c : shown)
        c = QChar(visibleControl(c.unicode()));
    return shown;
}

QString displayName(std::string_view bytes) {
    return displayName(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
}

QString tildePath(std::string_view p) {
    return tildePath(p, homeBytes());
}

QString tildePath(std::string_view p, std::string_view home) {
    std::string_view h = home;
    while (h.size() > 1 && h.back() == '/')
        h.remove_suffix(1);
    // A home of "/" would turn every path into "~/…"; only the folder itself is abbreviated.
    if (p == h)
        return QStringLiteral("~");
    if (h.size() > 1 && p.size() > h.size() && p.compare(0, h.size(), h) == 0 && p[h.size()] == '/')
        return u'~' + displayName(p.substr(h.size()));
    return displayName(p);
}

QString tildePath(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return tildePath(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::pair<QString, QString> splitValueUnit(const QString& text) {
    if (qsizetype space = text.indexOf(u' '); space >= 0)
        return {text.left(space), text.mid(space + 1)};
    // The longest run of letters at the end, stepping over whole code points.
    qsizetype start = text.size();
    while (start > 0) {
        qsizetype prev = start - 1;
        char32_t cp = text[prev].unicode();
        if (text[prev].isLowSurrogate() && prev > 0 && text[prev - 1].isHighSurrogate()) {
            cp = QChar::surrogateToUcs4(text[prev - 1], text[prev]);
            --prev;
        }
        if (!QChar::isLetter(cp))
            break;
        start = prev;
    }
    return {text.left(start), text.mid(start)};
}

QString relativeTime(Date d, Date now) {
    return relativeTimeIn(d, now, nullptr);
}

QString relativeTime(Date d, Date now, const QTimeZone& zone) {
    return relativeTimeIn(d, now, &zone);
}

std::optional<Date> relativeTimeChanges(Date d, Date now) {
    return relativeTimeChangesIn(d, now, nullptr);
}

void syncLocale(const std::optional<QString>& localeID) {
    const DateStyle* style = styleFor(localeID);
    dateStyleSlot().store(style, std::memory_order_release);
    // Qt's own texts (file kinds, numbers in widgets) follow the same language.
    QLocale::setDefault(style->numbers);
}

QString homePath() {
    return QString::fromUtf8(homeBytes());
}

void setHomePathForTesting(const std::optional<QString>& path) {
    static std::mutex mutex;
    static std::set<std::string> homes; // nodes never move or go away
    const std::string* home = nullptr;
    if (path) {
        std::lock_guard lock(mutex);
        home = &*homes.insert(path->toStdString()).first;
    }
    homeOverride.store(home, std::memory_order_release);
}

} // namespace sorvek::Formatting
