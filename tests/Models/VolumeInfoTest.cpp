/*
 * Checks how VolumeInfo turns a parsed mount table and a VolumeProbe into the list of volumes
 * shown, and how it names, sizes, sorts and labels them. FakeProbe answers every probe query from
 * maps filled by each test, so the test alone decides what the machine reports; a key that is
 * absent reads as nullopt. The laptop table and laptopProbe supply one mixed machine for the
 * listing and boot tests. The btrfs and equal-size tests build small tables of their own. The last
 * test runs statfsInfo on real folders in a temporary directory.
 */
#include "Models/VolumeInfo.h"
#include "Platform/VolumeProbe.h"
#include "Utilities/L10n.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorvek;

namespace {

// Decimal gigabytes keep every size exact in int64_t; the largest, 8000 * GB, is 8e12.
constexpr int64_t GB = 1'000'000'000;

// A machine described by tables: what statvfs, stat, udev and sysfs would say per mount.
struct FakeProbe : VolumeProbe {
    // Keys are unescaped mount points, so "/media/u/Big Data" is found only if MountTable::parse
    // turns the table's \040 into a space.
    std::map<std::string, Capacity> capacities; // by mount point
    std::map<std::string, std::string> labels;  // by source
    std::map<std::string, bool> internal;       // by source
    std::map<std::string, uint64_t> devices;    // by mount point
    std::vector<std::string> files;             // mount points that are not folders

