/*
 * Walks a folder tree depth first with an explicit stack of frames, one for each folder from the
 * top down to the current one. Only the current folder's descriptor stays open. Entering a child
 * replaces that descriptor, and leaving reopens ".." and checks it against the frame above before
 * popping. A visitor returning false ends the walk with error 0.
 */
#include "Platform/DescriptorWalk.h"

#include "Platform/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sorvek {

namespace {

// With O_NOFOLLOW and O_DIRECTORY together, a symbolic link standing in place of a folder fails to
// open instead of being followed.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Frame {
    FileIdentity id;
    DescriptorWalk::Subfolder entry;                // in the parent folder
    std::vector<DescriptorWalk::Subfolder> pending; // listed, not yet walked
};

bool stop(int* error, int value) {
    if (error)
        *error = value;
    return false;
}

bool onMount(const FileIdentity& id, const FileIdentity& top) {
    return id.device == top.device && id.sameMount(top);
}

} // namespace

bool DescriptorWalk::walk(int folderFd, const FileIdentity& folder, Visitor& visitor, int* error) {
    if (error)
        *error = 0;
    // A description of our own, so reading does not move the caller's position.
    UniqueFd current(::openat(folderFd, ".", kOpenFolder));
    if (!current)
        return stop(error, errno);
    auto opened = FileIdentity::ofDescriptor(current.get());
    // The caller's descriptor must still be the folder it described, or the walk refuses with
    // EBUSY before listing anything.
    if (!opened || !opened->sameObject(folder) || !opened->sameMount(folder))
        return stop(error, EBUSY);
    const FileIdentity top = *opened;

    std::vector<Frame> path;
    path.push_back({top, {}, {}});
    if (!visitor.list(current.get(), path.back().pending))
        return false;
    for (;;) {
        Frame& frame = path.back();
        if (!frame.pending.empty()) {
            // Names are taken from the back, so subfolders are entered in the reverse of their
            // listed order.
            Subfolder next = std::move(frame.pending.back());
            frame.pending.pop_back();
            int refused = 0;
            UniqueFd child(::openat(current.get(), next.name.c_str(), kOpenFolder));
            std::optional<FileIdentity> id;
            // A name that is gone (ENOENT), or is now a link or not a folder (ELOOP, ENOTDIR),
            // means something else stands there and is reported as EBUSY; other errors pass
            // through unchanged.
            if (!child)
                refused = errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? EBUSY : errno;
            // The listed folder, on this mount: a mount point shows the mounted folder, and a
            // folder swapped in since the listing has another inode.
            else if (!(id = FileIdentity::ofDescriptor(child.get())) || !id->isDirectory())
                refused = EBUSY;
            else if (!onMount(*id, top))
                refused = EXDEV;
            else if (next.inode != 0 && id->inode != next.inode)
                refused = EBUSY;
            if (refused != 0) {
                if (visitor.skip(next, refused))
                    continue;
                return stop(error, refused);
            }
            path.push_back({*id, std::move(next), {}});
            current = std::move(child);
            if (!visitor.list(current.get(), path.back().pending))
                return false;
            continue;
        }
        // Only the top frame is left and it has nothing pending, so the whole tree is done.
        if (path.size() == 1)
            return true;
        UniqueFd parent(::openat(current.get(), "..", kOpenFolder));
        if (!parent)
            return stop(error, errno);
        const Frame& above = path[path.size() - 2];
        auto parentId = FileIdentity::ofDescriptor(parent.get());
        if (!parentId || !parentId->sameObject(above.id) || !parentId->sameMount(above.id))
            return stop(error, EBUSY);
        if (!visitor.leave(parent.get(), frame.entry, frame.id, current.get()))
            return false;
        path.pop_back();
        current = std::move(parent);
    }
}

} // namespace sorvek
