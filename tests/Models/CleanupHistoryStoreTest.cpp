#include "Models/CleanupHistoryStore.h"

#include "Models/TempLayout.h"

#include <cstdio>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sorvek {
namespace {

class CleanupHistoryStoreTest : public test::TempLayoutTest {
protected:
    std::string file() const { return dataFile("cleanup.json"); }

    QJsonObject writtenObject() {
        CleanupHistoryStore::flush();
        auto json = contents(file());
        EXPECT_TRUE(json);
        return QJsonDocument::fromJson(QByteArray::fromStdString(json.value_or(""))).object();
    }
};

TEST_F(CleanupHistoryStoreTest, FirstLaunchIsEmptyAndTheFirstRecordWrites) {
    EXPECT_EQ(CleanupHistoryStore::load(), CleanupHistory{});
    CleanupHistoryStore::flush();
    EXPECT_FALSE(exists(dataFolder()));

    const Date now = dateFromReferenceSeconds(700'000'000.25);
    EXPECT_EQ(CleanupHistoryStore::record(5, now), (CleanupHistory{now, 5, 1}));
    const QJsonObject o = writtenObject();
    EXPECT_EQ(o.keys(), (QStringList{"cleanupCount", "lastCleanupDate", "totalFreedBytes"}));
    EXPECT_NEAR(o["lastCleanupDate"].toDouble(), 700'000'000.25, 1e-6);
    EXPECT_EQ(o["totalFreedBytes"].toInteger(), 5);
    EXPECT_EQ(o["cleanupCount"].toInteger(), 1);

    EXPECT_EQ(CleanupHistoryStore::record(10, now), (CleanupHistory{now, 15, 2}));
}

TEST_F(CleanupHistoryStoreTest, AHistoryWithoutADateWritesNoDateKey) {
    EXPECT_EQ(CleanupHistoryStore::encode(CleanupHistory{std::nullopt, 3, 4}),
              QByteArray(R"({"cleanupCount":4,"totalFreedBytes":3})"));
}

TEST_F(CleanupHistoryStoreTest, ReadsEachKeyAsOptional) {
    struct Case {
        const char* json;
        CleanupHistory history;
    } cases[] = {
        {R"({"cleanupCount":3})", {std::nullopt, 0, 3}},
        {R"({})", {}},
        {R"({"lastCleanupDate":null,"totalFreedBytes":null,"cleanupCount":2})",
         {std::nullopt, 0, 2}},
        {R"({"lastCleanupDate":0,"totalFreedBytes":7,"cleanupCount":1,"other":"x"})",
         {dateFromReferenceSeconds(0), 7, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupHistoryStore::decode(c.json), c.history) << c.json;
}

TEST_F(CleanupHistoryStoreTest, APartialFileIsCompletedByTheNextRecord) {
    writeDataFile("cleanup.json", R"({"cleanupCount":3})");
    EXPECT_EQ(CleanupHistoryStore::load(), (CleanupHistory{std::nullopt, 0, 3}));
    CleanupHistoryStore::record(8, dateFromReferenceSeconds(10));
    const QJsonObject o = writtenObject();
    EXPECT_EQ(o["cleanupCount"].toInteger(), 4);
    EXPECT_EQ(o["totalFreedBytes"].toInteger(), 8);
    EXPECT_EQ(o["lastCleanupDate"].toDouble(), 10.0);
}

TEST_F(CleanupHistoryStoreTest, BadFilesStartTheTotalsAgain) {
    auto cases = test::malformedJsonFiles();
    cases.push_back({"an array", R"([{"cleanupCount":3}])"});
    cases.push_back({"bytes as text", R"({"totalFreedBytes":"5","cleanupCount":3})"});
    cases.push_back({"count as Boolean", R"({"cleanupCount":true})"});
    cases.push_back({"fractional count", R"({"cleanupCount":1.5})"});
    cases.push_back({"date as text", R"({"lastCleanupDate":"yesterday","cleanupCount":3})"});
    cases.push_back({"too large", "{" + std::string(17 * 1024 * 1024, ' ') + "}"});
    const Date now = dateFromReferenceSeconds(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetStores();
        writeDataFile("cleanup.json", c.bytes);
        EXPECT_EQ(CleanupHistoryStore::load(), CleanupHistory{});
        EXPECT_EQ(CleanupHistoryStore::record(5, now), (CleanupHistory{now, 5, 1}));
        CleanupHistoryStore::flush();
        EXPECT_EQ(CleanupHistoryStore::decode(QByteArray::fromStdString(*contents(file()))),
                  (CleanupHistory{now, 5, 1}));
    }
}

TEST_F(CleanupHistoryStoreTest, ConcurrentRecordsAllCount) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 25; ++i)
                CleanupHistoryStore::record(2);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(CleanupHistoryStore::load().cleanupCount, 200);
    CleanupHistoryStore::flush();
    auto onDisk = CleanupHistoryStore::decode(QByteArray::fromStdString(*contents(file())));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->totalFreedBytes, 400);
    EXPECT_EQ(onDisk->cleanupCount, 200);
}

