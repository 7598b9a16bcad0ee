#include "CommandLine.h"
#include "RenderTest.h"
#include "SelfTest.h"
#include "Utilities/Formatting.h"
#include "Utilities/L10n.h"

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
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Stands in for the application (its scene, delegate and windows) until they are built.
int startApplication(int& argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::puts("Sorvek");
    return 0;
}

int printLocalisationDiagnostics(int& argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const QString& line : CommandLine::localisationDiagnostics())
        std::puts(line.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

int run(int& argc, char** argv) {
    const CommandLine cl =
        CommandLine::parse(std::vector<std::string>(argv, argv + argc), currentDirectory());

    // Before any mode, so that the modes print and render in the chosen language.
    if (cl.locale) {
        const QString id = QString::fromLocal8Bit(cl.locale->data(), qsizetype(cl.locale->size()));
        L10nOverride::set(id);
        Formatting::syncLocale(id);
    }

    switch (cl.mode) {
    case CommandLine::Mode::renderTooltip:
        return RenderTest::runTreemapTooltip(QString::fromStdString(cl.output));
    case CommandLine::Mode::i18nCheck:
        return printLocalisationDiagnostics(argc, argv);
    case CommandLine::Mode::selfTest: {
        QCoreApplication app(argc, argv);
        return SelfTest::run(cl.path, cl.concurrency, cl.usesBulkMetadata);
    }
    case CommandLine::Mode::cleanupScan: {
        QCoreApplication app(argc, argv);
        return SelfTest::runCleanup(cl.path);
    }
    default:
        // The remaining modes (cleanup self-check, renders and smoke tests) start the
        // application until they are built.
        return startApplication(argc, argv);
    }
}

} // namespace
} // namespace sorvek

int main(int argc, char** argv) {
    return sorvek::run(argc, argv);
}
