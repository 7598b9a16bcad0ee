#include "Platform/EntrySize.h"
#include "support/PrivateMounts.h"
#include "support/TrashFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace sorvek;
using namespace sorvek::test;

namespace {

// A file of `size` bytes with a second link beside it; its inode number.
uint64_t linkedFile(const std::string& path, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    const std::string bytes(size, 'x');
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    if (!written || ::link(path.c_str(), (path + "-link").c_str()) != 0)
        return 0;
    auto id = identityOf(path);
    return id ? id->inode : 0;
}

// Two file systems hand out the same inode numbers: a file is its device and inode together.
// One link of a file on each, each file's other link left out, frees nothing; both links of
// the first file free it alone.
TEST(EntrySize, LinksOfOneFileAreToldApartFromTheSameInodeOnAnotherFileSystem) {
    PrivateMounts ns;
    if (!ns.ok())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN)";
    TempDir dir;
    const std::string a = dir.makeDir("a"), b = dir.makeDir("b");
    ASSERT_TRUE(ns.mountTmpfs(a));
    ASSERT_TRUE(ns.mountTmpfs(b));
    int64_t together = -1, bothLinks = -1, alone = -1;
    std::string first, second;
    ns.run([&] {
        const uint64_t inode = linkedFile(a + "/f", 40000);
        if (inode == 0)
            return;
        // The second file system's files until one has the first one's inode number.
        for (int i = 0; i < 200 && second.empty(); ++i) {
            const std::string path = b + "/g" + std::to_string(i);
            const uint64_t made = linkedFile(path, 8000);
            if (made == 0)
                return;
            if (made == inode)
                second = path;
        }
        if (second.empty())
            return;
        first = a + "/f";
        together = EntrySize::allocatedBytesTogether({first, second});
        bothLinks = EntrySize::allocatedBytesTogether({first, first + "-link", second});
        alone = EntrySize::allocatedBytesTogether({first, first + "-link"});
    });
    if (second.empty()) {
        ns.unmount(b);
        ns.unmount(a);
        GTEST_SKIP() << "the two file systems gave no file the same inode number";
    }
    EXPECT_GT(alone, 0);
    EXPECT_EQ(together, 0);
    EXPECT_EQ(bothLinks, alone);
    ns.unmount(b);
    ns.unmount(a);
}

} // namespace
