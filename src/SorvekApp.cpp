#include "SorvekApp.h"

#include "AppDelegate.h"
#include "Models/PersistentStores.h"
#include "Models/Pref.h"
#include "Platform/ClipboardHandOver.h"
#include "Platform/SingleInstance.h"
#include "Platform/TerminationSignals.h"
#include "Scanner/DiskScanner.h"
#include "Utilities/L10n.h"
#include "Utilities/PoolsAtExit.h"
#include "Views/Shell/ContentView.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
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

std::chrono::milliseconds left(std::chrono::steady_clock::time_point deadline) {
    return std::max(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
        std::chrono::milliseconds(0));
}

// What the user changed, on disk before the process ends; never waiting without bound, so a
// stuck network disk or another process's lock cannot hold quit. Once at quit.
void saveState(std::chrono::milliseconds bound = PersistentStores::kQuitPatience) {
    PersistentStores::flushAll(bound);
}

// Messages on standard error speak the language the user chose for the application.
void useChosenLanguage() {
    if (const AppLanguage language = Pref::currentAppLanguage(); language != AppLanguage::system)
        L10nOverride::set(language.rawValue());
}

void reportMissingItem(const QString& argument) {
    useChosenLanguage();
    const QString path = QFile::decodeName(QByteArray::fromStdString(
        DiskScanner::absolutePath(QFile::encodeName(argument).toStdString())));
    std::fprintf(stderr, "%s\n%s\n", L("找不到要分析的文件夹").toUtf8().constData(),
                 Lf("「%@」不存在或无法访问。请检查路径，或在起始页选择要分析的文件夹。", {path})
                     .toUtf8()
                     .constData());
}

void reportUnansweredInstance() {
    useChosenLanguage();
    std::fprintf(stderr, "%s\n%s\n", L("Sorvek 已在运行，但它的窗口没有回应").toUtf8().constData(),
                 L("请切换到已打开的 Sorvek 窗口，或结束它后再试。").toUtf8().constData());
}

// What was copied goes with the process unless the clipboard manager kept it: said where it did
// not, as a store that could not save is.
void reportClipboardHandOver(ClipboardHandOver::Result handed) {
    if (handed == ClipboardHandOver::Result::refused)
        std::fprintf(stderr, "Sorvek: the clipboard manager refused to keep what was copied\n");
    else if (handed == ClipboardHandOver::Result::unanswered)
        std::fprintf(stderr,
                     "Sorvek: the clipboard manager did not take what was copied in time\n");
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
    const std::optional<std::string> item = launchItem(arguments, workingDirectory());
    switch (channel.start(item)) {
    case SingleInstance::Role::handedOver:
        return 0; // the running instance has the folder
    case SingleInstance::Role::refused:
        // Gone between this check and the running instance's.
        reportMissingItem(QFile::decodeName(QByteArray::fromStdString(item.value_or(""))));
        return 1;
    case SingleInstance::Role::unanswered:
        // Nothing reached the running window, and no second window opens beside it.
        reportUnansweredInstance();
        return 1;
    case SingleInstance::Role::secondary:
        if (arguments.size() > 1) {
            // A path that names nothing: the running instance never hears of it, so say here
            // what the first launch's alert would have said.
            reportMissingItem(arguments[1]);
            return 1;
        }
        return 0;
    case SingleInstance::Role::primary:
    case SingleInstance::Role::failed:
        break;
    }

    // Nothing the user did is lost: every store is written before the process ends (see
    // endProcess), also when it is terminated, and when the session asks for it.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { saveState(); });
    // A main thread stuck in a read that waits for good does not hold a terminated process:
    // the stores write on queues of their own, saved from the signals' thread within the bound.
    TerminationSignals::install([] { QCoreApplication::quit(); },
                                [](std::chrono::milliseconds left) {
                                    std::fprintf(stderr, "Sorvek: the window did not answer the "
                                                         "quit in time; its jobs were cut\n");
                                    saveState(left);
                                    std::fflush(nullptr);
                                    std::_Exit(0);
                                },
                                PersistentStores::kQuitPatience);

    ContentView::setLaunchArguments(arguments);
    int status = 0;
    QuitBound bound;
    {
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching(&channel);
        delegate.showMainWindow();
        status = app.exec();
        // A signal's quit ends within the bound counted from the signal, however late a slow
        // main thread got here.
        bound = QuitBound::startingNow(TerminationSignals::requestedEnd());
        TerminationSignals::quitStarted(bound.end);
        // Quit, however it came: every job stops as Cancel Scan stops a scan.
        delegate.applicationWillTerminate(bound.jobsEnd);
        // While they stop: what the user copied stays on the desktop's clipboard, as the
        // application object would have handed it over as it went.
        reportClipboardHandOver(ClipboardHandOver::run(bound.jobsEnd));
    } // the model waits for a cleanup job until bound.jobsEnd at most
    // A start from now on is the next instance, not a request to this one.
    channel.stopListening();
    endProcess(status, bound);
}

SorvekApp::QuitBound
SorvekApp::QuitBound::startingNow(std::optional<std::chrono::steady_clock::time_point> latestEnd) {
    const auto now = std::chrono::steady_clock::now();
    const auto end = std::clamp(latestEnd.value_or(now + PersistentStores::kQuitPatience), now,
                                now + PersistentStores::kQuitPatience);
    // The jobs keep their part of what is left, so that the save is never left without time.
    return {now + (end - now) * PoolsAtExit::kWaitMs / PersistentStores::kQuitPatience.count(),
            end};
}

void SorvekApp::endProcess(int status, QuitBound bound) {
    PoolsAtExit::drainForQuit(int(left(bound.jobsEnd).count()));
    saveState(left(bound.end));
    // Not returning: the application object and the statics stay as they are for a job still
    // running after the drain's bound, and the state is already on disk.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace sorvek
