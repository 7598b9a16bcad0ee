/*
 * Finds and reads the application folder the program runs from. The executable's path, from
 * /proc/self/exe, must sit in a folder named bin, and the parent of that folder must hold the JSON
 * info file; read turns that file into an AppFolder whose members are each optional. main looks
 * this up once per process under a mutex and caches the result, including an empty one. setMain
 * overwrites the cached value and marks it as known, so a later call to main never looks it up
 * again.
 */
#include "Platform/AppFolder.h"

#include "Platform/StandardPath.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace sorvek {

namespace {

constexpr qint64 kMaxInfoSize = 64 * 1024;

std::optional<QString> stringMember(const QJsonObject& o, const char* key) {
    QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// For "/opt/app/bin/sorvek" this gives "/opt/app/bin", for "/bin" it gives "/", and for a path
// with no slash it gives an empty string.
std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string selfExecutable() {
    return canonicalPath("/proc/self/exe").value_or(std::string());
}

struct MainSlot {
    std::mutex lock;
    bool known = false;
    std::optional<AppFolder> bundle;
};

MainSlot& mainSlot() {
    static MainSlot slot;
    return slot;
}

} // namespace

std::optional<AppFolder> AppFolder::read(const std::string& folder) {
    if (folder.empty() || folder.front() != '/')
        return std::nullopt;
    QFile f(QFile::decodeName(QByteArray::fromStdString(folder + "/" + infoFileName)));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxInfoSize)
        return std::nullopt;
    QJsonParseError error{};
    // Reading at most one byte past the limit keeps the read bounded even if the file grew after
    // the size check.
    QJsonDocument doc = QJsonDocument::fromJson(f.read(kMaxInfoSize + 1), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QJsonObject o = doc.object();
    AppFolder b;
    b.path = folder;
    b.identifier = stringMember(o, "id");
    b.version = stringMember(o, "version");
    b.build = stringMember(o, "build");
    return b;
}

std::optional<AppFolder> AppFolder::containingExecutable(const std::string& executablePath) {
    std::string binFolder = parentOf(executablePath);
    // For "/opt/app/bin/sorvek", binFolder is "/opt/app/bin" and the folder read is "/opt/app". An
    // empty executable path fails here, because its base name is empty.
    if (baseName(binFolder) != "bin")
        return std::nullopt;
    std::string folder = parentOf(binFolder);
    // "/bin/sorvek" stops here, because its parent folder is the root.
    if (folder.empty() || folder == "/")
        return std::nullopt;
    return read(folder);
}

std::optional<AppFolder> AppFolder::main() {
    MainSlot& s = mainSlot();
    std::lock_guard guard(s.lock);
    // The flag, not whether a bundle was found, marks the lookup as done, so a program outside any
    // bundle is not looked up again on each call.
    if (!s.known) {
        s.bundle = containingExecutable(selfExecutable());
        s.known = true;
    }
    return s.bundle;
}

void AppFolder::setMain(std::optional<AppFolder> bundle) {
    MainSlot& s = mainSlot();
    std::lock_guard guard(s.lock);
    s.bundle = std::move(bundle);
    s.known = true;
}

std::string AppFolder::executableInBundle() {
    std::string exe = selfExecutable();
    // Falls back to the fixed name when /proc/self/exe cannot be resolved.
    return "bin/" + (exe.empty() ? std::string("sorvek") : baseName(exe));
}

} // namespace sorvek
