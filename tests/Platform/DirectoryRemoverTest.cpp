/*
 * Tests DirectoryRemover::removeContents, which empties a folder given an open descriptor and the
 * identity that identityOf recorded for that folder, and leaves the folder itself in place. The
 * tests build real trees in temporary folders. Deep chains are made through descriptors, and
 * links, a fifo and mounts are added inside. PrivateMounts places the tmpfs and bind-mount cases
 * in a private mount namespace. The expected results: links are removed without being followed, a
 * descriptor that does not match the identity gives EBUSY, and any mount inside the tree stops the
 * removal with EXDEV.
 */
#include "Platform/DirectoryRemover.h"
#include "Platform/UniqueFd.h"
#include "support/PrivateMounts.h"
#include "support/TrashFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorvek;
using namespace sorvek::test;

namespace {

// A chain of `depth` folders below `top`, built through descriptors (far deeper than PATH_MAX
// allows by path), with a file at each level.
void buildChain(const std::string& top, int depth) {
    // Each level is opened relative to the one before it, so no path longer than one name is ever
    // passed. At 400 levels of the 25-character name plus a slash, the chain is about 10,400 bytes
    // deep.
    UniqueFd at(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int i = 0; i < depth; ++i) {
        UniqueFd file(::openat(at.get(), "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        ASSERT_TRUE(file);
        ASSERT_EQ(::mkdirat(at.get(), "level-with-a-longish-name", 0755), 0);
        // The descriptor for the next level replaces the current one, so the loop moves down one
        // folder each time.
        at.reset(::openat(at.get(), "level-with-a-longish-name", O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(at);
    }
}

// O_NOFOLLOW makes the open fail when the path is itself a link, rather than opening what the link
// points to.
UniqueFd openFolder(const std::string& path) {
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace

TEST(DirectoryRemover, EmptiesDeepAndWideTreesButNeverFollowsLinks) {
    TempDir dir;
    std::string victim = dir.makeDir("victim");
    dir.makeDir("victim/deep");
    buildChain(victim + "/deep", 400); // paths far beyond PATH_MAX
    for (int i = 0; i < 300; ++i)
        dir.writeFile("victim/wide/" + std::to_string(i), "x");
    dir.makeDir("victim/wide/empty/nested/more");

    // Links out of the tree, to a folder and to a file: only the links go.
    std::string outside = dir.writeFile("outside/keep.txt", "keep");
    // Points at the test's top folder; following it would also delete "outside" and the rest of
    // the temporary tree.
    ASSERT_EQ(::symlink(dir.path().c_str(), (victim + "/link-to-top").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (victim + "/wide/link-to-file").c_str()), 0);
    ASSERT_EQ(::mkfifo((victim + "/fifo").c_str(), 0600), 0);

    UniqueFd fd = openFolder(victim);
    auto id = identityOf(victim);
    ASSERT_TRUE(id);
    int error = 0;
    ASSERT_TRUE(DirectoryRemover::removeContents(fd.get(), *id, &error)) << error;
    EXPECT_TRUE(namesIn(victim).empty());
    EXPECT_TRUE(exists(victim)); // the folder itself stays for the caller
    EXPECT_EQ(readAll(outside), "keep");
    // Only the two top-level folders remain, so nothing outside the victim was touched through
    // either link.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"outside", "victim"}));
}

// The descriptor is for "a" but the identity is for "b", so nothing may be removed in either
// folder.
TEST(DirectoryRemover, RefusesADescriptorThatIsNotTheCheckedFolder) {
    TempDir dir;
    dir.writeFile("a/file", "a");
    dir.writeFile("b/file", "b");
    UniqueFd fd = openFolder(dir / "a");
    auto other = identityOf(dir / "b");
    int error = 0;
    EXPECT_FALSE(DirectoryRemover::removeContents(fd.get(), *other, &error));
    EXPECT_EQ(error, EBUSY);
    EXPECT_TRUE(exists(dir / "a/file"));
    EXPECT_TRUE(exists(dir / "b/file"));
}

TEST(DirectoryRemover, NeverEntersAnotherFileSystem) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempDir dir;
    std::string victim = dir.makeDir("victim");
    dir.writeFile("victim/a", "a");
    std::string mountPoint = dir.makeDir("victim/sub/mnt");
    ASSERT_TRUE(ns.mountTmpfs(mountPoint));
    // Set to true and to 0 beforehand, so the checks below also fail if the code in ns.run never
    // sets them.
    bool removed = true;
    int error = 0;
    bool survived = false;
    ns.run([&] {
        // The file is created from inside the namespace, where the tmpfs is mounted.
        int fd = ::open((mountPoint + "/on-tmpfs").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ::close(fd);
        UniqueFd top = openFolder(victim);
        auto id = identityOf(victim);
        removed = id && DirectoryRemover::removeContents(top.get(), *id, &error);
        // Checked inside the namespace; outside it, the mount point would look empty.
        survived = exists(mountPoint + "/on-tmpfs");
    });
    EXPECT_FALSE(removed);
    EXPECT_EQ(error, EXDEV);
    EXPECT_TRUE(survived);
    ns.unmount(mountPoint);
}

// A bind mount shares the device number of its source folder: only mount ids tell it apart.
TEST(DirectoryRemover, NeverEntersABindMountOfTheSameFileSystem) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempDir dir;
    std::string source = dir.makeDir("source");
    dir.writeFile("source/keep.txt", "keep");
    dir.writeFile("source/nested/keep2.txt", "keep");
    std::string victim = dir.makeDir("victim");
    dir.writeFile("victim/a", "a");
    std::string mountPoint = dir.makeDir("victim/sub/mnt");
    // The bind makes source's files appear under victim, so removing through the mount would
    // delete them from source.
    ASSERT_TRUE(ns.bindMount(source, mountPoint));
    bool removed = true;
    int error = 0;
    ns.run([&] {
        UniqueFd top = openFolder(victim);
        auto id = identityOf(victim);
        removed = id && DirectoryRemover::removeContents(top.get(), *id, &error);
    });
    // Unmounted before the checks; the files are then read at their real place in source.
    ns.unmount(mountPoint);
    EXPECT_FALSE(removed);
    EXPECT_EQ(error, EXDEV);
    EXPECT_EQ(readAll(source + "/keep.txt"), "keep");
    EXPECT_EQ(readAll(source + "/nested/keep2.txt"), "keep");
}
