/*
 * Checks LargeFileBaselineStore, which keeps, per scan root, the large-file paths of the previous
 * scan in largefiles.json and tells which of the current paths are new. Each newFiles call both
 * compares against the stored list for its root and replaces that list with the current one. Calls
 * on the same root therefore build on one another. The fixture's onDisk decodes the file again so
 * the tests can check what was stored. The tests also cover unreadable or malformed files, storage
 * that cannot be written, non-UTF-8 paths and callers finishing at the same time.
 */
#include "Models/LargeFileBaselineStore.h"

#include "Models/TempLayout.h"

#include <thread>

namespace sorvek {
namespace {

using PathList = std::vector<std::string>;
using Baseline = LargeFileBaselineStore::Baseline;

class LargeFileBaselineStoreTest : public test::TempLayoutTest {
protected:
    std::string file() const { return dataFile("largefiles.json"); }

    // A missing or undecodable file fails the current test and yields an empty baseline, so any
    // later comparisons also show the mismatch.
    Baseline onDisk() {
        auto bytes = StateFile::read(file());
        auto decoded = bytes ? LargeFileBaselineStore::decode(*bytes) : std::nullopt;
        EXPECT_TRUE(decoded.has_value());
        return decoded.value_or(Baseline{});
    }
};

// The steps share one file in order, and each step's answer depends on the list the step before
// stored. The stored list is the current list exactly as passed, with its order and duplicates.
TEST_F(LargeFileBaselineStoreTest, ReportsOnlyFilesAddedSinceThePreviousScan) {
    struct Step {
        const char* what;
        PathList current;
        PathList added;
    } steps[] = {
        {"first scan reports nothing", {"/r/a", "/r/b"}, {}},
        {"same files", {"/r/b", "/r/a"}, {}},
        {"one added", {"/r/a", "/r/b", "/r/c"}, {"/r/c"}},
        {"one removed", {"/r/a", "/r/c"}, {}},
        {"the removed one is new again", {"/r/b", "/r/a", "/r/c"}, {"/r/b"}},
        {"a new path listed twice is reported twice", {"/r/d", "/r/a", "/r/d"}, {"/r/d", "/r/d"}},
        {"nothing large", {}, {}},
        {"after an empty baseline all are new", {"/r/a", "/r/e"}, {"/r/a", "/r/e"}},
    };
    // The last step shows that a root stored with an empty list differs from a root never seen.
    // After an empty list every path is new, while a root with no entry reports nothing.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", s.current), s.added);
        EXPECT_EQ(onDisk().at("/r"), s.current);
    }
}

// /two reports nothing on its first scan even though /one already has an entry, because the
// first-scan rule holds per root.
TEST_F(LargeFileBaselineStoreTest, RootsKeepIndependentEntries) {
    LargeFileBaselineStore::newFiles("/one", {"/one/a"});
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/two", {"/two/a"}), PathList{});
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/one", {"/one/a", "/one/b"}), PathList{"/one/b"});
    EXPECT_EQ(onDisk(), (Baseline{{"/one", {"/one/a", "/one/b"}}, {"/two", {"/two/a"}}}));
}

// Any file that cannot be read as a whole counts as having no baseline. That covers malformed
// JSON, the wrong shape, no readable root and the 17 MiB file. Nothing is reported, and the file
// is rewritten with /r alone.
TEST_F(LargeFileBaselineStoreTest, BadFilesCountAsAFirstScanAndKeepOnlyThatRoot) {
    auto cases = test::malformedJsonFiles();
    cases.push_back({"an array", R"([["/r/a"]])"});
    cases.push_back({"a root without an array", R"({"/r":"/r/a"})"});
    cases.push_back({"no root readable", R"({"/other":5,"/r":[5]})"});
    cases.push_back({"too large", "{" + std::string(17 * 1024 * 1024, ' ') + "}"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeDataFile("largefiles.json", c.bytes);
        EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", {"/r/a", "/r/b"}), PathList{});
        EXPECT_EQ(onDisk(), (Baseline{{"/r", {"/r/a", "/r/b"}}}));
    }
}

// A root whose value is not an array is dropped. A non-string inside /r's array is dropped, but
// the rest of that list is kept, so only /r/b is new. /other survives untouched.
TEST_F(LargeFileBaselineStoreTest, ABadRootOrPathIsDroppedAndTheRestKept) {
    writeDataFile("largefiles.json", R"({"/other":["/o"],"/bad":"/bad/a","/r":["/r/a",5]})");
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", {"/r/a", "/r/b"}), PathList{"/r/b"});
    EXPECT_EQ(onDisk(), (Baseline{{"/other", {"/o"}}, {"/r", {"/r/a", "/r/b"}}}));
}

TEST_F(LargeFileBaselineStoreTest, KeepsWorkingWhenNothingCanBeWritten) {
    // A directory placed at the file's path means nothing can be stored. Each call then finds no
    // baseline and reports nothing, without failing.
    tmp.makeDir(file().substr(tmp.path().size() + 1));
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", {"/r/a"}), PathList{});
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", {"/r/a", "/r/b"}), PathList{});
}

// "\xe9" on its own is not valid UTF-8.
TEST_F(LargeFileBaselineStoreTest, PathsThatAreNotUtf8CompareInTheirRepairedForm) {
    const std::string odd = "/r/caf\xe9";
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", {"/r/a"}), PathList{});
    // Answered with the caller's own bytes, and known at the next scan.
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", {"/r/a", odd}), PathList{odd});
    EXPECT_EQ(LargeFileBaselineStore::newFiles("/r", {"/r/a", odd}), PathList{});
}

// Eight threads each run ten scans of their own root. Every root must end with its last list, so
// concurrent updates of the shared file must not drop other roots' entries.
TEST_F(LargeFileBaselineStoreTest, ChecksFinishingTogetherLoseNoRoot) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            const std::string root = "/root" + std::to_string(t);
            for (int i = 0; i < 10; ++i)
                LargeFileBaselineStore::newFiles(root, {root + "/f" + std::to_string(i)});
        });
    for (auto& t : threads)
        t.join();
    const Baseline baseline = onDisk();
    ASSERT_EQ(baseline.size(), 8u);
    for (const auto& [root, paths] : baseline)
        EXPECT_EQ(paths, PathList{root + "/f9"});
}

} // namespace
} // namespace sorvek
