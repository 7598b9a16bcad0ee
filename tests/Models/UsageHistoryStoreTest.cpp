/*
 * Checks UsageHistoryStore. record keeps one snapshot per local calendar day, keeps the newest
 * 120, sorts what it loads, and returns the list it now holds. weeklyDelta subtracts the snapshot
 * nearest seven days old, among those at least a day old, from the current usage. Each test runs
 * in TempLayoutTest's temporary home. History is seeded by writing the JSON file after a reset,
 * because the store reads its file once, and is read back through flush and decode. Malformed
 * files read as empty, and reads answer from memory even while another process holds the file's
 * lock.
 */
#include "Models/UsageHistoryStore.h"

#include "Models/TempLayout.h"
#include "support/StoppedLockHolder.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sorvek {
namespace {

// A local wall-clock time, so calendar days are those of the machine running the test.
Date local(int day, int hour, int minute = 0) {
    // Day offsets from 1 March 2024 in local time, with milliseconds scaled to nanoseconds.
    const QDateTime t(QDate(2024, 3, 1).addDays(day), QTime(hour, minute), Qt::LocalTime);
    return dateFromUnixNanoseconds(t.toMSecsSinceEpoch() * 1'000'000);
}

Date secondsBefore(Date d, int64_t seconds) {
    return d - std::chrono::seconds(seconds);
}

class UsageHistoryStoreTest : public test::TempLayoutTest {
protected:
    std::string file() const { return dataFile("usage.json"); }

    std::vector<UsageSnapshot> onDisk() {
        // Pending writes are flushed first. A file that fails to decode fails the test and reads
        // as an empty list.
        UsageHistoryStore::flush();
        auto bytes = StateFile::read(file());
        auto decoded = bytes ? UsageHistoryStore::decode(*bytes) : std::nullopt;
        EXPECT_TRUE(decoded.has_value());
        return decoded.value_or(std::vector<UsageSnapshot>{});
    }

