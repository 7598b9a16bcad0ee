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

// What stands at `name` in the folder `folderFd`, the entry itself.
std::optional<struct stat> entryOf(int folderFd, const std::string& name) {
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return st;
}

// A new file beside `name` in `folder` holding `bytes`, written whole and synced, with the owner
// and permissions of `old`, the file it will replace (a new file: see FileOwner); its name, or
// nothing with errno set and nothing left behind. `held` keeps the new file locked until it is
// renamed, so that no other writer takes it for one a killed write left behind.
std::optional<std::string> writeTemporary(const FileOwner::Folder& folder, const std::string& name,
                                          const std::optional<struct stat>& old,
                                          const QByteArray& bytes, UniqueFd& held) {
    const int folderFd = folder.fd.get();
    std::string temporary;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temporary = temporaryName(name);
        fd.reset(::openat(folderFd, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd && errno != EEXIST)
            return std::nullopt;
    }
    if (!fd)
        return std::nullopt;
    // A file system without locks only loses the guard against a second writer's clean-up.
    (void)::flock(fd.get(), LOCK_EX | LOCK_NB);
    bool ok = true;
    if (old && S_ISREG(old->st_mode) && folder.allows(*old)) {
        FileOwner::match(fd.get(), old->st_uid, old->st_gid);
        ok = ::fchmod(fd.get(), old->st_mode & 07777) == 0;
    } else {
        FileOwner::followFolder(fd.get(), folderFd);
    }
    ok =
        ok && writeAll(fd.get(), bytes.constData(), size_t(bytes.size())) && ::fsync(fd.get()) == 0;
    held.reset(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    // Some file systems say a write did not land only when the file is closed.
    ok = ::close(fd.release()) == 0 && ok;
    if (ok)
        return temporary;
    const int error = errno;
    ::unlinkat(folderFd, temporary.c_str(), 0);
    held.reset();
    errno = error;
    return std::nullopt;
}

// Renames `from` to `to` in the folder `folderFd` unless something is there. Where the file
// system takes no rename flags (the network file system answers EINVAL), a hard link and an
// unlink do the same: a link never replaces a name either.
int renameNoReplace(int folderFd, const char* from, const char* to) {
    if (::renameat2(folderFd, from, folderFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::linkat(folderFd, from, folderFd, to, 0) != 0)
        return -1;
    ::unlinkat(folderFd, from, 0);
    return 0;
}

// Renames `from`, in the state file's folder, to a free name beside the file that says it could
// not be read (NAME.unreadable-DATE, then -2, -3 …); what that name adds to the file's, or
// nothing with errno set.
std::optional<std::string> moveAside(const detail::Place& place, const std::string& from) {
    const std::string base = asideSuffix();
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string suffix = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (renameNoReplace(place.folder->fd.get(), from.c_str(), (place.name + suffix).c_str()) ==
            0)
            return suffix;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

// What the opened file `fd` holds, read as `find` answers; `folder`, where the file was found
// through one, must allow it.
detail::Found readOpened(int fd, const FileOwner::Folder* folder, int64_t maxBytes,
                         QByteArray& bytes, int& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return detail::Found::unavailable;
    }
    if (!S_ISREG(st.st_mode))
        return detail::Found::foreign;
    // Only where the entry changed since it was looked at: said then.
    if (folder && !folder->allows(st))
        return detail::Found::refused;
    if (st.st_size > maxBytes)
        return detail::Found::unreadable;
    switch (readAll(fd, st.st_size, maxBytes, bytes, error)) {
    case Outcome::read:
        return detail::Found::read;
    case Outcome::tooLarge:
        bytes.clear();
        return detail::Found::unreadable;
    case Outcome::failed:
        bytes.clear();
        return detail::Found::unavailable;
    }
    return detail::Found::unavailable;
}

// Non-blocking, so a pipe put where the file should be cannot hang the caller.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

} // namespace

namespace detail {

Place open(const std::string& path, bool create) {
    Place place;
    place.path = path;
    place.name = path.substr(path.rfind('/') + 1);
    place.folder = FileOwner::openFolder(folderOf(path), create, 0777, &place.refused);
    if (!place.folder)
        place.error = errno;
    return place;
}

Found find(const std::string& path, int64_t maxBytes, QByteArray& bytes, int& error) {
    UniqueFd fd(::open(path.c_str(), kReadFlags));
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
    return readOpened(fd.get(), nullptr, maxBytes, bytes, error);
}

Found find(const Place& place, int64_t maxBytes, QByteArray& bytes, int& error) {
    if (place.refused)
        return Found::refused;
    if (!place.folder) {
        if (place.error == ENOENT || place.error == ENOTDIR)
            return Found::missing;
        error = place.error;
        return Found::unavailable;
    }
    const std::optional<FileOwner::Entry> entry =
        FileOwner::followEntry(*place.folder, place.name, place.path);
    if (!entry) {
        if (errno == EACCES)
            return Found::refused;
        error = errno;
        return Found::unavailable;
    }
    const int folderFd = entry->folder.fd.get();
    const char* name = entry->name.c_str();
    UniqueFd fd(::openat(folderFd, name, kReadFlags | O_NOFOLLOW));
    if (fd)
        return readOpened(fd.get(), &entry->folder, maxBytes, bytes, error);
    const int openError = errno;
    struct stat st {};
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Found::missing;
        error = errno;
        return Found::unavailable;
    }
    if (S_ISLNK(st.st_mode)) {
        // A link followEntry did not follow: a dangling one is as good as no file (writing
        // replaces the link, not a target); a loop or a link to a folder is not a file.
        if (::fstatat(folderFd, name, &st, 0) == 0)
            return Found::foreign;
        if (errno == ENOENT || errno == ENOTDIR)
            return Found::missing;
        if (errno == ELOOP)
            return Found::foreign;
        error = errno;
        return Found::unavailable;
    }
    if (!S_ISREG(st.st_mode))
        return Found::foreign;
    // Only a file this user may not read is unreadable; running out of descriptors or memory,
    // or an I/O error, says nothing about the file.
    if (openError == EACCES || openError == EPERM)
        return Found::unreadable;
    error = openError;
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

bool mayChange(const Place& place) {
    if (place.refused)
        return false;
    // A folder that could not be opened fails the write later, and says so.
    return !place.folder || FileOwner::followEntry(*place.folder, place.name, place.path) ||
           errno != EACCES;
}

void reportPassingError(const std::string& path, int error) {
    std::fprintf(stderr, "Sorvek: cannot read %s for now (%s); it is left as it is\n", path.c_str(),
                 std::strerror(error));
}

bool save(const Place& place, const QByteArray& bytes) {
    if (replaceFile(place, bytes))
        return true;
    const int error = errno;
    if (firstFailure(place.path, Failure::notSaved))
        std::fprintf(stderr,
                     "Sorvek: could not save %s (%s); the file is left as it was and the change "
                     "is tried again\n",
                     place.path.c_str(), std::strerror(error));
    errno = error;
    return false;
}

bool setAside(const Place& place) {
    if (!mayChange(place))
        return false;
    errno = place.error;
    if (const std::optional<std::string> suffix =
            place.folder ? moveAside(place, place.name) : std::nullopt) {
        std::fprintf(stderr, "Sorvek: cannot read %s; kept it as %s%s and started afresh\n",
                     place.path.c_str(), place.path.c_str(), suffix->c_str());
        return true;
    }
    if (errno == ENOENT)
        return true; // gone meanwhile: nothing left to lose
    std::fprintf(stderr,
                 "Sorvek: cannot read %s nor move it aside (%s); it is left as it is and "
                 "changes are not saved there\n",
                 place.path.c_str(), std::strerror(errno));
    return false;
}

namespace {

// The entries of the folder `folderFd`, read through a descriptor of their own: the folder's may
// be an O_PATH one. Nothing, and nothing left open, when it cannot be listed.
DIR* listingOf(int folderFd) {
    UniqueFd listing(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.get()) : nullptr;
    if (dir)
        (void)listing.release(); // closedir closes it
    return dir;
}

} // namespace

bool keepCopyAside(const Place& place, const QByteArray& bytes) {
    if (!mayChange(place))
        return false;
    std::optional<FileOwner::Entry> entry;
    if (place.folder) {
        const int folderFd = place.folder->fd.get();
        const std::string prefix = place.name + ".unreadable-";
        if (DIR* dir = listingOf(folderFd)) {
            bool kept = false;
            while (const dirent* found = ::readdir(dir)) {
                if (!std::string_view(found->d_name).starts_with(prefix))
                    continue;
                QByteArray copy;
                int error = 0;
                UniqueFd fd(::openat(folderFd, found->d_name, kReadFlags | O_NOFOLLOW));
                if (fd &&
                    readOpened(fd.get(), &*place.folder, bytes.size(), copy, error) ==
                        Found::read &&
                    copy == bytes) {
                    kept = true;
                    break;
                }
            }
            ::closedir(dir);
            if (kept)
                return true;
        }
        entry = FileOwner::followEntry(*place.folder, place.name, place.path);
    }
    UniqueFd held;
    std::optional<std::string> copy;
    if (entry)
        copy = writeTemporary(*place.folder, place.name,
                              entryOf(entry->folder.fd.get(), entry->name), bytes, held);
    else
        errno = place.folder ? errno : place.error;
    const std::optional<std::string> suffix = copy ? moveAside(place, *copy) : std::nullopt;
    if (suffix) {
        std::fprintf(
            stderr,
            "Sorvek: some records of %s could not be read; kept the file as it was as %s%s\n",
            place.path.c_str(), place.path.c_str(), suffix->c_str());
        return true;
    }
    const int error = errno;
    if (copy)
        ::unlinkat(place.folder->fd.get(), copy->c_str(), 0);
    std::fprintf(stderr,
                 "Sorvek: some records of %s could not be read and no copy of it could be kept "
                 "(%s)\n",
                 place.path.c_str(), std::strerror(error));
    return false;
}

bool replaceFile(const Place& place, const QByteArray& bytes) {
    if (!place.folder) {
        errno = place.refused ? EACCES : place.error;
        return false;
    }
    const std::optional<FileOwner::Entry> entry =
        FileOwner::followEntry(*place.folder, place.name, place.path);
    if (!entry)
        return false;
    const int folderFd = entry->folder.fd.get();
    UniqueFd held;
    const std::optional<std::string> temporary =
        writeTemporary(entry->folder, entry->name, entryOf(folderFd, entry->name), bytes, held);
    if (!temporary)
        return false;
    if (::renameat(folderFd, temporary->c_str(), folderFd, entry->name.c_str()) == 0)
        return true;
    const int error = errno;
    ::unlinkat(folderFd, temporary->c_str(), 0);
    errno = error;
    return false;
}

LockFile lock(const Place& place, std::chrono::milliseconds patience) {
    return LockFile(place.folder ? place.folder->fd.get() : -1, place.name + ".lock",
                    place.path + ".lock", patience);
}

void reportBusy(const std::string& path) {
    if (firstFailure(path, Failure::busy))
        std::fprintf(stderr,
                     "Sorvek: %s is being written by another process; this change is kept and "
                     "tried again until it is saved\n",
                     path.c_str());
}

void removeStaleTemporaries(const Place& place) {
    if (!place.folder)
        return;
    const std::optional<FileOwner::Entry> entry =
        FileOwner::followEntry(*place.folder, place.name, place.path);
    if (!entry)
        return;
    const int folderFd = entry->folder.fd.get();
    const std::string prefix = entry->name + std::string(kTemporaryInfix);
    DIR* dir = listingOf(folderFd);
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* found = ::readdir(dir)) {
        const std::string_view name = found->d_name;
        const std::string_view rest =
            name.starts_with(prefix) ? name.substr(prefix.size()) : std::string_view();
        if (rest.empty() ||
            !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        UniqueFd fd(::openat(folderFd, found->d_name, kReadFlags | O_NOFOLLOW));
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
        if (free && ::fstatat(folderFd, found->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale)
        ::unlinkat(folderFd, name.c_str(), 0);
}

} // namespace detail

bool setAside(const std::string& path) {
    return detail::setAside(detail::open(path, false));
}

bool keepCopyAside(const std::string& path, const QByteArray& bytes) {
    return detail::keepCopyAside(detail::open(path, false), bytes);
}

std::optional<QByteArray> read(const std::string& path, int64_t maxBytes) {
    QByteArray bytes;
    int error = 0;
    if (detail::find(path, maxBytes, bytes, error) != detail::Found::read)
        return std::nullopt;
    return bytes;
}

bool writeAtomically(const std::string& path, const QByteArray& bytes, bool* refused) {
    const detail::Place place = detail::open(path, true);
    if (refused)
        *refused = place.refused;
    if (detail::replaceFile(place, bytes))
        return true;
    const int error = errno;
    // A refused entry: followEntry refuses only for a run held to the home owner's files.
    if (refused && place.folder && place.folder->heldTo && error == EACCES &&
        !FileOwner::followEntry(*place.folder, place.name, place.path))
        *refused = true;
    errno = error;
    return false;
}

bool replaceFile(const std::string& path, const QByteArray& bytes) {
    return detail::replaceFile(detail::open(path, false), bytes);
}

LockFile lock(const std::string& path, std::chrono::milliseconds patience) {
    return detail::lock(detail::open(path, true), patience);
}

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
