#include "Platform/FileManager.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

#include <memory>
#include <utility>

namespace sorvek {

namespace {

// Main thread only, like every call here.
std::optional<QDBusConnection>& busOverride() {
    static std::optional<QDBusConnection> bus;
    return bus;
}

std::optional<QString>& openerOverride() {
    static std::optional<QString> program;
    return program;
}

void fail(const FileManager::Failed& failed) {
    if (failed)
        failed();
}

// The folder by the desktop's handler for folders. xdg-open answers by its exit status whether
// anything took it; QDesktopServices would only say that xdg-open started.
void openWithDesktop(const std::string& folder, FileManager::Failed failed) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        fail(failed);
        return;
    }
    // Owned by nothing: a file manager that xdg-open runs in its own place keeps its window
    // when we quit (a QProcess that is destroyed kills its program).
    auto* process = new QProcess;
    process->setProgram(openerOverride().value_or(QStringLiteral("xdg-open")));
    process->setArguments({QString::fromLatin1(FileManager::fileUri(folder))});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto ended = std::make_shared<bool>(false);
    auto end = [process, failed = std::move(failed), ended](bool opened) {
        if (std::exchange(*ended, true))
            return;
        process->deleteLater();
        if (!opened)
            fail(failed);
    };
    QObject::connect(process, &QProcess::finished, app,
                     [end](int code, QProcess::ExitStatus status) {
                         end(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, app, [end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end(false);
    });
    process->start();
}

// One FileManager1 call; `otherwise` when no file manager answers without an error.
void askFileManager(const char* method, const std::string& target,
                    std::function<void()> otherwise) {
    const QDBusConnection bus = busOverride().value_or(QDBusConnection::sessionBus());
    if (!bus.isConnected() || !QCoreApplication::instance()) {
        otherwise();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QString::fromLatin1(method));
    call << QStringList{QString::fromLatin1(FileManager::fileUri(target))} << QString();
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, QCoreApplication::instance(),
                     [watcher, otherwise = std::move(otherwise)] {
                         watcher->deleteLater();
                         if (watcher->isError())
                             otherwise();
                     });
}

} // namespace

QByteArray FileManager::fileUri(const std::string& path) {
    return QByteArrayLiteral("file://") +
           QByteArray::fromStdString(path).toPercentEncoding(QByteArrayLiteral("/"));
}

std::string FileManager::parentFolder(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return p.substr(0, slash);
}

void FileManager::reveal(const std::string& path, Failed failed) {
    askFileManager("ShowItems", path, [folder = parentFolder(path), failed]() mutable {
        openWithDesktop(folder, std::move(failed));
    });
}

void FileManager::showFolder(const std::string& folder, Failed failed) {
    askFileManager("ShowFolders", folder,
                   [folder, failed]() mutable { openWithDesktop(folder, std::move(failed)); });
}

void FileManager::setBusForTesting(std::optional<QDBusConnection> bus) {
    busOverride() = std::move(bus);
}

void FileManager::setOpenerForTesting(std::optional<QString> program) {
    openerOverride() = std::move(program);
}

} // namespace sorvek
