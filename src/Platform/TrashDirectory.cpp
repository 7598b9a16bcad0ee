#include "Platform/TrashDirectory.h"

#include "Platform/DirectoryListing.h"
#include "Platform/FileOwner.h"
#include "Platform/LongPath.h"
#include "Platform/MountTable.h"
#include "Platform/PlatformLayout.h"
#include "Platform/TrashFolders.h"
#include "Utilities/SayOnce.h"

#include <QDesktopServices>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <mutex>
#include <set>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace sorvek {

namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// NAME.trashinfo must fit one file name.
constexpr size_t kMaxName = NAME_MAX - kInfoSuffix.size();
// Names a move tries to create before it gives up: each try follows a search that found the
// name free, so only other writers taking names meanwhile, or entries of files/ without a
// record, make a try fail.
constexpr int kMaxTries = 48;
// No search goes past this number (it cannot be reached by names anyone made).
constexpr int64_t kMaxAttempt = int64_t(1) << 50;

// The mode of the empty entry a move into the Trash makes to hold a name where rename flags
// are refused: write permission for its owner alone, which no item a user trashes is likely to
// have. It is given at creation, so a move ended at any point leaves the entry marked; a umask
// or a default ACL only takes bits away (the entry then goes unrecognised), and the write bit
// keeps file systems that turn a missing one into a read-only attribute from refusing the
// rename onto it.
constexpr mode_t kPlaceholderMode = S_IWUSR;
// A record of ours is a few lines; a deep path makes it longer, never this long.
constexpr int64_t kMaxRecord = 1 << 20;
// How long a move waits for a clearing that is looking at its record.
constexpr std::chrono::seconds kRecordLockPatience{2};

// Moves of this process that are taking a name in or out of files/ without rename flags, and
// the Trashes a move of this process has cleared. Read from pool threads: never destroyed.
struct MovesUnderWay {
    std::mutex mutex;
    std::set<std::tuple<uint64_t, uint64_t, std::string>> entries; // files/ device, inode; name
    std::set<std::tuple<uint64_t, uint64_t, int64_t>> cleared;     // files/ device, inode, birth
};

MovesUnderWay& movesUnderWay() {
    static auto* moves = new MovesUnderWay;
    return *moves;
}

std::function<void()>& betweenMoveStepsHook() {
    static auto* hook = new std::function<void()>();
    return *hook;
}

std::function<void(const std::string&)>& nameTakenHook() {
    static auto* hook = new std::function<void(const std::string&)>();
    return *hook;
}

void foundTaken(const std::string& name) {
    if (nameTakenHook())
        nameTakenHook()(name);
}

