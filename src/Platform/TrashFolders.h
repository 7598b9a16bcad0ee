#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sorvek {

struct PlatformLayout;

// The Trash folders a path can lie in: this user's home Trash and, at the top directory of every
// mount, the shared .Trash and each .Trash-UID (any user's). What lies in one is never moved to
// the Trash again: it would get a second record, or take the records themselves along.
class TrashFolders {
public:
    // The home Trash of `layout` (as spelled and as the kernel resolves it) and the mounts of
    // the calling thread's namespace.
    static TrashFolders current(const PlatformLayout& layout);
    static TrashFolders current();
    TrashFolders(std::vector<std::string> homeTrashes, std::vector<std::string> mountPoints);

    // `path` (absolute, standardized) is one of them.
    bool isTrashFolder(std::string_view path) const;
    // `path` is one of them or lies inside one.
    bool holds(std::string_view path) const;
    // Only folders with such a name can be one; lets a walk skip the path for all others.
    static bool mayBeTrashName(std::string_view name);

private:
    std::vector<std::string> homeTrashes_;
    std::unordered_set<std::string> mountPoints_;
};

} // namespace sorvek
