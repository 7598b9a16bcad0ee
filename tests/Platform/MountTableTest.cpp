/*
 * Checks how MountTable turns the kernel's mountinfo text into MountEntry records, decodes octal
 * escapes in mount points, finds the mount that holds a path, reads a table from a file, and sorts
 * file-system types into pseudo and network ones. Most tests pass text straight to parse, and
 * ReadsATableFile goes through a file in a temporary folder. The expectations are that malformed
 * lines are dropped without spoiling the rest and that entries keep the order of the text.
 */
#include "Platform/MountTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace sorvek;

namespace {

// Shapes the kernel writes: optional fields, escaped mount points, an empty source, and
// lines that are not mountinfo at all.
constexpr std::string_view fixture =
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
    "22 28 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "61 28 8:17 / /media/u/My\\040Disk rw,nosuid shared:30 master:2 - ntfs3 /dev/sdb1 rw,uid=1000\n"
    "62 28 8:18 / /mnt/tab\\011new\\012back\\134slash rw - vfat /dev/sdb2 rw\n"
    "63 28 254:0 /srv/www /var/www rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "64 28 0:50 / /run/user/1000/doc rw - fuse.portal portal rw\n"
    "65 28 0:51 / /mnt/nosource rw - tmpfs  rw,size=4k\n"
    "garbage line\n"
    "x 28 0:52 / /bad rw - ext4 /dev/x rw\n"
    "66 28 0:53 / /no-separator rw ext4 /dev/y rw\n"
    "67 28 0:54 / relative rw - ext4 /dev/z rw\n"
    "68 28 0:55 / /last rw - nfs4 server:/export rw"; // no final newline

} // namespace

TEST(MountTable, ParsesEveryWellFormedLine) {
    std::vector<MountEntry> mounts = MountTable::parse(fixture);
    // Four of the twelve lines are dropped: "garbage line", one whose mount id is "x", one lacking
    // the " - " separator, and one whose mount point "relative" has no leading slash. That leaves
    // 8.
    ASSERT_EQ(mounts.size(), 8u);

    const MountEntry& root = mounts[0];
    EXPECT_EQ(root.mountID, 28);
    EXPECT_EQ(root.parentID, 1);
    EXPECT_EQ(root.major, 254u);
    EXPECT_EQ(root.minor, 0u);
    EXPECT_EQ(root.root, "/");
    EXPECT_EQ(root.mountPoint, "/");
    // Options stop at the mount's own field, so the optional "shared:1" tag between it and " - "
    // is left out.
    EXPECT_EQ(root.options, "rw,relatime");
    EXPECT_EQ(root.fsType, "ext4");
    EXPECT_EQ(root.source, "/dev/vda");
    EXPECT_EQ(root.superOptions, "rw,discard");

    // This is the line with mount id 61. Its \040 decodes to a space, and both optional tags
    // (shared:30 master:2) are skipped before the separator.
    EXPECT_EQ(mounts[2].mountPoint, "/media/u/My Disk");
    EXPECT_EQ(mounts[2].fsType, "ntfs3");
    EXPECT_EQ(mounts[2].source, "/dev/sdb1");
    // In order, \011 is a tab, \012 a newline and \134 a backslash.
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/tab\tnew\nback\\slash");

    // A bind mount names the folder of the file system it shows.
    EXPECT_EQ(mounts[4].root, "/srv/www");
    EXPECT_EQ(mounts[4].mountPoint, "/var/www");
    EXPECT_EQ(mounts[5].fsType, "fuse.portal");

    EXPECT_EQ(mounts[6].mountPoint, "/mnt/nosource");
    // "tmpfs  rw,size=4k" has two spaces, so fields are split on single spaces. That gives an
    // empty source, and superOptions still comes from the field after it.
    EXPECT_EQ(mounts[6].source, "");
    EXPECT_EQ(mounts[6].superOptions, "rw,size=4k");

    EXPECT_EQ(mounts[7].mountPoint, "/last");
    // The final line has no newline and is still parsed, and the source keeps its colon and slash.
    EXPECT_EQ(mounts[7].source, "server:/export");
}

