/*
 * Tests SystemVolumeProbe against fake /dev and /sys trees built in temporary folders, and against
 * statvfs figures filled in by hand. label resolves udev by-label links to the mount's device,
 * either through the source path or through the device number. isInternal follows /sys/dev/block
 * links to tell internal disks from USB, removable and network ones. capacityOf turns block counts
 * into byte totals that leave out root's reserve and saturate at the int64 maximum.
 */
#include "Platform/SystemVolumeProbe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace sorvek;

namespace {

// A fatal ASSERT in this void helper returns only from the helper, so the calling test goes on
// after a failed link.
void link(const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
}

// The tests vary only the device numbers, source and type; mount point and root are the same for
// every entry.
MountEntry mount(unsigned major, unsigned minor, std::string source, std::string type = "ext4") {
    MountEntry m;
    m.major = major;
    m.minor = minor;
    m.source = std::move(source);
    m.fsType = std::move(type);
    m.mountPoint = "/mnt/x";
    m.root = "/";
    return m;
}

} // namespace

// sdb1 and sdc1 are plain files, not device nodes, so here a label can only be found by following
// the source to the same file a by-label link points to. Each udev escape (\x20, \x2f) in a link
// name comes back as the byte it stands for.
TEST(SystemVolumeProbe, LabelsFromUdevLinks) {
    test::TempDir dev;
    dev.writeFile("sdb1");
    dev.writeFile("sdc1");
    dev.makeDir("disk/by-label");
    dev.makeDir("disk/by-uuid");
    link("../../sdb1", dev / "disk/by-label/My\\x20Backup\\x2fOld");
    link("../../sdc1", dev / "disk/by-label/Other");
    link("../../sdb1", dev / "disk/by-uuid/1234-ABCD");
    // The /sys folder given does not exist, so nothing here can come from /sys.
    SystemVolumeProbe probe(dev.path(), dev / "no-sys");

    struct Case {
        std::string source;
        std::optional<std::string> label;
    } cases[] = {
        {"/dev/sdb1", "My Backup/Old"},
        {"/dev/disk/by-uuid/1234-ABCD", "My Backup/Old"}, // another name of the same device
        {"/dev/sdc1", "Other"},
        {"/dev/sdd1", std::nullopt},
        {"tmpfs", std::nullopt},
    };
    // Device numbers 8:99 belong to no node, so a match in these cases comes from the path alone.
    for (const Case& c : cases)
        EXPECT_EQ(probe.label(mount(8, 99, c.source)), c.label) << c.source;

    test::TempDir bare;
    // A folder with no disk/by-label gives no label rather than an error.
    EXPECT_EQ(SystemVolumeProbe(bare.path()).label(mount(8, 17, "/dev/sdb1")), std::nullopt);
}

TEST(SystemVolumeProbe, LabelMatchesTheBlockDeviceNumber) {
    test::TempDir dev;
    // mknod of a block node needs CAP_MKNOD, so without it the case is skipped instead of failing.
    if (::mknod((dev / "dm-0").c_str(), S_IFBLK | 0600, makedev(254, 3)) != 0)
        GTEST_SKIP() << "cannot make a block device node here (needs CAP_MKNOD)";
    dev.makeDir("disk/by-label");
    link("../../dm-0", dev / "disk/by-label/Crypt");
    // dm-0 is a real block node numbered 254:3, so its by-label link can be matched by number.
    SystemVolumeProbe probe(dev.path(), dev / "no-sys");
    // The source names the device by a path that is not under the fake /dev at all.
    EXPECT_EQ(probe.label(mount(254, 3, "/dev/mapper/luks-home")), "Crypt");
    // 254:4 matches no node under the fake /dev, so no label is found.
    EXPECT_EQ(probe.label(mount(254, 4, "/dev/mapper/other")), std::nullopt);
}

