#include "Utilities/FuzzyMatch.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sorvek {
namespace {

using FuzzyMatch::Pattern;

TEST(FuzzyMatchTest, Scores) {
    struct Case {
        const char* query;
        std::string name; // raw bytes
        std::optional<double> score;
    } cases[] = {
        {"Foo", "foo", 1000},
        {"foo", "FOO", 1000},
        {"foo", "foobar.txt", 795},
        {"bar", "foobar", 591},
        {"fb", "foo-bar", 322.5},  // two word starts, run 1, one gap, first at 0, length 7
        {"ac", "abc_c", 311.5},    // greedy: takes the c at 2, not the one after "_"
        {"文档", "我的文档", 594}, // substring at 2 of 4 scalars
        {"doc", "我的doc", 593.5}, // ASCII query, other name
        {"ÄPFEL", "äpfel.txt", 795.5},
        {"k", "\u212A", 1000},                // Kelvin sign lower-cases to an ASCII k
        {"istanbul", "\u0130stanbul", 345.5}, // İ lower-cases to i + U+0307
        {"ab",
         "a\xff"
         "b",
         312.5}, // an invalid byte becomes one U+FFFD
        {"\uFFFD", "\xc3", 1000},
        {"ba", "abc", std::nullopt},
        {"abcd", "abc", std::nullopt},
        {"doc", "文档", std::nullopt},
        {"文", "doc", std::nullopt},
        {"", "anything", std::nullopt},
        {" \t\u00A0\u3000", "anything", std::nullopt},
        {" foo\t", "foo", 1000}, // spaces and tabs trimmed ...
        {"\u3000foo\u00A0", "foo", 1000},
        {"foo\n", "foo", std::nullopt},      // ... line breaks are not
        {"e\u0301", "\u00E9", std::nullopt}, // no normalisation, either way
        {"\u00E9", "e\u0301", std::nullopt},
    };
    for (const auto& c : cases) {
        Pattern pattern(QString::fromUtf8(c.query));
        EXPECT_EQ(pattern.score(std::string_view(c.name)), c.score) << c.query << " / " << c.name;
        EXPECT_EQ(pattern.score(QString::fromUtf8(c.name.data(), qsizetype(c.name.size()))),
                  c.score)
            << c.query << " / " << c.name << " as text";
    }
}

TEST(FuzzyMatchTest, LongNamesStillScoreAtLeastOne) {
    std::string late = std::string(3000, 'x') + "needle";
    std::string scattered = "n" + std::string(3000, 'x') + "eedle";
    Pattern pattern(QStringLiteral("needle"));
    EXPECT_EQ(pattern.score(late), 1);
    EXPECT_EQ(pattern.score(scattered), 1);
    EXPECT_EQ(pattern.score(std::string(3000, 'x')), std::nullopt);
}

TEST(FuzzyMatchTest, PatternKeepsLowercasedScalars) {
    Pattern ascii(QStringLiteral("  ReadMe "));
    EXPECT_EQ(ascii.scalars(), (std::vector<char32_t>{'r', 'e', 'a', 'd', 'm', 'e'}));
    EXPECT_TRUE(ascii.isASCII());
    Pattern other(QStringLiteral("Ä😀"));
    EXPECT_EQ(other.scalars(), (std::vector<char32_t>{0xE4, 0x1F600}));
    EXPECT_FALSE(other.isASCII());
    EXPECT_TRUE(Pattern(QStringLiteral(" ")).isEmpty());
    EXPECT_TRUE(Pattern(QString()).isASCII());
}

// Names are lower-cased one scalar at a time; that must agree with Qt's full lower-casing.
TEST(FuzzyMatchTest, LowercasingAgreesWithFullUnicodeLowercasing) {
    std::vector<char32_t> ours;
    for (char32_t c = 0; c < 0x110000; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF) // surrogates; a leading BOM is dropped
            continue;
        ours.clear();
        FuzzyMatch::appendLowercased(c, ours);
        const QList<uint> full = QString::fromUcs4(&c, 1).toLower().toUcs4();
        ASSERT_EQ(std::vector<char32_t>(full.begin(), full.end()), ours) << std::hex << uint32_t(c);
    }
}

} // namespace
} // namespace sorvek
