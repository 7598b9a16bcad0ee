#include "Platform/FileOwner.h"

#include "Platform/PlatformLayout.h"
#include "Utilities/SayOnce.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace sorvek::FileOwner {

void match(int fd, uid_t uid, gid_t gid) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_uid != uid || st.st_gid != gid))
        (void)::fchown(fd, uid, gid);
}

void followFolder(int fd, int folderFd) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) == 0 && folder.st_uid != ::geteuid())
        match(fd, folder.st_uid, folder.st_gid);
}

void followFolder(int folderFd, const char* name) {
    struct stat folder {};
    struct stat entry {};
    if (::fstat(folderFd, &folder) == 0 && folder.st_uid != ::geteuid() &&
        ::fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        (entry.st_uid != folder.st_uid || entry.st_gid != folder.st_gid))
        (void)::fchownat(folderFd, name, folder.st_uid, folder.st_gid, AT_SYMLINK_NOFOLLOW);
}

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::function<void()>& beforeGivingFolderHook() {
    static auto* hook = new std::function<void()>();
    return *hook;
}

// mkdirat of a folder for the owner of the folder it is made in. Where that owner is another
// user, the folder is made and given away under a name of its own and only then takes its name,
// so that another thread of this run opening the same way never meets it as this run's.
int makeFolderAt(int folderFd, const std::string& name, mode_t mode) {
    struct stat parent {};
    if (::fstat(folderFd, &parent) != 0 || parent.st_uid == ::geteuid())
        return ::mkdirat(folderFd, name.c_str(), mode);
    static std::atomic<unsigned> serial{0};
    const std::string making =
        "." + name + ".making-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    if (::mkdirat(folderFd, making.c_str(), mode) != 0)
        return ::mkdirat(folderFd, name.c_str(), mode);
    if (beforeGivingFolderHook())
        beforeGivingFolderHook()();
    followFolder(folderFd, making.c_str());
    if (::renameat2(folderFd, making.c_str(), folderFd, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    ::unlinkat(folderFd, making.c_str(), AT_REMOVEDIR);
    // Without rename flags here: made in place, given away just after.
    if (error == EINVAL)
        return ::mkdirat(folderFd, name.c_str(), mode);
    errno = error;
    return -1;
}

// `/` is above every other absolute path.
bool isBelow(const std::string& path, const std::string& folder) {
    if (folder == "/")
        return path.size() > 1 && path.front() == '/';
    return !folder.empty() && path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

// Once per entry: every store's write would say it again.
void reportForeign(const std::string& path) {
    sayOnce("Sorvek: " + path + " leads to something the owner of " +
            PlatformLayout::current()->home +
            " does not own; running as another user, this run leaves it as it is and saves "
            "nothing there");
}

bool hasCapability(int capability) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capget, &header, data) == 0 &&
           (data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability)) != 0;
}

// A run that may write where the home's owner may not: the superuser, or a process given the
// power to pass permission checks. An ordinary user's run can only write where that user may.
bool privileged() {
    return ::geteuid() == 0 || hasCapability(CAP_DAC_OVERRIDE);
}

std::string trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folders of `path` that are missing, made by path: for a run that can only write where it
// may anyway.
bool makeFoldersAlong(const std::string& path, mode_t mode) {
    std::string folder = path;
    std::vector<std::string> missing;
    struct stat st {};
    while (!folder.empty() && ::stat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        missing.push_back(folder);
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), mode) != 0) {
            if (errno == EEXIST)
                continue; // made meanwhile, by someone else
            return false;
        }
        const size_t slash = it->rfind('/');
        const std::string parent = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : it->substr(0, slash);
        if (UniqueFd above(::open(parent.c_str(), kFolderFlags)); above)
            followFolder(above.get(), it->substr(slash + 1).c_str());
    }
    return true;
}

// A user other than the superuser and this run.
void noteUser(std::vector<uid_t>& users, uid_t uid) {
    if (uid != 0 && uid != ::geteuid() && std::find(users.begin(), users.end(), uid) == users.end())
        users.push_back(uid);
}

// Once per folder.
void reportOpenWay(const std::string& path) {
    sayOnce("Sorvek: other users can change the way to " + path +
            "; running as another user, this run saves nothing there");
}

void reportMissingStart(const std::string& path, uid_t owner) {
    sayOnce("Sorvek: " + path + " does not exist; it is for user " + std::to_string(owner) +
            " to make, so this run, as another user, saves nothing there");
}

void reportCannotGiveAway(const std::string& path, uid_t owner) {
    sayOnce("Sorvek: " + path + " belongs to user " + std::to_string(owner) +
            "; this run cannot give what it makes to that user (no CAP_CHOWN), so it saves "
            "nothing there");
}

// The way from / to a folder, and who besides the superuser and this run could have changed it.
struct Way {
    UniqueFd fd; // O_PATH: the folder, or with `missing` the deepest one that exists
    bool missing = false;
    // The owners of the folders on the way (the folder itself included) and of its links.
    std::vector<uid_t> others;
    // A folder on the way that others may write in without the sticky bit (or, for a missing
    // entry, at all): any user could have changed the way.
    bool anyone = false;
};

