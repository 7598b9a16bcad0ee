/*
 * Checks that TrashRequest::fromNode snapshots a node's path, kind, symlink flag, file identifier,
 * size, modification date and device, and carries a scan start only when one is passed. The first
 * test builds a small scanned tree by hand in an arena, wiring the child slots and parent links
 * itself. The second uses a node made outside any scan.
 */
#include "Models/TrashRequest.h"
#include "Models/FileTree.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

using namespace sorvek;

TEST(TrashRequest, SnapshotOfAScannedNodeCarriesItsIdentityAndTheScanStart) {
    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    // The device is given only to the root. The children reach it through the parent links set
    // below.
    const uint64_t device = makedev(8, 17);
    FileNode* root = tree->makeAbsolute(arena, "/media/disk", "disk", true, 8192, 1000, 2, device);
    FileNode* link =
        FileTree::makeChild(arena, root, "latest", false, 0, 1'700'000'000'123456789, 77);
    link->setIsSymlink(true);
    FileNode* folder = FileTree::makeChild(arena, root, "photos", true, 8192, 5000, 78);
    FileNode** children = FileTree::allocateChildren(arena, 2);
    children[0] = folder;
    children[1] = link;
    root->setChildren(children, 2);
    folder->setParent(root);
    link->setParent(root);

    // Nanoseconds since the Unix epoch. The symlink's own date keeps its sub-second part,
    // 123456789, through the snapshot.
    Date started = dateFromUnixNanoseconds(1'700'000'100'000000000);
    TrashRequest r = TrashRequest::fromNode(*link, started);
    EXPECT_EQ(r.url, "/media/disk/latest");
    EXPECT_FALSE(r.isDirectory);
    EXPECT_TRUE(r.isSymlink);
    EXPECT_EQ(r.fileID, 77u);
    EXPECT_EQ(r.size, 0);
    ASSERT_TRUE(r.modificationDate);
    EXPECT_EQ(unixNanoseconds(*r.modificationDate), 1'700'000'000'123456789);
    EXPECT_EQ(r.device, device); // inherited from the scan root
    EXPECT_EQ(r.scanStarted, started);

    // No scan start is passed here, so scanStarted stays empty.
    TrashRequest f = TrashRequest::fromNode(*folder);
    EXPECT_EQ(f.url, "/media/disk/photos");
    EXPECT_TRUE(f.isDirectory);
    EXPECT_FALSE(f.isSymlink);
    EXPECT_EQ(f.size, 8192);
    EXPECT_FALSE(f.scanStarted);
}

TEST(TrashRequest, NodesWithoutARecordedDeviceOrDateSnapshotNone) {
    // Built outside a scan: no device, no date, no identifier.
    NodeRef node = FileNode::make("/tmp/sample.bin", "sample.bin", false, 4096);
    TrashRequest r = TrashRequest::fromNode(*node);
    EXPECT_EQ(r.url, "/tmp/sample.bin");
    EXPECT_FALSE(r.device);
    EXPECT_FALSE(r.modificationDate);
    EXPECT_EQ(r.fileID, 0u);
    EXPECT_EQ(r.size, 4096);

    auto tree = FileTree::create();
    auto& arena = tree->newArena();
    FileNode* zero = tree->makeAbsolute(arena, "/x", "x", false, 1, 1, 1, 0);
    // A device number of makedev(0, 0), which is zero, counts as no device.
    EXPECT_FALSE(TrashRequest::fromNode(*zero).device); // 0:0 is no file system
}
