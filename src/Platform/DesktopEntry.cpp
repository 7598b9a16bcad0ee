/*
 * Builds, installs and reads freedesktop desktop entries. contents turns an absolute UTF-8
 * executable path into entry text, with quoteExecArgument escaping it for the Exec line. install
 * writes that text atomically into the user's applications folder unless an entry there is hidden
 * or already identical. findInstalled checks applicationsFolders in precedence order. readGroup,
 * unescape and listValue parse one group of a key file and its list values, reading at most
 * kMaxKeyFileSize bytes.
 */
#include "Platform/DesktopEntry.h"

#include "Platform/PlatformLayout.h"
#include "Utilities/StateFile.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace sorvek {

namespace {

// readGroup rejects larger files, and install compares at most this many bytes of an existing
// entry.
constexpr qint64 kMaxKeyFileSize = 1024 * 1024;
const QString kGroup = QStringLiteral("Desktop Entry");

// An unset or empty variable falls back to the default; relative and empty items are dropped, so
// "/opt/x/:rel::/usr/share" gives "/opt/x" and "/usr/share".
QStringList dataDirs() {
    QString env = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
    if (env.isEmpty())
        env = QStringLiteral("/usr/local/share:/usr/share");
    QStringList out;
    for (const QString& d : env.split(':', Qt::SkipEmptyParts))
        if (d.startsWith('/'))
            out << QDir::cleanPath(d);
    return out;
}

// The general escapes of key-file values: \s \n \t \r \\ (and \; inside lists).
QString unescape(const QString& v, bool keepSemicolonEscape) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        QChar c = v[i];
        // A lone backslash at the very end is kept as it is, so "a\" stays "a\".
        if (c != '\\' || i + 1 == v.size()) {
            out += c;
            continue;
        }
        QChar n = v[++i];
        switch (n.unicode()) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        case ';':
            // Inside lists the escape is kept so listValue can still tell an escaped semicolon
            // from a separator; readGroup always asks for this.
            out += keepSemicolonEscape ? QStringLiteral("\\;") : QStringLiteral(";");
            break;
        // Unknown escapes keep both characters: "\x" stays "\x".
        default:
            out += '\\';
            out += n;
        }
    }
    return out;
}

} // namespace

QString DesktopEntry::fileName(const QString& bundleIdentifier) {
    return bundleIdentifier + QStringLiteral(".desktop");
}

QString DesktopEntry::userApplicationsFolder() {
    return QString::fromStdString(PlatformLayout::current()->xdgDataHome) +
           QStringLiteral("/applications");
}

QStringList DesktopEntry::applicationsFolders() {
    QStringList out{userApplicationsFolder()};
    for (const QString& d : dataDirs())
        out << d + QStringLiteral("/applications");
    return out;
}

QString DesktopEntry::quoteExecArgument(const QString& argument) {
    // Inside double quotes the Exec field escapes " ` $ \ with a backslash; a literal % is %%.
    // The general string escape then doubles every backslash once more.
    QString quoted;
    for (QChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted = '"' + quoted + '"';
    // Example: a"b%c becomes a\"b%%c, is wrapped as "a\"b%%c", and after doubling reads
    // "a\\"b%%c".
    return quoted.replace('\\', QStringLiteral("\\\\"));
}

std::optional<QByteArray> DesktopEntry::contents(const std::string& executable) {
    if (executable.empty() || executable.front() != '/')
        return std::nullopt;
    QString path = QString::fromStdString(executable);
    if (path.toUtf8().toStdString() != executable)
        return std::nullopt; // not UTF-8: a desktop file cannot name it
    // A newline or other control character would end the line and break the entry's key-file
    // structure.
    for (QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    // %f hands the program one file, the folder opened with it; TryExec is not an Exec line, so it
    // only gets the general backslash escape.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n"
                                  "Name=Sorvek\n"
                                  "Exec=%1 %f\n"
                                  "TryExec=%2\n"
                                  "Terminal=false\n"
                                  "Categories=System;Utility;\n"
                                  "MimeType=inode/directory;\n"
                                  "StartupNotify=true\n")
                       .arg(quoteExecArgument(path), QString(path).replace('\\', "\\\\"));
    return text.toUtf8();
}

bool DesktopEntry::install(const QString& bundleIdentifier, const std::string& executable) {
    // An empty identifier would name the file ".desktop"; a slash would put it in another folder.
    if (bundleIdentifier.isEmpty() || bundleIdentifier.contains('/'))
        return false;
    std::optional<QByteArray> text = contents(executable);
    if (!text)
        return false;
    const QString folder = userApplicationsFolder();
    const QString path = folder + '/' + fileName(bundleIdentifier);
    // With no readable entry, or one that differs within the first kMaxKeyFileSize bytes, the
    // entry is written over; an identical one is left untouched.
    if (auto group = readGroup(path, kGroup)) {
        if (group->value(QStringLiteral("Hidden")).trimmed() == QLatin1String("true"))
            return false;
        QFile existing(path);
        if (existing.open(QIODevice::ReadOnly) && existing.read(kMaxKeyFileSize) == *text)
            return true;
    }
    // Its folders are made as the state files' are: owned like the folder above, and never
    // through a link out of the home of another user than this run's.
    return StateFile::writeAtomically(QFile::encodeName(path).toStdString(), *text);
}

std::optional<QString> DesktopEntry::findInstalled(const QString& bundleIdentifier) {
    if (bundleIdentifier.isEmpty() || bundleIdentifier.contains('/'))
        return std::nullopt;
    // The first folder holding the file wins, the user's own folder before the system ones.
    for (const QString& folder : applicationsFolders()) {
        QString path = folder + '/' + fileName(bundleIdentifier);
        if (QFile::exists(path))
            return path;
    }
    return std::nullopt;
}

std::optional<QMap<QString, QString>> DesktopEntry::readGroup(const QString& path,
                                                              const QString& group) {
    QFile f(path);
    // The size is checked before reading, and the read itself is capped as well.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxKeyFileSize)
        return std::nullopt;
    const QList<QByteArray> lines = f.read(kMaxKeyFileSize).split('\n');
    std::optional<QMap<QString, QString>> out;
    bool inGroup = false;
    for (const QByteArray& raw : lines) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // The group ends at the next header, so a later repetition of the same group header is
            // not read.
            if (inGroup)
                break;
            inGroup = line.mid(1, line.size() - 2) == group;
            // The map exists only once the header is seen: nothing means no such group, an empty
            // map means a group without keys.
            if (inGroup && !out)
                out.emplace();
            continue;
        }
        if (!inGroup)
            continue;
        qsizetype eq = line.indexOf('=');
        // Lines without '=' or with nothing before it are skipped.
        if (eq <= 0)
            continue;
        QString key = line.left(eq).trimmed();
        // The first value of a key wins.
        if (!out->contains(key))
            out->insert(key, unescape(line.mid(eq + 1).trimmed(), true));
    }
    return out;
}

// Example: "a\;b;;c" gives "a;b" and "c"; empty items, such as the one between the two separators
// or after a trailing ";", are dropped.
QStringList DesktopEntry::listValue(const QString& value) {
    QStringList out;
    QString item;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            item += ';';
            ++i;
        } else if (value[i] == ';') {
            if (!item.isEmpty())
                out << item;
            item.clear();
        } else {
            item += value[i];
        }
    }
    if (!item.isEmpty())
        out << item;
    return out;
}

} // namespace sorvek