RecordedMove moveOf(const std::string& name, int64_t bytes, uint64_t inode) {
    RecordedMove move;
    move.trashPath = "/home/u/.local/share/Trash/files/" + name;
    move.originalPath = "/home/u/data/" + name;
    move.arrived.device = 2049;
    move.arrived.inode = inode;
    move.arrived.bytes = bytes;
    return move;
}

// The items of a cleanup that may still come back stay beside the totals, under a key every
// build reads past; paths are bytes and come back as they were, whatever they hold. A build that
// knows nothing of them writes the totals alone: its items are then no longer followed.
TEST_F(CleanupHistoryStoreTest, MovedItemsStayBesideTheTotalsInAFileEveryBuildReads) {
    RecordedMove odd = moveOf("caf\xe9 100%.bin", 300, 7);
    odd.arrived.isDirectory = true;
    odd.arrived.birthNs = 1'700'000'000'123'456'789;
    // Device and inode numbers use all 64 bits on some file systems.
    odd.arrived.device = UINT64_MAX - 1;
    odd.arrived.inode = (uint64_t(1) << 63) + 5;
    RecordedMove link = moveOf("link", 0, 8);
    link.arrived.isSymlink = true;
    const Date now = dateFromReferenceSeconds(700'000'000.0);
    CleanupHistoryStore::record(300, now, {odd, link});

    const QJsonObject o = writtenObject();
    EXPECT_EQ(o.keys(),
              (QStringList{"cleanupCount", "inTrash", "lastCleanupDate", "totalFreedBytes"}));
    EXPECT_EQ(o["inTrash"].toArray().size(), 2);
    EXPECT_EQ(CleanupHistoryStore::decode(QByteArray::fromStdString(*contents(file()))),
              (CleanupHistory{now, 300, 1}));
    CleanupHistoryStore::resetForTesting();
    EXPECT_EQ(CleanupHistoryStore::moves(), (std::vector<RecordedMove>{odd, link}));
    EXPECT_EQ(CleanupHistoryStore::load(), (CleanupHistory{now, 300, 1}));

    // What a build without the list writes after its own cleanup.
    writeDataFile("cleanup.json", CleanupHistoryStore::encode({now, 400, 2})->toStdString());
    CleanupHistoryStore::resetForTesting();
    EXPECT_EQ(CleanupHistoryStore::load(), (CleanupHistory{now, 400, 2}));
    EXPECT_TRUE(CleanupHistoryStore::moves().empty());
    EXPECT_EQ(CleanupHistoryStore::putBack({odd}).totalFreedBytes, 400);
}

