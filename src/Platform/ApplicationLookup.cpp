#include "Platform/ApplicationLookup.h"

#include "Models/FileNode.h"
#include "Platform/AppBundle.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace sorvek {

namespace {

constexpr qint64 kMaxDesktopEntryBytes = 256 * 1024;

std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString withoutExtension(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The value of a desktop entry string: \s \n \t \r \\ escapes.
QString unescape(const QString& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QChar c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            QChar n = raw[++i];
            out += n == 's'   ? QChar(' ')
                   : n == 'n' ? QChar('\n')
                   : n == 't' ? QChar('\t')
                   : n == 'r' ? QChar('\r')
                              : n;
        } else {
            out += c;
        }
    }
    return out;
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
    indexed_ = true;
    auto consider = [&](const std::string& path, std::string_view name) {
        auto bundle = AppBundle::open(path);
        if (!bundle)
            return;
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
    for (const std::string& folder : layout_.applicationEntryFolders()) {
        std::string path = folder + "/" + std::string(bundleID) + ".desktop";
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        QFile file(QFile::decodeName(path.c_str()));
        if (st.st_size > kMaxDesktopEntryBytes || !file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        bool inEntry = false;
        bool hidden = false;
        QString name;
        for (QByteArray line : lines) {
            line = line.trimmed();
            if (line.startsWith('[')) {
                inEntry = line == "[Desktop Entry]";
                continue;
            }
            if (!inEntry)
                continue;
            qsizetype eq = line.indexOf('=');
            if (eq < 0)
                continue;
            QByteArray key = line.left(eq).trimmed();
            QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
            if (key == "Name" && name.isEmpty())
                name = unescape(value);
            else if (key == "Hidden")
                hidden = value == "true";
        }
        // A hidden entry marks the application as removed for this user.
        if (hidden)
            return std::nullopt;
        if (name.isEmpty())
            name = QString::fromUtf8(bundleID.data(), qsizetype(bundleID.size()));
        return Application{path, name};
    }
    return std::nullopt;
}

} // namespace sorvek