// A backslash is decoded only when exactly three octal digits follow and they fit a byte. "\777"
// (511) and "\08" stay as written, and so does "end\04" with two digits. "\134040" gives "\040",
// so decoded text is not scanned again.
TEST(MountTable, UnescapesOnlyThreeDigitOctal) {
    struct Case {
        std::string_view in, out;
    } cases[] = {
        {"/a\\040b", "/a b"},  {"\\011", "\t"},    {"\\012", "\n"},  {"\\134", "\\"},
        {"\\134040", "\\040"}, {"plain", "plain"}, {"a\\b", "a\\b"}, {"end\\04", "end\\04"},
        {"\\777", "\\777"},    {"\\08", "\\08"},   {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MountTable::unescape(c.in), c.out) << c.in;
}

// A path belongs to a mount only when it equals the mount point or continues it after a slash, and
// mount points are compared after unescaping. For "/mnt/stack", which is listed twice, the later
// entry wins.
TEST(MountTable, FindsTheMountHoldingAPath) {
    std::vector<MountEntry> mounts =
        MountTable::parse("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                          "2 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"
                          "3 2 8:3 / /home/u/data rw - xfs /dev/sda3 rw\n"
                          "4 1 8:4 / /mnt/a\\040b rw - vfat /dev/sdb1 rw\n"
                          "5 1 8:5 / /mnt/stack rw - ext4 /dev/sdc1 rw\n"
                          "6 5 8:6 / /mnt/stack rw - btrfs /dev/sdc2 rw\n");
    struct Case {
        std::string_view path, mountType;
    } cases[] = {
        {"/", "ext4"},
        {"/etc/passwd", "ext4"},
        {"/home", "ext4"},
        {"/home/u", "ext4"},
        {"/homes/u", "ext4"}, // a name that merely begins like a mount point
        {"/home/u/data/x", "xfs"},
        {"/mnt/a b/file", "vfat"},
        {"/mnt/stack/file", "btrfs"}, // the later mount hides the earlier one
    };
    for (const Case& c : cases) {
        const MountEntry* m = MountTable::containing(mounts, c.path);
        ASSERT_NE(m, nullptr) << c.path;
        EXPECT_EQ(m->fsType, c.mountType) << c.path;
    }
    // An empty table yields nullptr, not a fallback entry.
    EXPECT_EQ(MountTable::containing({}, "/x"), nullptr);
}

TEST(MountTable, ReadsATableFile) {
    test::TempDir dir;
    // Larger than one read, as a busy machine's table is.
    std::string text;
    // Each line is about 45 bytes, so the table is roughly 90 KB. Mount ids run from 100 to 2099.
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(100 + i) + " 1 8:1 / /mnt/m" + std::to_string(i) +
                " rw - ext4 /dev/sda1 rw\n";
    std::string path = dir.writeFile("mountinfo", text);
    std::vector<MountEntry> mounts = MountTable::read(path);
    ASSERT_EQ(mounts.size(), 2000u);
    // The last mount point proves no line was lost where one read ends and the next begins.
    EXPECT_EQ(mounts.back().mountPoint, "/mnt/m1999");
    // A missing file reads as an empty table rather than an error.
    EXPECT_TRUE(MountTable::read(dir / "missing").empty());
}

namespace sorvek {
namespace {

// "fuse." types are judged by their whole subtype, not by the prefix: fuse.portal is pseudo,
// fuse.mergerfs is neither, and fuse.sshfs is network. No case is both pseudo and network.
TEST(MountTableKinds, PseudoAndNetworkFileSystems) {
    struct Case {
        const char* type;
        bool pseudo, network;
    } cases[] = {
        {"proc", true, false},        {"fuse.portal", true, false}, {"ext4", false, false},
        {"fuse.mergerfs", false, false}, {"nfs4", false, true},     {"fuse.sshfs", false, true},
        {"fuse.rclone", false, true}, {"fuse.gvfsd-fuse", false, true}, {"9p", false, true},
        {"ceph", false, true},        {"glusterfs", false, true},   {"fuse.s3fs", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MountTable::isPseudoFileSystem(c.type), c.pseudo) << c.type;
        EXPECT_EQ(MountTable::isNetworkFileSystem(c.type), c.network) << c.type;
    }
}

} // namespace
} // namespace sorvek
