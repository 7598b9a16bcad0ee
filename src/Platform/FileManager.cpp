#include "Platform/FileManager.h"

#include "Platform/MimeApps.h"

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

// A location by the desktop's handler for it. xdg-open answers by its exit status whether
// anything took it; QDesktopServices would only say that xdg-open started.
void openWithDesktop(const QString& uri, FileManager::Failed failed) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        fail(failed);
        return;
    }
    // Owned by nothing: a file manager that xdg-open runs in its own place keeps its window
    // when we quit (a QProcess that is destroyed kills its program).
    auto* process = new QProcess;
    process->setProgram(openerOverride().value_or(QStringLiteral("xdg-open")));
    process->setArguments({uri});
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

void openWithDesktop(const std::string& folder, FileManager::Failed failed) {
    openWithDesktop(QString::fromLatin1(FileManager::fileUri(folder)), std::move(failed));
}

// One FileManager1 call on a location's URI; `otherwise` when no file manager answers without
// an error.
void askFileManager(const char* method, const QString& uri, std::function<void()> otherwise) {
    const QDBusConnection bus = busOverride().value_or(QDBusConnection::sessionBus());
    if (!bus.isConnected() || !QCoreApplication::instance()) {
        otherwise();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QString::fromLatin1(method));
    call << QStringList{uri} << QString();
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
    askFileManager("ShowItems", QString::fromLatin1(fileUri(path)),
                   [folder = parentFolder(path), failed]() mutable {
                       openWithDesktop(folder, std::move(failed));
                   });
}

void FileManager::showFolder(const std::string& folder, Failed failed) {
    askFileManager("ShowFolders", QString::fromLatin1(fileUri(folder)),
                   [folder, failed]() mutable { openWithDesktop(folder, std::move(failed)); });
}

void FileManager::showTrash(const std::string& files, Failed failed) {
    const QString trash = QStringLiteral("trash:///");
    askFileManager("ShowFolders", trash, [trash, files, failed]() mutable {
        auto folder = [files, failed]() mutable { showFolder(files, std::move(failed)); };
        // Only a handler the desktop lists: xdg-open hands a scheme it knows no handler of to a
        // web browser.
        if (MimeApps::hasHandler(QStringLiteral("x-scheme-handler/trash")))
            openWithDesktop(trash, std::move(folder));
        else
            folder();
    });
}

void FileManager::setBusForTesting(std::optional<QDBusConnection> bus) {
    busOverride() = std::move(bus);
}

void FileManager::setOpenerForTesting(std::optional<QString> program) {
    openerOverride() = std::move(program);
}

} // namespace sorvek