std::vector<std::string> namesOf(const std::string& path) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t next = std::min(path.find('/', at), path.size());
        if (next > at)
            names.push_back(path.substr(at, next - at));
        at = next + 1;
    }
    return names;
}

// Opens `path` from / one step at a time, never letting the kernel follow a link: each step is
// opened with O_NOFOLLOW and looked at with fstat, a link is read from what was opened and its
// text taken in place of the step. Nothing, with errno set, when the way cannot be followed; a
// missing entry ends it with `missing`.
std::optional<Way> openWay(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return std::nullopt;
        absolute = std::string(cwd) + "/" + absolute;
    }
    Way way;
    struct Step {
        UniqueFd fd;
        struct stat st;
    };
    std::vector<Step> folders; // from / to where the way is
    folders.push_back({UniqueFd(::open("/", kFolderFlags)), {}});
    if (!folders.back().fd || ::fstat(folders.back().fd.get(), &folders.back().st) != 0)
        return std::nullopt;
    noteUser(way.others, folders.back().st.st_uid);
    std::vector<std::string> names = namesOf(absolute);
    std::reverse(names.begin(), names.end()); // taken from the back
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.back());
        names.pop_back();
        if (name == ".")
            continue;
        if (name == "..") {
            if (folders.size() > 1)
                folders.pop_back();
            continue;
        }
        const struct stat& above = folders.back().st;
        const bool othersWrite = (above.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        UniqueFd step(
            ::openat(folders.back().fd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!step) {
            if (errno != ENOENT)
                return std::nullopt;
            // Whoever may write there could make it meanwhile.
            way.anyone = way.anyone || othersWrite;
            way.missing = true;
            way.fd = std::move(folders.back().fd);
            return way;
        }
        if (::fstat(step.get(), &st) != 0)
            return std::nullopt;
        // The entry's owner may change what it holds (or, in a sticky folder, replace it);
        // without the sticky bit, anyone who may write in the folder may replace it.
        noteUser(way.others, st.st_uid);
        if (othersWrite && !(above.st_mode & S_ISVTX))
            way.anyone = true;
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40) {
                errno = ELOOP;
                return std::nullopt;
            }
            char target[PATH_MAX];
            const ssize_t length = ::readlinkat(step.get(), "", target, sizeof target - 1);
            if (length <= 0)
                return std::nullopt;
            const std::string text(target, size_t(length));
            if (text.front() == '/')
                folders.resize(1);
            std::vector<std::string> more = namesOf(text);
            names.insert(names.end(), more.rbegin(), more.rend());
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return std::nullopt;
        }
        folders.push_back({std::move(step), st});
    }
    way.fd = std::move(folders.back().fd);
    return way;
}

std::optional<Folder> refusal(bool* refused, Refusal* why, Refusal reason) {
    if (refused)
        *refused = true;
    if (why)
        *why = reason;
    errno = EACCES;
    return std::nullopt;
}

std::optional<Folder> refuse(const std::string& path, bool* refused, Refusal* why) {
    reportForeign(path);
    return refusal(refused, why, Refusal::notTheOwners);
}

// Below `start` (opened, the home's owner's) to `path`, one step at a time: each step opened
// relative to the last, links followed by the kernel and what was opened checked with fstat.
std::optional<Folder> walk(UniqueFd start, const std::string& startPath, const std::string& path,
                           uid_t owner, bool create, mode_t mode, bool* refused, Refusal* why) {
    Folder folder{std::move(start), owner};
    std::string shown = startPath;
    size_t at = startPath.size();
    while (at < path.size()) {
        const size_t next = std::min(path.find('/', at + 1), path.size());
        const std::string name = path.substr(at + 1, next - at - 1);
        at = next;
        if (name.empty() || name == ".")
            continue;
        shown += "/" + name;
        UniqueFd step(::openat(folder.fd.get(), name.c_str(), kFolderFlags));
        if (!step && errno == ENOENT && create) {
            // Given away before it is opened: what is opened is checked whatever stands there.
            // What cannot be given away does not stay.
            if (makeFolderAt(folder.fd.get(), name, mode) == 0) {
                followFolder(folder.fd.get(), name.c_str());
                struct stat made {};
                if (::fstatat(folder.fd.get(), name.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0 &&
                    made.st_uid != owner) {
                    ::unlinkat(folder.fd.get(), name.c_str(), AT_REMOVEDIR);
                    reportCannotGiveAway(shown, owner);
                    return refusal(refused, why, Refusal::cannotGiveAway);
                }
            } else if (errno != EEXIST) {
                return std::nullopt;
            }
            step.reset(::openat(folder.fd.get(), name.c_str(), kFolderFlags));
        }
        struct stat st {};
        if (!step || ::fstat(step.get(), &st) != 0)
            return std::nullopt;
        if (!folder.allows(st))
            return refuse(shown, refused, why);
        folder.fd = std::move(step);
    }
    return folder;
}

} // namespace

