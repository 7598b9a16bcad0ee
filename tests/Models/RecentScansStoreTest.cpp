/*
 * Tests RecentScansStore, a process-wide list of recent scans, newest first, saved as a JSON array
 * in recent.json in the data folder. add moves a path to the front and keeps the newest ten;
 * remove drops every entry of a path; removeAll empties the list. load reads the file only on
 * first use, and later calls answer from memory. flush writes pending changes; onDisk flushes,
 * then decodes the file as the next launch would. Unreadable files and entries read as empty or
 * are dropped, and a file that cannot be written leaves the in-memory list working.
 */
#include "Models/RecentScansStore.h"

#include "Models/TempLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <thread>

namespace sorvek {
namespace {

class RecentScansStoreTest : public test::TempLayoutTest {
protected:
    std::string file() const { return dataFile("recent.json"); }

    // The file as the next launch would read it.
    std::vector<RecentScan> onDisk() {
        // Flushes first so pending changes are on disk. A missing or undecodable file fails the
        // test and yields an empty list.
        RecentScansStore::flush();
        auto bytes = StateFile::read(file());
        EXPECT_TRUE(bytes.has_value());
        auto decoded = bytes ? RecentScansStore::decode(*bytes) : std::nullopt;
        EXPECT_TRUE(decoded.has_value());
        return decoded.value_or(std::vector<RecentScan>{});
    }

    static std::vector<std::string> paths(const std::vector<RecentScan>& scans) {
        std::vector<std::string> out;
        for (const auto& s : scans)
            out.push_back(s.path);
        return out;
    }

    // n whole days after the reference instant. day(0) is that instant, stored as date 0.
    static Date day(int n) { return dateFromReferenceSeconds(86400.0 * n); }
};

TEST_F(RecentScansStoreTest, StartsEmptyWithoutCreatingAnything) {
    EXPECT_TRUE(RecentScansStore::load().empty());
    RecentScansStore::flush();
    // Loading and flushing an empty, unchanged store creates no data folder.
    EXPECT_FALSE(exists(dataFolder()));
}

TEST_F(RecentScansStoreTest, WritesTheFileFormat) {
    RecentScansStore::add("/home/me", "me", 123, day(0));
    RecentScansStore::flush();
    const auto json = contents(file());
    ASSERT_TRUE(json);
    const QJsonArray array = QJsonDocument::fromJson(QByteArray::fromStdString(*json)).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject entry = array.at(0).toObject();
    // QJsonObject keys come back sorted, so this checks for exactly these four keys.
    EXPECT_EQ(entry.keys(), (QStringList{"date", "name", "path", "size"}));
    EXPECT_EQ(entry["path"].toString(), "/home/me");
    EXPECT_EQ(entry["name"].toString(), "me");
    EXPECT_EQ(entry["size"].toInteger(), 123);
    EXPECT_EQ(entry["date"].toDouble(), 0.0); // the reference instant itself
    // The file is written compact, with no line breaks.
    EXPECT_EQ(json->find('\n'), std::string::npos);
}

TEST_F(RecentScansStoreTest, AddingMovesAPathToTheFront) {
    RecentScansStore::add("/a", "a", 1, day(1));
    RecentScansStore::add("/b", "b", 2, day(2));
    // Adding a listed path replaces its name, size and date and moves it ahead of /b; it is not
    // added a second time.
    auto list = RecentScansStore::add("/a", "renamed", 3, day(3));
    ASSERT_EQ(paths(list), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(list[0], (RecentScan{"/a", "renamed", 3, day(3)}));
    EXPECT_EQ(onDisk(), list);
}

TEST_F(RecentScansStoreTest, KeepsTheTenNewest) {
    std::vector<RecentScan> list;
    // Eleven adds, /p0 to /p10; only the newest ten are kept.
    for (int i = 0; i < 11; ++i)
        list = RecentScansStore::add("/p" + std::to_string(i), "p", i + 1, day(i));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front().path, "/p10");
    EXPECT_EQ(list.back().path, "/p1"); // /p0, the oldest, is gone
    EXPECT_EQ(onDisk(), list);
}

TEST_F(RecentScansStoreTest, AFileWithMoreThanTenIsCutOnlyByAdd) {
    QJsonArray array;
    for (int i = 0; i < 12; ++i)
        array.append(QJsonObject{
            {"path", QString("/p%1").arg(i)}, {"name", "p"}, {"size", i}, {"date", 1.5}});
    // A second entry for /p3 makes thirteen entries, more than add would keep.
    array.append(QJsonObject{{"path", "/p3"}, {"name", "again"}, {"size", 1}, {"date", 2}});
    writeDataFile("recent.json", QJsonDocument(array).toJson().toStdString());

    EXPECT_EQ(RecentScansStore::load().size(), 13u);
    // Every entry of the path goes; no trimming on remove.
    EXPECT_EQ(RecentScansStore::remove("/p3").size(), 11u);
    EXPECT_EQ(RecentScansStore::remove("/not-listed").size(), 11u);
    EXPECT_EQ(onDisk().size(), 11u);
    // Re-adding /p5 moves it to the front; only add trims, so the 11 entries become 10.
    auto list = RecentScansStore::add("/p5", "p", 9, day(9));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0].path, "/p5");
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& s) { return s.path == "/p5"; }), 1);
}

