#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvek {

// What the command line asks for: the interface language, and exactly one thing to do (a
// developer mode, the localisation diagnostics, or the application) with its arguments.
// Flags match whole arguments exactly and may stand anywhere; when several modes are given,
// the fixed order of Mode decides, not their order on the command line.
struct CommandLine {
    // In the order in which the flags are tested.
    enum class Mode {
        selfTest,            // "--selftest"
        cleanupScan,         // "--cleanup-scan"
        renderNewScan,       // "--render-newscan"
        renderScanning,      // "--render-scan"
        renderCleanup,       // "--render-cleanup"
        renderSuccess,       // "--render-success"
        renderSettings,      // "--render-settings"
        renderReminder,      // "--render-reminder"
        previewSmoke,        // "--smoke-preview"
        renderScreenWipe,    // "--render-screenwipe"
        screenWipeSmoke,     // "--smoke-screenwipe"
        renderOnboarding,    // "--render-onboarding"
        renderDarkSuccess,   // "--render-dark-success"
        renderTooltip,       // "--render-tooltip"
        renderDashboardScan, // "--render-dashboard-real"
        renderDashboard,     // "--render-dashboard"
        renderCapacityGap,   // "--render-capacity-gap"
        renderSearch,        // "--render-search"
        renderBrowser,       // "--render-browser"
        renderIncomplete,    // "--render-incomplete"
        renderMenuBar,       // "--render-menubar"
        i18nCheck,           // "--i18n-check"
        application,         // none of them
    };

    Mode mode = Mode::application;
    // The argument after the first "--locale", whatever it is.
    std::optional<std::string> locale;
    // Whether the mode renders in the dark scheme ("--dark" for the modes that honour it;
    // always for renderDarkSuccess).
    bool dark = false;

    std::string path;                   // selfTest, cleanupScan, renderDashboardScan
    std::string output;                 // the renders: a PNG file name
    std::optional<int64_t> concurrency; // selfTest
    bool usesBulkMetadata = true;       // selfTest: false with "--foundation-metadata"
    std::vector<std::string> paths;     // previewSmoke
    double progress = 0;                // renderScreenWipe
    int64_t step = 0;                   // renderOnboarding
    bool expanded = false;              // renderCapacityGap: "--expanded"
    bool protectedOnly = false;         // renderIncomplete: "--protected-only"

    bool operator==(const CommandLine&) const = default;

    // `arguments` begins with the program's path; `currentDirectory` is the default folder of
    // the modes that scan.
    static CommandLine parse(const std::vector<std::string>& arguments,
                             const std::string& currentDirectory);
    static const char* flag(Mode mode);
    // The arguments of a normal launch (program path first) without "--locale" and its value,
    // so that a locale's name is never taken for a folder to scan.
    static QStringList launchArguments(const QStringList& arguments);

    // An optional sign and decimal digits, nothing else, within 64 bits.
    static std::optional<int64_t> wholeNumber(std::string_view text);
    // The usual floating-point notation, nothing else.
    static std::optional<double> decimalNumber(std::string_view text);

    // The lines "--i18n-check" prints: where the catalogues are, which languages they hold and
    // which one the system picks, and four sample texts looked up each way.
    static QStringList localisationDiagnostics();
};

} // namespace sorvek