// An item put back leaves the totals once, however often it is found and whichever copy of the
// program found it first; one that left the Trash otherwise is no longer followed and stays
// cleaned.
TEST_F(CleanupHistoryStoreTest, APutBackCountsOnceAndAnItemGoneOtherwiseStaysCleaned) {
    const RecordedMove a = moveOf("a", 100, 1), b = moveOf("b", 200, 2), c = moveOf("c", 300, 3);
    CleanupHistoryStore::record(600, dateFromReferenceSeconds(10), {a, b, c});
    EXPECT_EQ(CleanupHistoryStore::putBack({a}).totalFreedBytes, 500);
    EXPECT_EQ(CleanupHistoryStore::putBack({a}).totalFreedBytes, 500);
    // Another copy of the program found `b` put back first and wrote so.
    CleanupHistoryStore::flush();
    QJsonObject other = writtenObject();
    QJsonArray left;
    for (const QJsonValue& move : other["inTrash"].toArray())
        if (!move.toArray().at(0).toString().endsWith(u"/b"))
            left.append(move);
    other["inTrash"] = left;
    other["totalFreedBytes"] = 300;
    writeDataFile("cleanup.json", QJsonDocument(other).toJson().toStdString());
    CleanupHistoryStore::putBack({b});
    EXPECT_EQ(writtenObject()["totalFreedBytes"].toInteger(), 300);

    CleanupHistoryStore::forget({c});
    EXPECT_EQ(writtenObject()["totalFreedBytes"].toInteger(), 300);
    EXPECT_FALSE(writtenObject().contains("inTrash"));
    EXPECT_EQ(CleanupHistoryStore::putBack({c}).totalFreedBytes, 300);
}

// Files that items freed only together (a link in each) leave the totals with the first of those
// items put back, once: putting back all of a cleanup, in one look or one by one, returns the
// totals to what they were, and a put-back of some takes off what those bring back. The record
// of them sits beside the items under a key of its own, which builds that know nothing of it
// read past; an item that does not read takes no other's place in it.
TEST_F(CleanupHistoryStoreTest, FilesFreedOnlyTogetherLeaveWithTheFirstOfTheirItemsPutBack) {
    const RecordedMove a = moveOf("a", 100, 1), b = moveOf("b", 200, 2), c = moveOf("c", 300, 3);
    const Date now = dateFromReferenceSeconds(10);
    // Files of 900 bytes with links in a and b, files of 50 with links in b and c.
    const std::vector<FreedTogether> together{{900, {0, 1}}, {50, {1, 2}}};
    struct Step {
        std::vector<RecordedMove> back; // none: `gone` left the Trash otherwise
        int64_t total;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"all at once", {{{a, b, c}, 0}}},
        {"one by one", {{{a}, 550}, {{b}, 300}, {{c}, 0}}},
        {"the last first", {{{c}, 1200}, {{b}, 100}, {{a}, 0}}},
        {"twice the same", {{{b}, 400}, {{b}, 400}, {{a, c}, 0}}},
        {"b deleted for good, then the others back", {{{}, 1550}, {{a}, 550}, {{c}, 200}}},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.what);
        resetStores();
        std::remove(file().c_str());
        EXPECT_EQ(CleanupHistoryStore::record(1550, now, {a, b, c}, together).totalFreedBytes, 1550);
        for (const Step& step : c0.steps) {
            if (step.back.empty())
                CleanupHistoryStore::forget({b});
            else
                CleanupHistoryStore::putBack(step.back);
            EXPECT_EQ(CleanupHistoryStore::load().totalFreedBytes, step.total);
            // As written, and read again.
            EXPECT_EQ(writtenObject()["totalFreedBytes"].toInteger(), step.total);
            CleanupHistoryStore::resetForTesting();
        }
    }

    resetStores();
    std::remove(file().c_str());
    CleanupHistoryStore::record(1550, now, {a, b, c}, together);
    QJsonObject o = writtenObject();
    EXPECT_EQ(o.keys(), (QStringList{"cleanupCount", "inTrash", "inTrashTogether",
                                     "lastCleanupDate", "totalFreedBytes"}));
    EXPECT_EQ(CleanupHistoryStore::decode(QByteArray::fromStdString(*contents(file()))),
              (CleanupHistory{now, 1550, 1}));
    // An item that does not read: the others keep their files.
    QJsonArray items = o["inTrash"].toArray();
    items.prepend(QJsonArray{QStringLiteral("not a path")});
    o["inTrash"] = items;
    o["inTrashTogether"] = QJsonArray{QJsonArray{900, 1, 2}, QJsonArray{50, 2, 3}};
    writeDataFile("cleanup.json", QJsonDocument(o).toJson().toStdString());
    CleanupHistoryStore::resetForTesting();
    EXPECT_EQ(CleanupHistoryStore::putBack({c}).totalFreedBytes, 1200);
    EXPECT_EQ(CleanupHistoryStore::putBack({a}).totalFreedBytes, 200);

    // A later cleanup's items follow on; the list bounded, the files of the kept ones stay.
    resetStores();
    std::remove(file().c_str());
    std::vector<RecordedMove> many;
    for (uint64_t i = 1; i <= CleanupHistoryStore::kMaxMoves - 1; ++i)
        many.push_back(moveOf("m-" + std::to_string(i), 1, 100 + i));
    CleanupHistoryStore::record(1550, now, {a, b, c}, together);
    CleanupHistoryStore::record(int64_t(many.size()) + 7, now, many,
                                {{7, {0, uint32_t(many.size() - 1)}}});
    ASSERT_EQ(CleanupHistoryStore::moves().front(), c);
    const int64_t total = CleanupHistoryStore::load().totalFreedBytes;
    EXPECT_EQ(CleanupHistoryStore::putBack({a, b}).totalFreedBytes, total);
    EXPECT_EQ(CleanupHistoryStore::putBack({c}).totalFreedBytes, total - 350);
    EXPECT_EQ(CleanupHistoryStore::putBack({many.back()}).totalFreedBytes, total - 358);
}