TEST_F(RecentScansStoreTest, RemovingAnUnlistedPathStillRewritesTheFile) {
    RecentScansStore::add("/a", "a", 1, day(1));
    RecentScansStore::flush();
    ::unlink(file().c_str());
    EXPECT_EQ(RecentScansStore::remove("/zzz").size(), 1u);
    EXPECT_EQ(onDisk().size(), 1u);
}

TEST_F(RecentScansStoreTest, RemoveAllEmptiesTheFile) {
    writeDataFile("recent.json", R"([{"path":"/a","name":"a","size":1,"date":0}])");
    RecentScansStore::removeAll();
    EXPECT_TRUE(RecentScansStore::load().empty());
    RecentScansStore::flush();
    // removeAll leaves a file holding an empty array; it does not delete the file.
    EXPECT_EQ(contents(file()), "[]");
}

TEST_F(RecentScansStoreTest, ReadsTheFileOnlyOnce) {
    // An unknown key does not spoil the entry.
    writeDataFile("recent.json", R"([{"path":"/a","name":"a","size":1,"date":0,"extra":true}])");
    EXPECT_EQ(RecentScansStore::load().size(), 1u);
    writeDataFile("recent.json", "[]");
    // The second load answers from memory and ignores the rewritten file.
    EXPECT_EQ(RecentScansStore::load().size(), 1u);
}

