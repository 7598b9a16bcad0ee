/*
 * Decides whether an absolute path is, or lies inside, a Trash folder: the home Trash under either
 * spelling, or a .Trash or .Trash-DIGITS entry directly under a mount point. The constructor
 * indexes the mount points and maps each home Trash to its device and its path from the file
 * system's root. `holds` first walks the path's ancestors by name. It then maps the path the same
 * way and compares it with the home Trashes and with top-directory Trashes under each mount root
 * of the same device, so a Trash seen through a bind mount is still found.
 */
#include "Platform/TrashFolders.h"

#include "Platform/LongPath.h"
#include "Platform/MountTable.h"
#include "Platform/PlatformLayout.h"
#include "Platform/UniqueFd.h"

#include <algorithm>
#include <fcntl.h>

namespace sorvek {

namespace {

// Accepts ".Trash", and ".Trash-" followed by one or more digits only; ".Trash-" alone or
// ".Trash-12a" is refused.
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

TrashFolders::TrashFolders(std::vector<std::string> homeTrashes, std::vector<MountEntry> mounts)
    : homeTrashes_(std::move(homeTrashes)), mounts_(std::move(mounts)) {
    for (const MountEntry& mount : mounts_)
        mountPoints_.insert(mount.mountPoint);
    // A home Trash that lies under no mount entry is left out here, so only the name check in
    // holdsByName can find it.
    for (const std::string& home : homeTrashes_) {
        if (auto place = inFileSystem(home))
            homeTrashesInFileSystem_.push_back(std::move(*place));
    }
}

TrashFolders TrashFolders::current(const PlatformLayout& layout) {
    std::vector<std::string> homes{layout.xdgDataHome + "/Trash"};
    // Paths the kernel reports are resolved: so must the home Trash be to match them.
    if (UniqueFd fd(::open(homes[0].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)); fd) {
        // The resolved spelling is added only when it differs, so `homes` holds one or two paths.
        if (auto real = LongPath::ofDescriptor(fd.get()); real && *real != homes[0])
            homes.push_back(std::move(*real));
    }
    return TrashFolders(std::move(homes), MountTable::readForThisThread());
}

TrashFolders TrashFolders::current() {
    return current(*PlatformLayout::current());
}

bool TrashFolders::mayBeTrashName(std::string_view name) {
    return name == "Trash" || name.starts_with(".Trash");
}

bool TrashFolders::isTrashFolder(std::string_view path) const {
    // Trailing slashes are trimmed but "/" stays, so "/mnt/.Trash/" is looked up as "/mnt/.Trash".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (std::find(homeTrashes_.begin(), homeTrashes_.end(), path) != homeTrashes_.end())
        return true;
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || !isTopDirectoryTrash(path.substr(slash + 1)))
        return false;
    // For "/.Trash-1000" the slash is at 0, so the top directory is "/" itself.
    const std::string top(slash == 0 ? std::string_view("/") : path.substr(0, slash));
    return mountPoints_.contains(top);
}

std::optional<TrashFolders::InFileSystem> TrashFolders::inFileSystem(std::string_view path) const {
    const MountEntry* mount = MountTable::containing(mounts_, path);
    if (!mount)
        return std::nullopt;
    // Example: mount point "/mnt/b" with root "/data" and path "/mnt/b/x" give rest "/x" and
    // inside "/data/x". Where the root is "/" and the path is the mount point "/", inside comes
    // out empty and becomes "/".
    std::string_view rest = path.substr(mount->mountPoint == "/" ? 0 : mount->mountPoint.size());
    std::string inside = mount->root == "/" ? std::string() : mount->root;
    inside.append(rest);
    if (inside.empty())
        inside = "/";
    return InFileSystem{mount->major, mount->minor, std::move(inside)};
}

bool TrashFolders::holds(std::string_view path) const {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (holdsByName(path))
        return true;
    // Reached through a bind mount, the same folder has another path: compare places in the
    // file system. Its top directory, and the folder every mount of it shows, may hold a
    // top-directory Trash.
    const auto place = inFileSystem(path);
    if (!place)
        return false;
    for (const InFileSystem& home : homeTrashesInFileSystem_) {
        if (home.major == place->major && home.minor == place->minor &&
            MountTable::isAtOrBelow(place->path, home.path))
            return true;
    }
    auto underTrashAt = [&](std::string_view top) {
        // A path that is the top directory itself lies inside no Trash under it.
        if (!MountTable::isAtOrBelow(place->path, top) || place->path.size() == top.size())
            return false;
        // For place "/data/.Trash-1000/files/a" and top "/data", rest is ".Trash-1000/files/a",
        // and only its first component is tested.
        std::string_view rest =
            std::string_view(place->path).substr(top == "/" ? 1 : top.size() + 1);
        return isTopDirectoryTrash(rest.substr(0, rest.find('/')));
    };
    if (underTrashAt("/"))
        return true;
    for (const MountEntry& mount : mounts_) {
        // Each mount of the same device shows its root folder as a top directory, so a Trash
        // directly under that root counts too.
        if (mount.major == place->major && mount.minor == place->minor && underTrashAt(mount.root))
            return true;
    }
    return false;
}

bool TrashFolders::holdsByName(std::string_view path) const {
    // Tests "/a/b/c", then "/a/b", then "/a", and stops there, so "/" alone is never tested.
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