// Figures a hand-written file holds never wrap: a put-back lowers the total at most to nothing,
// and a record stops at the largest figure.
TEST_F(CleanupHistoryStoreTest, SumsSaturateAndAPutBackNeverRaisesTheTotal) {
    const std::string huge = std::to_string(int64_t(1) << 62);
    auto item = [&](int inode) {
        return R"(["/t/files/)" + std::to_string(inode) + R"(","/d/)" + std::to_string(inode) +
               R"(",1,)" + std::to_string(inode) + ",0," + huge + "]";
    };
    struct Case {
        const char* what;
        int64_t total;
        int items;
        int64_t after;
    } cases[] = {
        {"three items of 2^62 bytes", 10'000'000, 3, 0},
        {"one of them", (int64_t(1) << 62) + 5, 1, 5},
        {"a total below nothing", -7, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetStores();
        std::string list;
        std::vector<RecordedMove> back;
        for (int i = 1; i <= c.items; ++i) {
            list += (i > 1 ? "," : "") + item(i);
            RecordedMove move;
            move.trashPath = "/t/files/" + std::to_string(i);
            move.originalPath = "/d/" + std::to_string(i);
            move.arrived.device = 1;
            move.arrived.inode = uint64_t(i);
            move.arrived.bytes = int64_t(1) << 62;
            back.push_back(move);
        }
        writeDataFile("cleanup.json", R"({"totalFreedBytes":)" + std::to_string(c.total) +
                                          R"(,"cleanupCount":1,"inTrash":[)" + list + "]}");
        ASSERT_EQ(CleanupHistoryStore::moves().size(), size_t(c.items));
        EXPECT_EQ(CleanupHistoryStore::putBack(back).totalFreedBytes, c.after);
        EXPECT_EQ(writtenObject()["totalFreedBytes"].toInteger(), c.after);
    }

    resetStores();
    writeDataFile("cleanup.json",
                  R"({"totalFreedBytes":)" + std::to_string(INT64_MAX - 1) + R"(,"cleanupCount":)" +
                      std::to_string(INT64_MAX) + "}");
    const CleanupHistory recorded = CleanupHistoryStore::record(int64_t(1) << 62);
    EXPECT_EQ(recorded.totalFreedBytes, INT64_MAX);
    EXPECT_EQ(recorded.cleanupCount, INT64_MAX);
}

