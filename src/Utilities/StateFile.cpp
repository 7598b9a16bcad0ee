#include "Utilities/StateFile.h"

#include "Platform/FileOwner.h"
#include "Platform/FileRead.h"
#include "Platform/LockFile.h"
#include "Platform/PlatformLayout.h"
#include "Platform/UniqueFd.h"
#include "Utilities/SayOnce.h"

#include <QJsonDocument>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek::StateFile {

std::string pathInDataFolder(std::string_view name) {
    std::string path = PlatformLayout::current()->dataFolder();
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

namespace {

enum class Outcome { read, tooLarge, failed };

// Reads what `fd` holds, at most `maxBytes`; sets `error` when a read fails.
Outcome readAll(int fd, int64_t sizeHint, int64_t maxBytes, QByteArray& bytes, int& error) {
    // One byte past the cap tells a file that grew beyond it since fstat.
    const int64_t cap = maxBytes + 1;
    qsizetype filled = 0;
    bytes.resize(qsizetype(std::min(std::max<int64_t>(sizeHint + 1, 4096), cap)));
    for (;;) {
        filled += qsizetype(FileRead::fill(fd, bytes.data() + filled, size_t(bytes.size() - filled),
                                           std::nullopt, &error));
        if (error != 0)
            return Outcome::failed;
        if (filled < bytes.size())
            break;
        if (filled >= cap)
            return Outcome::tooLarge;
        bytes.resize(qsizetype(std::min<int64_t>(int64_t(bytes.size()) * 2, cap)));
    }
    bytes.resize(filled);
    return Outcome::read;
}

// Writes may still run on a store's queue while the process exits, after Qt's globals are gone:
// from here on only the C library is used.
std::string asideSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    if (::localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(".unreadable-") + stamp;
}

constexpr std::string_view kTemporaryInfix = ".new-";

std::string temporaryName(const std::string& target) {
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits)) {
        static std::atomic<uint64_t> counter{0};
        bits = uint64_t(::getpid()) << 32 ^ ++counter ^ uint64_t(std::time(nullptr));
    }
    return target + std::string(kTemporaryInfix) + std::to_string(bits);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to `path` replaces: the target of a link that leads to one, else `path`
// itself (a dangling link is replaced, not followed somewhere unexpected).
std::string replacedFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// A new file beside `target` holding `bytes`, written whole and synced, with the owner and
// permissions of the file it will replace (a new file: see FileOwner); its name, or nothing
// with errno set and nothing left behind. `held` keeps the new file locked until it is renamed,
// so that no other writer takes it for one a killed write left behind.
std::optional<std::string> writeTemporary(const std::string& target, const QByteArray& bytes,
                                          UniqueFd& held) {
    std::string temporary;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temporary = temporaryName(target);
        fd.reset(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd && errno != EEXIST)
            return std::nullopt;
    }
    if (!fd)
        return std::nullopt;
    // A file system without locks only loses the guard against a second writer's clean-up.
    (void)::flock(fd.get(), LOCK_EX | LOCK_NB);
    struct stat st {};
    bool ok = true;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        FileOwner::match(fd.get(), st.st_uid, st.st_gid);
        ok = ::fchmod(fd.get(), st.st_mode & 07777) == 0;
    } else if (UniqueFd folder(
                   ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
               folder) {
        FileOwner::followFolder(fd.get(), folder.get());
    }
    ok =
        ok && writeAll(fd.get(), bytes.constData(), size_t(bytes.size())) && ::fsync(fd.get()) == 0;
    held.reset(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    // Some file systems say a write did not land only when the file is closed.
    ok = ::close(fd.release()) == 0 && ok;
    if (ok)
        return temporary;
    const int error = errno;
    ::unlink(temporary.c_str());
    held.reset();
    errno = error;
    return std::nullopt;
}

// Renames `from` to `to` unless something is there. Where the file system takes no rename flags
// (the network file system answers EINVAL), a hard link and an unlink do the same: a link never
// replaces a name either.
int renameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

// Renames `from` to a free name beside `path` that says it could not be read
// (NAME.unreadable-DATE, then -2, -3 …); the name, or nothing with errno set.
std::optional<std::string> moveAside(const std::string& from, const std::string& path) {
    const std::string base = path + asideSuffix();
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (renameNoReplace(from.c_str(), aside.c_str()) == 0)
            return aside;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

} // namespace

namespace detail {

Found find(const std::string& path, int64_t maxBytes, QByteArray& bytes, int& error) {
    // Non-blocking, so a pipe put where the file should be cannot hang the caller.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (!fd) {
        const int openError = errno;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Found::missing;
            error = errno;
            return Found::unavailable;
        }
        if (S_ISLNK(st.st_mode)) {
            // A dangling link is as good as no file: writing replaces the link, not a target.
            if (openError == ENOENT)
                return Found::missing;
            if (::stat(path.c_str(), &st) != 0) {
                if (errno == ELOOP)
                    return Found::foreign;
                error = errno;
                return Found::unavailable;
            }
        }
        if (!S_ISREG(st.st_mode))
            return Found::foreign;
        // Only a file this user may not read is unreadable; running out of descriptors or
        // memory, or an I/O error, says nothing about the file.
        if (openError == EACCES || openError == EPERM)
            return Found::unreadable;
        error = openError;
        return Found::unavailable;
    }
    if (::fstat(fd.get(), &st) != 0) {
        error = errno;
        return Found::unavailable;
    }
    if (!S_ISREG(st.st_mode))
        return Found::foreign;
    if (st.st_size > maxBytes)
        return Found::unreadable;
    switch (readAll(fd.get(), st.st_size, maxBytes, bytes, error)) {
    case Outcome::read:
        return Found::read;
    case Outcome::tooLarge:
        bytes.clear();
        return Found::unreadable;
    case Outcome::failed:
        bytes.clear();
        return Found::unavailable;
    }
    return Found::unavailable;
}