std::optional<Folder> openFolder(const std::string& path, bool create, mode_t mode, bool* refused,
                                 Refusal* why) {
    if (refused)
        *refused = false;
    if (why)
        *why = Refusal::none;
    const std::string folder = trimmed(path);
    const auto layout = PlatformLayout::current();
    const std::string home = trimmed(layout->home);
    // Where the way starts: the home, or an XDG folder outside it.
    std::string start;
    for (const std::string& from :
         {home, trimmed(layout->xdgDataHome), trimmed(layout->xdgConfigHome)}) {
        if (start.empty() && !from.empty() && (folder == from || isBelow(folder, from)))
            start = from;
    }
    if (!start.empty() && privileged()) {
        std::optional<Way> startWay = openWay(start);
        if (!startWay)
            return std::nullopt;
        std::vector<uid_t> others = startWay->others;
        bool anyone = startWay->anyone;
        if (!home.empty() && start != home) {
            // An XDG folder outside the home: whoever could change the way to the home (whose
            // XDG folders these are) counts too.
            const std::optional<Way> homeWay = openWay(home);
            if (!homeWay)
                return std::nullopt;
            anyone = anyone || homeWay->anyone;
            for (const uid_t uid : homeWay->others)
                noteUser(others, uid);
        }
        if (anyone || others.size() > 1) {
            reportOpenWay(start);
            return refusal(refused, why, Refusal::openWay);
        }
        if (!others.empty()) {
            // Held to that user's files: the start is theirs to make and must be theirs, and
            // what the run makes there must become theirs.
            const uid_t owner = others.front();
            struct stat st {};
            if (startWay->missing) {
                reportMissingStart(start, owner);
                return refusal(refused, why, Refusal::missing);
            }
            if (::fstat(startWay->fd.get(), &st) != 0)
                return std::nullopt;
            if (st.st_uid != owner)
                return refuse(start, refused, why);
            if (!hasCapability(CAP_CHOWN)) {
                reportCannotGiveAway(start, owner);
                return refusal(refused, why, Refusal::cannotGiveAway);
            }
            return walk(std::move(startWay->fd), start, folder, owner, create, mode, refused, why);
        }
        // Nobody else could change the way: this run's own folders.
    }
    if (create && !makeFoldersAlong(folder, mode))
        return std::nullopt;
    UniqueFd fd(::open(folder.c_str(), kFolderFlags));
    if (!fd)
        return std::nullopt;
    return Folder{std::move(fd), std::nullopt};
}

std::optional<Entry> followEntry(const Folder& folder, const std::string& name,
                                 const std::string& path) {
    Entry entry{{UniqueFd(::fcntl(folder.fd.get(), F_DUPFD_CLOEXEC, 0)), folder.heldTo}, name};
    if (!entry.folder.fd)
        return std::nullopt;
    // As many links as the kernel follows in one path; a longer chain is left to the caller.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::fstatat(entry.folder.fd.get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return entry; // missing: written here
        if (!S_ISLNK(st.st_mode)) {
            if (!entry.folder.allows(st)) {
                refuse(path, nullptr, nullptr);
                return std::nullopt;
            }
            return entry;
        }
        char target[PATH_MAX];
        const ssize_t length =
            ::readlinkat(entry.folder.fd.get(), entry.name.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return entry;
        const std::string link(target, size_t(length));
        const size_t slash = link.rfind('/');
        const std::string name = slash == std::string::npos ? link : link.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return entry; // stands for a folder: not a file to replace
        const std::string above = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : link.substr(0, slash);
        UniqueFd next(::openat(entry.folder.fd.get(), above.c_str(), kFolderFlags));
        struct stat there {};
        if (!next || ::fstatat(next.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
            return entry; // dangling: the link itself is replaced
        if (entry.folder.heldTo && (::fstat(next.get(), &st) != 0 || !entry.folder.allows(st))) {
            refuse(path, nullptr, nullptr);
            return std::nullopt;
        }
        entry.folder.fd = std::move(next);
        entry.name = name;
    }
    return entry;
}

std::optional<Owner> homeOwner(bool* refused, Refusal* why) {
    if (refused)
        *refused = false;
    if (why)
        *why = Refusal::none;
    const Owner self{::geteuid(), ::getegid()};
    if (!privileged())
        return self;
    bool wasRefused = false;
    const std::optional<Folder> home =
        openFolder(trimmed(PlatformLayout::current()->home), false, 0777, &wasRefused, why);
    if (wasRefused) {
        if (refused)
            *refused = true;
        errno = EACCES;
        return std::nullopt;
    }
    struct stat st {};
    if (!home || !home->heldTo || ::fstat(home->fd.get(), &st) != 0)
        return self;
    return Owner{*home->heldTo, st.st_gid};
}

bool makeFolders(const std::string& path, mode_t mode) {
    return openFolder(path, true, mode).has_value();
}

bool isPrivileged() {
    return privileged();
}

bool ownWay(const std::string& path) {
    const std::optional<Way> way = openWay(path);
    return way && !way->anyone && way->others.empty();
}

void setBeforeGivingFolderForTesting(std::function<void()> hook) {
    beforeGivingFolderHook() = std::move(hook);
}

} // namespace sorvek::FileOwner
