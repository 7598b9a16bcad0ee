/*
 * Checks the CommandLine parser against tables of argument lists and the values each list should
 * yield. Each case in ModesAndTheirArguments builds its expected CommandLine from a default one
 * plus the fields that case sets, so any field a case leaves alone must stay at its default. Other
 * tests cover launchArguments, the strict whole and decimal number readers, and the localisation
 * diagnostics dump. The diagnostics test sets an en override for its expected lines and clears
 * that override itself.
 */
#include "CommandLine.h"
#include "Utilities/L10n.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace sorvek {

// Lives in namespace sorvek so GoogleTest finds it by argument-dependent lookup and prints a
// failing CommandLine field by field instead of as raw bytes; empty optionals print as (none).
void PrintTo(const CommandLine& c, std::ostream* os) {
    *os << "{" << CommandLine::flag(c.mode)
        << " locale=" << (c.locale ? *c.locale : std::string("(none)")) << " dark=" << c.dark
        << " path=" << c.path << " output=" << c.output << " concurrency="
        << (c.concurrency ? std::to_string(*c.concurrency) : std::string("(none)"))
        << " bulk=" << c.usesBulkMetadata << " paths=[";
    // Each path is followed by a comma, so an empty list prints as [] and a single path a.txt
    // prints as [a.txt,].
    for (const auto& p : c.paths)
        *os << p << ",";
    *os << "] progress=" << c.progress << " step=" << c.step << " expanded=" << c.expanded
        << " protectedOnly=" << c.protectedOnly << "}";
}

