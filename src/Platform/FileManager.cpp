#include "Platform/FileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QGuiApplication>

namespace sorvek {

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

bool FileManager::openFolder(const std::string& folder) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(QUrl::fromEncoded(fileUri(folder)));
}

void FileManager::reveal(const std::string& path,
                         std::function<void(const std::string& folder)> openFolder) {
    const std::string folder = parentFolder(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !QCoreApplication::instance()) {
        if (openFolder)
            openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(fileUri(path))} << QString();
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, QCoreApplication::instance(),
                     [watcher, folder, openFolder = std::move(openFolder)] {
                         watcher->deleteLater();
                         if (watcher->isError() && openFolder)
                             openFolder(folder);
                     });
}

} // namespace sorvek