TEST_F(RecentScansStoreTest, BadFilesReadAsEmptyAndAreReplacedByTheNextAdd) {
    auto cases = test::malformedJsonFiles();
    cases.push_back({"an object", R"({"path":"/a","name":"a","size":1,"date":0})"});
    cases.push_back({"size as text", R"([{"path":"/a","name":"a","size":"1","date":0}])"});
    cases.push_back({"fractional size", R"([{"path":"/a","name":"a","size":1.5,"date":0}])"});
    cases.push_back({"date as text", R"([{"path":"/a","name":"a","size":1,"date":"2024-01-01"}])"});
    cases.push_back({"missing name", R"([{"path":"/a","size":1,"date":0}])"});
    cases.push_back({"null path", R"([{"path":null,"name":"a","size":1,"date":0}])"});
    cases.push_back({"no entry readable", R"([7,{"path":"/a","name":"a","size":"1","date":0}])"});
    // About 17 MiB of spaces, more than the reader accepts.
    cases.push_back({"too large", "[" + std::string(17 * 1024 * 1024, ' ') + "]"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the in-memory list so each case reads its file afresh.
        resetStores();
        writeDataFile("recent.json", c.bytes);
        EXPECT_TRUE(RecentScansStore::load().empty());
        RecentScansStore::add("/new", "new", 5, day(1));
        EXPECT_EQ(onDisk(), (std::vector<RecentScan>{{"/new", "new", 5, day(1)}}));
    }
}

TEST_F(RecentScansStoreTest, ABadEntryIsDroppedAndTheOthersSurviveTheNextAdd) {
    // Of four items, 7 and the entry with its size as text are dropped; date 86400 is day(1).
    writeDataFile("recent.json", R"([{"path":"/a","name":"a","size":1,"date":0},7,)"
                                 R"({"path":"/b","name":"b","size":"2","date":0},)"
                                 R"({"path":"/c","name":"c","size":3,"date":86400}])");
    EXPECT_EQ(RecentScansStore::load(),
              (std::vector<RecentScan>{{"/a", "a", 1, day(0)}, {"/c", "c", 3, day(1)}}));
    RecentScansStore::add("/new", "new", 5, day(2));
    EXPECT_EQ(onDisk(),
              (std::vector<RecentScan>{
                  {"/new", "new", 5, day(2)}, {"/a", "a", 1, day(0)}, {"/c", "c", 3, day(1)}}));
}

TEST_F(RecentScansStoreTest, KeepsWorkingWhenTheFileCannotBeWritten) {
    // A folder where the file should be.
    tmp.makeDir(file().substr(tmp.path().size() + 1));
    EXPECT_TRUE(RecentScansStore::load().empty());
    EXPECT_EQ(RecentScansStore::add("/a", "a", 1, day(1)).size(), 1u);
    RecentScansStore::flush();
    EXPECT_EQ(RecentScansStore::load().size(), 1u);

    // A data folder that cannot be created: a file stands in its place.
    resetStores();
    tmp.writeFile(".local/share/Sorvek-blocker", "x");
    PlatformLayout layout = *PlatformLayout::current();
    // The data home is a regular file, so the data folder under it cannot be made.
    layout.xdgDataHome = tmp / ".local/share/Sorvek-blocker";
    PlatformLayout::setCurrent(layout);
    EXPECT_TRUE(RecentScansStore::load().empty());
    EXPECT_EQ(RecentScansStore::add("/a", "a", 1, day(1)).size(), 1u);
    RecentScansStore::flush();
}

TEST_F(RecentScansStoreTest, APathThatIsNotUtf8StaysOutOfTheFile) {
    // A lone \xe9 byte is not valid UTF-8; the entry stays in memory but is left out of the file.
    const std::string odd = "/home/caf\xe9";
    RecentScansStore::add("/a", "a", 1, day(1));
    auto list = RecentScansStore::add(odd, "caf?", 2, day(2));
    EXPECT_EQ(paths(list), (std::vector<std::string>{odd, "/a"}));
    EXPECT_EQ(paths(onDisk()), (std::vector<std::string>{"/a"}));
}

TEST_F(RecentScansStoreTest, UsesTheOverrideFile) {
    const std::string other = tmp / "elsewhere/mine.json";
    // The override file is used instead of the data folder's, with its folder made as needed.
    RecentScansStore::setFileOverride(other);
    RecentScansStore::add("/a", "a", 1, day(1));
    RecentScansStore::flush();
    EXPECT_TRUE(exists(other));
    EXPECT_FALSE(exists(file()));
}

TEST_F(RecentScansStoreTest, ConcurrentChangesLeaveTheFileMatchingTheList) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads, 50 changes each, on paths /t<t>/0 to /t<t>/6, every fifth change a remove.
        // At the end the list must hold at most ten entries and match the file.
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                const std::string path = "/t" + std::to_string(t) + "/" + std::to_string(i % 7);
                if (i % 5 == 4)
                    RecentScansStore::remove(path);
                else
                    RecentScansStore::add(path, "x", i + 1, day(i));
            }
        });
    }
    for (auto& t : threads)
        t.join();
    const auto list = RecentScansStore::load();
    EXPECT_LE(list.size(), 10u);
    EXPECT_EQ(onDisk(), list);
}

} // namespace
} // namespace sorvek
