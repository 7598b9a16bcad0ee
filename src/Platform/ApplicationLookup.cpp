/*
 * Resolves a bundle identifier to an installed application in two stages. The first find on a
 * lookup object scans the layout's application folders for .app bundles, directly inside them or
 * one subfolder deep, and maps each identifier to a path and display name. Later finds reuse that
 * map. An identifier not in the map falls through to desktop entry files, which are searched in
 * the layout's entry folders in order.
 */
#include "Platform/ApplicationLookup.h"

#include "Models/FileNode.h"
#include "Platform/AppBundle.h"
#include "Platform/DesktopEntry.h"
#include "Platform/DirectoryListing.h"

#include <QFile>

#include <sys/stat.h>
#include <vector>

namespace sorvek {

namespace {

// Empty when the folder cannot be listed.
std::vector<std::string> sortedNames(const std::string& folder) {
    // A folder that cannot be listed, such as a missing ~/Applications, adds nothing instead of
    // failing the whole index.
    return DirectoryListing::sortedNames(folder).value_or(std::vector<std::string>());
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "Foo.app" gives "Foo"; a name that starts with its only dot, such as ".app", is kept whole so it
// does not become empty.
QString withoutExtension(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

std::optional<ApplicationLookup::Application> ApplicationLookup::find(std::string_view bundleID) {
    if (bundleID.empty())
        return std::nullopt;
    if (!indexed_)
        indexBundles();
    if (auto it = bundles_.find(bundleID); it != bundles_.end())
        return it->second;
    return findDesktopEntry(bundleID);
}

void ApplicationLookup::indexBundles() {
    // Set before scanning, so a scan that finds nothing is not repeated on the next find.
    indexed_ = true;
    auto consider = [&](const std::string& path, std::string_view name) {
        auto bundle = AppBundle::open(path);
        if (!bundle)
            return;
        // try_emplace keeps the first bundle seen for an identifier. The system folder is scanned
        // before the home one and names are taken in sorted order, so /Applications/A.app wins
        // over ~/Applications/A.app when both have the same identifier.
        if (auto id = bundle->bundleIdentifier(); id && !id->empty())
            bundles_.try_emplace(*id, Application{path, withoutExtension(name)});
    };
    for (const std::string& folder :
         {layout_.inSystem("/Applications"), layout_.inHome("Applications")}) {
        for (const std::string& name : sortedNames(folder)) {
            std::string path = folder + "/" + name;
            if (FileNode::lowercaseExtension(name) == "app") {
                consider(path, name);
            } else if (isFolder(path)) {
                for (const std::string& inner : sortedNames(path))
                    if (FileNode::lowercaseExtension(inner) == "app")
                        consider(path + "/" + inner, inner);
            }
        }
    }
}

std::optional<ApplicationLookup::Application>
ApplicationLookup::findDesktopEntry(std::string_view bundleID) const {
    // A desktop file id never holds "/"; anything else could reach outside the folder.
    if (bundleID.find('/') != std::string_view::npos || bundleID.front() == '.')
        return std::nullopt;
    // The first folder holding a regular file by that name decides. An unreadable entry lets later
    // folders answer, but a hidden one ends the search with nothing.
    for (const std::string& folder : layout_.applicationEntryFolders()) {
        std::string path = folder + "/" + std::string(bundleID) + ".desktop";
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        auto entry = DesktopEntry::readGroup(QFile::decodeName(path.c_str()),
                                             QStringLiteral("Desktop Entry"));
        if (!entry)
            continue;
        // A hidden entry marks the application as removed for this user.
        if (entry->value(QStringLiteral("Hidden")).trimmed() == QLatin1String("true"))
            return std::nullopt;
        // An entry without a Name falls back to the identifier itself.
        QString name = entry->value(QStringLiteral("Name"));
        if (name.isEmpty())
            name = QString::fromUtf8(bundleID.data(), qsizetype(bundleID.size()));
        return Application{path, name};
    }
    return std::nullopt;
}

} // namespace sorvek