TrashDirectory::Refusal refusalOf(FileOwner::Refusal why) {
    switch (why) {
    case FileOwner::Refusal::none:
        return TrashDirectory::Refusal::none;
    case FileOwner::Refusal::openWay:
        return TrashDirectory::Refusal::openWay;
    case FileOwner::Refusal::missing:
        return TrashDirectory::Refusal::missing;
    case FileOwner::Refusal::notTheOwners:
        return TrashDirectory::Refusal::notTheOwners;
    case FileOwner::Refusal::cannotGiveAway:
        return TrashDirectory::Refusal::cannotGiveAway;
    }
    return TrashDirectory::Refusal::none;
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

// A folder of the Trash's `owner` below `dirFd`, created (0700) when asked and given to the
// owner at once (a run as the superuser on a user's home makes the user's Trash); never through
// a link. One that is not the owner's is not this Trash's to use (`*foreign` is then set, as it
// is where a link or anything but a folder stands at the name), and one made that could not be
// given away does not stay.
UniqueFd openOwnedFolder(int dirFd, const char* name, bool create, const FileOwner::Owner& owner,
                         FileIdentity* identity, int* error, bool* foreign = nullptr) {
    if (create) {
        if (::mkdirat(dirFd, name, 0700) == 0) {
            if (owner.uid != ::geteuid() &&
                ::fchownat(dirFd, name, owner.uid, owner.gid, AT_SYMLINK_NOFOLLOW) != 0) {
                const int chownError = errno;
                ::unlinkat(dirFd, name, AT_REMOVEDIR);
                setError(error, chownError);
                return {};
            }
        } else if (errno != EEXIST) {
            setError(error, errno);
            return {};
        }
    }
    UniqueFd fd(::openat(dirFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        if (foreign && (errno == ENOTDIR || errno == ELOOP))
            *foreign = true;
        setError(error, errno);
        return {};
    }
    int err = 0;
    auto id = FileIdentity::ofDescriptor(fd.get(), &err);
    if (!id) {
        setError(error, err);
        return {};
    }
    if (!id->isDirectory() || id->owner != owner.uid) {
        if (foreign)
            *foreign = true;
        setError(error, EACCES);
        return {};
    }
    if (identity)
        *identity = *id;
    return fd;
}

// Once per folder: every item of a batch, and every batch, would say it again.
void reportNotTheOwners(const std::string& path, uid_t owner) {
    sayOnce("Sorvek: " + path + " is not a folder of user " + std::to_string(owner) +
            " (a link or another's stands there); running as another user, this run moves "
            "nothing into that Trash");
}

std::string joined(const std::string& folder, std::string_view name) {
    return (folder == "/" ? std::string() : folder) + "/" + std::string(name);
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

// Waits a little for a lock on a move's record that a clearing holds while it judges the entry.
// True when held, or when locks cannot be had here at all (no clearing can then take one).
bool lockRecord(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kRecordLockPatience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// renameNoReplace where the flag is refused. Another writer (another machine, another tool) may
// put an entry at the name at any moment, so the name is never looked at and then renamed onto:
// it is taken in one step that fails when something is there. A placeholder for a move into the
// Trash (`marked`) gets kPlaceholderMode and is given to the Trash's owner `giveTo`.
int takeNameWithoutFlags(int fromFd, const char* from, int toFd, const char* to, bool marked,
                         const FileOwner::Owner* giveTo = nullptr) {
    int error = 0;
    const auto source = FileIdentity::of(fromFd, from, &error);
    if (!source) {
        errno = error;
        return -1;
    }
    const auto betweenSteps = [] {
        if (betweenMoveStepsHook())
            betweenMoveStepsHook()();
    };
    if (!source->isDirectory()) {
        // A hard link never replaces anything.
        if (::linkat(fromFd, from, toFd, to, 0) == 0) {
            betweenSteps();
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
        if (::mkdirat(toFd, to, marked ? kPlaceholderMode : 0700) != 0)
            return -1;
    } else {
        UniqueFd made(::openat(toFd, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               marked ? kPlaceholderMode : 0600));
        if (!made)
            return -1;
    }
    if (marked && giveTo && giveTo->uid != ::geteuid() &&
        ::fchownat(toFd, to, giveTo->uid, giveTo->gid, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        ::unlinkat(toFd, to, source->isDirectory() ? AT_REMOVEDIR : 0);
        errno = error;
        return -1;
    }
    const auto placeholder = FileIdentity::of(toFd, to);
    betweenSteps();
    if (::renameat(fromFd, from, toFd, to) == 0)
        return 0;
    error = errno;
    if (const auto there = FileIdentity::of(toFd, to);
        placeholder && there && there->sameObject(*placeholder))
        ::unlinkat(toFd, to, source->isDirectory() ? AT_REMOVEDIR : 0);
    errno = error;
    return -1;
}

// An entry of files/ that is one more name of a file: how a move by link and unlink that ended
// between the two looks (and also a trashed file with other links).
bool isSecondLink(const FileIdentity& entry) {
    return !entry.isDirectory() && entry.linkCount >= 2;
}

// An entry that looks like a placeholder a move into the Trash made (kPlaceholderMode, empty,
// made by this user); a folder's emptiness is left to its removal.
bool isPlaceholder(const FileIdentity& entry, uid_t me) {
    if (entry.mode != kPlaceholderMode || entry.owner != me)
        return false;
    if (entry.isDirectory())
        return true;
    return entry.kind == FileIdentity::Kind::file && entry.linkCount == 1 && entry.logicalSize == 0;
}

std::string readRecord(int fd, int64_t size) {
    std::string text(size_t(size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    text.resize(done);
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of a Path= value; nothing for a broken escape.
std::optional<std::string> decodePath(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            out.push_back(encoded[i]);
            continue;
        }
        const int high = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        const int low = i + 2 < encoded.size() ? hexValue(encoded[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(char(high * 16 + low));
        i += 2;
    }
    return out;
}

// A path as a move records it: no empty, "." or ".." component and no NUL byte.
bool isPlainPath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = path.front() == '/' ? 1 : 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

// The files/ folder of the Trash that directly holds `pathInTrash` (absolute), and the entry's
// name there; false where the path cannot name such an entry.
bool splitInTrash(std::string_view pathInTrash, std::string_view* filesPath,
                  std::string_view* entry) {
    while (pathInTrash.size() > 1 && pathInTrash.back() == '/')
        pathInTrash.remove_suffix(1);
    *entry = lastOf(pathInTrash);
    *filesPath = parentOf(pathInTrash);
    return !pathInTrash.empty() && pathInTrash.front() == '/' && !entry->empty() && *entry != "." &&
           *entry != ".." && lastOf(*filesPath) == "files";
}

// What stands at an absolute path, the last component not followed; any length.
std::optional<FileIdentity> identityAt(const std::string& path) {
    const std::string_view name = lastOf(path);
    UniqueFd folder(LongPath::open(std::string(parentOf(path)), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder || name.empty())
        return std::nullopt;
    return FileIdentity::of(folder.get(), std::string(name).c_str());
}

} // namespace

std::string TrashDirectory::homePath() {
    return PlatformLayout::current()->xdgDataHome + "/Trash";
}

std::optional<std::string> TrashDirectory::pathOf(int fd) {
    return LongPath::ofDescriptor(fd);
}

const std::string& TrashDirectory::resolvedFilesPath() const {
    if (!resolvedFilesPath_)
        resolvedFilesPath_ = pathOf(files_.get()).value_or(filesPath_);
    return *resolvedFilesPath_;
}

std::optional<TrashDirectory> TrashDirectory::forItem(int parentFd, const FileIdentity& item,
                                                      int* error, Refusal* refusal) {
    TrashDirectory trash;
    const auto refuse = [&](Refusal why) -> std::optional<TrashDirectory> {
        if (refusal)
            *refusal = why;
        setError(error, EACCES);
        return std::nullopt;
    };
    if (refusal)
        *refusal = Refusal::none;
    // For a run on another user's home, a link or another's folder where a folder of the Trash
    // should be is refused as a way leading to what is not theirs is, and said once.
    bool forAnother = false;
    bool foreignPart = false;
    const auto openPart = [&](int dirFd, const char* name, bool create, FileIdentity* identity,
                              const std::string& path) {
        bool foreign = false;
        UniqueFd fd = openOwnedFolder(dirFd, name, create, trash.owner_, identity, error, &foreign);
        if (!fd && foreign && forAnother) {
            reportNotTheOwners(path, trash.owner_.uid);
            foreignPart = true;
        }
        return fd;
    };
    const auto failed = [&]() -> std::optional<TrashDirectory> {
        if (foreignPart)
            return refuse(Refusal::notTheOwners);
        return std::nullopt;
    };
    std::string home = homePath();
    if (auto probe = nearestExisting(home); probe && probe->sameMount(item)) {
        // Made and opened one step at a time: no link swapped in later redirects the Trash.
        bool refused = false;
        FileOwner::Refusal why = FileOwner::Refusal::none;
        std::optional<FileOwner::Folder> homeFolder =
            FileOwner::openFolder(home, true, 0700, &refused, &why);
        if (!homeFolder) {
            if (refused)
                return refuse(refusalOf(why));
            setError(error, errno);
            return std::nullopt;
        }
        const UniqueFd homeFd = std::move(homeFolder->fd);
        struct stat st {};
        if (homeFolder->heldTo && ::fstat(homeFd.get(), &st) != 0) {
            setError(error, errno);
            return std::nullopt;
        }
        forAnother = homeFolder->heldTo.has_value();
        trash.setOwner(forAnother ? FileOwner::Owner{*homeFolder->heldTo, st.st_gid}
                                  : FileOwner::Owner{::geteuid(), ::getegid()});
        trash.files_ =
            openPart(homeFd.get(), "files", true, &trash.filesIdentity_, joined(home, "files"));
        if (!trash.files_)
            return failed();
        trash.info_ =
            openPart(homeFd.get(), "info", true, &trash.infoIdentity_, joined(home, "info"));
        if (!trash.info_)
            return failed();
        trash.filesPath_ = home + "/files";
    } else {
        // Whose top-directory Trash: a run on another user's home uses that user's.
        bool refused = false;
        FileOwner::Refusal why = FileOwner::Refusal::none;
        const std::optional<FileOwner::Owner> owner = FileOwner::homeOwner(&refused, &why);
        if (!owner)
            return refuse(refusalOf(why));
        trash.setOwner(*owner);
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
        forAnother = owner->uid != ::geteuid();
        std::string uid = std::to_string(owner->uid);
        UniqueFd userFd;
        std::string userPath = joined(trash.topdir_, ".Trash/" + uid);
        if (UniqueFd shared = openSharedTrash(topFd.get()))
            userFd = openOwnedFolder(shared.get(), uid.c_str(), true, *owner, nullptr, nullptr);
        if (!userFd) {
            std::string own = ".Trash-" + uid;
            userPath = joined(trash.topdir_, own);
            // For another user, only on a mount whose top directory is theirs, or in a Trash
            // folder of theirs already there: nowhere that user could not have made it.
            const bool make = !forAnother || top->owner == owner->uid;
            userFd = openPart(topFd.get(), own.c_str(), make, nullptr, userPath);
            if (!userFd) {
                if (!make && !foreignPart)
                    return refuse(Refusal::otherMount);
                return failed();
            }
        }
        trash.files_ =
            openPart(userFd.get(), "files", true, &trash.filesIdentity_, joined(userPath, "files"));
        if (!trash.files_)
            return failed();
        trash.info_ =
            openPart(userFd.get(), "info", true, &trash.infoIdentity_, joined(userPath, "info"));
        if (!trash.info_)
            return failed();
        auto realPath = pathOf(userFd.get());
        if (!realPath) {
            setError(error, ENOENT);
            return std::nullopt;
        }
        trash.filesPath_ = *realPath + "/files";
    }
    if (!trash.filesIdentity_.sameMount(item) || trash.filesIdentity_.device != item.device) {
        setError(error, EXDEV);
        return std::nullopt;
    }
    return trash;
}

std::optional<TrashDirectory> TrashDirectory::holding(std::string_view pathInTrash,
                                                      std::string* name, int* error) {
    std::string_view filesPath, entry;
    if (!splitInTrash(pathInTrash, &filesPath, &entry)) {
        setError(error, EINVAL);
        return std::nullopt;
    }
    std::string trashPath(parentOf(filesPath));
    TrashDirectory trash;
    const std::optional<FileOwner::Owner> owner = FileOwner::homeOwner();
    if (!owner) {
        setError(error, errno);
        return std::nullopt;
    }
    trash.setOwner(*owner);
    UniqueFd userFd;
    if (trashPath == homePath()) {
        userFd.reset(::open(trashPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!userFd) {
            setError(error, errno);
            return std::nullopt;
        }
    } else {
        std::string uid = std::to_string(owner->uid);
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
            userFd = openOwnedFolder(topFd.get(), std::string(base).c_str(), false, *owner, nullptr,
                                     error);
        } else {
            UniqueFd sharedFd = openSharedTrash(topFd.get());
            if (!sharedFd) {
                setError(error, EINVAL);
                return std::nullopt;
            }
            userFd = openOwnedFolder(sharedFd.get(), uid.c_str(), false, *owner, nullptr, error);
        }
        if (!userFd)
            return std::nullopt;
        trash.topdir_ = topdir;
    }
    trash.files_ =
        openOwnedFolder(userFd.get(), "files", false, *owner, &trash.filesIdentity_, error);
    if (!trash.files_)
        return std::nullopt;
    // A Trash without info/ still holds its files; there is just no record to drop.
    trash.info_ =
        openOwnedFolder(userFd.get(), "info", false, *owner, &trash.infoIdentity_, nullptr);
    trash.filesPath_ = std::string(filesPath);
    if (name)
        *name = std::string(entry);
    return trash;
}

bool TrashDirectory::stillInPlace() const {
    const auto files = FileIdentity::of(AT_FDCWD, filesPath_.c_str());
    if (!files || !files->sameObject(filesIdentity_) || !files->sameMount(filesIdentity_))
        return false;
    // info/ renamed away (its records would go on landing there, out of the Trash's sight),
    // replaced, or come where there was none.
    const auto info = FileIdentity::of(AT_FDCWD, joined(trashPath(), "info").c_str());
    if (!info_)
        return !info;
    return info && info->sameObject(infoIdentity_) && info->sameMount(infoIdentity_);
}

std::string TrashDirectory::trashPath() const {
    return std::string(parentOf(filesPath_));
}

void TrashDirectory::setOwner(FileOwner::Owner owner) {
    owner_ = owner;
    giveAway_ = owner.uid != ::geteuid();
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
    // A cleanup's items mostly share a name: its next item starts after the last name given.
    const auto known = nextAttempt_.find(name);
    int64_t attempt = known == nextAttempt_.end() ? 1 : known->second;
    // Entries of files/ without a record are skipped in steps that double, as records are.
    int64_t stride = 1;
    for (int tries = 0; tries < kMaxTries && attempt <= kMaxAttempt; ++tries) {
        std::string candidate = candidateName(name, attempt);
        std::string infoName = candidate + std::string(kInfoSuffix);
        // The record comes first and exclusively: it reserves the name.
        UniqueFd infoFd(::openat(info_.get(), infoName.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFd) {
            if (errno == EEXIST) {
                foundTaken(candidate);
                attempt = freeAttempt(name, attempt + 1);
                continue;
            }
            setError(error, errno);
            return std::nullopt;
        }
        // The record is the Trash owner's, like everything else there.
        bool written = (!giveAway_ || ::fchown(infoFd.get(), owner_.uid, owner_.gid) == 0) &&
                       writeAll(infoFd.get(), text);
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
        if (moveNoReplace(parentFd, name.c_str(), files_.get(), candidate.c_str(), candidate,
                          true) == 0) {
            if (attempt > 1)
                nextAttempt_[name] = attempt + 1;
            return candidate;
        }
        int err = errno;
        ::unlinkat(info_.get(), infoName.c_str(), 0);
        if (err == EEXIST) { // an entry of files/ without a record
            foundTaken(candidate);
            attempt = freeAttempt(name, attempt + stride);
            stride *= 2;
            continue;
        }
        setError(error, err);
        return std::nullopt;
    }
    setError(error, EEXIST);
    return std::nullopt;
}

void TrashDirectory::setNameTakenForTesting(std::function<void(const std::string&)> hook) {
    nameTakenHook() = std::move(hook);
}

bool TrashDirectory::recordTaken(std::string_view name, int64_t attempt) const {
    const std::string candidate = candidateName(name, attempt);
    struct stat st {};
    const bool taken = ::fstatat(info_.get(), (candidate + std::string(kInfoSuffix)).c_str(), &st,
                                 AT_SYMLINK_NOFOLLOW) == 0 ||
                       errno != ENOENT;
    if (taken)
        foundTaken(candidate);
    return taken;
}

int64_t TrashDirectory::freeAttempt(std::string_view name, int64_t from) const {
    if (from > kMaxAttempt || !recordTaken(name, from))
        return from;
    // Records numbered densely up to some n (what earlier moves of this name left) cost about
    // 2 log n looks; holes below n are not looked for, any free name will do.
    int64_t taken = from;
    int64_t free = 0;
    for (int64_t step = 1;; step *= 2) {
        if (taken + step > kMaxAttempt)
            return kMaxAttempt + 1;
        if (!recordTaken(name, taken + step)) {
            free = taken + step;
            break;
        }
        taken += step;
    }
    while (free - taken > 1) {
        const int64_t middle = taken + (free - taken) / 2;
        (recordTaken(name, middle) ? taken : free) = middle;
    }
    return free;
}

bool TrashDirectory::moveBack(const std::string& trashName, int parentFd, const std::string& name,
                              int* error) {
    if (moveNoReplace(files_.get(), trashName.c_str(), parentFd, name.c_str(), trashName, false) !=
        0) {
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

std::string TrashDirectory::candidateName(std::string_view name, int64_t attempt) {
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
    return takeNameWithoutFlags(fromFd, from, toFd, to, false);
}

void TrashDirectory::setBetweenMoveStepsForTesting(std::function<void()> hook) {
    betweenMoveStepsHook() = std::move(hook);
}

int TrashDirectory::moveNoReplace(int fromFd, const char* from, int toFd, const char* to,
                                  const std::string& trashName, bool inward) const {
    if (::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // Only moves without the flag leave anything between two steps, so only they look for what
    // an interrupted one left: once per Trash and process (a move ended so ended its process).
    MovesUnderWay& moves = movesUnderWay();
    bool first = false;
    {
        std::lock_guard lock(moves.mutex);
        first = moves.cleared
                    .emplace(filesIdentity_.device, filesIdentity_.inode,
                             filesIdentity_.birthNs.value_or(0))
                    .second;
    }
    if (first)
        clearInterruptedMoves();
    // Meanwhile the entry is two names of one file, or the item and a placeholder: its record's
    // lock tells other processes, the list this one, that this is no leftover.
    const auto key = std::make_tuple(filesIdentity_.device, filesIdentity_.inode, trashName);
    {
        std::lock_guard lock(moves.mutex);
        moves.entries.insert(key);
    }
    int result = -1;
    int error = EBUSY;
    {
        UniqueFd record;
        if (info_)
            record.reset(::openat(info_.get(), (trashName + std::string(kInfoSuffix)).c_str(),
                                  O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!record || lockRecord(record.get())) {
            result = takeNameWithoutFlags(fromFd, from, toFd, to, inward, &owner_);
            error = errno;
        }
    }
    {
        std::lock_guard lock(moves.mutex);
        moves.entries.erase(key);
    }
    errno = error;
    return result;
}

std::optional<std::string> TrashDirectory::originalPathOf(std::string_view record) const {
    constexpr std::string_view header = "[Trash Info]\n", key = "\nPath=";
    if (!record.starts_with(header))
        return std::nullopt;
    size_t at = record.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    at += key.size();
    const size_t end = record.find('\n', at);
    if (end == std::string_view::npos)
        return std::nullopt;
    auto path = decodePath(record.substr(at, end - at));
    if (!path || !isPlainPath(*path))
        return std::nullopt;
    if (path->front() == '/')
        return path;
    if (isHome())
        return std::nullopt;
    return (topdir_ == "/" ? std::string() : topdir_) + "/" + *path;
}

int TrashDirectory::clearInterruptedMoves() const {
    if (!info_)
        return 0;
    std::vector<std::string> records;
    if (UniqueFd listing(::openat(info_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); listing)
        DirectoryListing::forEachEntry(listing.get(), [&](const struct dirent64& entry) {
            std::string_view name(entry.d_name);
            if (name.size() > kInfoSuffix.size() && name.ends_with(kInfoSuffix))
                records.emplace_back(name);
            return true;
        });
    const uid_t me = owner_.uid;
    std::optional<TrashFolders> trashes;
    MovesUnderWay& moves = movesUnderWay();
    int cleared = 0;
    for (const std::string& record : records) {
        const std::string name = record.substr(0, record.size() - kInfoSuffix.size());
        const auto seen = FileIdentity::of(files_.get(), name.c_str());
        if (!seen || !(isSecondLink(*seen) || isPlaceholder(*seen, me)))
            continue;
        // A move of this process that takes this name now waits until the entry is judged.
        std::lock_guard lock(moves.mutex);
        if (moves.entries.count({filesIdentity_.device, filesIdentity_.inode, name}))
            continue;
        // A move under way in another process holds its record's lock; where none can be had,
        // nothing tells an ended move from a running one, and the entry stays.
        if (const auto file = FileIdentity::of(info_.get(), record.c_str());
            !file || file->kind != FileIdentity::Kind::file)
            continue;
        UniqueFd recordFd(::openat(info_.get(), record.c_str(),
                                   O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!recordFd || ::flock(recordFd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        const auto recordId = FileIdentity::ofDescriptor(recordFd.get());
        if (!recordId || recordId->kind != FileIdentity::Kind::file ||
            recordId->logicalSize.value_or(kMaxRecord) >= kMaxRecord)
            continue;
        const auto original = originalPathOf(readRecord(recordFd.get(), *recordId->logicalSize));
        if (!original)
            continue;
        // A record naming a place in a Trash is no move of ours: no item there is moved.
        if (!trashes)
            trashes = TrashFolders::current();
        if (trashes->holds(*original))
            continue;
        const auto entry = FileIdentity::of(files_.get(), name.c_str());
        const auto item = identityAt(*original);
        if (!entry || !entry->sameObject(*seen) || !item)
            continue;
        int flags = -1;
        if (isSecondLink(*entry) && entry->sameObject(*item))
            flags = 0; // the item keeps its own name
        else if (isPlaceholder(*entry, me) && entry->isDirectory() == item->isDirectory() &&
                 !entry->sameObject(*item) && entry->modificationNs && recordId->modificationNs &&
                 *entry->modificationNs >= *recordId->modificationNs)
            flags = entry->isDirectory() ? AT_REMOVEDIR : 0; // a folder only while empty
        if (flags < 0 || ::unlinkat(files_.get(), name.c_str(), flags) != 0)
            continue;
        if (const auto named = FileIdentity::of(info_.get(), record.c_str());
            named && named->sameObject(*recordId))
            ::unlinkat(info_.get(), record.c_str(), 0);
        ++cleared;
    }
    return cleared;
}

TrashDirectory* TrashDirectories::kept(std::optional<TrashDirectory> opened) {
    if (!opened)
        return nullptr;
    open_.push_back(std::make_unique<TrashDirectory>(std::move(*opened)));
    return open_.back().get();
}

void TrashDirectories::forget(const TrashDirectory* trash) {
    std::erase_if(open_, [&](const auto& held) { return held.get() == trash; });
}

TrashDirectory* TrashDirectories::forItem(int parentFd, const FileIdentity& item, int* error,
                                          TrashDirectory::Refusal* refusal) {
    if (refusal)
        *refusal = TrashDirectory::Refusal::none;
    // The Trash forItem would choose: the one on the item's mount and device.
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        const FileIdentity& files = (*it)->filesIdentity();
        if (!files.sameMount(item) || files.device != item.device)
            continue;
        if ((*it)->stillInPlace())
            return it->get();
        open_.erase(it);
        break;
    }
    return kept(TrashDirectory::forItem(parentFd, item, error, refusal));
}

TrashDirectory* TrashDirectories::holding(std::string_view pathInTrash, std::string* name,
                                          int* error, bool checked) {
    std::string_view filesPath, entry;
    if (splitInTrash(pathInTrash, &filesPath, &entry)) {
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if ((*it)->filesPath() != filesPath)
                continue;
            if (checked && !(*it)->stillInPlace()) {
                open_.erase(it);
                break;
            }
            if (name)
                *name = std::string(entry);
            return it->get();
        }
    }
    return kept(TrashDirectory::holding(pathInTrash, name, error));
}

} // namespace sorvek
