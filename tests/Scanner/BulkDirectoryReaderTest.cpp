/*
 * Tests BulkDirectoryReader::read, which fills a Listing from an open directory descriptor and
 * that folder's device number. It also takes a flag that drops hidden entries and a cancel
 * callback that is polled during the read. Each test opens a folder through Folder, reads it, and
 * compares the entries, looked up by name, against lstat or the expected kind. An empty folder
 * reads as true with no entries, while cancellation, or a folder whose entries cannot be
 * described, makes read return false.
 */
#include "Scanner/BulkDirectoryReader.h"

#include "support/DeepTree.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <map>
#include <string>

namespace sorvek {
namespace {

using Entry = BulkDirectoryReader::Entry;
using Kind = Entry::Kind;

// Owns a read-only directory descriptor for the test's scope. If open fails, fd stays negative and
// the destructor closes nothing; device stays 0 unless fstat succeeds.
struct Folder {
    explicit Folder(const std::string& path)
        : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0)
            device = st.st_dev;
    }
    ~Folder() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
    uint64_t device = 0;
};

// Keying by std::string keeps a name's raw bytes. A repeated name would keep only the last entry.
std::map<std::string, Entry> byName(const BulkDirectoryReader::Listing& listing) {
    std::map<std::string, Entry> out;
    for (const auto& e : listing.entries)
        out[std::string(e.name)] = e;
    return out;
}

