/*
 * Checks the update checker's pure helpers against tables of cases: which appcast JSON decodes,
 * how dotted version strings compare, and which release notes are picked for a language. Decoding
 * succeeds only when "version" and "url" are strings; unknown keys are ignored, and "notes" and
 * "notes_i18n" may be absent or null but otherwise must be a string and an object of strings. The
 * notes test forces the interface language with L10nOverride and hands it back to the system at
 * its end.
 */
#include "UpdateChecker.h"

#include "Utilities/L10n.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

TEST(UpdateCheckerTest, DecodesAppcastsStrictly) {
    struct Case {
        const char* json;
        bool readable;
    } cases[] = {
        {R"({"version":"1.2.0","url":"https://x/a.tar"})", true},
        {R"({"version":"1.2.0","url":"https://x/a.tar","extra":[1,2]})", true},
        {R"({"version":"1.2.0","url":"https://x/a.tar","notes":null,"notes_i18n":null})", true},
        {R"({"version":"1.2.0","url":"https://x/a.tar","notes_i18n":{}})", true},
        {R"({"url":"https://x/a.tar"})", false},
        {R"({"version":"1.2.0"})", false},
        {R"({"version":1.2,"url":"https://x/a.tar"})", false},
        {R"({"version":"1.2","url":null})", false},
        {R"({"version":"1.2","url":"https://x","notes":5})", false},
        {R"({"version":"1.2","url":"https://x","notes_i18n":{"en":1}})", false},
        {R"({"version":"1.2","url":"https://x","notes_i18n":["en"]})", false},
        {R"(["version","url"])", false},
        {R"({"version":"1.2","url":"https://x")", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateChecker::decodeAppcast(c.json).has_value(), c.readable) << c.json;

    auto full = UpdateChecker::decodeAppcast(
        R"({"version":"2.0","url":"https://u/p.tar","notes":"n","notes_i18n":{"en":"e","zh":"z"}})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->version, "2.0");
    EXPECT_EQ(full->url, "https://u/p.tar");
    EXPECT_EQ(full->notes, "n");
    ASSERT_TRUE(full->notesI18N);
    EXPECT_EQ(full->notesI18N->value("zh"), "z");
}

// `newer` means `a` is strictly newer than `b`: "1.2" against "1.2.0" is false both ways, so
// missing trailing parts act as 0, and parts compare as numbers, so "1.10" beats "1.9".
TEST(UpdateCheckerTest, ComparesVersions) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},
        {"1.2.3-beta", "1.2.2", false},
        {"1.2.3-beta", "1.2.0", false},
        {"1.2.1", "1.2.3-beta", true},
        {"2", "1.99.99", true},
        {"1..2", "1.1", true},
        {"", "0", false},
        {"0.0.1", "", true},
        {"+2", "1", true},
        {"-1", "0", false},
        {"1.a", "1.0", false},
        {"1. 2", "1.0", false},
        {"99999999999999999999", "1", false}, // out of range counts as 0
        {"1.0.0.1", "1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateChecker::isNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST(UpdateCheckerTest, PicksReleaseNotesByLanguage) {
    using Map = QMap<QString, QString>;
    struct Case {
        std::optional<QString> notes;
        std::optional<Map> i18n;
        const char* language;
        const char* expected;
    } cases[] = {
        {"default", Map{{"zh-Hant", "hant"}, {"zh", "zh"}}, "zh-Hant", "hant"},
        {"default", Map{{"zh", "zh"}}, "zh-Hant", "zh"},
        {"default", Map{{"en", "en"}}, "zh-Hant", "default"},
        {"default", Map{}, "en", "default"},
        {std::nullopt, std::nullopt, "en", "包含改进与修复。"},
        {std::nullopt, Map{{"zh", "zh"}}, "", "zh"}, // no language: zh-Hans
    };
    // Forced here so that the case with no language and the built-in text when both notes are
    // absent do not depend on the machine's locale.
    L10nOverride::set("zh-Hans");
    for (const Case& c : cases) {
        // Per the table, lookup goes: the exact language key, then "zh" for "zh-Hant", then
        // `notes`, then the built-in text.
        UpdateChecker::Appcast a{"1", "https://x", c.notes, c.i18n};
        EXPECT_EQ(UpdateChecker::pickNotes(a, c.language), c.expected) << c.language;
    }

    // The notes follow the language the interface is forced to.
    UpdateChecker::Appcast a{"1", "https://x", "默认",
                             QMap<QString, QString>{{"zh", "中文"}, {"en", "English"}}};
    L10nOverride::set("zh-Hant");
    EXPECT_EQ(UpdateChecker::notesLanguage(), "zh-Hant");
    // No "zh-Hant" key, so the "zh" entry wins over the default notes.
    EXPECT_EQ(UpdateChecker::pickNotes(a), "中文");
    L10nOverride::set("en");
    EXPECT_EQ(UpdateChecker::pickNotes(a), "English");
    L10nOverride::set("zh-Hans");
    EXPECT_EQ(UpdateChecker::notesLanguage(), "zh-Hans");
    // Leaves later tests with the system's language rather than the last forced one.
    L10nOverride::followSystem();
}

} // namespace
} // namespace sorvek
