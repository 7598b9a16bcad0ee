#include "Platform/EntrySize.h"

#include "Platform/DirectoryListing.h"
#include "Platform/FileIdentity.h"
#include "Platform/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace sorvek {

namespace {

constexpr int kOpenToMeasure = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct MeasuredFolder {
    FileIdentity id;
    std::vector<std::string> pending; // subfolders not yet measured
};

struct Walk {
    FileIdentity top;
    std::unordered_set<uint64_t> linked; // files with several links, counted once
    int64_t bytes = 0;

    void addFile(const FileIdentity& file) {
        if (file.linkCount > 1 && !linked.insert(file.inode).second)
            return;
        bytes += file.allocatedSize.value_or(0);
    }

    // Adds the folder's files and answers its subfolders on the same mount.
    std::vector<std::string> list(int fd) {
        std::vector<std::string> folders;
        UniqueFd reading(::openat(fd, ".", kOpenToMeasure));
        if (!reading)
            return folders;
        DirectoryListing::forEachEntry(reading.get(), [&](const struct dirent64& entry) {
            auto id = FileIdentity::of(reading.get(), entry.d_name);
            if (!id || id->isSymlink())
                return true;
            if (!id->isDirectory())
                addFile(*id);
            else if (id->sameMount(top) && id->device == top.device)
                folders.emplace_back(entry.d_name);
            return true;
        });
        return folders;
    }
};

} // namespace

int64_t EntrySize::allocatedBytes(int parentFd, const std::string& name) {
    auto entry = FileIdentity::of(parentFd, name.c_str());
    if (!entry || entry->isSymlink())
        return 0;
    if (!entry->isDirectory())
        return entry->allocatedSize.value_or(0);
    UniqueFd current(::openat(parentFd, name.c_str(), kOpenToMeasure));
    auto opened = current ? FileIdentity::ofDescriptor(current.get()) : std::nullopt;
    // A mount on the entry shows another folder: nothing of the entry's own is there to see.
    if (!opened || !opened->sameObject(*entry) || !opened->sameMount(*entry))
        return 0;
    Walk walk{*opened, {}, 0};
    std::vector<MeasuredFolder> path;
    path.push_back({*opened, walk.list(current.get())});
    while (!path.empty()) {
        MeasuredFolder& frame = path.back();
        if (!frame.pending.empty()) {
            const std::string next = std::move(frame.pending.back());
            frame.pending.pop_back();
            UniqueFd child(::openat(current.get(), next.c_str(), kOpenToMeasure));
            auto id = child ? FileIdentity::ofDescriptor(child.get()) : std::nullopt;
            if (!id || !id->isDirectory() || !id->sameMount(walk.top))
                continue;
            current = std::move(child);
            path.push_back({*id, walk.list(current.get())});
            continue;
        }
        path.pop_back();
        if (path.empty())
            break;
        // Back up through "..": it must still be the folder we came from.
        UniqueFd parent(::openat(current.get(), "..", kOpenToMeasure));
        auto parentId = parent ? FileIdentity::ofDescriptor(parent.get()) : std::nullopt;
        if (!parentId || !parentId->sameObject(path.back().id))
            break;
        current = std::move(parent);
    }
    return walk.bytes;
}

} // namespace sorvek
