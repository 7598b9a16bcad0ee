#include "Models/CleanupHistoryStore.h"

#include "Models/TempLayout.h"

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

} // namespace
} // namespace sorvek
