#include "Platform/TrashFolders.h"

#include "Platform/LongPath.h"
#include "Platform/MountTable.h"
#include "Platform/PlatformLayout.h"
#include "Platform/UniqueFd.h"

#include <algorithm>
#include <fcntl.h>

namespace sorvek {

namespace {

bool isTopDirectoryTrash(std::string_view name) {
    if (name == ".Trash")
        return true;
    constexpr std::string_view own = ".Trash-";
    if (!name.starts_with(own) || name.size() == own.size())
        return false;
    name.remove_prefix(own.size());
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TrashFolders::TrashFolders(std::vector<std::string> homeTrashes,
                           std::vector<std::string> mountPoints)
    : homeTrashes_(std::move(homeTrashes)),
      mountPoints_(std::make_move_iterator(mountPoints.begin()),
                   std::make_move_iterator(mountPoints.end())) {}

TrashFolders TrashFolders::current(const PlatformLayout& layout) {
    std::vector<std::string> homes{layout.xdgDataHome + "/Trash"};
    // Paths the kernel reports are resolved: so must the home Trash be to match them.
    if (UniqueFd fd(::open(homes[0].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)); fd) {
        if (auto real = LongPath::ofDescriptor(fd.get()); real && *real != homes[0])
            homes.push_back(std::move(*real));
    }
    std::vector<std::string> points;
    for (MountEntry& mount : MountTable::readForThisThread())
        points.push_back(std::move(mount.mountPoint));
    return TrashFolders(std::move(homes), std::move(points));
}

TrashFolders TrashFolders::current() {
    return current(*PlatformLayout::current());
}

bool TrashFolders::mayBeTrashName(std::string_view name) {
    return name == "Trash" || name.starts_with(".Trash");
}

bool TrashFolders::isTrashFolder(std::string_view path) const {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (std::find(homeTrashes_.begin(), homeTrashes_.end(), path) != homeTrashes_.end())
        return true;
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || !isTopDirectoryTrash(path.substr(slash + 1)))
        return false;
    const std::string top(slash == 0 ? std::string_view("/") : path.substr(0, slash));
    return mountPoints_.contains(top);
}

bool TrashFolders::holds(std::string_view path) const {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    for (;;) {
        if (isTrashFolder(path))
            return true;
        const size_t slash = path.rfind('/');
        if (slash == std::string_view::npos || slash == 0)
            return false;
        path = path.substr(0, slash);
    }
}

} // namespace sorvek
