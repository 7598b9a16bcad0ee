/*
 * Keeps one provider for the process, which holds the last delivered path until a window takes it.
 * At launch it routes the single-instance channel's items into delivery and registers the desktop
 * entry. deliver stores the path before emitting, so a window created after the signal can still
 * collect it with takePendingURL. deliverFirst passes only the first item, filtered by
 * SingleInstance::acceptedLocalPath.
 */
#include "ServiceProvider.h"

#include "Platform/AppFolder.h"
#include "Platform/DesktopEntry.h"
#include "Platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace sorvek {

SorvekServiceProvider& SorvekServiceProvider::shared() {
    // Allocated on first call and never deleted, so the provider stays valid for every connection
    // made to it, including during exit.
    static SorvekServiceProvider* provider = new SorvekServiceProvider;
    return *provider;
}

void SorvekServiceProvider::deliver(const std::string& path) {
    pendingURL_ = path;
    emit sorvekAnalyze(path);
}

std::optional<std::string> SorvekServiceProvider::takePendingURL() {
    // Moving out of an optional leaves it engaged, holding a moved-from string; the reset is what
    // makes a second call answer nullopt.
    std::optional<std::string> out = std::move(pendingURL_);
    pendingURL_.reset();
    return out;
}

bool SorvekServiceProvider::deliverFirst(const QStringList& items) {
    if (items.isEmpty())
        return false;
    std::optional<std::string> path =
        SingleInstance::acceptedLocalPath(QFile::encodeName(items.first()).toStdString());
    if (!path)
        return false;
    deliver(*path);
    return true;
}

void SorvekServiceProvider::install(SingleInstance& channel) {
    connect(&channel, &SingleInstance::itemReceived, this,
            [this](const std::string& path) { deliver(path); });
    std::optional<AppFolder> bundle = AppFolder::main();
    // Without an identifier no desktop entry can be named, so only the channel connection above is
    // made.
    if (!bundle || !bundle->identifier || bundle->identifier->isEmpty())
        return;
    const std::string executable = bundle->path + "/" + AppFolder::executableInBundle();
    if (!DesktopEntry::install(*bundle->identifier, executable))
        return;
    // Refresh the desktop's association cache where the tool exists; file managers that read
    // entries directly need nothing.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!tool.isEmpty())
        QProcess::startDetached(tool, {DesktopEntry::userApplicationsFolder()});
}

} // namespace sorvek