    std::optional<Capacity> capacity(const std::string& mountPoint) const override {
        auto it = capacities.find(mountPoint);
        return it == capacities.end() ? std::nullopt : std::optional(it->second);
    }
    // Every path counts as a folder unless it is listed in files, so only /etc/hosts reads as a
    // plain file.
    bool isDirectory(const std::string& path) const override {
        return std::find(files.begin(), files.end(), path) == files.end();
    }
    // Only "/", "/data" and "/mnt/share" have numbers, so every other volume is expected to carry
    // no deviceID.
    std::optional<uint64_t> deviceID(const std::string& path) const override {
        auto it = devices.find(path);
        return it == devices.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::string> label(const MountEntry& m) const override {
        auto it = labels.find(m.source);
        return it == labels.end() ? std::nullopt : std::optional(it->second);
    }
    // Sources missing from the map yield nullopt; the listing test still expects "/" (/dev/sda2,
    // unlisted) to be internal, so unknown is expected to count as internal.
    std::optional<bool> isInternal(const MountEntry& m) const override {
        auto it = internal.find(m.source);
        return it == internal.end() ? std::nullopt : std::optional(it->second);
    }
};

// A laptop with a data disk larger than its system disk, a USB disk, a share, a Windows
// partition, pseudo file systems, a bind mount and two mounts stacked on one folder.
constexpr std::string_view laptop =
    "22 28 0:21 / /proc rw,nosuid - proc proc rw\n"
    "23 28 0:22 / /sys rw - sysfs sysfs rw\n"
    "24 23 0:23 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
    "25 28 0:5 / /dev rw - devtmpfs udev rw\n"
    "26 25 0:24 / /dev/shm rw - tmpfs tmpfs rw\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "29 28 8:3 / /data rw - ext4 /dev/sda3 rw\n"
    "30 28 8:17 / /media/u/Big\\040Data rw - ext4 /dev/sdb1 rw\n"
    "31 28 8:2 /srv/www /var/www rw - ext4 /dev/sda2 rw\n"
    "32 28 0:40 / /mnt/share rw - cifs //nas/share rw\n"
    "33 28 8:33 / /mnt/win rw - fuseblk /dev/sdc1 rw,user_id=0\n"
    "34 28 0:26 / /run rw - tmpfs tmpfs rw\n"
    "35 28 8:5 /var/lib/containers/x/hosts /etc/hosts rw - ext4 /dev/sda5 rw\n"
    "36 28 0:50 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "37 28 8:49 / /mnt/stack rw - ext4 /dev/sdd1 rw\n"
    "38 37 8:50 / /mnt/stack rw - xfs /dev/sdd2 rw\n"
    "39 28 0:51 / /mnt/odd rw - ext4 /dev/sde1 rw\n";

// Each capacity pair is total then available: "/" at {1000, 400} gives usedBytes 600. The pseudo
// file systems get capacities too, so they can be left out only because of their type or place.
FakeProbe laptopProbe() {
    FakeProbe p;
    p.capacities = {
        {"/", {1000 * GB, 400 * GB}},
        {"/data", {2000 * GB, 1500 * GB}},
        {"/media/u/Big Data", {4000 * GB, 1000 * GB}},
        {"/var/www", {1000 * GB, 400 * GB}},
        {"/mnt/share", {8000 * GB, 100 * GB}},
        {"/mnt/win", {500 * GB, 250 * GB}},
        {"/run", {8 * GB, 8 * GB}},
        {"/etc/hosts", {1000 * GB, 1 * GB}},
        {"/run/user/1000/gvfs", {0, 0}},
        {"/mnt/stack", {300 * GB, 100 * GB}},
        {"/mnt/odd", {100 * GB, 120 * GB}}, // more available than total
        {"/proc", {1, 1}},
        {"/sys/fs/cgroup", {1, 1}},
        {"/dev/shm", {8 * GB, 8 * GB}},
    };
    // Only the USB disk and the Windows partition are labelled; every other volume must get its
    // name some other way.
    p.labels = {{"/dev/sdb1", "Backup"}, {"/dev/sdc1", "Windows"}};
    // The USB disk, the share and the Windows partition are the only sources marked external, so
    // they sort after every internal volume.
    p.internal = {{"/dev/sdb1", false}, {"//nas/share", false}, {"/dev/sdc1", false}};
    p.devices = {{"/", 2050}, {"/data", 2051}, {"/mnt/share", 41}};
    p.files = {"/etc/hosts"};
    return p;
}

// Keeps the ids in list order, so one comparison checks both which volumes are kept and their
// order.
std::vector<std::string> ids(const std::vector<VolumeInfo>& volumes) {
    std::vector<std::string> out;
    for (const VolumeInfo& v : volumes)
        out.push_back(v.id);
    return out;
}

} // namespace

// Expected order: internal volumes by total, largest first (/data 2000, / 1000, /mnt/stack 300,
// /mnt/odd 100, /run 8), then external ones the same way (share 8000, Big Data 4000, win 500).
TEST(VolumeInfo, ListsBrowsableVolumesInternalFirstThenLargest) {
    std::vector<VolumeInfo> volumes =
        VolumeInfo::fromMounts(MountTable::parse(laptop), laptopProbe());
    // Left out: pseudo file systems and what is mounted inside them, the bind mount of a
    // folder of "/", a bound file, a mount without capacity, the hidden lower stacked mount.
    EXPECT_EQ(ids(volumes),
              (std::vector<std::string>{"/data", "/", "/mnt/stack", "/mnt/odd", "/run",
                                        "/mnt/share", "/media/u/Big Data", "/mnt/win"}));

    // Index 1, not 0, because /data is larger than the root disk and sorts ahead of it.
    const VolumeInfo& root = volumes[1];
    EXPECT_EQ(root.url, "/");
    EXPECT_EQ(root.name, VolumeInfo::systemName()); // unlabelled: named after the system
    EXPECT_EQ(root.totalBytes, 1000 * GB);
    EXPECT_EQ(root.usedBytes, 600 * GB);
    EXPECT_TRUE(root.isInternal);
    EXPECT_EQ(root.fileSystemType, "ext4");
    EXPECT_EQ(root.deviceID, 2050u);

    // Entry 38 is mounted on entry 37 at the same folder, so the xfs mount is the one visible
    // there. No device number is set for /mnt/stack.
    EXPECT_EQ(volumes[2].fileSystemType, "xfs"); // the upper of the stacked mounts
    EXPECT_EQ(volumes[2].deviceID, std::nullopt);
    // Available (120 GB) exceeds total (100 GB); used is expected to be 0 rather than -20 GB.
    EXPECT_EQ(volumes[3].usedBytes, 0); // available above total
    // With no label, the name is expected to be the last part of the mount point.
    EXPECT_EQ(volumes[3].name, "odd");

    // Index 6: after the five internal volumes come the share (8000 GB) and then this disk (4000
    // GB).
    const VolumeInfo& usb = volumes[6];
    EXPECT_EQ(usb.url, "/media/u/Big Data");
    EXPECT_EQ(usb.name, "Backup");
    EXPECT_FALSE(usb.isInternal);
    EXPECT_EQ(volumes[7].name, "Windows");
}

// Every btrfs line shares device 0:32, so only the mount root tells them apart. Expected: the
// rootfs line is hidden by the btrfs "/" stacked over it. /srv/data and /mnt/box are folders
// inside a subvolume, and /mnt/home-again mounts /@home a second time, so all three are dropped.
TEST(VolumeInfo, KeepsSubvolumesAndDropsBindMountsOfThem) {
    // btrfs shows one anonymous device for every subvolume; "/" is the subvolume "/@".
    std::vector<MountEntry> mounts = MountTable::parse(
        "20 1 0:31 /@rootfs-old / rw - rootfs rootfs rw\n"
        "21 1 0:32 /@ / rw - btrfs /dev/nvme0n1p3 rw,subvol=/@\n"
        "22 21 0:32 /@home /home rw - btrfs /dev/nvme0n1p3 rw,subvol=/@home\n"
        "23 21 0:32 /@/srv/data /srv/data rw - btrfs /dev/nvme0n1p3 rw,subvol=/@\n"
        "24 21 0:32 /@home/u/box /mnt/box rw - btrfs /dev/nvme0n1p3 rw\n"
        "25 21 0:32 /@home /mnt/home-again rw - btrfs /dev/nvme0n1p3 rw\n");
    // Same capacity everywhere, with no labels, devices or internal flags, so only mount structure
    // decides what is kept.
    FakeProbe probe;
    for (const char* point : {"/", "/home", "/srv/data", "/mnt/box", "/mnt/home-again"})
        probe.capacities[point] = {500 * GB, 100 * GB};
    std::vector<VolumeInfo> volumes = VolumeInfo::fromMounts(mounts, probe);
    EXPECT_EQ(ids(volumes), (std::vector<std::string>{"/", "/home"}));
    EXPECT_EQ(volumes[0].fileSystemType, "btrfs");
}

// All three are equally large and all internal, so the order must come from the table (b, a, c),
// not from the names.
TEST(VolumeInfo, EqualTotalsKeepMountOrder) {
    std::vector<MountEntry> mounts = MountTable::parse("1 0 8:1 / /b rw - ext4 /dev/sda1 rw\n"
                                                       "2 0 8:2 / /a rw - ext4 /dev/sda2 rw\n"
                                                       "3 0 8:3 / /c rw - ext4 /dev/sda3 rw\n");
    FakeProbe probe;
    probe.capacities = {{"/a", {10, 0}}, {"/b", {10, 0}}, {"/c", {10, 0}}};
    EXPECT_EQ(ids(VolumeInfo::fromMounts(mounts, probe)),
              (std::vector<std::string>{"/b", "/a", "/c"}));
}

// bootVolume looks for the volume whose id is "/", whatever its position. Erasing index 1 removes
// that volume, and an empty list has none, so both give nullopt.
TEST(VolumeInfo, BootVolumeIsTheRootMount) {
    std::vector<VolumeInfo> volumes =
        VolumeInfo::fromMounts(MountTable::parse(laptop), laptopProbe());
    ASSERT_NE(volumes.front().id, "/"); // a larger internal data disk sorts first
    std::optional<VolumeInfo> boot = VolumeInfo::bootVolume(volumes);
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->id, "/");

