/*
 * Starts the program. It settles runtime folders, configures heap release and prepares video
 * frames, then parses the arguments and applies the chosen locale. Finally it runs exactly one
 * mode: the self test or cleanup scan under a core application, the localisation diagnostics, the
 * full application, or a render or smoke mode in private user folders.
 */
#include "CommandLine.h"
#include "Platform/HeapRelease.h"
#include "Platform/RuntimeFolders.h"
#include "RenderTest/RenderTest.h"
#include "SelfTest.h"
#include "SorvekApp.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"
#include "Views/Largest/VideoFrameView.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace sorvek {
namespace {

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    // The buffer doubles for as long as getcwd reports ERANGE, 4096 then 8192 and so on. Any other
    // failure, such as a removed directory, yields ".".
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// `argc` is passed by reference because Qt application objects keep a reference to it.
int startApplication(int& argc, char** argv) {
    return SorvekApp::main(argc, argv);
}

int printLocalisationDiagnostics(int& argc, char** argv) {
    // The core application object stays alive while the diagnostics are gathered; no GUI
    // application is created here.
    QCoreApplication app(argc, argv);
    for (const QString& line : CommandLine::localisationDiagnostics())
        std::puts(line.toUtf8().constData());
    // Flushed before returning, so the lines are out even when stdout is a pipe.
    std::fflush(stdout);
    return 0;
}

// The render and smoke modes: they run against private XDG folders, never the user's.
int runDeveloperMode(const CommandLine& cl) {
    // When the private folders cannot be set up, the mode ends as notBuilt does instead of running
    // against the user's folders.
    if (!RenderTest::isolateUserFolders())
        return RenderTest::notBuilt();
    // Command-line bytes are decoded from the local 8-bit encoding.
    const QString out = QString::fromLocal8Bit(cl.output.data(), qsizetype(cl.output.size()));
    using M = CommandLine::Mode;
    switch (cl.mode) {
    case M::renderNewScan:
        return RenderTest::runNewScan(out, cl.dark);
    case M::renderScanning:
        return RenderTest::runScanning(out, cl.dark);
    case M::renderCleanup:
        return RenderTest::runCleanup(out, cl.dark);
    case M::renderSuccess:
        return RenderTest::runSuccess(out, cl.dark);
    case M::renderSettings:
        return RenderTest::runSettings(out);
    case M::renderReminder:
        return RenderTest::runReminder(out);
    case M::previewSmoke:
        return RenderTest::runPreviewSmoke(cl.paths);
    case M::renderScreenWipe:
        return RenderTest::runScreenWipe(out, cl.progress);
    case M::screenWipeSmoke:
        return RenderTest::runScreenWipeSmoke();
    case M::renderOnboarding:
        return RenderTest::runOnboarding(cl.step, cl.dark, out);
    case M::renderDarkSuccess:
        return RenderTest::runDarkCleanupResult(out);
    case M::renderTooltip:
        return RenderTest::runTreemapTooltip(out);
    case M::renderDashboardScan:
        return RenderTest::runDashboardScan(cl.path, out);
    case M::renderDashboard:
        return RenderTest::runDashboard(out, cl.dark);
    case M::renderCapacityGap:
        return RenderTest::runCapacityGap(out, cl.expanded, cl.dark);
    case M::renderSearch:
        return RenderTest::runSearchPanel(out, cl.dark);
    case M::renderBrowser:
        return RenderTest::runBrowser(out);
    case M::renderIncomplete:
        return RenderTest::runIncompleteBanner(out, cl.protectedOnly, cl.dark);
    case M::renderMenuBar:
        return RenderTest::runMenuBar(out, cl.dark);
    // Also the branch for selfTest, cleanupScan, i18nCheck and application, which run never sends
    // here.
    default:
        return RenderTest::notBuilt();
    }
}

int run(int& argc, char** argv) {
    // The scanning modes default to the current directory, read before anything can change it.
    const CommandLine cl =
        CommandLine::parse(std::vector<std::string>(argv, argv + argc), currentDirectory());

    // Before any mode, so that the modes print and render in the chosen language.
    if (cl.locale) {
        // The override and the formatting locale get the same identifier, so texts and numbers
        // agree.
        const QString id = QString::fromLocal8Bit(cl.locale->data(), qsizetype(cl.locale->size()));
        L10nOverride::set(id);
        Formatting::syncLocale(id);
    } else {
        Formatting::syncLocale(std::nullopt); // Qt's own texts in the interface language too
    }

    switch (cl.mode) {
    case CommandLine::Mode::selfTest: {
        // The application object lives only for the length of the self test.
        QCoreApplication app(argc, argv);
        return SelfTest::run(cl.path, cl.concurrency, cl.usesBulkMetadata);
    }
    case CommandLine::Mode::cleanupScan: {
        QCoreApplication app(argc, argv);
        return SelfTest::runCleanup(cl.path);
    }
    case CommandLine::Mode::i18nCheck:
        return printLocalisationDiagnostics(argc, argv);
    case CommandLine::Mode::application:
        return startApplication(argc, argv);
    default:
        return runDeveloperMode(cl);
    }
}
} // namespace
} // namespace sorvek

int main(int argc, char** argv) {
    // Before anything reads the environment's run-time and temporary folders.
    sorvek::RuntimeFolders::settle();
    sorvek::HeapRelease::configure();
    // Runs before run creates any application object for any mode.
    sorvek::VideoFrameView::prepareApplication();
    return sorvek::run(argc, argv);
}
