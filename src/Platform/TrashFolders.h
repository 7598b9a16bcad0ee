#pragma once

#include "Platform/MountTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sorvek {

struct PlatformLayout;

// The Trash folders a path can lie in: this user's home Trash and, at the top directory of every
// mount, the shared .Trash and each .Trash-UID (any user's). What lies in one is never moved to
// the Trash again: it would get a second record, or take the records themselves along. A bind
// mount shows a Trash, or a folder above one, at another path: `holds` also looks at where a
// path lies in its file system.
class TrashFolders {
public:
    // The home Trash of `layout` (as spelled and as the kernel resolves it) and the mounts of
    // the calling thread's namespace.
    static TrashFolders current(const PlatformLayout& layout);
    static TrashFolders current();
    TrashFolders(std::vector<std::string> homeTrashes, std::vector<MountEntry> mounts);

    // `path` (absolute, standardized) is one of them.
    bool isTrashFolder(std::string_view path) const;
    // `path` (absolute, as the kernel resolves it) is one of them or lies inside one, whatever
    // mount it was reached through.
    bool holds(std::string_view path) const;
    // Only folders with such a name can be one; lets a walk skip the path for all others.
    static bool mayBeTrashName(std::string_view name);

private:
    // A place as its file system knows it: the file system's device and the path from its root.
    struct InFileSystem {
        unsigned major = 0, minor = 0;
        std::string path;
    };
    std::optional<InFileSystem> inFileSystem(std::string_view path) const;
    bool holdsByName(std::string_view path) const;

    std::vector<std::string> homeTrashes_;
    std::vector<MountEntry> mounts_;
    std::unordered_set<std::string> mountPoints_;
    std::vector<InFileSystem> homeTrashesInFileSystem_;
};

} // namespace sorvek
