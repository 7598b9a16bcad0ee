#include "Platform/TrashFolders.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

MountEntry mount(int id, unsigned minor, std::string root, std::string point) {
    MountEntry m;
    m.mountID = id;
    m.major = 8;
    m.minor = minor;
    m.root = std::move(root);
    m.mountPoint = std::move(point);
    m.fsType = "ext4";
    return m;
}

// Whatever path the kernel resolves an item to, its place in its file system decides.
TEST(TrashFolders, BindMountsShowTheSameTrashElsewhere) {
    const TrashFolders trash(
        {"/home/u/.local/share/Trash"},
        {mount(1, 1, "/", "/"), mount(2, 2, "/", "/home"), mount(3, 3, "/", "/mnt/vol"),
         // bind mounts of the home Trash, a folder above it, its files/,
         // a volume's own Trash and an ordinary folder
         mount(4, 2, "/u/.local/share/Trash", "/home/u/bt"), mount(5, 2, "/u/.local", "/home/u/bl"),
         mount(6, 2, "/u/.local/share/Trash/files", "/srv/bf"),
         mount(7, 3, "/.Trash-1000", "/home/u/bv"), mount(8, 3, "/photos", "/home/u/photos"),
         // a subvolume mounted on its own: its root is a top directory too
         mount(9, 4, "/@data", "/data"), mount(10, 4, "/@data/in", "/home/u/in")});
    struct Case {
        const char* path;
        bool held;
    } cases[] = {
        {"/home/u/.local/share/Trash/files/a", true},
        {"/home/u/bt/files/a", true},
        {"/home/u/bt/info/a.trashinfo", true},
        {"/home/u/bt", true},
        {"/home/u/bl/share/Trash/files/a", true},
        {"/home/u/bl/share/other/a", false},
        {"/srv/bf/a", true},
        {"/mnt/vol/.Trash-1000/files/v", true},
        {"/home/u/bv/files/v", true},
        {"/home/u/photos/.Trash-1000/v", true},  // at a mount point
        {"/mnt/vol/photos/.Trash-1000/v", true}, // the same folder
        {"/mnt/vol/other/.Trash-1000/v", false},
        {"/home/u/photos/v", false},
        {"/data/.Trash-1000/files/d", true},
        {"/home/u/a", false},
        {"/home/u/btx/files/a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trash.holds(c.path), c.held) << c.path;
}

} // namespace
} // namespace sorvek
