/*
 * Checks the helpers that turn byte counts, fractions, counts, paths, file names, durations and
 * dates into display text. These depend on the binary-unit preference, the synced locale, the
 * home-path override and the interface language set through L10nOverride. The fixture resets all
 * four process-wide settings before and after each test so none leaks between tests. English
 * numbers in expectations are written with ',' and '.' and mapped by englishDigits onto the
 * separators of the English locale in use. The language test reruns this binary as a child under a
 * chosen LANG and reads what the child prints.
 */
#include "Utilities/Formatting.h"
#include "Models/FileNode.h"
#include "Platform/PlatformLayout.h"
#include "Utilities/L10n.h"
#include "support/ChildRole.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <limits>

namespace sorvek {
namespace {

// Every test starts from the process defaults and puts them back.
class FormattingTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Puts back decimal units, the system locale, the real home path and the system interface
    // language.
    static void reset() {
        Formatting::setUseBinaryUnits(false);
        Formatting::syncLocale(std::nullopt);
        Formatting::setHomePathForTesting(std::nullopt);
        L10nOverride::followSystem();
    }
};

// Byte counts in an English interface use the system locale's digits when it is English too:
// expectations are written with "," groups and "." as the decimal point and adapted here.
QString englishDigits(const QString& expected) {
    // The system locale is used only when it is English; otherwise plain English supplies the
    // separators.
    const QLocale system = QLocale::system();
    const QLocale digits =
        system.language() == QLocale::English ? system : QLocale(QLocale::English);
    const bool groups = !(digits.numberOptions() & QLocale::OmitGroupSeparator);
    QString out;
    for (QChar c : expected) {
        // When the locale omits group separators, "," is dropped outright, so "1,200 TB" becomes
        // "1200 TB".
        if (c == u',')
            out += groups ? digits.groupSeparator() : QString();
        else if (c == u'.')
            out += digits.decimalPoint();
        else
            out += c;
    }
    return out;
}

// Both the interface language and the locale are set, since byte texts depend on both.
void useEnglish() {
    L10nOverride::set(QStringLiteral("en"));
    Formatting::syncLocale(QStringLiteral("en"));
}

// Converts a wall-clock time in the zone to milliseconds since the epoch, then to nanoseconds: one
// second past the epoch in UTC is 1000 ms, which is 1,000,000,000 ns.
Date at(int y, int mo, int d, int h, int mi, int s, const QTimeZone& zone) {
    const QDateTime dt(QDate(y, mo, d), QTime(h, mi, s), zone);
    return dateFromUnixNanoseconds(dt.toMSecsSinceEpoch() * 1000000);
}

// Powers of 1000. Whole bytes below 1000 use a singular form for 1. KB shows no decimals, MB one
// and GB or TB two, with trailing zeros dropped. Rounding can carry to the next unit: 999500 is
// 999.5 KB, which rounds to 1000 KB and is shown as 1 MB. Both int64 extremes format without
// overflow.
TEST_F(FormattingTest, DecimalBytes) {
    useEnglish();
    struct Case {
        int64_t count;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999499, "999 KB"},
        {999500, "1 MB"}, // rounds up to a whole next unit
        {1000000, "1 MB"},
        {1500000, "1.5 MB"},
        {123456789, "123.5 MB"},
        {999950000, "1 GB"},
        {1005000000, "1.01 GB"},
        {1200000000, "1.2 GB"},
        {1234567890, "1.23 GB"},
        {999995000000, "1 TB"},
        {1500000000000, "1.5 TB"},
        {1200000000000000, "1,200 TB"}, // TB is the largest unit
        {std::numeric_limits<int64_t>::max(), "9,223,372.04 TB"},
        {-1500000, "-1.5 MB"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372.04 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatting::bytes(c.count), englishDigits(c.text)) << c.count;
}

// Binary figures carry binary unit words: "1.37 GB" for 1.47 decimal gigabytes reads as a
// wrong figure. Each count in both unit systems, through the preference and given directly.
TEST_F(FormattingTest, BinaryBytesCarryBinaryUnitWords) {
    useEnglish();
    struct Case {
        int64_t count;
        const char* decimal;
        const char* binary;
    } cases[] = {
        {0, "0 bytes", "0 bytes"},
        {1000, "1 KB", "1,000 bytes"},
        {1023, "1 KB", "1,023 bytes"},
        {1024, "1 KB", "1 KiB"},
        {1536, "2 KB", "2 KiB"},
        {1024000, "1 MB", "1,000 KiB"},
        {1048575, "1 MB", "1 MiB"},
        {1048576, "1 MB", "1 MiB"},
        {1572864, "1.6 MB", "1.5 MiB"},
        {50000000, "50 MB", "47.7 MiB"},
        {1073741824, "1.07 GB", "1 GiB"},
        {1470000000, "1.47 GB", "1.37 GiB"},
        {5000000000, "5 GB", "4.66 GiB"},
        {102750000000, "102.75 GB", "95.69 GiB"},
        {1099511627776, "1.1 TB", "1 TiB"},
        {-1572864, "-1.6 MB", "-1.5 MiB"},
    };
    // Each count is checked through the stored preference and through the explicit argument, for
    // both settings.
    for (const bool binary : {false, true}) {
        Formatting::setUseBinaryUnits(binary);
        EXPECT_EQ(Formatting::useBinaryUnits(), binary);
        for (const auto& c : cases) {
            const QString expected = englishDigits(binary ? c.binary : c.decimal);
            EXPECT_EQ(Formatting::bytes(c.count), expected) << c.count << " binary " << binary;
            EXPECT_EQ(Formatting::bytes(c.count, binary), expected) << c.count;
            // The unit is the word after the space.
            EXPECT_EQ(Formatting::splitValueUnit(expected).second,
                      QString::fromLatin1(binary ? c.binary : c.decimal).section(u' ', 1));
        }
    }
    // A Chinese interface writes the same unit words; only bytes are words of its own.
    L10nOverride::set(QStringLiteral("zh-Hant"));
    Formatting::syncLocale(QStringLiteral("zh-Hant"));
    EXPECT_EQ(Formatting::bytes(1470000000, true), QStringLiteral("1.37 GiB"));
    EXPECT_EQ(Formatting::bytes(1470000000, false), QStringLiteral("1.47 GB"));
    // Only the word for bytes is translated; the binary and decimal unit words stay as in English.
    EXPECT_EQ(Formatting::bytes(1000, true), QStringLiteral("1,000 位元組"));
}

// 0.125 is 12.5%, which rounds to 13%, and -0.005 is -0.5%, which rounds to -1%. Values above 1
// are not clamped (2.5 gives 250%), and NaN shows as 0%.
TEST_F(FormattingTest, PercentRoundsHalfAwayFromZero) {
    struct Case {
        double fraction;
        const char* text;
    } cases[] = {
        {0.5, "50%"},  {0.125, "13%"},  {1, "100%"},   {0.005, "1%"}, {0, "0%"},
        {0.004, "0%"}, {-0.005, "-1%"}, {2.5, "250%"}, {NAN, "0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatting::percent(c.fraction), c.text) << c.fraction;
}

// Below 1000 the count is plain. Thousands get one decimal and K, and stay in K up to 999999,
// which gives "1000.0K". Millions get two decimals and M. Negatives other than small ones are
// printed in full: -5000000 stays "-5000000".
TEST_F(FormattingTest, CompactCount) {
    struct Case {
        int64_t n;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},        {1000, "1.0K"},
        {1250, "1.2K"},     {999999, "1000.0K"}, {1000000, "1.00M"},
        {1234567, "1.23M"}, {-5, "-5"},          {-5000000, "-5000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatting::compactCount(c.n), c.text) << c.n;
}

// The home prefix is replaced only at a whole path component: "/home/mel" is not under "/home/me".
// A home with a trailing slash still matches, and a home of "/" turns only "/" itself into "~".
TEST_F(FormattingTest, TildePath) {
    struct Case {
        const char* home;
        const char* path;
        const char* text;
    } cases[] = {
        {"/home/me", "/home/me", "~"},
        {"/home/me", "/home/me/notes.txt", "~/notes.txt"},
        {"/home/me", "/home/me/a/b", "~/a/b"},
        {"/home/me", "/home/me/", "~/"},
        {"/home/me", "/home/mel/x", "/home/mel/x"}, // sibling sharing the name's beginning
        {"/home/me", "/home", "/home"},
        {"/home/me", "/etc/hosts", "/etc/hosts"},
        {"/home/me/", "/home/me/x", "~/x"},
        {"/", "/", "~"},
        {"/", "/etc", "/etc"},
    };
    for (const auto& c : cases) {
        Formatting::setHomePathForTesting(QString::fromUtf8(c.home));
        EXPECT_EQ(Formatting::tildePath(std::string_view(c.path)), c.text)
            << c.home << " " << c.path;
        EXPECT_EQ(Formatting::tildePath(QString::fromUtf8(c.path)), c.text);
    }
    // Names that are not UTF-8 still display.
    Formatting::setHomePathForTesting(QStringLiteral("/home/me"));
    // A byte that is not valid UTF-8 after the home prefix still yields a "~/" path.
    EXPECT_TRUE(Formatting::tildePath(std::string_view("/home/me/\xff.bin")).startsWith("~/"));
}

// A name is shown on one line whatever bytes it holds: control characters become visible
// signs, the rest is left as it is.
TEST_F(FormattingTest, DisplayNamesShowControlCharactersOnOneLine) {
    struct Case {
        std::string_view bytes;
        const char16_t* shown;
    } cases[] = {
        {"notes.txt", u"notes.txt"},
        {"line1\nline2.txt", u"line1\u23CEline2.txt"},
        {"dos\r\nend", u"dos\u23CE\u23CEend"},
        {"tab\tbed", u"tab\u21E5bed"},
        {"bell\x07", u"bell\uFFFD"},
        {std::string_view("nul\0byte", 8), u"nul\uFFFDbyte"},
        {"del\x7f", u"del\uFFFD"},
        {"\xc2\x85next line", u"\u23CEnext line"},   // U+0085
        {"\xe2\x80\xa8line sep", u"\u23CEline sep"}, // U+2028
        {"\xe2\x80\xa9para sep", u"\u23CEpara sep"}, // U+2029
        {"\xc2\x9b"
         "csi",
         u"\uFFFDcsi"},              // U+009B, another C1 control
        {"\xff.bin", u"\uFFFD.bin"}, // not UTF-8
        {"\xe6\x97\xa5\xe8\xae\xb0\n2026.md", u"\u65E5\u8BB0\u23CE"
                                              "2026.md"},
        {"smile \xf0\x9f\x98\x80.png", u"smile \U0001F600.png"}, // surrogates kept whole
        // Bidirectional controls would reorder what follows them: "live.txt" on screen.
        {"\xe2\x80\xae"
         "evil\xe2\x80\xac.txt",
         u"\uFFFDevil\uFFFD.txt"}, // U+202E, U+202C
        {"a\xe2\x80\xaa"
         "b\xe2\x80\xab"
         "c\xe2\x80\xad"
         "d",
         u"a\uFFFDb\uFFFDc\uFFFDd"}, // U+202A, U+202B, U+202D
        {"\xe2\x81\xa6x\xe2\x81\xa7y\xe2\x81\xa8z\xe2\x81\xa9", u"\uFFFDx\uFFFDy\uFFFDz\uFFFD"},
        {"l\xe2\x80\x8er\xe2\x80\x8f\xd8\x9c", u"l\uFFFDr\uFFFD\uFFFD"}, // U+200E/F, U+061C
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.txt", u"\u05E9\u05DC\u05D5\u05DD.txt"}, // Hebrew stays
        {"", u""},
    };
    // A fixed home makes every path in the loop start with "~/".
    Formatting::setHomePathForTesting(QStringLiteral("/home/me"));
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf16(c.shown);
        const QString shown = Formatting::displayName(c.bytes);
        EXPECT_EQ(shown, expected) << c.bytes;
        EXPECT_EQ(Formatting::displayName(QString::fromUtf8(c.bytes.data(), c.bytes.size())),
                  expected)
            << c.bytes;
        for (QChar ch : shown) {
            EXPECT_FALSE(ch.category() == QChar::Other_Control ||
                         ch.category() == QChar::Separator_Line ||
                         ch.category() == QChar::Separator_Paragraph)
                << c.bytes;
            const QChar::Direction d = ch.direction();
            EXPECT_FALSE(d == QChar::DirLRE || d == QChar::DirRLE || d == QChar::DirLRO ||
                         d == QChar::DirRLO || d == QChar::DirPDF || d == QChar::DirLRI ||
                         d == QChar::DirRLI || d == QChar::DirFSI || d == QChar::DirPDI ||
                         ch == QChar(0x200E) || ch == QChar(0x200F) || ch == QChar(0x061C))
                << c.bytes;
        }
        // Paths and the nodes of a tree show their names the same way.
        const std::string path = "/home/me/" + std::string(c.bytes);
        EXPECT_EQ(Formatting::tildePath(std::string_view(path)), "~/" + expected) << c.bytes;
        // FileNode is checked only for non-empty names.
        if (!c.bytes.empty()) {
            EXPECT_EQ(FileNode::make(path, c.bytes, false, 1)->displayName(), expected);
        }
    }
    Formatting::setHomePathForTesting(std::nullopt);
}

// With the override cleared by reset, the home path comes from the current platform layout.
TEST_F(FormattingTest, TildePathFollowsPlatformHome) {
    EXPECT_EQ(Formatting::homePath(), QString::fromStdString(PlatformLayout::current()->home));
}

// The value is the leading run before the first letter, and one space before the unit is dropped.
// Characters that are not letters, such as '%', stay with the value, and letters outside the BMP
// count as letters.
TEST_F(FormattingTest, SplitValueUnit) {
    struct Case {
        const char* text;
        const char* value;
        const char* unit;
    } cases[] = {
        {"1.5 MB", "1.5", "MB"},
        {"12 KB more", "12", "KB more"},
        {"1.5GB", "1.5", "GB"},
        {"123", "123", ""},
        {"MB", "", "MB"},
        {"5字节", "5", "字节"},
        {"", "", ""},
        {"42%", "42%", ""},
        {"7\U0001D400\U0001D401", "7", "\U0001D400\U0001D401"}, // letters outside the BMP
    };
    for (const auto& c : cases) {
        auto [value, unit] = Formatting::splitValueUnit(QString::fromUtf8(c.text));
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(unit, QString::fromUtf8(c.unit)) << c.text;
    }
    // The byte formatter's output splits cleanly: 1500000 gives unit "MB".
    EXPECT_EQ(Formatting::splitValueUnit(Formatting::bytes(1500000)).second, "MB");
}

// Seconds are rounded first, so 59.5 becomes 60 and shows as "1m". Zero seconds are dropped. At an
// hour or more, seconds are dropped (3601 gives "1h"). Hours are never carried into days (90061
// gives "25h 1m"). Negative and NaN show "0s".
TEST_F(FormattingTest, ShortDuration) {
    struct Case {
        const char* locale;
        double seconds;
        const char* text;
    } cases[] = {
        {"en", 0, "0s"},
        {"en", 59.4, "59s"},
        {"en", 59.5, "1m"}, // rounds to 60: minutes and seconds, zero seconds dropped
        {"en", 61, "1m 1s"},
        {"en", 3599, "59m 59s"},
        {"en", 3600, "1h"},
        {"en", 3601, "1h"},
        {"en", 3660, "1h 1m"},
        {"en", 90061, "25h 1m"},
        {"en", -5, "0s"},
        {"en", NAN, "0s"},
        {"zh-Hans", 65, "1分钟5秒"},
        {"zh-Hant", 3660, "1小時1分鐘"},
    };
    for (const auto& c : cases) {
        Formatting::syncLocale(QString::fromLatin1(c.locale));
        EXPECT_EQ(Formatting::shortDuration(c.seconds), QString::fromUtf8(c.text))
            << c.locale << " " << c.seconds;
    }
}

// One fixed instant, 2024-01-05 15:04 UTC, is formatted under each synced locale as a full date
// and as a short day.
TEST_F(FormattingTest, DatesFollowSyncedLocale) {
    const QTimeZone utc = QTimeZone::utc();
    const Date d = at(2024, 1, 5, 15, 4, 0, utc);
    struct Case {
        const char* locale;
        const char* date;
        const char* day;
    } cases[] = {
        {"en", "Jan 5, 2024 3:04 PM", "1/5/24"},
        {"zh-Hans", "2024年1月5日 15:04", "2024/1/5"},
        {"zh-Hant", "2024年1月5日 下午3:04", "2024/1/5"},
    };
    for (const auto& c : cases) {
        Formatting::syncLocale(QString::fromLatin1(c.locale));
        EXPECT_EQ(Formatting::date(d, utc), QString::fromUtf8(c.date)) << c.locale;
        EXPECT_EQ(Formatting::day(d, utc), QString::fromUtf8(c.day)) << c.locale;
    }
}

// The interface is set to zh-Hans so texts come out as their source keys; the en locale gives the
// month/day form such as "3/3". The zone is UTC+8.
TEST_F(FormattingTest, RelativeTimeBoundaries) {
    L10nOverride::set(QStringLiteral("zh-Hans")); // the source texts
    Formatting::syncLocale(QStringLiteral("en"));
    const QTimeZone zone(8 * 3600);
    auto t = [&](int mo, int d, int h, int mi, int s = 0) {
        return at(2024, mo, d, h, mi, s, zone);
    };
    using namespace std::chrono;
    struct Case {
        const char* what;
        Date d;
        Date now;
        const char* text;
    } cases[] = {
        {"59 s ago", t(3, 10, 18, 0) - seconds(59), t(3, 10, 18, 0), "刚刚"},
        {"in the future", t(3, 11, 18, 0), t(3, 10, 18, 0), "刚刚"},
        {"61 s ago", t(3, 10, 18, 0) - seconds(61), t(3, 10, 18, 0), "1 分钟前"},
        {"3599 s ago", t(3, 10, 18, 0) - seconds(3599), t(3, 10, 18, 0), "59 分钟前"},
        {"yesterday, under an hour", t(3, 9, 23, 45), t(3, 10, 0, 30), "45 分钟前"},
        {"3600 s ago", t(3, 10, 17, 0), t(3, 10, 18, 0), "1 小时前"},
        {"5 h earlier today", t(3, 10, 13, 0), t(3, 10, 18, 0), "5 小时前"},
        {"just after midnight today", t(3, 10, 0, 30), t(3, 10, 18, 0), "17 小时前"},
        {"yesterday evening", t(3, 9, 22, 5), t(3, 10, 0, 30), "昨天 22:05"},
        {"yesterday morning", t(3, 9, 0, 1), t(3, 10, 23, 59), "昨天 00:01"},
        {"two dates back, one whole day", t(3, 8, 23, 0), t(3, 10, 18, 0), "2 天前"},
        {"5 days 23 h", t(3, 4, 18, 1), t(3, 10, 18, 0), "5 天前"},
        {"6 whole days", t(3, 4, 18, 0), t(3, 10, 18, 0), "6 天前"},
        {"6 days 23 h", t(3, 3, 19, 0), t(3, 10, 18, 0), "6 天前"},
        {"7 whole days", t(3, 3, 18, 0), t(3, 10, 18, 0), "3/3"},
        {"last year", at(2023, 12, 25, 9, 0, 0, zone), t(3, 10, 18, 0), "12/25"},
        {"centuries ago", at(1700, 6, 1, 9, 0, 0, zone), at(2200, 1, 1, 0, 0, 0, zone), "6/1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatting::relativeTime(c.d, c.now, zone), QString::fromUtf8(c.text)) << c.what;
}

// Berlin lost an hour on 31 March 2024, so calendar days in the zone, not 24-hour spans, decide
// both the seven-day switch and "yesterday". The test is skipped without time-zone data.
TEST_F(FormattingTest, RelativeTimeCountsCalendarDaysAcrossDaylightSaving) {
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        GTEST_SKIP() << "no time-zone data for Europe/Berlin";
    L10nOverride::set(QStringLiteral("zh-Hans"));
    Formatting::syncLocale(QStringLiteral("en"));
    // Clocks went forward on 31 March 2024: seven calendar days are 6 days 23 hours.
    const Date now = at(2024, 4, 1, 12, 0, 0, berlin);
    EXPECT_EQ(Formatting::relativeTime(at(2024, 3, 25, 12, 0, 0, berlin), now, berlin), "3/25");
    // 23 hours across the change, still yesterday by the calendar.
    EXPECT_EQ(Formatting::relativeTime(at(2024, 3, 30, 12, 0, 0, berlin),
                                       at(2024, 3, 31, 12, 0, 0, berlin), berlin),
              "昨天 12:00");
}

// A process started with the environment's language: what it shows, one text a line, while it
// follows the system as the application does at launch.
int formatTextsChild() {
    const QTimeZone utc = QTimeZone::utc();
    const Date d = at(2024, 1, 5, 15, 4, 0, utc);
    QStringList lines;
    for (int pass = 0; pass < 2; ++pass) { // as the process starts, then as the launch sets it
        if (pass == 1) {
            L10nOverride::followSystem();
            Formatting::syncLocale(std::nullopt);
        }
        lines << L("刚刚") << Formatting::date(d, utc) << Formatting::day(d, utc)
              << Formatting::bytes(0) << Formatting::bytes(1500000)
              << Formatting::relativeTime(d, at(2024, 3, 10, 12, 0, 0, utc), utc);
    }
    lines << QLocale().name().section(u'_', 0, 0);
    std::fputs(lines.join(u'\n').toUtf8().constData(), stdout);
    return 0;
}
// Registers this function as the "format-texts" child role; textsUnder starts the binary with the
// matching argument.
const bool formatTextsRole = test::registerChildRole("format-texts", &formatTextsChild);

QStringList textsUnder(const QString& lang) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables take precedence over LANG, so they are removed to let LANG alone decide.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString(test::childRoleArgument("format-texts"))});
    // A timeout or a non-zero exit gives an empty list, which fails the size check with the
    // language named.
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return {};
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
}

// Dates, byte counts and Qt's own texts speak the interface's language: the system's locale
// when it speaks that language too, else the interface's, never a third.
TEST(FormattingLanguageTest, TextsFollowTheLanguageTheInterfaceShows) {
    // Languages without a catalogue fall back to the Simplified Chinese interface and its
    // conventions. When the system language has one, the system's own regional conventions apply,
    // as en_GB's "05/01/2024" shows.
    struct Case {
        const char* lang;
        const char* justNow; // the interface language
        const char* date;
        const char* day;
        const char* zero;
        const char* mega;
        const char* monthDay;
        const char* qtLanguage;
    } cases[] = {
        // No catalogue for the system's language: the Simplified Chinese interface, throughout.
        {"C.UTF-8", "刚刚", "2024年1月5日 15:04", "2024/1/5", "0 字节", "1.5 MB", "1/5", "zh"},
        {"de_DE.UTF-8", "刚刚", "2024年1月5日 15:04", "2024/1/5", "0 字节", "1.5 MB", "1/5", "zh"},
        // The system and the interface agree: the system's own conventions.
        {"en_US.UTF-8", "just now", "Jan 5, 2024 3:04 PM", "1/5/24", "0 bytes", "1.5 MB", "1/5",
         "en"},
        {"en_GB.UTF-8", "just now", "5 Jan 2024 15:04", "05/01/2024", "0 bytes", "1.5 MB", "05/01",
         "en"},
        {"zh_TW.UTF-8", "剛剛", "2024年1月5日 下午3:04", "2024/1/5", "0 位元組", "1.5 MB", "1/5",
         "zh"},
    };
    for (const auto& c : cases) {
        const QStringList texts = textsUnder(QString::fromLatin1(c.lang));
        // 13 is six texts for each pass plus the Qt language line.
        ASSERT_EQ(texts.size(), 13) << c.lang << " " << texts.join(" | ").toStdString();
        const QStringList expected = {QString::fromUtf8(c.justNow), QString::fromUtf8(c.date),
                                      QString::fromUtf8(c.day),     QString::fromUtf8(c.zero),
                                      QString::fromUtf8(c.mega),    QString::fromUtf8(c.monthDay)};
        EXPECT_EQ(texts.mid(0, 6), expected) << c.lang; // at start
        EXPECT_EQ(texts.mid(6, 6), expected) << c.lang; // after the launch applied it
        EXPECT_EQ(texts[12], QString::fromLatin1(c.qtLanguage)) << c.lang;
    }
}

// The relative time follows the interface language alone: the locale is left at the system's here,
// yet English and Traditional Chinese texts appear as the interface language changes.
TEST_F(FormattingTest, RelativeTimeSpeaksTheInterfaceLanguage) {
    L10nOverride::set(QStringLiteral("en"));
    const QTimeZone zone = QTimeZone::utc();
    const Date now = at(2024, 3, 10, 18, 0, 0, zone);
    EXPECT_EQ(Formatting::relativeTime(now, now, zone), "just now");
    EXPECT_EQ(Formatting::relativeTime(at(2024, 3, 10, 13, 0, 0, zone), now, zone), "5 hr ago");
    L10nOverride::set(QStringLiteral("zh-Hant"));
    EXPECT_EQ(Formatting::relativeTime(at(2024, 3, 10, 17, 30, 0, zone), now, zone),
              QString::fromUtf8("30 分鐘前"));
}

} // namespace
} // namespace sorvek
