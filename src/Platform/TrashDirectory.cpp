#include "Platform/TrashDirectory.h"

#include "Platform/FileOwner.h"
#include "Platform/LongPath.h"
#include "Platform/MountTable.h"
#include "Platform/PlatformLayout.h"

#include <QDesktopServices>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// NAME.trashinfo must fit one file name.
constexpr size_t kMaxName = NAME_MAX - kInfoSuffix.size();
constexpr int kMaxAttempts = 100000;

std::string uidText() {
    return std::to_string(::getuid());
}

// The mount table of this thread's mount namespace.
std::vector<MountEntry> mounts() {
    return MountTable::readForThisThread();
}

void setError(int* error, int value) {
    if (error)
        *error = value;
}

std::string_view parentOf(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

std::string_view lastOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A folder of this user below `dirFd`, created (0700) when asked; never through a link. One
// made in another user's folder is that user's (a run as the superuser on a user's home), and
// so not this run's to use.
UniqueFd openOwnedFolder(int dirFd, const char* name, bool create, FileIdentity* identity,
                         int* error) {
    if (create) {
        if (::mkdirat(dirFd, name, 0700) == 0) {
            FileOwner::followFolder(dirFd, name);
        } else if (errno != EEXIST) {
            setError(error, errno);
            return {};
        }
    }
    UniqueFd fd(::openat(dirFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        setError(error, errno);
        return {};
    }
    int err = 0;
    auto id = FileIdentity::ofDescriptor(fd.get(), &err);
    if (!id) {
        setError(error, err);
        return {};
    }
    if (!id->isDirectory() || id->owner != ::geteuid()) {
        setError(error, EACCES);
        return {};
    }
    if (identity)
        *identity = *id;
    return fd;
}

// Every missing folder of an absolute path, 0700 as the XDG folders want.
bool makePath(const std::string& path, int* error) {
    if (FileOwner::makeFolders(path, 0700))
        return true;
    setError(error, errno);
    return false;
}

// The nearest folder at or above `path` that exists (links followed), for telling its mount.
std::optional<FileIdentity> nearestExisting(std::string path) {
    for (;;) {
        UniqueFd fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (fd)
            return FileIdentity::ofDescriptor(fd.get());
        if (path == "/" || path.empty())
            return std::nullopt;
        path = std::string(parentOf(path));
    }
}

// $topdir/.Trash when it may hold per-user folders: a real folder with the sticky bit.
UniqueFd openSharedTrash(int topFd) {
    UniqueFd fd(::openat(topFd, ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return {};
    auto id = FileIdentity::ofDescriptor(fd.get());
    if (!id || !id->isDirectory() || !(id->mode & S_ISVTX))
        return {};
    return fd;
}

std::string localDate(Date date) {
    time_t seconds = time_t(unixNanoseconds(date) / 1'000'000'000);
    struct tm local {};
    ::localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes in the UTF-8 sequence a lead byte starts (0 for a byte that starts none).
size_t sequenceLength(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

// Cuts at most `limit` bytes without splitting a UTF-8 sequence. Names are bytes: stray
// continuation bytes belong to no character and are cut like any other byte, so a name never
// shrinks to nothing.
std::string_view cut(std::string_view text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t lead = limit;
    while (lead > 0 && limit - lead < 3 && isContinuation(text[lead]))
        --lead;
    size_t length = sequenceLength(text[lead]);
    if (lead < limit && length > limit - lead && lead + length <= text.size()) {
        bool whole = true;
        for (size_t i = lead + 1; i < lead + length; ++i)
            whole = whole && isContinuation(text[i]);
        if (whole)
            return text.substr(0, lead);
    }
    return text.substr(0, limit);
}

} // namespace

std::string TrashDirectory::homePath() {
    return PlatformLayout::current()->xdgDataHome + "/Trash";
}

std::optional<std::string> TrashDirectory::pathOf(int fd) {
    return LongPath::ofDescriptor(fd);
}

std::optional<TrashDirectory> TrashDirectory::forItem(int parentFd, const FileIdentity& item,
                                                      int* error) {
    TrashDirectory trash;
    std::string home = homePath();
    if (auto probe = nearestExisting(home); probe && probe->sameMount(item)) {
        // Made and opened one step at a time: no link swapped in later redirects the Trash.
        std::optional<FileOwner::Folder> homeFolder = FileOwner::openFolder(home, true, 0700);
        if (!homeFolder) {
            setError(error, errno);
            return std::nullopt;
        }
        const UniqueFd homeFd = std::move(homeFolder->fd);
        trash.files_ = openOwnedFolder(homeFd.get(), "files", true, &trash.filesIdentity_, error);
        if (!trash.files_)
            return std::nullopt;
        trash.info_ = openOwnedFolder(homeFd.get(), "info", true, nullptr, error);
        if (!trash.info_)
            return std::nullopt;
        trash.filesPath_ = home + "/files";
    } else {
        // The top directory: the mount point of the item's mount.
        auto table = mounts();
        const MountEntry* mount = nullptr;
        if (item.mountID) {
            for (const auto& m : table)
                if (uint64_t(m.mountID) == *item.mountID)
                    mount = &m;
        }
        if (!mount) {
            if (auto parentPath = pathOf(parentFd))
                mount = MountTable::containing(table, *parentPath);
        }
        if (!mount) {
            setError(error, EXDEV);
            return std::nullopt;
        }
        trash.topdir_ = mount->mountPoint;
        UniqueFd topFd(
            ::open(trash.topdir_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        auto top = topFd ? FileIdentity::ofDescriptor(topFd.get()) : std::nullopt;
        if (!top || !top->sameMount(item)) {
            setError(error, EXDEV);
            return std::nullopt;
        }
        std::string uid = uidText();
        UniqueFd userFd;
        if (UniqueFd shared = openSharedTrash(topFd.get()))
            userFd = openOwnedFolder(shared.get(), uid.c_str(), true, nullptr, nullptr);
        if (!userFd) {
            std::string own = ".Trash-" + uid;
            userFd = openOwnedFolder(topFd.get(), own.c_str(), true, nullptr, error);
            if (!userFd)
                return std::nullopt;
        }
        trash.files_ = openOwnedFolder(userFd.get(), "files", true, &trash.filesIdentity_, error);
        if (!trash.files_)
            return std::nullopt;
        trash.info_ = openOwnedFolder(userFd.get(), "info", true, nullptr, error);
        if (!trash.info_)
            return std::nullopt;
        auto userPath = pathOf(userFd.get());
        if (!userPath) {
            setError(error, ENOENT);
            return std::nullopt;
        }
        trash.filesPath_ = *userPath + "/files";
    }
    if (!trash.filesIdentity_.sameMount(item) || trash.filesIdentity_.device != item.device) {
        setError(error, EXDEV);
        return std::nullopt;
    }
    return trash;
}

std::optional<TrashDirectory> TrashDirectory::holding(std::string_view pathInTrash,
                                                      std::string* name, int* error) {
    while (pathInTrash.size() > 1 && pathInTrash.back() == '/')
        pathInTrash.remove_suffix(1);
    std::string_view entry = lastOf(pathInTrash);
    std::string_view filesPath = parentOf(pathInTrash);
    if (pathInTrash.empty() || pathInTrash.front() != '/' || entry.empty() || entry == "." ||
        entry == ".." || lastOf(filesPath) != "files") {
        setError(error, EINVAL);
        return std::nullopt;
    }
    std::string trashPath(parentOf(filesPath));
    TrashDirectory trash;
    UniqueFd userFd;
    if (trashPath == homePath()) {
        userFd.reset(::open(trashPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!userFd) {
            setError(error, errno);
            return std::nullopt;
        }
    } else {
        std::string uid = uidText();
        std::string_view base = lastOf(trashPath);
        std::string_view above = parentOf(trashPath);
        bool own = base == ".Trash-" + uid;
        bool shared = base == uid && lastOf(above) == ".Trash";
        if (!own && !shared) {
            setError(error, EINVAL);
            return std::nullopt;
        }
        std::string topdir(own ? above : parentOf(above));
        // Only a mount point is a top directory.
        auto table = mounts();
        const MountEntry* mount = nullptr;
        for (const auto& m : table)
            if (m.mountPoint == topdir)
                mount = &m;
        if (!mount) {
            setError(error, EINVAL);
            return std::nullopt;
        }
        UniqueFd topFd(::open(topdir.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!topFd) {
            setError(error, errno);
            return std::nullopt;
        }
        if (auto top = FileIdentity::ofDescriptor(topFd.get());
            !top || (top->mountID && *top->mountID != uint64_t(mount->mountID))) {
            setError(error, EINVAL);
            return std::nullopt;
        }
        if (own) {
            userFd = openOwnedFolder(topFd.get(), std::string(base).c_str(), false, nullptr, error);
        } else {
            UniqueFd sharedFd = openSharedTrash(topFd.get());
            if (!sharedFd) {
                setError(error, EINVAL);
                return std::nullopt;
            }
            userFd = openOwnedFolder(sharedFd.get(), uid.c_str(), false, nullptr, error);
        }
        if (!userFd)
            return std::nullopt;
        trash.topdir_ = topdir;
    }
    trash.files_ = openOwnedFolder(userFd.get(), "files", false, &trash.filesIdentity_, error);
    if (!trash.files_)
        return std::nullopt;
    // A Trash without info/ still holds its files; there is just no record to drop.
    trash.info_ = openOwnedFolder(userFd.get(), "info", false, nullptr, nullptr);
    trash.filesPath_ = std::string(filesPath);
    if (name)
        *name = std::string(entry);
    return trash;
}

bool TrashDirectory::show(const std::function<bool(const QUrl&)>& open) {
    auto opener = open ? open : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (opener(QUrl(QStringLiteral("trash:///"))))
        return true;
    std::string files = homePath() + "/files";
    makePath(files, nullptr);
    return opener(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(files))));
}

std::optional<std::string> TrashDirectory::moveIn(int parentFd, const std::string& name,
                                                  const std::string& originalPath, int* error) {
    std::string text = infoText(storedPath(originalPath), dateNow());
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        std::string candidate = candidateName(name, attempt);
        std::string infoName = candidate + std::string(kInfoSuffix);
        // The record comes first and exclusively: it reserves the name.
        UniqueFd infoFd(::openat(info_.get(), infoName.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFd) {
            if (errno == EEXIST)
                continue;
            setError(error, errno);
            return std::nullopt;
        }
        bool written = writeAll(infoFd.get(), text);
        int writeError = errno;
        if (::close(infoFd.release()) != 0 && written) {
            written = false;
            writeError = errno;
        }
        if (!written) {
            ::unlinkat(info_.get(), infoName.c_str(), 0);
            setError(error, writeError ? writeError : EIO);
            return std::nullopt;
        }
        if (renameNoReplace(parentFd, name.c_str(), files_.get(), candidate.c_str()) == 0)
            return candidate;
        int err = errno;
        ::unlinkat(info_.get(), infoName.c_str(), 0);
        if (err == EEXIST) // an entry of files/ without a record
            continue;
        setError(error, err);
        return std::nullopt;
    }
    setError(error, EEXIST);
    return std::nullopt;
}

bool TrashDirectory::moveBack(const std::string& trashName, int parentFd, const std::string& name,
                              int* error) {
    if (renameNoReplace(files_.get(), trashName.c_str(), parentFd, name.c_str()) != 0) {
        setError(error, errno);
        return false;
    }
    dropInfo(trashName);
    return true;
}

void TrashDirectory::dropInfo(const std::string& trashName) const {
    if (info_)
        ::unlinkat(info_.get(), (trashName + std::string(kInfoSuffix)).c_str(), 0);
}

bool TrashDirectory::renameInfo(const std::string& from, const std::string& to) const {
    if (!info_)
        return false;
    const std::string fromInfo = from + std::string(kInfoSuffix);
    const std::string toInfo = to + std::string(kInfoSuffix);
    return renameNoReplace(info_.get(), fromInfo.c_str(), info_.get(), toInfo.c_str()) == 0;
}

bool TrashDirectory::putBack(const std::string& from, const std::string& to, bool recorded,
                             int* error) const {
    // The record takes the name first, as a new entry's does (moveIn), so that no other writer
    // reserves it meanwhile: a second link where the file system has them, else the record
    // itself moves.
    enum class Record { none, linked, renamed } record = Record::none;
    if (recorded) {
        int err = linkInfo(from, to);
        if (err == 0) {
            record = Record::linked;
        } else if (err == EPERM || err == EOPNOTSUPP || err == EMLINK) {
            if (!renameInfo(from, to)) {
                setError(error, errno);
                return false;
            }
            record = Record::renamed;
        } else if (err != ENOENT) {
            setError(error, err);
            return false;
        }
    }
    if (renameNoReplace(files_.get(), from.c_str(), files_.get(), to.c_str()) != 0) {
        setError(error, errno);
        if (record == Record::linked)
            dropInfo(to);
        else if (record == Record::renamed)
            renameInfo(to, from);
        return false;
    }
    if (record == Record::linked)
        dropInfo(from);
    return true;
}

int TrashDirectory::linkInfo(const std::string& from, const std::string& to) const {
    if (!info_)
        return ENOENT;
    const std::string fromInfo = from + std::string(kInfoSuffix);
    const std::string toInfo = to + std::string(kInfoSuffix);
    return ::linkat(info_.get(), fromInfo.c_str(), info_.get(), toInfo.c_str(), 0) == 0 ? 0 : errno;
}

std::string TrashDirectory::storedPath(std::string_view originalPath) const {
    if (isHome())
        return std::string(originalPath);
    if (topdir_ == "/")
        return std::string(originalPath.substr(1));
    if (originalPath.size() > topdir_.size() + 1 && originalPath.starts_with(topdir_) &&
        originalPath[topdir_.size()] == '/')
        return std::string(originalPath.substr(topdir_.size() + 1));
    return std::string(originalPath);
}

std::string TrashDirectory::encodePath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        auto b = static_cast<unsigned char>(c);
        bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                    b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
        if (keep) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 15]);
        }
    }
    return out;
}

std::string TrashDirectory::infoText(std::string_view storedPath, Date deletionDate) {
    return "[Trash Info]\nPath=" + encodePath(storedPath) +
           "\nDeletionDate=" + localDate(deletionDate) + "\n";
}

std::string TrashDirectory::candidateName(std::string_view name, int attempt) {
    if (attempt <= 1)
        return std::string(cut(name, kMaxName));
    // "report.pdf" -> "report 2.pdf"; a leading dot starts no extension.
    size_t dot = name.rfind('.');
    std::string_view stem = name, extension;
    if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= 32) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    std::string suffix = " " + std::to_string(attempt);
    size_t room = kMaxName - suffix.size() - extension.size();
    return std::string(cut(stem, room)) + suffix + std::string(extension);
}

int TrashDirectory::renameNoReplace(int fromFd, const char* from, int toFd, const char* to) {
    if (::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // A file system without the flag (network file systems). Another writer (another machine,
    // another tool) may put an entry at the name at any moment, so the name is never looked at
    // and then renamed onto: it is taken in one step that fails when something is there.
    int error = 0;
    const auto source = FileIdentity::of(fromFd, from, &error);
    if (!source) {
        errno = error;
        return -1;
    }
    if (!source->isDirectory()) {
        // A hard link never replaces anything.
        if (::linkat(fromFd, from, toFd, to, 0) == 0) {
            if (::unlinkat(fromFd, from, 0) == 0)
                return 0;
            error = errno;
            ::unlinkat(toFd, to, 0);
            errno = error;
            return -1;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return -1;
    }
    // A folder, or a file where no hard link can be made: an empty entry of the same kind made
    // exclusively holds the name, and the rename replaces only that (a folder only while empty).
    if (source->isDirectory()) {
        if (::mkdirat(toFd, to, 0700) != 0)
            return -1;
    } else {
        UniqueFd made(
            ::openat(toFd, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!made)
            return -1;
    }
    const auto placeholder = FileIdentity::of(toFd, to);
    if (::renameat(fromFd, from, toFd, to) == 0)
        return 0;
    error = errno;
    if (const auto there = FileIdentity::of(toFd, to);
        placeholder && there && there->sameObject(*placeholder))
        ::unlinkat(toFd, to, source->isDirectory() ? AT_REMOVEDIR : 0);
    errno = error;
    return -1;
}

} // namespace sorvek