namespace {

using Mode = CommandLine::Mode;
// Passed to parse as the working directory; the scan and self-test cases expect it as their folder
// whenever no folder argument is given.
const std::string kCwd = "/work/here";

CommandLine parse(std::vector<std::string> args) {
    // Puts a program path in front, so each case lists only the arguments that follow the
    // program's own path.
    args.insert(args.begin(), "/usr/bin/sorvek");
    return CommandLine::parse(args, kCwd);
}

// A default CommandLine with only the mode set; every other field keeps its default, which is what
// most cases expect for options they do not mention.
CommandLine expect(Mode mode) {
    CommandLine c;
    c.mode = mode;
    return c;
}

// Expectation for a render mode: the output file and the dark flag, with dark false unless a case
// asks for it.
CommandLine render(Mode mode, std::string output, bool dark = false) {
    CommandLine c = expect(mode);
    c.output = std::move(output);
    c.dark = dark;
    return c;
}

// Table-driven: each case pairs an argument list with the full CommandLine it must parse to,
// compared with operator==.
TEST(CommandLineTest, ModesAndTheirArguments) {
    struct Case {
        std::vector<std::string> args;
        CommandLine expected;
    };
    // Self-test expectation: folder, optional concurrency and bulk metadata, which the cases
    // expect to be on unless --foundation-metadata appears anywhere in the list.
    auto selfTest = [](std::string path, std::optional<int64_t> n, bool bulk) {
        CommandLine c = expect(Mode::selfTest);
        c.path = std::move(path);
        c.concurrency = n;
        c.usesBulkMetadata = bulk;
        return c;
    };
    auto withLocale = [](CommandLine c, std::string locale) {
        c.locale = std::move(locale);
        return c;
    };
    // Onboarding expectation; the cases expect step 0 when the argument after the flag is missing
    // or is not a whole number, e.g. x or intro.png.
    auto onboarding = [](int64_t step, std::string output, bool dark = false) {
        CommandLine c = render(Mode::renderOnboarding, std::move(output), dark);
        c.step = step;
        return c;
    };
    // The cases expect progress 0 unless a second non-option follows the output and reads as a
    // decimal: wipe.png 1e-1 gives 0.1, while wipe.png half gives 0.
    auto screenWipe = [](std::string output, double progress) {
        CommandLine c = render(Mode::renderScreenWipe, std::move(output));
        c.progress = progress;
        return c;
    };
    // Preview expects the later non-options in command-line order, with options such as --dark
    // skipped between them.
    auto preview = [](std::vector<std::string> paths) {
        CommandLine c = expect(Mode::previewSmoke);
        c.paths = std::move(paths);
        return c;
    };
    auto scanMode = [](Mode mode, std::string path, std::string output = {}) {
        CommandLine c = expect(mode);
        c.path = std::move(path);
        c.output = std::move(output);
        return c;
    };
    // Sets the --expanded and --protected-only expectations; both stay false in every other case.
    auto withFlags = [](CommandLine c, bool expanded, bool protectedOnly) {
        c.expanded = expanded;
        c.protectedOnly = protectedOnly;
        return c;
    };

    // Notable expectations: flags match only exactly, so -selftest or --SELFTEST leave the
    // application mode. --locale takes the next argument even when it is an option, so a following
    // --dark becomes the locale and no longer sets dark. Some renders ignore --dark (browser,
    // settings, tooltip, reminder), while dark-success is always dark. When several mode flags
    // appear, a fixed priority picks the mode, e.g. --selftest beats --render-menubar and
    // --render-dashboard-real beats --render-dashboard.
    const Case cases[] = {
        {{}, expect(Mode::application)},
        {{"/some/folder"}, expect(Mode::application)},
        {{"-selftest", "--SELFTEST", "--selftest=1"}, expect(Mode::application)}, // exact only
        // "--locale": the next argument whatever it is; nothing when it is last.
        {{"--locale"}, expect(Mode::application)},
        {{"--dark", "--locale"}, expect(Mode::application)},
        {{"--locale", "zh-Hant", "--locale", "en"},
         withLocale(expect(Mode::application), "zh-Hant")},
        {{"--locale", "--dark", "--render-newscan"},
         withLocale(render(Mode::renderNewScan, "newscan.png", true), "--dark")},
        // Renders that take the next argument unless it is an option.
        {{"--render-newscan", "--dark"}, render(Mode::renderNewScan, "newscan.png", true)},
        {{"--render-scan", "s.png"}, render(Mode::renderScanning, "s.png")},
        {{"--render-cleanup"}, render(Mode::renderCleanup, "cleanup.png")},
        {{"--dark", "--render-success", "ok.png"}, render(Mode::renderSuccess, "ok.png", true)},
        {{"--render-dashboard", "--dark", "dash.png"},
         render(Mode::renderDashboard, "dashboard.png", true)},
        {{"--render-search"}, render(Mode::renderSearch, "search.png")},
        {{"--render-browser", "--dark"}, render(Mode::renderBrowser, "browser.png")}, // no dark
        {{"--render-menubar", "m.png"}, render(Mode::renderMenuBar, "m.png")},
        {{"--render-incomplete", "--protected-only", "--dark"},
         withFlags(render(Mode::renderIncomplete, "incomplete.png", true), false, true)},
        // An option is never taken for an output, a folder or a count.
        {{"--render-settings", "--dark"}, render(Mode::renderSettings, "settings.png")},
        {{"--render-tooltip", "--dark"}, render(Mode::renderTooltip, "tooltip.png")},
        {{"--render-tooltip", "--locale", "en"},
         withLocale(render(Mode::renderTooltip, "tooltip.png"), "en")},
        {{"--render-dark-success", "--locale", "en"},
         withLocale(render(Mode::renderDarkSuccess, "dark-success.png", true), "en")},
        {{"--render-onboarding", "--5", "--x"}, onboarding(0, "onboarding.png")},
        {{"--render-settings"}, render(Mode::renderSettings, "settings.png")},
        {{"--render-reminder", "r.png", "--dark"}, render(Mode::renderReminder, "r.png")},
        {{"--render-tooltip"}, render(Mode::renderTooltip, "tooltip.png")},
        {{"--render-dark-success"}, render(Mode::renderDarkSuccess, "dark-success.png", true)},
        // Onboarding: the step right after the flag, the output two places after it.
        {{"--render-onboarding"}, onboarding(0, "onboarding.png")},
        {{"--render-onboarding", "2"}, onboarding(2, "onboarding.png")},
        {{"--render-onboarding", "intro.png"}, onboarding(0, "onboarding.png")},
        {{"--render-onboarding", "2", "intro.png"}, onboarding(2, "intro.png")},
        {{"--render-onboarding", "x", "intro.png"}, onboarding(0, "intro.png")},
        {{"--render-onboarding", "3", "--dark"}, onboarding(3, "onboarding.png", true)},
        // Screen wipe: the first later non-option is always the output.
        {{"--render-screenwipe"}, screenWipe("screenwipe.png", 0)},
        {{"--render-screenwipe", "0.5"}, screenWipe("0.5", 0)},
        {{"--render-screenwipe", "wipe.png", "0.5"}, screenWipe("wipe.png", 0.5)},
        {{"--render-screenwipe", "--dark", "wipe.png", "1e-1"}, screenWipe("wipe.png", 0.1)},
        {{"--render-screenwipe", "wipe.png", "half"}, screenWipe("wipe.png", 0)},
        {{"--smoke-screenwipe", "x"}, expect(Mode::screenWipeSmoke)},
        // Capacity gap: the first later non-option.
        {{"--render-capacity-gap", "--expanded", "gap.png"},
         withFlags(render(Mode::renderCapacityGap, "gap.png"), true, false)},
        {{"--render-capacity-gap", "--dark"},
         render(Mode::renderCapacityGap, "capacity-gap.png", true)},
        // Self-checks and real scans.
        {{"--selftest"}, selfTest(kCwd, std::nullopt, true)},
        {{"--selftest", "/data", "8"}, selfTest("/data", 8, true)},
        {{"--selftest", "/data", "eight"}, selfTest("/data", std::nullopt, true)},
        {{"--selftest", "--foundation-metadata"}, selfTest(kCwd, std::nullopt, false)},
        {{"--selftest", "--dark", "8"}, selfTest(kCwd, std::nullopt, true)},
        {{"--selftest", "/data", "--8"}, selfTest("/data", std::nullopt, true)},
        {{"--foundation-metadata", "--selftest", "/data", "-4"}, selfTest("/data", -4, false)},
        {{"--selftest", "--locale", "en"},
         withLocale(selfTest(kCwd, std::nullopt, true), "en")},
        {{"--cleanup-scan", "--locale", "en"},
         withLocale(scanMode(Mode::cleanupScan, kCwd), "en")},
        {{"--cleanup-scan"}, scanMode(Mode::cleanupScan, kCwd)},
        {{"--cleanup-scan", "/d"}, scanMode(Mode::cleanupScan, "/d")},
        {{"--render-dashboard-real"},
         scanMode(Mode::renderDashboardScan, kCwd, "dashboard-real.png")},
        {{"--render-dashboard-real", "/d", "--x"},
         scanMode(Mode::renderDashboardScan, "/d", "dashboard-real.png")},
        {{"--render-dashboard-real", "--dark", "out.png"},
         scanMode(Mode::renderDashboardScan, kCwd, "out.png")},
        // Preview smoke: every later non-option, possibly too few.
        {{"--smoke-preview"}, preview({})},
        {{"--smoke-preview", "a.txt"}, preview({"a.txt"})},
        {{"--smoke-preview", "a", "--dark", "b"}, preview({"a", "b"})},
        // The fixed order decides, not the command line's.
        {{"--render-menubar", "--selftest"}, selfTest(kCwd, std::nullopt, true)},
        {{"--i18n-check", "--render-search"}, render(Mode::renderSearch, "search.png")},
        {{"--render-dashboard", "--render-dashboard-real"},
         scanMode(Mode::renderDashboardScan, kCwd, "dashboard-real.png")},
        {{"--i18n-check"}, expect(Mode::i18nCheck)},
        {{"--i18n-check", "--locale", "en"}, withLocale(expect(Mode::i18nCheck), "en")},
    };
    // Joins the arguments with spaces so a failure message names the case that broke.
    for (const auto& c : cases) {
        std::string args;
        for (const auto& a : c.args)
            args += a + " ";
        EXPECT_EQ(parse(c.args), c.expected) << args;
    }
}

// launchArguments removes --locale together with the argument after it, or just the flag when it
// comes last, and keeps everything else in order. The last case shows the first element is kept
// even when it reads --locale.
TEST(CommandLineTest, LaunchArgumentsLeaveOutTheLocaleAndItsValue) {
    struct Case {
        QStringList in, out;
    } cases[] = {
        {{"sorvek", "--locale", "en"}, {"sorvek"}},
        {{"sorvek", "--locale", "en", "/data"}, {"sorvek", "/data"}},
        {{"sorvek", "/data", "--locale"}, {"sorvek", "/data"}},
        {{"sorvek", "en", "--dark"}, {"sorvek", "en", "--dark"}},
        {{"--locale", "x"}, {"--locale", "x"}}, // the program's own path is never dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::launchArguments(c.in), c.out) << c.in.join(' ').toStdString();
}

// wholeNumber accepts only an optional sign followed by decimal digits filling the whole text:
// leading zeros are fine, while spaces, hex, a fraction or a value one past INT64_MAX give
// nullopt.
TEST(CommandLineTest, WholeNumbers) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-3", -3},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1.0", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"--dark", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::wholeNumber(c.text), c.value) << c.text;
}