    volumes.erase(volumes.begin() + 1);
    EXPECT_EQ(VolumeInfo::bootVolume(volumes), std::nullopt);
    EXPECT_EQ(VolumeInfo::bootVolume({}), std::nullopt);
}

// foreignKindLabel maps a file system type to localized text, or to nullopt for native local
// types. The cases expect upper-case NTFS-3G to match. They also expect any fuse.* type to fall
// back on the generic network label unless it is listed otherwise.
TEST(VolumeInfo, ForeignKinds) {
    const QString windows = L("Windows 分区");
    const QString smb = L("SMB 网络卷");
    const QString nfs = L("NFS 网络卷");
    struct Case {
        std::optional<std::string> type;
        std::optional<QString> label;
    } cases[] = {
        {"ntfs", windows},
        {"ntfs3", windows},
        {"NTFS-3G", windows},
        {"tuxera_ntfs", windows},
        {"fuseblk", windows},
        {"cifs", smb},
        {"smb3", smb},
        {"smbfs", smb},
        {"afpfs", L("AFP 网络卷")},
        {"nfs", nfs},
        {"nfs4", nfs},
        {"davfs", L("WebDAV 卷")},
        {"webdav", L("WebDAV 卷")},
        {"ext4", std::nullopt},
        {"btrfs", std::nullopt},
        {"vfat", std::nullopt},
        {"exfat", std::nullopt},
        {"msdos", std::nullopt},
        {"fuse.sshfs", L("网络卷")},
        {"fuse.rclone", L("网络卷")},
        {"fuse.gvfsd-fuse", L("网络卷")},
        {"9p", L("网络卷")},
        {"ceph", L("网络卷")},
        {"fuse.s3fs", L("网络卷")},
        {"fuse.smbnetfs", smb},
        {"fuse.portal", std::nullopt}, // skipped as a pseudo file system instead
        {"fuse.mergerfs", std::nullopt},
        {"nfsd", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    // A default VolumeInfo with only the type set, so nothing but fileSystemType feeds the label.
    // The streamed type names the failing case.
    for (const Case& c : cases) {
        VolumeInfo v;
        v.fileSystemType = c.type;
        EXPECT_EQ(v.foreignKindLabel(), c.label) << c.type.value_or("(none)");
    }
}

// The table claims "a mount" (written with \040) is a fakefs mount although it is an ordinary
// folder. So fsType must come from the matching mount in the given table, while deviceID comes
// from the file system itself.
TEST(VolumeInfo, StatfsInfoNamesTheFileSystemHoldingAPath) {
    test::TempDir dir;
    std::string mountPoint = dir.makeDir("a mount");
    dir.makeDir("a mount/inside");
    std::string outside = dir.makeDir("outside");
    ASSERT_EQ(::symlink((mountPoint + "/inside").c_str(), (dir / "outside/link").c_str()), 0);

    std::string escaped = dir.path() + "/a\\040mount";
    std::vector<MountEntry> mounts = MountTable::parse("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                       "2 1 0:99 / " +
                                                       escaped + " rw - fakefs none rw\n");
    // lstat of the outside folder gives the device number expected for both the folder and the
    // link inside it.
    struct stat st {};
    ASSERT_EQ(::lstat(outside.c_str(), &st), 0);

    // Lies under the escaped mount point, so the longer mount wins over "/".
    EXPECT_EQ(VolumeInfo::statfsInfo(mountPoint + "/inside", mounts).fsType, "fakefs");
    EXPECT_EQ(VolumeInfo::statfsInfo(outside, mounts),
              (VolumeInfo::FileSystemInfo{"ext4", uint64_t(st.st_dev)}));
    // The type follows the link; the device is the link's own.
    VolumeInfo::FileSystemInfo viaLink = VolumeInfo::statfsInfo(outside + "/link", mounts);
    EXPECT_EQ(viaLink.fsType, "fakefs");
    EXPECT_EQ(viaLink.deviceID, uint64_t(st.st_dev));
    // A path that does not exist is expected to give a default FileSystemInfo, with no type and no
    // device.
    EXPECT_EQ(VolumeInfo::statfsInfo(dir / "missing", mounts), VolumeInfo::FileSystemInfo{});
}
