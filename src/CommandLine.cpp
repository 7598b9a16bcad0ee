/*
 * Parses the program's arguments into a CommandLine value. The first kModes flag present picks the
 * mode, and the words after that flag fill that mode's path, output file, count, step or progress,
 * with a default file name where none is given. parse reads the vector through the local Arguments
 * reader, with wholeNumber and decimalNumber as strict number parsers. launchArguments removes the
 * --locale pair, and localisationDiagnostics reports the catalogue places and how four sample keys
 * resolve.
 */
#include "CommandLine.h"

#include "Utilities/L10n.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace sorvek {

namespace {

using Mode = CommandLine::Mode;

struct ModeFlag {
    Mode mode;
    const char* flag;
};

// Matching is exact, but when several mode flags are given the earliest entry here wins, e.g.
// "--render-dashboard-real" over "--render-dashboard", whatever their order on the command line.
constexpr ModeFlag kModes[] = {
    {Mode::selfTest, "--selftest"},
    {Mode::cleanupScan, "--cleanup-scan"},
    {Mode::renderNewScan, "--render-newscan"},
    {Mode::renderScanning, "--render-scan"},
    {Mode::renderCleanup, "--render-cleanup"},
    {Mode::renderSuccess, "--render-success"},
    {Mode::renderSettings, "--render-settings"},
    {Mode::renderReminder, "--render-reminder"},
    {Mode::previewSmoke, "--smoke-preview"},
    {Mode::renderScreenWipe, "--render-screenwipe"},
    {Mode::screenWipeSmoke, "--smoke-screenwipe"},
    {Mode::renderOnboarding, "--render-onboarding"},
    {Mode::renderDarkSuccess, "--render-dark-success"},
    {Mode::renderTooltip, "--render-tooltip"},
    {Mode::renderDashboardScan, "--render-dashboard-real"},
    {Mode::renderDashboard, "--render-dashboard"},
    {Mode::renderCapacityGap, "--render-capacity-gap"},
    {Mode::renderSearch, "--render-search"},
    {Mode::renderBrowser, "--render-browser"},
    {Mode::renderIncomplete, "--render-incomplete"},
    {Mode::renderMenuBar, "--render-menubar"},
    {Mode::i18nCheck, "--i18n-check"},
};

// rfind at position 0 tests only the start, so "--" alone is an option while "-x" is not.
bool isOption(const std::string& argument) {
    return argument.rfind("--", 0) == 0;
}

// Reads the arguments that follow one flag.
class Arguments {
public:
    // Keeps a reference, so the vector must outlive the reader; parse uses both within one call.
    Arguments(const std::vector<std::string>& all) : all_(all) {}

    // The index of the flag's first occurrence after the program path.
    std::optional<size_t> find(std::string_view flag) const {
        // Index 0 is the program path and is skipped; a repeated flag answers its first
        // occurrence.
        for (size_t i = 1; i < all_.size(); ++i)
            if (all_[i] == flag)
                return i;
        return std::nullopt;
    }
    bool has(std::string_view flag) const { return find(flag).has_value(); }

    // Null past the end, so callers probe i + 1 or i + 2 without their own bounds check.
    const std::string* at(size_t i) const { return i < all_.size() ? &all_[i] : nullptr; }

    // E.g. "--render-search --dark" gives the fallback, since the next word is an option.
    std::string nextUnlessOption(size_t flag, const std::string& fallback) const {
        const std::string* next = at(flag + 1);
        return next && !isOption(*next) ? *next : fallback;
    }
    // Every later non-option, not only adjacent ones: "--smoke-preview a --dark b" gives a and b.
    std::vector<std::string> laterNonOptions(size_t flag) const {
        std::vector<std::string> out;
        for (size_t i = flag + 1; i < all_.size(); ++i)
            if (!isOption(all_[i]))
                out.push_back(all_[i]);
        return out;
    }

private:
    const std::vector<std::string>& all_;
};

} // namespace

QStringList CommandLine::launchArguments(const QStringList& arguments) {
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Element 0 is kept whatever it says. [app, --locale, en, x] gives [app, x], and a
        // trailing "--locale" is simply dropped because the loop ends.
        if (i > 0 && arguments[i] == QLatin1String("--locale")) {
            ++i; // and its value, whatever it is
            continue;
        }
        out.push_back(arguments[i]);
    }
    return out;
}

const char* CommandLine::flag(Mode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode)
            return m.flag;
    // An empty string for a mode with no entry in kModes, such as application.
    return "";
}

