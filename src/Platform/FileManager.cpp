#include "Platform/FileManager.h"

#include "Platform/MimeApps.h"
#include "Utilities/HandOff.h"
#include "Utilities/PostToMain.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QThreadPool>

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

void fail(const FileManager::Failed& failed,
          FileManager::When when = FileManager::When::withinBound) {
    if (failed)
        failed(when);
}

// Whether the desktop lists a handler for `type`, asked off the main thread (the lists and
// the desktop entries are files); `answer` runs on the main thread.
void lookForHandler(const QString& type, std::function<void(bool)> answer) {
    handoff::start(*QThreadPool::globalInstance(), [type, answer = std::move(answer)]() mutable {
        const bool listed = MimeApps::hasHandler(type);
        postToMain([listed, answer = std::move(answer)] { answer(listed); });
    });
}

// A location by the desktop's handler for it, where the desktop lists one (xdg-open asked for
// a location nothing handles searches for seconds before it gives up). xdg-open answers by its
// exit status whether anything took it; QDesktopServices would only say that xdg-open started.
// It runs the handler itself where the desktop has no opener of its own, so one still running
// after FileManager::kAnswerBoundMs is taken as showing it; if it fails after all, that is
// told as late. An end by a signal after the bound is no failure: the user or the session
// ended a handler that was showing it.
void runOpener(const QString& uri, FileManager::Failed failed) {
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
    QElapsedTimer running;
    running.start();
    QObject::connect(process, &QProcess::finished, app,
                     [process, failed, running](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && code == 0)
                             return;
                         if (!running.hasExpired(FileManager::kAnswerBoundMs))
                             fail(failed);
                         else if (status == QProcess::NormalExit)
                             fail(failed, FileManager::When::afterBound);
                     });
    QObject::connect(process, &QProcess::errorOccurred, app,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         fail(failed);
                     });
    process->start();
}

void openWithDesktop(const QString& uri, const QString& type, FileManager::Failed failed) {
    lookForHandler(type, [uri, failed = std::move(failed)](bool listed) mutable {
        if (listed)
            runOpener(uri, std::move(failed));
        else
            fail(failed);
    });
}

void openWithDesktop(const std::string& folder, FileManager::Failed failed) {
    openWithDesktop(QString::fromLatin1(FileManager::fileUri(folder)),
                    QStringLiteral("inode/directory"), std::move(failed));
}

const QString kFileManager = QStringLiteral("org.freedesktop.FileManager1");

// Whether the file manager's name has an owner on `bus`; nothing when the bus does not answer
// within the bound.
void askOwner(const QDBusConnection& bus, std::function<void(std::optional<bool>)> answer) {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << kFileManager;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, FileManager::kAnswerBoundMs),
                                                QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, QCoreApplication::instance(),
                     [watcher, answer = std::move(answer)] {
                         watcher->deleteLater();
                         const QDBusPendingReply<bool> reply = *watcher;
                         answer(reply.isError() ? std::nullopt : std::optional(reply.value()));
                     });
}

// One FileManager1 call on a location's URI; `otherwise` when no file manager answers without
// an error within the bound. Whether one runs is looked at first. Where none did, the call
// starts one (the bus's activation) and the bus holds the call until it has its name, which a
// file manager on a busy machine may take seconds for: still unanswered at the bound, it is
// taken as showing the place, as an opener still running is, and an error after the bound
// (the file manager ended without taking its name) is told to `failed` as late. So a slow
// start never brings a second window up beside the file manager's.
void askFileManager(const char* method, const QString& uri, std::function<void()> otherwise,
                    FileManager::Failed failed) {
    const QDBusConnection bus = busOverride().value_or(QDBusConnection::sessionBus());
    if (!bus.isConnected() || !QCoreApplication::instance()) {
        otherwise();
        return;
    }
    askOwner(bus, [bus, method, uri, otherwise = std::move(otherwise),
                   failed = std::move(failed)](std::optional<bool> running) mutable {
        if (!running) {
            otherwise();
            return;
        }
        const bool started = !*running;
        QDBusMessage call = QDBusMessage::createMethodCall(
            kFileManager, QStringLiteral("/org/freedesktop/FileManager1"), kFileManager,
            QString::fromLatin1(method));
        call << QStringList{uri} << QString();
        auto* watcher = new QDBusPendingCallWatcher(
            bus.asyncCall(call,
                          started ? FileManager::kActivationBoundMs : FileManager::kAnswerBoundMs),
            QCoreApplication::instance());
        QElapsedTimer asked;
        asked.start();
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, QCoreApplication::instance(),
                         [watcher, asked, started, otherwise = std::move(otherwise),
                          failed = std::move(failed)]() mutable {
                             watcher->deleteLater();
                             if (!watcher->isError())
                                 return;
                             // A running one's call ends by the bound, its silence included.
                             if (!started || !asked.hasExpired(FileManager::kAnswerBoundMs))
                                 otherwise();
                             else
                                 fail(failed, FileManager::When::afterBound);
                         });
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
    askFileManager(
        "ShowItems", QString::fromLatin1(fileUri(path)),
        [folder = parentFolder(path), failed]() mutable {
            openWithDesktop(folder, std::move(failed));
        },
        failed);
}

void FileManager::showFolder(const std::string& folder, Failed failed) {
    askFileManager(
        "ShowFolders", QString::fromLatin1(fileUri(folder)),
        [folder, failed]() mutable { openWithDesktop(folder, std::move(failed)); }, failed);
}

void FileManager::showTrash(const std::string& files, Failed failed) {
    const QString trash = QStringLiteral("trash:///");
    askFileManager(
        "ShowFolders", trash,
        [trash, files, failed]() mutable {
            // Only a handler the desktop lists: xdg-open hands a scheme it knows no handler of to a
            // web browser. One that fails after the bound is told so: a folder shown by then would
            // come up over whatever the user does meanwhile.
            openWithDesktop(trash, QStringLiteral("x-scheme-handler/trash"),
                            [files, failed](When when) mutable {
                                if (when == When::withinBound)
                                    showFolder(files, std::move(failed));
                                else
                                    fail(failed, when);
                            });
        },
        failed);
}

void FileManager::setBusForTesting(std::optional<QDBusConnection> bus) {
    busOverride() = std::move(bus);
}

void FileManager::setOpenerForTesting(std::optional<QString> program) {
    openerOverride() = std::move(program);
}

} // namespace sorvek
