#include "Platform/FileIdentity.h"
#include "Platform/UniqueFd.h"
#include "support/PrivateMounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>

using namespace sorvek;
using namespace sorvek::test;

// A bind mount of a folder on the same file system: same device, told apart only by its mount
// id, which statx and the fdinfo fallback (for kernels without STATX_MNT_ID) report alike.
TEST(FileIdentity, MountIdsTellABindMountFromItsSurroundings) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempDir dir;
    std::string source = dir.makeDir("source");
    std::string mountPoint = dir.makeDir("outer/mnt");
    ASSERT_TRUE(ns.bindMount(source, mountPoint));
    std::optional<FileIdentity> outer, mounted;
    std::optional<uint64_t> outerFromFdinfo, mountedFromFdinfo;
    ns.run([&] {
        UniqueFd outerFd(::open((dir / "outer").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        UniqueFd mountedFd(::open(mountPoint.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        outer = FileIdentity::ofDescriptor(outerFd.get());
        mounted = FileIdentity::of(outerFd.get(), "mnt");
        outerFromFdinfo = FileIdentity::mountIDFromFdinfo(outerFd.get());
        mountedFromFdinfo = FileIdentity::mountIDFromFdinfo(mountedFd.get());
    });
    ns.unmount(mountPoint);
    ASSERT_TRUE(outer && mounted);
    EXPECT_EQ(outer->device, mounted->device);
    ASSERT_TRUE(outer->mountID && mounted->mountID);
    EXPECT_NE(*outer->mountID, *mounted->mountID);
    EXPECT_FALSE(outer->sameMount(*mounted));
    EXPECT_EQ(outerFromFdinfo, outer->mountID);
    EXPECT_EQ(mountedFromFdinfo, mounted->mountID);
}
