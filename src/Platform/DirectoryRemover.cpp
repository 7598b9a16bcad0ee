#include "Platform/DirectoryRemover.h"

#include "Platform/UniqueFd.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace sorvek {

namespace {

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Frame {
    uint64_t inode = 0;
    std::string name;                 // in the parent folder
    std::vector<std::string> pending; // subfolders listed but not yet emptied
};

bool fail(int* error, int value) {
    if (error)
        *error = value;
    return false;
}

// One pass over the folder: removes what is not a folder and queues the subfolders. Answers
// the number of entries seen, or -1.
long listAndRemoveFiles(int fd, uint64_t device, std::vector<std::string>& subfolders, int* error) {
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        fail(error, errno);
        return -1;
    }
    alignas(8) char buffer[32 * 1024];
    long seen = 0;
    for (;;) {
        ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
        if (n < 0) {
            fail(error, errno);
            return -1;
        }
        if (n == 0)
            return seen;
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            ++seen;
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) {
                if (::unlinkat(fd, name, 0) == 0 || errno == ENOENT)
                    continue;
                if (errno != EISDIR) {
                    fail(error, errno);
                    return -1;
                }
            }
            int err = 0;
            auto id = FileIdentity::of(fd, name, &err);
            if (!id) {
                if (err == ENOENT)
                    continue;
                fail(error, err);
                return -1;
            }
            if (!id->isDirectory()) {
                if (::unlinkat(fd, name, 0) == 0 || errno == ENOENT)
                    continue;
                fail(error, errno);
                return -1;
            }
            if (id->device != device) {
                fail(error, EXDEV);
                return -1;
            }
            subfolders.emplace_back(name);
        }
    }
}

} // namespace

bool DirectoryRemover::removeContents(int folderFd, const FileIdentity& folder, int* error) {
    // A description of our own, so reading does not move the caller's position.
    UniqueFd current(::openat(folderFd, ".", kOpenFolder));
    if (!current)
        return fail(error, errno);
    auto opened = FileIdentity::ofDescriptor(current.get());
    if (!opened || !opened->sameObject(folder))
        return fail(error, EBUSY);
    const uint64_t device = folder.device;

    std::vector<Frame> path;
    path.push_back({folder.inode, {}, {}});
    for (;;) {
        Frame& frame = path.back();
        if (!frame.pending.empty()) {
            std::string name = std::move(frame.pending.back());
            frame.pending.pop_back();
            UniqueFd child(::openat(current.get(), name.c_str(), kOpenFolder));
            if (!child) {
                if (errno == ENOENT)
                    continue;
                return fail(error, errno == ELOOP || errno == ENOTDIR ? EBUSY : errno);
            }
            auto id = FileIdentity::ofDescriptor(child.get());
            if (!id || !id->isDirectory() || id->device != device)
                return fail(error, id && id->device != device ? EXDEV : EBUSY);
            path.push_back({id->inode, std::move(name), {}});
            current = std::move(child);
            continue;
        }
        // Every subfolder listed so far is gone: a pass that sees nothing means empty.
        long seen = listAndRemoveFiles(current.get(), device, frame.pending, error);
        if (seen < 0)
            return false;
        if (seen > 0)
            continue;
        if (path.size() == 1)
            return true;

        // Back up through "..", checked against the folder we came from, and remove the
        // emptied folder by its name only while that name still is it.
        UniqueFd parent(::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parent)
            return fail(error, errno);
        const Frame& above = path[path.size() - 2];
        auto parentId = FileIdentity::ofDescriptor(parent.get());
        if (!parentId || parentId->device != device || parentId->inode != above.inode)
            return fail(error, EBUSY);
        auto entry = FileIdentity::of(parent.get(), frame.name.c_str());
        if (!entry || entry->device != device || entry->inode != frame.inode ||
            !entry->isDirectory())
            return fail(error, EBUSY);
        if (::unlinkat(parent.get(), frame.name.c_str(), AT_REMOVEDIR) != 0)
            return fail(error, errno);
        path.pop_back();
        current = std::move(parent);
    }
}

} // namespace sorvek
