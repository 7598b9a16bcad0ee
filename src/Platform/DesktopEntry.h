#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace sorvek {

// The program's desktop entry: it puts "Open With Sorvek" on folders in file managers
// (MimeType=inode/directory) and starts the program with the folder's path. Plus a reader of
// the desktop files' key-file format, shared with the association lookup.
class DesktopEntry {
public:
    // "<identifier>.desktop".
    static QString fileName(const QString& bundleIdentifier);
    // $XDG_DATA_HOME/applications, where the program installs its entry.
    static QString userApplicationsFolder();
    // The user's folder first, then $XDG_DATA_DIRS/*/applications: the order in which an entry
    // of one name hides the others.
    static QStringList applicationsFolders();

    // The entry's text for an executable; nothing when the path cannot be written in an entry
    // (not absolute, not UTF-8, control characters).
    static std::optional<QByteArray> contents(const std::string& executable);
    // Writes the entry into the user's applications folder when it is missing or names another
    // executable. An entry the user has hidden (Hidden=true) is left alone. True when the
    // entry is in place afterwards.
    static bool install(const QString& bundleIdentifier, const std::string& executable);
    // The entry that is in force for the identifier: the first file of that name.
    static std::optional<QString> findInstalled(const QString& bundleIdentifier);

    // The keys of one group of a key file; nothing when the file cannot be read or has no such
    // group. Later duplicates of a key are ignored; localised keys ("Name[en]") are kept as is.
    static std::optional<QMap<QString, QString>> readGroup(const QString& path,
                                                           const QString& group);
    // A semicolon-separated list value ("a;b;"), unescaped.
    static QStringList listValue(const QString& value);
    // A path as one argument of an Exec line.
    static QString quoteExecArgument(const QString& argument);
};

} // namespace sorvek
