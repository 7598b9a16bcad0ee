#include "SorvekApp.h"

#include "AppDelegate.h"
#include "Models/AppLeftovers.h"
#include "Models/PersistentStores.h"
#include "Platform/SingleInstance.h"
#include "Platform/TerminationSignals.h"
#include "Utilities/L10n.h"
#include "Views/Shell/ContentView.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace sorvek {

namespace {

std::string workingDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool nonEmpty(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

} // namespace

bool SorvekApp::hasDisplay() {
    return nonEmpty("QT_QPA_PLATFORM") || nonEmpty("DISPLAY") || nonEmpty("WAYLAND_DISPLAY");
}

QStringList SorvekApp::launchArguments(const std::vector<std::string>& arguments) {
    QStringList out;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (i == 0) {
            out << QFile::decodeName(QByteArray::fromStdString(a));
            continue;
        }
        if (a == "--locale") {
            ++i; // its value is a language, never a folder
            continue;
        }
        if (a.empty() || a.front() == '-')
            continue;
        out << QFile::decodeName(QByteArray::fromStdString(a));
    }
    return out;
}

std::optional<std::string> SorvekApp::launchItem(const QStringList& launchArguments,
                                                 const std::string& currentDirectory) {
    for (qsizetype i = 1; i < launchArguments.size(); ++i) {
        std::string path = QFile::encodeName(launchArguments[i]).toStdString();
        if (!path.starts_with('/'))
            path = currentDirectory + (currentDirectory.ends_with('/') ? "" : "/") + path;
        if (std::optional<std::string> accepted = SingleInstance::acceptedLocalPath(path))
            return accepted;
    }
    return std::nullopt;
}

int SorvekApp::main(int& argc, char** argv) {
    if (!hasDisplay()) {
        // Without a window system the toolkit would abort; say what to do instead.
        std::fprintf(
            stderr, "%s\n",
            L("Sorvek 需要图形桌面（未设置 DISPLAY 或 WAYLAND_DISPLAY）。不开窗口查看文件夹："
              "sorvek --render-dashboard-real 文件夹 [输出.png]")
                .toUtf8()
                .constData());
        return 1;
    }
    const QStringList arguments = launchArguments(std::vector<std::string>(argv, argv + argc));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvek"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvek"));
    // The delegate decides when the last closed window ends the process.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance channel;
    switch (channel.start(launchItem(arguments, workingDirectory()))) {
    case SingleInstance::Role::handedOver:
    case SingleInstance::Role::secondary:
        // The running instance has the folder (or there was none to give): nothing more here.
        return 0;
    case SingleInstance::Role::primary:
    case SingleInstance::Role::failed:
        break;
    }

    // Nothing the user did is lost: every store is written before the process ends, also
    // when it is terminated or the session ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [] { PersistentStores::flushAll(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { PersistentStores::flushAll(); });
    TerminationSignals::install([] { QCoreApplication::quit(); });

    ContentView::setLaunchArguments(arguments);
    int status = 0;
    {
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching(&channel);
        delegate.showMainWindow();
        status = app.exec();
    }
    // The model has cancelled its queued plan scans; the running ones end before the
    // application object and the statics they use go.
    AppLeftovers::waitForQueue();
    PersistentStores::flushAll();
    return status;
}

} // namespace sorvek
