#pragma once

#include "Models/FileNode.h"
#include "Models/SearchHit.h"
#include "Views/Settings/MenuBarPopover.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace sorvek {

// The developer render modes: each draws one screen with built-in sample data into a PNG at
// two device pixels per logical pixel and answers the process's exit status (0 written,
// 1 failed). They run on the offscreen platform and touch no preference or state file.
class RenderTest {
public:
    // Makes the offscreen widget application the renders need when there is none yet. Call it
    // before anything else creates a Q*Application; answers false when one that cannot show
    // widgets already exists.
    static bool ensureApplication();
    // The same for the smoke runs, which open real windows: on the display the environment
    // names (QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY), offscreen only without one.
    static bool ensureLiveApplication();

    // Points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME at fresh
    // folders of a private temporary folder, removed when the process ends, so that a render
    // or smoke run never reads or writes the user's preferences and state files. Call it
    // before anything reads a preference or a store.
    static bool isolateUserFolders();

    // The modes, one source file a screen family (ResultRenders, LargestRenders,
    // CleanupRenders, StartRenders, ScanningRenders, SettingsRenders, ShellRenders).
    // Result screen.
    // "--render-tooltip": the whole sample tree as a treemap with the hover card of its
    // "node_modules" leaf, 1032 × 672 logical pixels.
    static int runTreemapTooltip(const QString& output);
    static int runDashboard(const QString& output, bool dark);
    static int runDashboardScan(const std::string& path, const QString& output);
    static int runCapacityGap(const QString& output, bool expanded, bool dark);
    static int runSearchPanel(const QString& output, bool dark);
    // The line "--render-search" prints: the query, the number of hits in plain digits and the
    // first six hits with their scores.
    static QString searchLine(const QString& query, const std::vector<SearchHit>& hits);
    static int runBrowser(const QString& output);
    // Largest files and the preview window.
    static int runPreviewSmoke(const std::vector<std::string>& paths);
    // Cleanup screens.
    static int runCleanup(const QString& output, bool dark);
    static int runSuccess(const QString& output, bool dark);
    static int runDarkCleanupResult(const QString& output);
    // Start page and onboarding.
    static int runNewScan(const QString& output, bool dark);
    static int runReminder(const QString& output);
    static int runOnboarding(int64_t step, bool dark, const QString& output);
    // Scanning screen.
    static int runScanning(const QString& output, bool dark);
    // Settings, menu-bar popover, screen wipe.
    static int runSettings(const QString& output);
    static int runMenuBar(const QString& output, bool dark);
    static int runScreenWipe(const QString& output, double progress);
    static int runScreenWipeSmoke();
    // Main window notices.
    static int runIncompleteBanner(const QString& output, bool protectedOnly, bool dark);

    // Prints the failure line of a mode that draws nothing and answers 1.
    static int notBuilt();
    // Prints one line to standard output and flushes it.
    static void printLine(const QString& line);

    // The fixed sample file tree of the result-screen renders, built anew on every call.
    static NodeRef syntheticTree();
    // What the tray popover's render shows: a volume, its week and its largest categories.
    static MenuBarPopover::Inputs samplePopoverInputs();
    // The first leaf under a node, children tried in order.
    static NodeRef firstLeaf(const NodeRef& node);

    // The render contract shared by every mode: `view` becomes a fixed frame of `size` logical
    // pixels, is drawn at scale 2 and written to `output`.
    static int render(QWidget& view, QSize size, const QString& output);
    // Encodes a PNG and writes it atomically; prints the success or failure line.
    static int write(const QImage& image, const QString& output);

    static constexpr qreal kScale = 2;
};

} // namespace sorvek
