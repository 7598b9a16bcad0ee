/*
 * Answers whether any application claims a MIME type, and stops at the first hit. It looks first
 * in the mimeapps.list files of the config folders and the applications folders. Then, in each
 * applications folder, it checks mimeinfo.cache and every readable desktop entry.
 */
#include "Platform/MimeApps.h"

#include "Platform/DesktopEntry.h"
#include "Platform/PlatformLayout.h"

#include <QDir>
#include <QFileInfo>

namespace sorvek {

namespace {

QStringList configDirs() {
    // The user's config home comes first; XDG_CONFIG_DIRS, /etc/xdg when unset or empty, adds only
    // absolute folders, so a relative entry in the variable is dropped.
    QStringList out{QString::fromStdString(PlatformLayout::current()->xdgConfigHome)};
    QString env = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS"));
    if (env.isEmpty())
        env = QStringLiteral("/etc/xdg");
    for (const QString& d : env.split(':', Qt::SkipEmptyParts))
        if (d.startsWith('/'))
            out << d;
    return out;
}

bool listsHandler(const QString& file, const QString& group, const QString& mimeType) {
    auto g = DesktopEntry::readGroup(file, group);
    // A group that names the type with an empty list counts as no handler.
    return g && !DesktopEntry::listValue(g->value(mimeType)).isEmpty();
}

bool entryHandles(const QString& file, const QString& mimeType) {
    auto g = DesktopEntry::readGroup(file, QStringLiteral("Desktop Entry"));
    // An entry with Hidden=true is skipped even when its MimeType key lists the type; any other
    // Hidden value counts as shown.
    if (!g || g->value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    return DesktopEntry::listValue(g->value(QStringLiteral("MimeType"))).contains(mimeType);
}

} // namespace

bool MimeApps::hasHandler(const QString& mimeType) {
    QStringList lists;
    for (const QString& d : configDirs())
        lists << d + QStringLiteral("/mimeapps.list");
    const QStringList appDirs = DesktopEntry::applicationsFolders();
    for (const QString& d : appDirs)
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString& file : lists)
        for (const char* group : {"Default Applications", "Added Associations"})
            if (listsHandler(file, QLatin1String(group), mimeType))
                return true;
    for (const QString& d : appDirs) {
        if (listsHandler(d + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"),
                         mimeType))
            return true;
        const QFileInfoList entries =
            QDir(d).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable);
        for (const QFileInfo& e : entries)
            if (entryHandles(e.filePath(), mimeType))
                return true;
    }
    return false;
}

} // namespace sorvek