std::optional<int64_t> CommandLine::wholeNumber(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    // An optional sign, then one or more ASCII digits and nothing else; an empty text or lone sign
    // fails.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    // Accumulate negatively so that the most negative value fits.
    int64_t value = 0;
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Checks before the step that value * 10 - digit stays at or above min: at value
        // -922337203685477580, digit 8 reaches min exactly and fits, while digit 9 is refused.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // min's magnitude has no positive counterpart, so "9223372036854775808" fails while
        // "-9223372036854775808" succeeds.
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> CommandLine::decimalNumber(std::string_view text) {
    // strtod would skip leading whitespace, so it is refused here; trailing text fails the end
    // check below.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    const std::string s(text);
    if (s.find('\0') != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    // strtod also takes forms such as "inf", "nan" and hexadecimal, and uses the current C
    // locale's decimal point; all the text must be consumed, so "0.5x" fails.
    const double value = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size())
        return std::nullopt;
    return value;
}

CommandLine CommandLine::parse(const std::vector<std::string>& arguments,
                               const std::string& currentDirectory) {
    const Arguments args(arguments);
    CommandLine cl;

    // Takes whatever follows --locale, even text starting with "--"; a trailing --locale leaves
    // locale untouched.
    if (auto i = args.find("--locale"); i && args.at(*i + 1))
        cl.locale = *args.at(*i + 1);
    // Read once; only modes that copy it into dark below honour it.
    const bool darkFlag = args.has("--dark");

    std::optional<size_t> at;
    for (const auto& m : kModes) {
        if ((at = args.find(m.flag))) {
            cl.mode = m.mode;
            break;
        }
    }
    // No mode flag: only locale has been filled in.
    if (!at)
        return cl;
    const size_t i = *at;

    switch (cl.mode) {
    case Mode::selfTest:
        cl.path = args.nextUnlessOption(i, currentDirectory);
        // The count follows a folder given on the command line, never an option.
        if (const std::string* p = args.at(i + 1); p && !isOption(*p))
            if (const std::string* n = args.at(i + 2); n && !isOption(*n))
                cl.concurrency = wholeNumber(*n);
        // Bulk metadata is on unless --foundation-metadata appears anywhere in the arguments.
        cl.usesBulkMetadata = !args.has("--foundation-metadata");
        break;
    case Mode::cleanupScan:
        cl.path = args.nextUnlessOption(i, currentDirectory);
        break;
    case Mode::renderNewScan:
        cl.output = args.nextUnlessOption(i, "newscan.png");
        cl.dark = darkFlag;
        break;
    case Mode::renderScanning:
        cl.output = args.nextUnlessOption(i, "scanning.png");
        cl.dark = darkFlag;
        break;
    case Mode::renderCleanup:
        cl.output = args.nextUnlessOption(i, "cleanup.png");
        cl.dark = darkFlag;
        break;
    case Mode::renderSuccess:
        cl.output = args.nextUnlessOption(i, "success.png");
        cl.dark = darkFlag;
        break;
    case Mode::renderSettings:
        cl.output = args.nextUnlessOption(i, "settings.png");
        break;
    case Mode::renderReminder:
        cl.output = args.nextUnlessOption(i, "reminder.png");
        break;
    case Mode::previewSmoke:
        cl.paths = args.laterNonOptions(i);
        break;
    case Mode::renderScreenWipe: {
        // Output and progress are the first two non-options anywhere after the flag; a progress
        // that is not a decimal number becomes 0.
        const auto later = args.laterNonOptions(i);
        cl.output = later.empty() ? "screenwipe.png" : later[0];
        if (later.size() > 1)
            cl.progress = decimalNumber(later[1]).value_or(0);
        break;
    }
    case Mode::screenWipeSmoke:
        break;
    case Mode::renderOnboarding: {
        // Step then output, by position. If the next word is an option the step keeps its default
        // and output is still read at i + 2, so "--render-onboarding --dark x.png" writes x.png; a
        // non-numeric step becomes 0.
        if (const std::string* n = args.at(i + 1); n && !isOption(*n))
            cl.step = wholeNumber(*n).value_or(0);
        const std::string* out = args.at(i + 2);
        cl.output = out && !isOption(*out) ? *out : "onboarding.png";
        cl.dark = darkFlag;
        break;
    }
    case Mode::renderDarkSuccess:
        cl.output = args.nextUnlessOption(i, "dark-success.png");
        // Dark regardless of --dark.
        cl.dark = true;
        break;
    case Mode::renderTooltip:
        cl.output = args.nextUnlessOption(i, "tooltip.png");
        break;
    case Mode::renderDashboardScan: {
        cl.path = args.nextUnlessOption(i, currentDirectory);
        // Output is always the second word after the flag, e.g. "--render-dashboard-real /data
        // out.png".
        const std::string* out = args.at(i + 2);
        cl.output = out && !isOption(*out) ? *out : "dashboard-real.png";
        break;
    }
    case Mode::renderDashboard:
        cl.output = args.nextUnlessOption(i, "dashboard.png");
        cl.dark = darkFlag;
        break;
    case Mode::renderCapacityGap: {
        const auto later = args.laterNonOptions(i);
        cl.output = later.empty() ? "capacity-gap.png" : later[0];
        // --expanded counts wherever it appears.
        cl.expanded = args.has("--expanded");
        cl.dark = darkFlag;
        break;
    }
    case Mode::renderSearch:
        cl.output = args.nextUnlessOption(i, "search.png");
        cl.dark = darkFlag;
        break;
    case Mode::renderBrowser:
        cl.output = args.nextUnlessOption(i, "browser.png");
        break;
    case Mode::renderIncomplete:
        cl.output = args.nextUnlessOption(i, "incomplete.png");
        cl.protectedOnly = args.has("--protected-only");
        cl.dark = darkFlag;
        break;
    case Mode::renderMenuBar:
        cl.output = args.nextUnlessOption(i, "menubar.png");
        cl.dark = darkFlag;
        break;
    // Nothing further to read for these modes.
    case Mode::i18nCheck:
    case Mode::application:
        break;
    }
    return cl;
}

namespace {

// Taken by value so sorting leaves the caller's list alone; output looks like ["de", "en"].
QString quotedList(QStringList items, bool sorted) {
    if (sorted)
        items.sort();
    QStringList quoted;
    for (const QString& item : items)
        quoted.push_back(u'"' + item + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

QString executablePath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without a running QCoreApplication the /proc/self/exe link is resolved; where it does not
    // exist canonicalFilePath gives an empty string.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

// Our catalogues are compiled into the executable: the executable stands for the main bundle,
// and its resource folder ":/i18n" for both the module bundle and the one lookups use.
QStringList CommandLine::localisationDiagnostics() {
    // The same four sample keys are printed under every heading below.
    static const char* const sampleKeys[] = {
        LKey("欢迎使用 Sorvek"),
        LKey("继续"),
        LKey("最大文件"),
        LKey("看清磁盘空间，安心清理"),
    };
    const QString catalogues = AppLocale::path();
    const QStringList languages = AppLocale::localizations();
    const QStringList preferred = AppLocale::preferredLocalizations();

    QStringList lines;
    // Three lines per name: its path, the available languages sorted, and the preferred ones in
    // the order given.
    auto bundleLines = [&](const QString& name, const QString& path) {
        lines << name + QStringLiteral(" = ") + path
              << name + QStringLiteral(".localizations = ") + quotedList(languages, true)
              << name + QStringLiteral(".preferredLocalizations = ") + quotedList(preferred, false);
    };
    // All three names share the same language lists; only Bundle.main's path differs, being the
    // executable's.
    bundleLines(QStringLiteral("Bundle.main"), executablePath());
    bundleLines(QStringLiteral("Bundle.module"), catalogues);
    bundleLines(QStringLiteral("Bundle.appLocale"), catalogues);

    // lookup is generic so both lambdas fit; each key prints as "  key -> result".
    auto keyLines = [&](const QString& header, auto lookup) {
        lines << header;
        for (const char* key : sampleKeys) {
            const QString k = QString::fromUtf8(key);
            lines << QStringLiteral("  ") + k + QStringLiteral(" -> ") + lookup(k);
        }
    };
    // Four headings share this lookup through AppLocale::localizedString; the last heading goes
    // through L() instead.
    auto followingSystem = [](const QString& key) { return AppLocale::localizedString(key); };
    keyLines(QStringLiteral("--- NSLocalizedString via Bundle.main ---"), followingSystem);
    keyLines(QStringLiteral("--- via Bundle.module ---"), followingSystem);
    keyLines(QStringLiteral("--- via Bundle.appLocale (生产路径) ---"), followingSystem);
    keyLines(QStringLiteral("--- L() 实际效果 ---"), [](const QString& key) { return L(key); });
    keyLines(QStringLiteral("--- String(localized: ...) default lookup ---"), followingSystem);
    return lines;
}

} // namespace sorvek