// A partition is internal only if neither its path under /sys passes through usb nor its disk's
// removable file reads 1; network types are external. Devices with no /sys/dev/block link and file
// systems without a device have no answer.
TEST(SystemVolumeProbe, InternalUnlessOnUsbRemovableOrNetwork) {
    test::TempDir sys;
    const std::string ata = "devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block";
    const std::string usb =
        "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block";
    const std::string mmc = "devices/platform/soc/mmc0/mmc0:0001/block";
    sys.writeFile(ata + "/sda/removable", "0\n");
    sys.writeFile(ata + "/sda/sda1/partition", "1\n");
    sys.writeFile(usb + "/sdb/removable", "0\n");
    sys.writeFile(usb + "/sdb/sdb1/partition", "1\n");
    sys.writeFile(mmc + "/mmcblk0/removable", "1\n");
    sys.writeFile(mmc + "/mmcblk0/mmcblk0p1/partition", "1\n");
    // As in a real /sys, each link is named MAJOR:MINOR and points two levels up into devices;
    // 8:16 is the whole disk sdb and 8:17 its partition.
    sys.makeDir("dev/block");
    link("../../" + ata + "/sda/sda1", sys / "dev/block/8:1");
    link("../../" + usb + "/sdb", sys / "dev/block/8:16");
    link("../../" + usb + "/sdb/sdb1", sys / "dev/block/8:17");
    link("../../" + mmc + "/mmcblk0/mmcblk0p1", sys / "dev/block/179:1");
    test::TempDir dev;
    // The /dev folder is empty, so only /sys decides here.
    SystemVolumeProbe probe(dev.path(), sys.path());

    struct Case {
        MountEntry mount;
        std::optional<bool> internal;
    } cases[] = {
        {mount(8, 1, "/dev/sda1"), true},
        {mount(8, 16, "/dev/sdb"), false},
        {mount(8, 17, "/dev/sdb1"), false},
        {mount(179, 1, "/dev/mmcblk0p1"), false},
        {mount(0, 40, "//nas/share", "cifs"), false},
        {mount(0, 41, "server:/export", "nfs4"), false},
        {mount(0, 26, "tmpfs", "tmpfs"), std::nullopt},
        {mount(9, 9, "/dev/md9"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe.isInternal(c.mount), c.internal) << c.mount.source;
}

// Total is (blocks − free + available) × unit, so root's reserve (free − available) is left out;
// used is clamped at 0. Example: 1,000,000 − 600,000 + 550,000 = 950,000 blocks. With 100 blocks,
// 120 free and 120 available, used clamps to 0, and the total is 0 + 120 = 120 blocks. The unit is
// the fragment size, or the block size when that is 0.
TEST(SystemVolumeProbe, CapacityLeavesOutTheBlocksKeptForRoot) {
    struct Case {
        const char* what;
        uint64_t blockSize, fragmentSize, blocks, freeBlocks, availableBlocks;
        int64_t total, available;
    } cases[] = {
        // 5 % kept for root: 50,000 blocks nobody but root may fill.
        {"default ext4 reserve", 4096, 4096, 1'000'000, 600'000, 550'000, 950'000LL * 4096,
         550'000LL * 4096},
        // The figures of a large disk whose reserve is most of its free space.
        {"a reserve larger than the data", 4096, 4096, 66'053'021, 60'682'203, 19'713'479,
         21'998'870'528LL + 19'713'479LL * 4096, 19'713'479LL * 4096},
        {"no reserve", 4096, 4096, 1'000'000, 600'000, 600'000, 1'000'000LL * 4096,
         600'000LL * 4096},
        {"full for the user, free for root", 4096, 4096, 1'000'000, 50'000, 0, 950'000LL * 4096, 0},
        {"fragment size unset: the block size counts", 1024, 0, 1000, 500, 450, 950LL * 1024,
         450LL * 1024},
        {"fragments smaller than blocks", 65536, 4096, 1000, 400, 300, 900LL * 4096, 300LL * 4096},
        {"nothing at all", 4096, 4096, 0, 0, 0, 0, 0},
        {"more free than blocks", 4096, 4096, 100, 120, 120, 120LL * 4096, 120LL * 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Value-initialising zeroes every field, so the fields left unset read as 0.
        struct statvfs sv {};
        sv.f_bsize = c.blockSize;
        sv.f_frsize = c.fragmentSize;
        sv.f_blocks = c.blocks;
        sv.f_bfree = c.freeBlocks;
        sv.f_bavail = c.availableBlocks;
        const VolumeProbe::Capacity capacity = SystemVolumeProbe::capacityOf(sv);
        EXPECT_EQ(capacity.totalBytes, c.total);
        EXPECT_EQ(capacity.availableBytes, c.available);
        // What df calls used: the blocks in use, whoever may write the rest.
        const uint64_t unit = c.fragmentSize ? c.fragmentSize : c.blockSize;
        // With more free than blocks, this unsigned subtraction would wrap, so the df check is
        // made only when blocks ≥ free.
        if (c.blocks >= c.freeBlocks) {
            EXPECT_EQ(capacity.totalBytes - capacity.availableBytes,
                      int64_t((c.blocks - c.freeBlocks) * unit));
        }
    }
}

// A 1 MiB unit times the largest block count overflows 64 bits; both results must clamp to the
// int64 maximum rather than wrap.
TEST(SystemVolumeProbe, CapacityOfHugeFiguresSaturates) {
    struct statvfs sv {};
    sv.f_frsize = 1 << 20;
    sv.f_blocks = std::numeric_limits<fsblkcnt_t>::max();
    sv.f_bfree = 0;
    sv.f_bavail = std::numeric_limits<fsblkcnt_t>::max();
    const VolumeProbe::Capacity capacity = SystemVolumeProbe::capacityOf(sv);
    EXPECT_EQ(capacity.totalBytes, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(capacity.availableBytes, std::numeric_limits<int64_t>::max());
}
