#include "Platform/DirectoryRemover.h"

#include "Platform/DirectoryListing.h"
#include "Platform/UniqueFd.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvek {

namespace {

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Listed {
    std::string name;
    uint64_t inode = 0;
};

struct Frame {
    FileIdentity id;             // the folder as opened
    std::string name;            // in the parent folder
    std::vector<Listed> pending; // subfolders listed but not yet emptied
};

std::function<void(int, const std::string&)>& afterSetAside() {
    static std::function<void(int, const std::string&)> hook;
    return hook;
}

bool fail(int* error, int value) {
    if (error)
        *error = value;
    return false;
}

// A name nobody else knows, so nothing can be swapped in under it.
std::string asideName() {
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != ssize_t(sizeof bits)) {
        static std::atomic<uint64_t> counter{0};
        bits = uint64_t(::getpid()) << 32 ^ ++counter ^ uint64_t(::time(nullptr));
    }
    char text[48];
    std::snprintf(text, sizeof text, ".sorvek-removing-%016llx",
                  static_cast<unsigned long long>(bits));
    return text;
}

// renameat2 with RENAME_NOREPLACE, checking first where a file system lacks the flag (the
// folder is one we are emptying, where only we create names).
int renameNoReplace(int fd, const char* from, const char* to) {
    if (::renameat2(fd, from, fd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    struct stat st {};
    if (::fstatat(fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fd, from, fd, to);
}

bool onMount(const FileIdentity& id, uint64_t device, std::optional<uint64_t> mountID) {
    if (id.device != device)
        return false;
    return !mountID || !id.mountID || *id.mountID == *mountID;
}

// Reads the whole folder once (removing while reading could skip entries), then removes what
// is not a folder and hands back the subfolders.
bool emptyOfFiles(int fd, uint64_t device, std::optional<uint64_t> mountID,
                  std::vector<Listed>& subfolders, int* error, int64_t* removedBytes) {
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return fail(error, errno);
    std::vector<Listed> files;
    int unreadable = 0;
    const bool listed = DirectoryListing::forEachEntry(fd, [&](const struct dirent64& entry) {
        Listed one{entry.d_name, entry.d_ino};
        bool isFolder = entry.d_type == DT_DIR;
        if (entry.d_type == DT_UNKNOWN || one.inode == 0) {
            int err = 0;
            auto id = FileIdentity::of(fd, entry.d_name, &err);
            if (!id) {
                unreadable = err == ENOENT ? EBUSY : err;
                return false;
            }
            one.inode = id->inode;
            isFolder = id->isDirectory();
        }
        (isFolder ? subfolders : files).push_back(std::move(one));
        return true;
    });
    if (!listed)
        return fail(error, unreadable ? unreadable : errno);
    for (const Listed& file : files)
        if (!DirectoryRemover::removeEntry(fd, file.name, file.inode, device, mountID, false, -1,
                                           error, removedBytes))
            return false;
    return true;
}

} // namespace

bool DirectoryRemover::removeEntry(int parentFd, const std::string& name, uint64_t inode,
                                   uint64_t device, std::optional<uint64_t> mountID,
                                   bool isDirectory, int heldFd, int* error, int64_t* removedBytes,
                                   std::string* strandedAs) {
    std::string aside;
    for (int attempt = 0; attempt < 16 && aside.empty(); ++attempt) {
        std::string candidate = asideName();
        if (renameNoReplace(parentFd, name.c_str(), candidate.c_str()) == 0)
            aside = std::move(candidate);
        else if (errno != EEXIST)
            // Gone from under its listed name: moved away, so not ours to call deleted.
            return fail(error, errno == ENOENT ? EBUSY : errno);
    }
    if (aside.empty())
        return fail(error, EEXIST);
    auto putBack = [&] {
        if (renameNoReplace(parentFd, aside.c_str(), name.c_str()) != 0 && strandedAs)
            *strandedAs = aside;
    };
    if (afterSetAside())
        afterSetAside()(parentFd, aside);

    auto id = FileIdentity::of(parentFd, aside.c_str());
    if (!id || id->inode != inode || id->isDirectory() != isDirectory) {
        putBack();
        return fail(error, EBUSY);
    }
    if (!onMount(*id, device, mountID)) {
        putBack();
        return fail(error, EXDEV);
    }
    if (::unlinkat(parentFd, aside.c_str(), isDirectory ? AT_REMOVEDIR : 0) != 0) {
        int err = errno;
        putBack();
        // Something arrived in the folder after it was listed: it stays, and so does the folder.
        return fail(error, err == ENOTEMPTY || err == EEXIST ? EBUSY : err);
    }
    // The last link of a file gives its blocks back.
    if (removedBytes && !isDirectory && id->linkCount <= 1)
        *removedBytes += id->allocatedSize.value_or(0);
    // The folder removed must be the one held open: a removed folder has no links left.
    if (heldFd >= 0) {
        auto after = FileIdentity::ofDescriptor(heldFd);
        if (after && after->linkCount != 0)
            return fail(error, EBUSY);
    }
    return true;
}

void DirectoryRemover::setAfterSetAsideForTesting(
    std::function<void(int, const std::string&)> hook) {
    afterSetAside() = std::move(hook);
}

bool DirectoryRemover::removeContents(int folderFd, const FileIdentity& folder, int* error,
                                      int64_t* removedBytes) {
    // A description of our own, so reading does not move the caller's position.
    UniqueFd current(::openat(folderFd, ".", kOpenFolder));
    if (!current)
        return fail(error, errno);
    auto opened = FileIdentity::ofDescriptor(current.get());
    if (!opened || !opened->sameObject(folder) || !opened->sameMount(folder))
        return fail(error, EBUSY);
    const uint64_t device = opened->device;
    const std::optional<uint64_t> mountID = opened->mountID;

    std::vector<Frame> path;
    path.push_back({*opened, {}, {}});
    if (!emptyOfFiles(current.get(), device, mountID, path.back().pending, error, removedBytes))
        return false;
    for (;;) {
        Frame& frame = path.back();
        if (!frame.pending.empty()) {
            Listed next = std::move(frame.pending.back());
            frame.pending.pop_back();
            UniqueFd child(::openat(current.get(), next.name.c_str(), kOpenFolder));
            if (!child)
                return fail(error,
                            errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? EBUSY : errno);
            // The listed folder, on this mount: a mount point shows the mounted folder, and a
            // folder swapped in since the listing has another inode.
            auto id = FileIdentity::ofDescriptor(child.get());
            if (!id || !id->isDirectory())
                return fail(error, EBUSY);
            if (!onMount(*id, device, mountID))
                return fail(error, EXDEV);
            if (id->inode != next.inode)
                return fail(error, EBUSY);
            path.push_back({*id, std::move(next.name), {}});
            current = std::move(child);
            if (!emptyOfFiles(current.get(), device, mountID, path.back().pending, error,
                              removedBytes))
                return false;
            continue;
        }
        if (path.size() == 1)
            return true;

        // Back up through "..", checked against the folder we came from, and remove the
        // emptied folder from it.
        UniqueFd parent(::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parent)
            return fail(error, errno);
        const Frame& above = path[path.size() - 2];
        auto parentId = FileIdentity::ofDescriptor(parent.get());
        if (!parentId || !parentId->sameObject(above.id) || !parentId->sameMount(above.id))
            return fail(error, EBUSY);
        if (!removeEntry(parent.get(), frame.name, frame.id.inode, device, mountID, true,
                         current.get(), error, removedBytes))
            return false;
        path.pop_back();
        current = std::move(parent);
    }
}

} // namespace sorvek