// The list is bounded: the newest items are followed, an older one put back stays cleaned.
TEST_F(CleanupHistoryStoreTest, OnlyTheNewestItemsAreFollowed) {
    std::vector<RecordedMove> first, second;
    for (uint64_t i = 1; i <= 10; ++i)
        first.push_back(moveOf("first-" + std::to_string(i), 1, i));
    for (uint64_t i = 1; i <= CleanupHistoryStore::kMaxMoves - 4; ++i)
        second.push_back(moveOf("second-" + std::to_string(i), 1, 100 + i));
    CleanupHistoryStore::record(10, dateFromReferenceSeconds(10), first);
    CleanupHistoryStore::record(int64_t(second.size()), dateFromReferenceSeconds(20), second);
    const std::vector<RecordedMove> kept = CleanupHistoryStore::moves();
    ASSERT_EQ(kept.size(), CleanupHistoryStore::kMaxMoves);
    EXPECT_EQ(kept.front(), first[6]);
    EXPECT_EQ(kept.back(), second.back());
    const int64_t total = CleanupHistoryStore::load().totalFreedBytes;
    EXPECT_EQ(CleanupHistoryStore::putBack({first[0], first[6]}).totalFreedBytes, total - 1);
}

// The bound is on the file as written: names that take three bytes a character, each written
// as nine, keep it within its size too, the newest items followed.
TEST_F(CleanupHistoryStoreTest, TheFollowedItemsKeepTheFileWithinItsSize) {
    std::string name;
    for (int i = 0; i < 24; ++i)
        name += "\xe7\xbc\x93"; // 缓
    std::vector<RecordedMove> moves;
    for (uint64_t i = 1; i <= CleanupHistoryStore::kMaxMoves; ++i) {
        RecordedMove move = moveOf(name + "-" + std::to_string(i), 4096, i);
        move.originalPath = "/home/u/\xe9\xa1\xb9\xe7\x9b\xae/" + name + "/" + name + "-" +
                            std::to_string(i);
        move.arrived.birthNs = 1'700'000'000'123'456'789;
        move.arrived.device = UINT64_MAX - 1;
        move.arrived.inode = UINT64_MAX - i;
        moves.push_back(std::move(move));
    }
    CleanupHistoryStore::record(1, dateFromReferenceSeconds(10), moves);
    ASSERT_TRUE(CleanupHistoryStore::flush());
    const size_t written = contents(file()).value_or("").size();
    EXPECT_LE(written, CleanupHistoryStore::kMaxMovesFileBytes + 200);
    const std::vector<RecordedMove> kept = CleanupHistoryStore::moves();
    EXPECT_GT(kept.size(), 1000u);
    EXPECT_LT(kept.size(), moves.size());
    EXPECT_EQ(kept.back(), moves.back());
}

// Each item reads on its own: one that does not is dropped, the others and the totals stay;
// a list that is no list leaves the totals as they are.
TEST_F(CleanupHistoryStoreTest, AnItemThatDoesNotReadIsDroppedAlone) {
    const std::string good = R"(["/t/files/a","/d/a",1,2,0,50])";
    struct Case {
        const char* what;
        std::string list;
        size_t moves;
    } cases[] = {
        {"a good one and one with its birth", "[" + good + R"(,["/t/files/b","/d/b",1,3,1,5,9]])",
         2},
        {"an item without its inode", R"([["/t/files/b","/d/b",1,0,0,5],)" + good + "]", 1},
        {"a relative path", R"([["files/b","/d/b",1,3,0,5],)" + good + "]", 1},
        {"a kind that is none", R"([["/t/files/b","/d/b",1,3,7,5],)" + good + "]", 1},
        {"a birth that is no number", R"([["/t/files/b","/d/b",1,3,0,5,"x"],)" + good + "]", 1},
        {"an item that is an object", R"([{"trash":"/t/files/b"},)" + good + "]", 1},
        {"a list that is no list", R"("none")", 0},
        {"a list of nothing that reads", "[7]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetStores();
        writeDataFile("cleanup.json",
                      R"({"totalFreedBytes":80,"cleanupCount":2,"inTrash":)" + c.list + "}");
        EXPECT_EQ(CleanupHistoryStore::load(), (CleanupHistory{std::nullopt, 80, 2}));
        EXPECT_EQ(CleanupHistoryStore::moves().size(), c.moves);
    }
}

} // namespace
} // namespace sorvek