void reportForeign(const std::string& path) {
    sayOnce("Sorvek: " + path +
            " is not a regular file; it is left as it is and changes are not saved there");
}

namespace {

enum class Failure { busy, notSaved };

// The failures said since the last write of each file that succeeded, so that a write tried
// again every few seconds says each once. Never destroyed: a store's queue may still write while
// the process exits.
struct SaidFailures {
    std::mutex mutex;
    std::set<std::pair<std::string, Failure>> said;
};

SaidFailures& saidFailures() {
    static auto* instance = new SaidFailures;
    return *instance;
}

bool firstFailure(const std::string& path, Failure failure) {
    SaidFailures& failures = saidFailures();
    std::lock_guard lock(failures.mutex);
    return failures.said.emplace(path, failure).second;
}

} // namespace

void reportSaved(const std::string& path) {
    SaidFailures& failures = saidFailures();
    std::lock_guard lock(failures.mutex);
    for (Failure failure : {Failure::busy, Failure::notSaved})
        failures.said.erase({path, failure});
}

bool mayChange(const std::string& path) {
    return FileOwner::mayWrite(path);
}

void reportPassingError(const std::string& path, int error) {
    std::fprintf(stderr, "Sorvek: cannot read %s for now (%s); it is left as it is\n", path.c_str(),
                 std::strerror(error));
}

bool save(const std::string& path, const QByteArray& bytes) {
    if (writeAtomically(path, bytes))
        return true;
    const int error = errno;
    if (firstFailure(path, Failure::notSaved))
        std::fprintf(stderr,
                     "Sorvek: could not save %s (%s); the file is left as it was and the change "
                     "is tried again\n",
                     path.c_str(), std::strerror(error));
    errno = error;
    return false;
}

} // namespace detail

bool setAside(const std::string& path) {
    if (!FileOwner::mayWrite(path))
        return false;
    if (const std::optional<std::string> aside = moveAside(path, path)) {
        std::fprintf(stderr, "Sorvek: cannot read %s; kept it as %s and started afresh\n",
                     path.c_str(), aside->c_str());
        return true;
    }
    if (errno == ENOENT)
        return true; // gone meanwhile: nothing left to lose
    std::fprintf(stderr,
                 "Sorvek: cannot read %s nor move it aside (%s); it is left as it is and "
                 "changes are not saved there\n",
                 path.c_str(), std::strerror(errno));
    return false;
}

bool keepCopyAside(const std::string& path, const QByteArray& bytes) {
    if (!FileOwner::mayWrite(path))
        return false;
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".unreadable-";
    if (DIR* dir = ::opendir(folder.c_str())) {
        bool kept = false;
        while (const dirent* entry = ::readdir(dir)) {
            if (std::string_view(entry->d_name).starts_with(prefix) &&
                read(folder + "/" + entry->d_name, bytes.size()) == bytes) {
                kept = true;
                break;
            }
        }
        ::closedir(dir);
        if (kept)
            return true;
    }
    UniqueFd held;
    const std::optional<std::string> copy = writeTemporary(path, bytes, held);
    const std::optional<std::string> aside = copy ? moveAside(*copy, path) : std::nullopt;
    if (aside) {
        std::fprintf(
            stderr, "Sorvek: some records of %s could not be read; kept the file as it was as %s\n",
            path.c_str(), aside->c_str());
        return true;
    }
    const int error = errno;
    if (copy)
        ::unlink(copy->c_str());
    std::fprintf(stderr,
                 "Sorvek: some records of %s could not be read and no copy of it could be kept "
                 "(%s)\n",
                 path.c_str(), std::strerror(error));
    return false;
}

