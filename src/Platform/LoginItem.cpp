/*
 * Writes, removes and checks the XDG autostart entry under the config home. registerExecutable
 * builds the Exec value with execValue and saves the whole entry through
 * StateFile::writeAtomically. unregister opens the autostart folder through FileOwner and unlinks
 * the entry by name, relative to that folder's descriptor. isRegistered only asks whether
 * something other than a folder sits at the entry's path.
 */
#include "Platform/LoginItem.h"

#include "Platform/FileOwner.h"
#include "Platform/PlatformLayout.h"

#include "Utilities/StateFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek::LoginItem {

QString entryPath() {
    const QString config =
        QFile::decodeName(QByteArray::fromStdString(PlatformLayout::current()->xdgConfigHome));
    return config + QStringLiteral("/autostart/sorvek.desktop");
}

std::optional<QString> execValue(const QString& executable) {
    if (!executable.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // Inside double quotes, ", `, $ and \ take a backslash; then the value's own escapes
    // double every backslash, and % is written %% so it is no field code.
    QString quoted = QStringLiteral("\"");
    for (QChar c : executable) {
        // A newline or other control character, DEL included, would break the entry's single line,
        // so the whole path is refused rather than altered.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The value is built in two passes: for /opt/a$b the first gives "/opt/a\$b", and the second
    // doubles that backslash, writing "/opt/a\\$b" with its quotes into the file.
    QString value;
    for (QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('%'))
            value += QStringLiteral("%%");
        else
            value += c;
    }
    return value;
}

bool registerExecutable(const QString& executable) {
    auto exec = execValue(executable);
    if (!exec)
        return false;
    const QByteArray entry = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Sorvek\n"
                                            "Exec=%1\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(*exec)
                                 .toUtf8();
    // The writer takes a byte path, so the Qt path is encoded with the local file-name encoding
    // first.
    const std::string path = QFile::encodeName(entryPath()).toStdString();
    bool refused = false;
    if (StateFile::writeAtomically(path, entry, &refused))
        return true;
    if (!refused) // a refusal has said why already
        std::fprintf(stderr, "Sorvek: could not save %s (%s)\n", path.c_str(),
                     std::strerror(errno));
    return false;
}

bool unregister() {
    const std::string path = QFile::encodeName(entryPath()).toStdString();
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    // Removed in the folder that was checked, never through the path again.
    bool refused = false;
    const auto folder = FileOwner::openFolder(path.substr(0, slash), false, 0777, &refused);
    struct stat st {};
    if (!folder)
        return !refused && (errno == ENOENT || errno == ENOTDIR); // nothing to remove
    if (::fstatat(folder->fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT; // not there: nothing to remove; anything else left it unknown
    // A folder of that name is left alone and counts as failure, and FileOwner::followEntry must
    // accept the entry before it is unlinked.
    if (S_ISDIR(st.st_mode) || !FileOwner::followEntry(*folder, name, path))
        return false;
    return ::unlinkat(folder->fd.get(), name.c_str(), 0) == 0;
}

bool isRegistered() {
    // lstat does not follow links, so a symbolic link at the path counts as registered even when
    // it leads nowhere.
    struct stat st {};
    return ::lstat(QFile::encodeName(entryPath()).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace sorvek::LoginItem
