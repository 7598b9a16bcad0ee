/*
 * Tests CleanupExclusionsStore, a process-wide set of excluded paths saved as a sorted JSON array
 * in cleanup-exclusions.json inside the TempLayoutTest data folder. Each change returns the new
 * set and reaches disk by flush, while loading alone creates nothing. A bad file reads as empty
 * and is replaced at the next change, and elements of an array that are not strings are dropped.
 * Paths sort by code point, a path that is not UTF-8 stays in memory but out of the file, and adds
 * from several threads all land.
 */
#include "Models/CleanupExclusionsStore.h"

#include "Models/TempLayout.h"

#include <thread>

namespace sorvek {
namespace {

using Paths = CleanupExclusionsStore::Paths;

class CleanupExclusionsStoreTest : public test::TempLayoutTest {
protected:
    std::string file() const { return dataFile("cleanup-exclusions.json"); }

    // Flushes first so the file shows the last change; gives "<missing>" when there is no file.
    std::string written() {
        CleanupExclusionsStore::flush();
        return contents(file()).value_or("<missing>");
    }
};

TEST_F(CleanupExclusionsStoreTest, StartsEmptyWithoutCreatingAnything) {
    EXPECT_TRUE(CleanupExclusionsStore::load().empty());
    CleanupExclusionsStore::flush();
    EXPECT_FALSE(exists(dataFolder()));
}

TEST_F(CleanupExclusionsStoreTest, AddRemoveAndRemoveAllRewriteTheFile) {
    EXPECT_EQ(CleanupExclusionsStore::add({"/b", "/a"}), (Paths{"/a", "/b"}));
    EXPECT_EQ(written(), R"(["/a","/b"])");

    // Nothing new, or nothing to remove: the unchanged set is still written.
    ::unlink(file().c_str());
    EXPECT_EQ(CleanupExclusionsStore::add({"/a"}), (Paths{"/a", "/b"}));
    EXPECT_EQ(written(), R"(["/a","/b"])");
    ::unlink(file().c_str());
    EXPECT_EQ(CleanupExclusionsStore::remove("/zzz"), (Paths{"/a", "/b"}));
    EXPECT_EQ(written(), R"(["/a","/b"])");

    EXPECT_EQ(CleanupExclusionsStore::remove("/a"), (Paths{"/b"}));
    EXPECT_EQ(written(), R"(["/b"])");
    EXPECT_EQ(CleanupExclusionsStore::removeAll(), Paths{});
    EXPECT_EQ(written(), "[]");
}

TEST_F(CleanupExclusionsStoreTest, RepeatedUnsortedPathsCollapseAndAreWrittenInOrder) {
    writeDataFile("cleanup-exclusions.json", R"(["/z","/a","/z","/m"])");
    EXPECT_EQ(CleanupExclusionsStore::load(), (Paths{"/a", "/m", "/z"}));
    // Adding nothing still rewrites the file, now without the duplicate and in sorted order.
    CleanupExclusionsStore::add({});
    EXPECT_EQ(written(), R"(["/a","/m","/z"])");
}

TEST_F(CleanupExclusionsStoreTest, SortsByCodePointNotUtf16) {
    // U+FF5E is above the surrogates, U+1F600 beyond the BMP: UTF-16 order would swap them.
    const std::string fullwidth = "/\xef\xbd\x9e";
    const std::string emoji = "/\xf0\x9f\x98\x80";
    const std::string latin = "/\xc3\xa9";
    CleanupExclusionsStore::add({emoji, fullwidth, latin, "/z"});
    // "/z" comes first, and the three multi-byte paths follow in code-point order.
    EXPECT_EQ(written(), "[\"/z\",\"" + latin + "\",\"" + fullwidth + "\",\"" + emoji + "\"]");
}

TEST_F(CleanupExclusionsStoreTest, RemoveAllEmptiesTheFile) {
    writeDataFile("cleanup-exclusions.json", R"(["/a"])");
    CleanupExclusionsStore::removeAll();
    EXPECT_TRUE(CleanupExclusionsStore::load().empty());
    EXPECT_EQ(written(), "[]");
}

TEST_F(CleanupExclusionsStoreTest, BadFilesIgnoreNothingAndAreReplacedByTheNextChange) {
    auto cases = test::malformedJsonFiles();
    cases.push_back({"an object", R"({"/a":true})"});
    cases.push_back({"a string", R"("/a")"});
    cases.push_back({"no path among the elements", R"([1,["/b"],null])"});
    // A 17 MiB file is handled like the malformed ones.
    cases.push_back({"too large", "[" + std::string(17 * 1024 * 1024, ' ') + "]"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears in-memory state so each case reads its file afresh.
        resetStores();
        writeDataFile("cleanup-exclusions.json", c.bytes);
        EXPECT_TRUE(CleanupExclusionsStore::load().empty());
        CleanupExclusionsStore::add({"/new"});
        EXPECT_EQ(written(), R"(["/new"])");
    }
}

TEST_F(CleanupExclusionsStoreTest, ElementsThatAreNotPathsAreDroppedAndThePathsKept) {
    writeDataFile("cleanup-exclusions.json", R"(["/keep/a","/keep/b",5,["/c"],{"d":1}])");
    EXPECT_EQ(CleanupExclusionsStore::load(), (Paths{"/keep/a", "/keep/b"}));
    CleanupExclusionsStore::add({"/y"});
    EXPECT_EQ(written(), R"(["/keep/a","/keep/b","/y"])");
}

TEST_F(CleanupExclusionsStoreTest, APathThatIsNotUtf8StaysOutOfTheFile) {
    const std::string odd = "/caf\xe9";
    // The path that is not valid UTF-8 stays in the returned set, sorted after "/a", but is left
    // out of the file.
    EXPECT_EQ(CleanupExclusionsStore::add({odd, "/a"}), (Paths{"/a", odd}));
    EXPECT_EQ(written(), R"(["/a"])");
}

TEST_F(CleanupExclusionsStoreTest, ConcurrentAddsAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i)
                CleanupExclusionsStore::add({"/t" + std::to_string(t) + "/" + std::to_string(i)});
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(CleanupExclusionsStore::load().size(), 100u);
    // Four threads each add 25 distinct paths, so both memory and disk must hold all 100.
    EXPECT_EQ(CleanupExclusionsStore::decode(QByteArray::fromStdString(written()))->size(), 100u);
}

} // namespace
} // namespace sorvek