std::optional<QByteArray> read(const std::string& path, int64_t maxBytes) {
    QByteArray bytes;
    int error = 0;
    if (detail::find(path, maxBytes, bytes, error) != detail::Found::read)
        return std::nullopt;
    return bytes;
}

bool writeAtomically(const std::string& path, const QByteArray& bytes) {
    if (!FileOwner::mayWrite(path)) {
        errno = EACCES;
        return false;
    }
    FileOwner::makeFolders(folderOf(replacedFile(path)));
    return replaceFile(path, bytes);
}

bool replaceFile(const std::string& path, const QByteArray& bytes) {
    if (!FileOwner::mayWrite(path)) {
        errno = EACCES;
        return false;
    }
    const std::string target = replacedFile(path);
    UniqueFd held;
    const std::optional<std::string> temporary = writeTemporary(target, bytes, held);
    if (!temporary)
        return false;
    if (::rename(temporary->c_str(), target.c_str()) == 0)
        return true;
    const int error = errno;
    ::unlink(temporary->c_str());
    errno = error;
    return false;
}

LockFile lock(const std::string& path, std::chrono::milliseconds patience) {
    const std::string name = path + ".lock";
    const std::string folder = folderOf(name);
    FileOwner::makeFolders(folder);
    UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return LockFile(folderFd ? folderFd.get() : -1, name.substr(name.rfind('/') + 1), name,
                    patience);
}

namespace detail {

void reportBusy(const std::string& path) {
    if (firstFailure(path, Failure::busy))
        std::fprintf(stderr,
                     "Sorvek: %s is being written by another process; this change is kept and "
                     "tried again until it is saved\n",
                     path.c_str());
}

void removeStaleTemporaries(const std::string& path) {
    const std::string target = replacedFile(path);
    const size_t slash = target.rfind('/');
    const std::string folder = folderOf(target);
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) +
                               std::string(kTemporaryInfix);
    UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = folderFd ? ::fdopendir(::fcntl(folderFd.get(), F_DUPFD_CLOEXEC, 0)) : nullptr;
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const std::string_view rest =
            name.starts_with(prefix) ? name.substr(prefix.size()) : std::string_view();
        if (rest.empty() ||
            !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        UniqueFd fd(::openat(folderFd.get(), entry->d_name,
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A writer holds its new file locked until it is renamed, and is done within seconds:
        // one that is free and a minute old was left by a write that never ended. Where the
        // file system has no locks, only age tells.
        const time_t age = std::time(nullptr) - st.st_mtime;
        bool free = age > 60 && ::flock(fd.get(), LOCK_SH | LOCK_NB) == 0;
        if (!free && age > 60 && errno != EWOULDBLOCK && errno != EINTR)
            free = age > 3600;
        struct stat now {};
        if (free && ::fstatat(folderFd.get(), entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale)
        ::unlinkat(folderFd.get(), name.c_str(), 0);
}

} // namespace detail

std::optional<QJsonArray> jsonArray(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

std::optional<QJsonObject> jsonObject(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

double encodeDate(Date date) {
    return referenceSeconds(date);
}

std::optional<Date> decodeDate(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble() + kReferenceDateOffset;
    // Date counts nanoseconds in 64 bits: about ±292 years around 1970. Stay clear of the
    // edge so the conversion cannot round past it.
    constexpr double limit = 9.2e9;
    if (!(seconds < limit))
        return Date::max();
    if (!(seconds > -limit))
        return Date::min();
    return dateFromUnixSeconds(seconds);
}

std::optional<int64_t> decodeInt64(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const QVariant v = value.toVariant();
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    const double d = value.toDouble();
    // 2^63 itself is out of range; -2^63 is in.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 ||
        d < -9223372036854775808.0)
        return std::nullopt;
    return int64_t(d);
}

std::optional<std::string> decodeString(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return value.toString().toStdString();
}

std::optional<std::vector<std::string>> decodeStrings(const QJsonArray& array, bool* dropped) {
    std::vector<std::string> out;
    out.reserve(size_t(array.size()));
    for (const QJsonValue& item : array) {
        if (auto text = decodeString(item))
            out.push_back(std::move(*text));
        else if (dropped)
            *dropped = true;
    }
    if (out.empty() && !array.isEmpty())
        return std::nullopt;
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    // RFC 3629: shortest forms only, no surrogates, nothing beyond U+10FFFF.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the second byte
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
        }
        p += length;
    }
    return true;
}

QString repairedText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace sorvek::StateFile
