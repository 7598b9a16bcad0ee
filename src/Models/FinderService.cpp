/*
 * Reports and adjusts whether the program's desktop entry offers it for folders. preferenceKey
 * turns the program's identifier into the entry's file name. isEnabled finds the installed entry
 * and checks its Hidden flag and whether its MimeType list names inode/directory.
 * openSystemSettings makes the user's applications folder and shows it.
 */
#include "Models/FinderService.h"

#include "Models/FileManagerFallback.h"
#include "Platform/AppFolder.h"
#include "Platform/DesktopEntry.h"
#include "Platform/FileOwner.h"

#include <QFile>

namespace sorvek {

// An identifier with '/' is refused, since it cannot serve as a single file name.
std::optional<QString> FinderService::preferenceKey() {
    std::optional<AppFolder> bundle = AppFolder::main();
    if (!bundle || !bundle->identifier || bundle->identifier->isEmpty() ||
        bundle->identifier->contains('/'))
        return std::nullopt;
    return DesktopEntry::fileName(*bundle->identifier);
}

std::optional<bool> FinderService::isEnabled() {
    std::optional<AppFolder> bundle = AppFolder::main();
    // A key exists only when main() gave a non-empty identifier, which the lookup below
    // dereferences.
    if (!preferenceKey())
        return std::nullopt;
    std::optional<QString> file = DesktopEntry::findInstalled(*bundle->identifier);
    if (!file)
        return false;
    auto group = DesktopEntry::readGroup(*file, QStringLiteral("Desktop Entry"));
    if (!group)
        return std::nullopt;
    if (group->value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    return DesktopEntry::listValue(group->value(QStringLiteral("MimeType")))
        .contains(QStringLiteral("inode/directory"));
}

void FinderService::openSystemSettings() {
    const QString folder = DesktopEntry::userApplicationsFolder();
    // The folder is created first so that there is something to show.
    FileOwner::makeFolders(QFile::encodeName(folder).toStdString());
    FileManagerFallback::showFolder(QFile::encodeName(folder).toStdString());
}

} // namespace sorvek