TEST(BulkDirectoryReaderTest, ListsEveryKindWithItsFacts) {
    test::TempDir dir;
    test::RemoveTreeOnExit cleanup{dir.path()};
    dir.writeFile("small.txt", "hello");
    dir.writeFile("page.bin", std::string(5000, 'x'));
    dir.writeFile(".hidden", "h");
    dir.makeDir("sub");
    // The hard link gives small.txt and twin.txt the same file and a link count of 2.
    ASSERT_EQ(::link((dir / "small.txt").c_str(), (dir / "twin.txt").c_str()), 0);
    ASSERT_EQ(::symlink("small.txt", (dir / "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    // The name is not UTF-8, and its bytes must come back unchanged.
    std::string raw = "caf\xe9-\xff.bin"; // not UTF-8: the bytes must survive
    dir.writeFile(raw, "r");

    Folder folder(dir.path());
    BulkDirectoryReader::Listing listing;
    // false keeps hidden entries, and {} passes no cancel callback.
    ASSERT_TRUE(BulkDirectoryReader::read(folder.fd, folder.device, false, {}, listing));
    auto entries = byName(listing);
    // Eight entries: four files, the hard link, the folder, the symlink and the FIFO. No "." or
    // ".." appears.
    ASSERT_EQ(entries.size(), 8u);

    for (const char* name : {"small.txt", "page.bin", ".hidden", "twin.txt", "pipe"}) {
        struct stat st;
        ASSERT_EQ(::lstat((dir / name).c_str(), &st), 0) << name;
        const Entry& e = entries.at(name);
        EXPECT_EQ(e.fileID, st.st_ino) << name;
        EXPECT_EQ(e.device, st.st_dev) << name;
        // Allocated size is st_blocks in 512-byte units, not the byte length.
        EXPECT_EQ(e.allocatedSize, int64_t(st.st_blocks) * 512) << name;
        EXPECT_EQ(e.linkCount, st.st_nlink) << name;
        EXPECT_EQ(e.modificationNs, st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec) << name;
        EXPECT_FALSE(e.requiresDirectoryLookup) << name;
    }
    EXPECT_EQ(entries.at("small.txt").kind, Kind::file);
    EXPECT_EQ(entries.at("small.txt").linkCount, 2u);
    EXPECT_EQ(entries.at("pipe").kind, Kind::fifo);
    EXPECT_EQ(entries.at("sub").kind, Kind::directory);
    // A subfolder is listed with an allocated size of 0.
    EXPECT_EQ(entries.at("sub").allocatedSize, 0);
    EXPECT_FALSE(entries.at("sub").requiresDirectoryLookup);
    EXPECT_EQ(entries.at("link").kind, Kind::symlink);
    EXPECT_TRUE(entries.at(".hidden").isHidden);
    EXPECT_FALSE(entries.at("small.txt").isHidden);
    EXPECT_EQ(entries.count(raw), 1u);

    Folder again(dir.path());
    ASSERT_TRUE(BulkDirectoryReader::read(again.fd, again.device, true, {}, listing));
    EXPECT_EQ(byName(listing).count(".hidden"), 0u);
    // Seven entries rather than fifteen: reusing the Listing replaces its entries instead of
    // appending to them.
    EXPECT_EQ(listing.entries.size(), 7u);
}

TEST(BulkDirectoryReaderTest, EmptyFoldersAndOnlyHiddenEntriesGiveEmptyLists) {
    test::TempDir dir;
    dir.makeDir("empty");
    dir.writeFile("dots/.a", "1");
    dir.writeFile("dots/.b", "2");
    BulkDirectoryReader::Listing listing;
    {
        Folder empty(dir / "empty");
        EXPECT_TRUE(BulkDirectoryReader::read(empty.fd, empty.device, false, {}, listing));
        EXPECT_TRUE(listing.entries.empty());
    }
    Folder dots(dir / "dots");
    // When hiding is on and a folder holds only dot entries, the read still succeeds, with an
    // empty list.
    EXPECT_TRUE(BulkDirectoryReader::read(dots.fd, dots.device, true, {}, listing));
    EXPECT_TRUE(listing.entries.empty());
}

TEST(BulkDirectoryReaderTest, SocketsAreListedAsSockets) {
    test::TempDir dir;
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = dir / "sock";
    // sun_path has a fixed length, so an over-long socket path cannot be bound and the test skips.
    if (path.size() >= sizeof addr.sun_path) {
        ::close(s);
        GTEST_SKIP() << "temporary folder path too long for a socket";
    }
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    Folder folder(dir.path());
    BulkDirectoryReader::Listing listing;
    ASSERT_TRUE(BulkDirectoryReader::read(folder.fd, folder.device, false, {}, listing));
    ::close(s);
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.entries[0].kind, Kind::socket);
}

TEST(BulkDirectoryReaderTest, MountPointsNeedALookup) {
    // /proc is a mount point on every Linux system; its entry in / must not pass as an ordinary
    // subfolder of the root file system.
    struct stat proc;
    if (::lstat("/proc", &proc) != 0)
        GTEST_SKIP() << "no /proc";
    Folder root("/");
    BulkDirectoryReader::Listing listing;
    if (!BulkDirectoryReader::read(root.fd, root.device, false, {}, listing))
        GTEST_SKIP() << "an entry of / cannot be described here";
    auto entries = byName(listing);
    ASSERT_EQ(entries.count("proc"), 1u);
    EXPECT_EQ(entries.at("proc").kind, Kind::directory);
    // A mount point is flagged for a lookup, and its device is /proc's own rather than the root's.
    EXPECT_TRUE(entries.at("proc").requiresDirectoryLookup);
    EXPECT_EQ(entries.at("proc").device, proc.st_dev);
}

TEST(BulkDirectoryReaderTest, CancellationAnswersNothing) {
    test::TempDir dir;
    for (int i = 0; i < 200; ++i)
        dir.writeFile("f" + std::to_string(i), "x");
    Folder folder(dir.path());
    BulkDirectoryReader::Listing listing;
    // A callback that always answers true makes the read fail.
    EXPECT_FALSE(BulkDirectoryReader::read(
        folder.fd, folder.device, false, [] { return true; }, listing));

    // Cancelled in the middle: polled again within 64 entries, and nothing is answered.
    int polls = 0;
    auto cancelLater = [&polls] { return ++polls >= 3; };
    EXPECT_FALSE(BulkDirectoryReader::read(folder.fd, folder.device, false, cancelLater, listing));
    // The read stops at the callback's first true answer (the third poll) and polls no more.
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(listing.entries.size() < 200u);
}

TEST(BulkDirectoryReaderTest, FolderThatListsButCannotBeSearchedAnswersNothing) {
    test::TempDir dir;
    dir.writeFile("listonly/a", "1");
    dir.writeFile("listonly/b", "2");
    ::chmod((dir / "listonly").c_str(), 0444);
    test::makeReachable(dir.path());
    std::string why;
    auto result = test::runUnprivileged(
        [&] {
            Folder folder(dir / "listonly");
            if (folder.fd < 0)
                return std::string("open failed");
            BulkDirectoryReader::Listing listing;
            bool ok = BulkDirectoryReader::read(folder.fd, folder.device, false, {}, listing);
            return std::string(ok ? "listed" : "nothing");
        },
        &why);
    ::chmod((dir / "listonly").c_str(), 0755);
    if (!result)
        GTEST_SKIP() << why;
    EXPECT_EQ(*result, "nothing");
}

} // namespace
} // namespace sorvek