// decimalNumber needs the whole text to be a number, allowing a bare leading or trailing dot and
// an exponent. Exact comparison works here because 1e-1 and the literal 0.1 round to the same
// double.
TEST(CommandLineTest, DecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.5", 0.5},
        {"1", 1.0},
        {"-2.25", -2.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e-1", 0.1},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"half", std::nullopt},
        {"0.5x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::decimalNumber(c.text), c.value) << c.text;
}

TEST(CommandLineTest, LocalisationDiagnostics) {
    // The override is cleared again before any assertion runs, so an early return from ASSERT_EQ
    // cannot leave English forced on later tests.
    L10nOverride::set(QStringLiteral("en"));
    const QStringList lines = CommandLine::localisationDiagnostics();
    L10nOverride::followSystem();

    // 34 lines in all: nine header lines in three groups of three, starting at 0, 3 and 6. They
    // are followed by five sections of five lines each, whose titles sit at 9, 14, 19, 24 and 29.
    ASSERT_EQ(lines.size(), 3 * 3 + 5 * 5);
    // Only prefixes are checked here, because the bundle path and the list of localisations depend
    // on the machine running the test.
    EXPECT_TRUE(lines[0].startsWith("Bundle.main = /")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(R"(Bundle.main.localizations = ["en", )"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(R"(Bundle.main.preferredLocalizations = [")"));
    EXPECT_EQ(lines[3], "Bundle.module = :/i18n");
    EXPECT_EQ(lines[6], "Bundle.appLocale = :/i18n");
    EXPECT_EQ(lines[9], "--- NSLocalizedString via Bundle.main ---");
    EXPECT_EQ(lines[14], "--- via Bundle.module ---");
    EXPECT_EQ(lines[19], QString::fromUtf8("--- via Bundle.appLocale (生产路径) ---"));
    // Only L() follows the "--locale" override.
    EXPECT_EQ(lines[24], QString::fromUtf8("--- L() 实际效果 ---"));
    // Under the L() section each line pairs a source string with its translation, which is English
    // here because of the override.
    EXPECT_EQ(lines[25], QString::fromUtf8("  欢迎使用 Sorvek -> Welcome to Sorvek"));
    EXPECT_EQ(lines[26], QString::fromUtf8("  继续 -> Continue"));
    EXPECT_EQ(lines[29], "--- String(localized: ...) default lookup ---");
    // The default lookup does not follow the override, so its expected text is computed at run
    // time with AppLocale::localizedString rather than written out.
    EXPECT_EQ(lines[30], QString::fromUtf8("  欢迎使用 Sorvek -> ") +
                             AppLocale::localizedString(QString::fromUtf8("欢迎使用 Sorvek")));
}

} // namespace
} // namespace sorvek