    // The store reads its file once: what it held before is forgotten.
    void writeSnapshots(const std::vector<UsageSnapshot>& snapshots) {
        UsageHistoryStore::resetForTesting();
        writeDataFile("usage.json", UsageHistoryStore::encode(snapshots)->toStdString());
    }
};

TEST_F(UsageHistoryStoreTest, WeeklyDeltaOfNothingCreatesNothing) {
    EXPECT_EQ(UsageHistoryStore::weeklyDelta(100, local(0, 12)), std::nullopt);
    // Asking for a delta with no history writes nothing; the data folder is not even created.
    EXPECT_FALSE(exists(dataFolder()));
}

TEST_F(UsageHistoryStoreTest, OneSnapshotPerCalendarDay) {
    UsageHistoryStore::record(100, local(0, 9));
    auto list = UsageHistoryStore::record(200, local(0, 18));
    // A later record on the same day replaces the earlier one, both its time and its value.
    EXPECT_EQ(list, (std::vector<UsageSnapshot>{{local(0, 18), 200}}));

    // Just after midnight is another day.
    UsageHistoryStore::record(300, local(0, 23, 59));
    list = UsageHistoryStore::record(400, local(1, 0, 1));
    EXPECT_EQ(list, (std::vector<UsageSnapshot>{{local(0, 23, 59), 300}, {local(1, 0, 1), 400}}));
    EXPECT_EQ(onDisk(), list);
}

TEST_F(UsageHistoryStoreTest, KeepsTheNewest120Days) {
    std::vector<UsageSnapshot> list;
    for (int d = 0; d < 121; ++d)
        list = UsageHistoryStore::record(d, local(d, 12));
    ASSERT_EQ(list.size(), 120u);
    EXPECT_EQ(list.front().usedBytes, 1);
    EXPECT_EQ(list.back().usedBytes, 120);
    EXPECT_EQ(onDisk(), list);
}

TEST_F(UsageHistoryStoreTest, RecordReadsThePreviousRecordsWrite) {
    // No flush in between: the second record must not read the file from before the first.
    for (int d = 0; d < 30; ++d) {
        auto list = UsageHistoryStore::record(d, local(d, 12));
        ASSERT_EQ(list.size(), size_t(d + 1));
    }
}

TEST_F(UsageHistoryStoreTest, SortsTheFileAndComparesTheLatestDay) {
    writeSnapshots({{local(5, 10), 5}, {local(1, 10), 1}, {local(3, 10), 3}});
    // Same day as the latest snapshot (day 5), though it is not the last in the file.
    auto list = UsageHistoryStore::record(55, local(5, 20));
    EXPECT_EQ(list, (std::vector<UsageSnapshot>{
                        {local(1, 10), 1}, {local(3, 10), 3}, {local(5, 20), 55}}));
}

TEST_F(UsageHistoryStoreTest, AClockThatWentBackAppendsAndTheNextLoadSorts) {
    UsageHistoryStore::record(10, local(10, 12));
    // Day 8 after day 10 is a new day, so it is appended at the end as is. The next record returns
    // the list sorted.
    auto list = UsageHistoryStore::record(8, local(8, 12));
    EXPECT_EQ(list, (std::vector<UsageSnapshot>{{local(10, 12), 10}, {local(8, 12), 8}}));
    list = UsageHistoryStore::record(11, local(11, 12));
    EXPECT_EQ(list, (std::vector<UsageSnapshot>{
                        {local(8, 12), 8}, {local(10, 12), 10}, {local(11, 12), 11}}));
}

TEST_F(UsageHistoryStoreTest, WeeklyDeltaPicksTheSnapshotNearestAWeekAgo) {
    const Date now = local(30, 12);
    // ago(d) is d days before now, truncated to whole seconds.
    auto ago = [&](double days) { return secondsBefore(now, int64_t(days * 86400)); };
    struct Case {
        const char* what;
        std::vector<UsageSnapshot> snapshots;
        std::optional<int64_t> delta;
    } cases[] = {
        {"only younger than a day", {{ago(0.5), 10}, {ago(0.99), 20}}, std::nullopt},
        {"exactly a day old counts", {{ago(1), 40}}, 60},
        {"a second short of a day does not", {{secondsBefore(now, 86399), 40}}, std::nullopt},
        {"nearest to seven days", {{ago(20), 1}, {ago(7.5), 30}, {ago(3), 50}}, 70},
        {"a tie goes to the older", {{ago(8), 30}, {ago(6), 60}}, 70},
        {"a tie, file order reversed", {{ago(6), 60}, {ago(8), 30}}, 70},
        {"any distance counts", {{ago(90), 150}}, -50},
        {"today's snapshot is never used", {{ago(2), 90}, {ago(0), 100}}, 10},
        {"extreme values do not overflow", {{ago(7), INT64_MIN}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSnapshots(c.snapshots);
        // Each row reseeds the file, so no row sees another row's history. Traces: 7.5 days is 0.5
        // from a week and beats 3 days, so 100 − 30 = 70. Today's snapshot is skipped, giving 100
        // − 90 = 10. 100 − INT64_MIN would overflow, so the answer is nullopt.
        EXPECT_EQ(UsageHistoryStore::weeklyDelta(100, now), c.delta);
    }
}

TEST_F(UsageHistoryStoreTest, BadFilesReadAsEmptyAndAreReplacedByTheNextRecord) {
    auto cases = test::malformedJsonFiles();
    cases.push_back({"an object", R"({"date":0,"usedBytes":1})"});
    cases.push_back({"missing usedBytes", R"([{"date":0}])"});
    cases.push_back({"usedBytes as text", R"([{"date":0,"usedBytes":"1"}])"});
    cases.push_back({"fractional usedBytes", R"([{"date":0,"usedBytes":0.5}])"});
    cases.push_back({"date as text", R"([{"date":"0","usedBytes":1}])"});
    // 17 MiB of whitespace inside an otherwise valid array, rejected for its size.
    cases.push_back({"too large", "[" + std::string(17 * 1024 * 1024, ' ') + "]"});
    const Date now = local(40, 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UsageHistoryStore::resetForTesting();
        writeDataFile("usage.json", c.bytes);
        EXPECT_EQ(UsageHistoryStore::weeklyDelta(1, now), std::nullopt);
        UsageHistoryStore::record(7, now);
        // The next record replaces the bad file with just the new snapshot.
        EXPECT_EQ(onDisk(), (std::vector<UsageSnapshot>{{now, 7}}));
    }
    // A folder in the file's place: nothing to read, nothing written, no failure.
    UsageHistoryStore::resetForTesting();
    ::unlink(file().c_str());
    tmp.makeDir(file().substr(tmp.path().size() + 1));
    // With a folder at the file's path, record still returns its in-memory list. weeklyDelta finds
    // nothing because the only snapshot is from today.
    EXPECT_EQ(UsageHistoryStore::record(9, now).size(), 1u);
    EXPECT_EQ(UsageHistoryStore::weeklyDelta(1, now), std::nullopt);
}

TEST_F(UsageHistoryStoreTest, ABadSnapshotIsDroppedAndTheOthersSurviveTheNextRecord) {
    const Date now = local(40, 12);
    writeDataFile("usage.json", R"([{"date":0,"usedBytes":1},{"date":"0","usedBytes":2},)"
                                R"({"date":86400,"usedBytes":3}])");
    UsageHistoryStore::record(7, now);
    // Dates in the file are seconds from the reference date, so date 86400 is one day after date
    // 0.
    const Date day0 = dateFromReferenceSeconds(0), day1 = dateFromReferenceSeconds(86400);
    EXPECT_EQ(onDisk(), (std::vector<UsageSnapshot>{{day0, 1}, {day1, 3}, {now, 7}}));
}

TEST_F(UsageHistoryStoreTest, WritesTheFileFormat) {
    // Fractional seconds must survive, and 5e12 bytes do not fit in 32 bits, so usedBytes must
    // round-trip as a 64-bit integer.
    UsageHistoryStore::record(5'000'000'000'000, dateFromReferenceSeconds(86400.5));
    UsageHistoryStore::flush();
    const QJsonArray array =
        QJsonDocument::fromJson(QByteArray::fromStdString(*contents(file()))).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject o = array.at(0).toObject();
    // Exactly these two keys, listed in the sorted order that QJsonObject::keys returns.
    EXPECT_EQ(o.keys(), (QStringList{"date", "usedBytes"}));
    EXPECT_NEAR(o["date"].toDouble(), 86400.5, 1e-6);
    EXPECT_EQ(o["usedBytes"].toInteger(), 5'000'000'000'000);
}

// The popover reads the history on the main thread. With the file's lock held by a stopped
// process, a record and the reads after it answer at once, from what the store holds with the
// change whose write is still held up.
TEST_F(UsageHistoryStoreTest, ReadsNeverWaitForTheLockAndSeeWhatIsQueued) {
    using namespace std::chrono;
    const Date now = local(30, 12);
    // This call is the store's one read of the missing file, so later reads need not touch it.
    EXPECT_EQ(UsageHistoryStore::weeklyDelta(100, now), std::nullopt); // the one read of the file
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dataFolder())));
    // A stopped process holds the lock file, so the write behind the next record cannot complete.
    test::StoppedLockHolder holder(file() + ".lock");
    ASSERT_TRUE(holder.held());

    const auto started = steady_clock::now();
    UsageHistoryStore::record(40, local(23, 12));
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(UsageHistoryStore::weeklyDelta(100, now), 60);
    EXPECT_LT(steady_clock::now() - started, milliseconds(500));
    // The four calls together took well under 500 ms, and the held-up write has still not created
    // the file.
    EXPECT_FALSE(exists(file()));
}

} // namespace
} // namespace sorvek
