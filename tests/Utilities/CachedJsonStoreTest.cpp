#include "Utilities/CachedJsonStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <atomic>
#include <set>

namespace sorvek {
namespace {

// An entry that counts every comparison made of it, whichever thread makes it.
std::atomic<long> comparisons{0};

struct Entry {
    int value = 0;
    bool operator==(const Entry& other) const {
        ++comparisons;
        return value == other.value;
    }
    bool operator<(const Entry& other) const {
        ++comparisons;
        return value < other.value;
    }
};

using Entries = std::set<Entry>;

struct EntriesCodec {
    static std::optional<Entries> decode(const QByteArray& json, bool*) {
        const QJsonDocument document = QJsonDocument::fromJson(json);
        if (!document.isArray())
            return std::nullopt;
        Entries entries;
        for (const QJsonValue& v : document.array())
            entries.insert(Entry{v.toInt()});
        return entries;
    }
    static std::optional<QByteArray> encode(const Entries& entries) {
        QJsonArray array;
        for (const Entry& e : entries)
            array.append(e.value);
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    }
};

TEST(CachedJsonStoreTest, ClearingASortedStoreTakesAFewComparisonsAnEntry) {
    test::TempDir dir;
    CachedJsonStore<Entries, EntriesCodec> store("sorvek.test.entries", "entries.json");
    store.setFileOverride(dir / "entries.json");
    constexpr int kEntries = 4'000;
    store.update([](Entries& entries) {
        for (int i = 0; i < kEntries; ++i)
            entries.insert(Entry{i});
    });
    ASSERT_TRUE(store.flush());

    comparisons = 0;
    EXPECT_TRUE(store.clear().empty());
    ASSERT_TRUE(store.flush());
    QFile file(QString::fromStdString(dir / "entries.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[]"));
    // Once in memory and once on what the file held: a search by the set's order is about 2 log2
    // n comparisons an entry (24 here) each time; each entry against every other, 16
    // million.
    EXPECT_LE(comparisons.load(), 100L * kEntries);
}

} // namespace
} // namespace sorvek
