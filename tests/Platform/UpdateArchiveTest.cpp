/*
 * Tests the extraction of tar archives written by test::writeTar into a destination made by
 * UpdateFiles::makePrivateFolder, along with the tree helpers of UpdateFiles. Each extraction test
 * writes its archive into a TempDir, creates the destination, calls UpdateArchive::extract and
 * then checks the result on disk: the modes, the refusal, or the limit that applies. The refusal
 * cases also check that nothing appears beside the destination. linkStaysInside is tested as a
 * pure function of a link path and its target. copyTree and removeTree are tested on a read-only
 * tree that holds links.
 */
#include "Platform/UpdateArchive.h"
#include "Platform/UpdateFiles.h"

#include "support/TempDir.h"
#include "support/UpdateTestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {
namespace {

using test::TarMember;
using Type = TarMember::Type;

// TarMember is filled in the order type, path, contents, link target and mode, so a folder has no
// contents or target and is given 0755.
TarMember folder(std::string p) {
    return {Type::folder, std::move(p), {}, {}, 0755};
}
// A file holds "x" with mode 0644 unless the caller asks for something else, which is how the
// executable run file gets 0755.
TarMember file(std::string p, QByteArray c = "x", unsigned mode = 0644) {
    return {Type::file, std::move(p), std::move(c), {}, mode};
}
// A link keeps its target in the fourth field and is given mode 0777.
TarMember link(std::string p, std::string target) {
    return {Type::link, std::move(p), {}, std::move(target), 0777};
}

// The extracted tree loses every write bit: 0755 in the archive becomes 0555 and 0644 becomes
// 0444, while the destination keeps the 0700 set by makePrivateFolder. A leading "./" on a member
// path is accepted.
TEST(UpdateArchiveTest, ExtractsAFolderReadOnly) {
    test::TempDir tmp;
    const std::string archive = tmp / "a.tar";
    test::writeTar(archive, {folder("App"), folder("App/bin"), file("App/bin/run", "#!", 0755),
                             file("./App/data.txt", "hello"), link("App/lib", "bin"),
                             link("App/bin/up", "../data.txt")});
    const std::string out = tmp / "out";
    ASSERT_TRUE(UpdateFiles::makePrivateFolder(out));
    ASSERT_TRUE(UpdateArchive::extract(archive, out));

    // lstat rather than stat, so that App/lib is checked as a link itself and not as the folder it
    // points to.
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat((out + "/App/bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0555u);
    ASSERT_EQ(::lstat((out + "/App/bin/run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0555u);
    ASSERT_EQ(::lstat((out + "/App/data.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ASSERT_EQ(::lstat((out + "/App/lib").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Removal has to succeed even though extraction left the tree without write bits.
    EXPECT_TRUE(UpdateFiles::removeTree(out));
}

// Every case gets its own TempDir, so a file left behind by one case cannot hide or cause a
// failure in the next. In "write through a link", App/l points at d, so App/l/f would be written
// through the link.
TEST(UpdateArchiveTest, RefusesUnsafeArchives) {
    struct Case {
        const char* what;
        std::vector<TarMember> members;
    } cases[] = {
        {"absolute path", {folder("App"), file("/tmp/evil")}},
        {"parent component", {folder("App"), file("App/../../evil")}},
        {"parent after a folder", {folder("App"), file("App/x/../../../evil")}},
        {"link out of the folder", {folder("App"), link("App/out", "../../etc")}},
        {"absolute link", {folder("App"), link("App/passwd", "/etc/passwd")}},
        {"link to the top", {folder("App"), link("App/up", "..")}},
        {"link up after a descent", {folder("App"), folder("App/d"), link("App/x", "d/../..")}},
        {"top-level link", {link("App", "/")}},
        {"write through a link",
         {folder("App"), link("App/l", "d"), folder("App/d"), file("App/l/f")}},
        {"hard link", {folder("App"), file("App/a"), {Type::hardlink, "App/b", {}, "App/a", 0644}}},
        {"fifo", {folder("App"), {Type::fifo, "App/p", {}, {}, 0644}}},
        {"duplicate file", {folder("App"), file("App/a"), file("App/a")}},
    };
    for (const Case& c : cases) {
        test::TempDir tmp;
        const std::string archive = tmp / "a.tar";
        test::writeTar(archive, c.members);
        const std::string out = tmp / "out";
        ASSERT_TRUE(UpdateFiles::makePrivateFolder(out));
        EXPECT_FALSE(UpdateArchive::extract(archive, out)) << c.what;
        // Nothing ever lands outside the destination.
        EXPECT_EQ(test::entriesOf(tmp.path()), QStringList({"a.tar", "out"})) << c.what;
        // The absolute-path case names /tmp/evil, so it is checked directly as well as through the
        // listing of tmp.
        EXPECT_NE(::access("/tmp/evil", F_OK), 0);
        UpdateFiles::removeTree(out);
    }
}

// Limits are read here, from the cases, as total size, size of one file, entry count and path
// length. The archive has three entries, two files of 3000 bytes and a shortest path "App/a" of 5
// characters. So 2999 per file, 5999 in total (the sum is 6000), 2 entries and 4 characters each
// refuse it.
TEST(UpdateArchiveTest, EnforcesSizeLimits) {
    test::TempDir tmp;
    const std::string archive = tmp / "a.tar";
    test::writeTar(archive, {folder("App"), file("App/a", QByteArray(3000, 'a')),
                             file("App/b", QByteArray(3000, 'b'))});
    struct Case {
        UpdateArchive::Limits limits;
        bool ok;
    } cases[] = {
        {{10000, 5000, 10, 100}, true}, {{10000, 2999, 10, 100}, false}, // one file too large
        {{5999, 5000, 10, 100}, false},                                  // together too large
        {{10000, 5000, 2, 100}, false},                                  // too many entries
        {{10000, 5000, 10, 4}, false},                                   // path too long
    };
    for (const Case& c : cases) {
        // All cases share one TempDir, so each case extracts into a folder with a new name.
        const std::string out = UpdateFiles::freshName(tmp.path(), "out-");
        ASSERT_TRUE(UpdateFiles::makePrivateFolder(out));
        EXPECT_EQ(UpdateArchive::extract(archive, out, c.limits), c.ok);
    }
}

// Both a file that is not a tar (an HTML page saved under a .tar name) and a path with no file are
// refused.
TEST(UpdateArchiveTest, NonArchivesAreRefused) {
    test::TempDir tmp;
    const std::string page = tmp.writeFile("page.tar", "<html>Not Found</html>");
    const std::string out = tmp / "out";
    ASSERT_TRUE(UpdateFiles::makePrivateFolder(out));
    EXPECT_FALSE(UpdateArchive::extract(page, out));
    EXPECT_FALSE(UpdateArchive::extract(tmp / "missing.tar", out));
}

// The target is resolved from the link's folder and must stay under the link's top folder. For
// example, App/x/a to ../b gives App/b, which is inside, while ../../b climbs above App. A ".."
// after a named component is refused even when it would land inside, as b/../c shows. An empty
// target, an absolute target and a link at the top level are refused.
TEST(UpdateArchiveTest, LinkTargetsStayInTheirTopFolder) {
    struct Case {
        const char* link;
        const char* target;
        bool inside;
    } cases[] = {
        {"App/a", "b", true},       {"App/x/a", "../b", true},      {"App/x/a", "../../b", false},
        {"App/a", "./b/./c", true}, {"App/a", "..", false},         {"App/x/a", "..", true},
        {"App/a", "b/../c", false}, {"App/a", "/abs", false},       {"App/a", "", false},
        {"a", "App", false},        {"App/x/y/a", "../../z", true}, {"App/a", ".", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateArchive::linkStaysInside(c.link, c.target), c.inside)
            << c.link << " -> " << c.target;
}

// The source is made read-only before it is copied. The copy gets writable modes: the 0700 run
// file becomes 0755, a plain file becomes 0644 and a folder becomes 0755. Links are copied as
// links with their target text unchanged.
TEST(UpdateFilesTest, CopiesAndRemovesTrees) {
    test::TempDir tmp;
    const std::string src = tmp.makeDir("src");
    tmp.writeFile("src/a/b.txt", "b");
    tmp.writeFile("src/run", "r");
    ::chmod((tmp / "src/run").c_str(), 0700);
    ASSERT_EQ(::symlink("a/b.txt", (tmp / "src/l").c_str()), 0);
    ASSERT_EQ(::symlink("/", (tmp / "src/root").c_str()), 0);
    ASSERT_TRUE(UpdateFiles::makeReadOnly(src));

    ASSERT_TRUE(UpdateFiles::copyTree(src, tmp / "dst"));
    struct stat st {};
    ASSERT_EQ(::lstat((tmp / "dst/run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::lstat((tmp / "dst/a/b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::lstat((tmp / "dst/a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    char target[64] = {};
    ASSERT_GT(::readlink((tmp / "dst/l").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "a/b.txt");
    // copyTree refuses a destination that already exists, so a second copy onto dst fails.
    EXPECT_FALSE(UpdateFiles::copyTree(src, tmp / "dst")) << "the destination must be new";

    // Removal of a read-only tree never follows the link to "/".
    EXPECT_TRUE(UpdateFiles::removeTree(src));
    EXPECT_TRUE(UpdateFiles::removeTree(tmp / "dst"));
    // /bin still exists, which shows that removal did not follow the src/root link to "/".
    EXPECT_EQ(::access("/bin", F_OK), 0);
    // After both removals tmp is empty, so each tree was removed whole.
    EXPECT_EQ(test::entriesOf(tmp.path()), QStringList());
}

} // namespace
} // namespace sorvek
