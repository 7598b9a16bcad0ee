#include "Models/AppDetailsStore.h"

#include "Platform/AppMetadataProvider.h"
#include "support/PlistFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace sorvek {
namespace {

using test::makePlist;
using test::PlistFormat;

TEST(AppDetailsStoreTest, VendorFromSigningAuthority) {
    // Only the listed application-signing prefixes are accepted, with exact case. The name is
    // trimmed and a trailing team ID in parentheses is dropped; an empty name or another
    // certificate kind gives no vendor.
    struct Case {
        const char* authority;
        const char* vendor; // nullptr: none
    } cases[] = {
        {"Developer ID Application: Acme Corp (ABCDE12345)", "Acme Corp"},
        {"3rd Party Mac Developer Application: Foo Ltd. (T1)", "Foo Ltd."},
        {"Mac Developer: Jane Doe (XYZ)", "Jane Doe"},
        {"Apple Development: \tJohn Roe\t (Q)", "John Roe"},
        {"Apple Distribution: Solo", "Solo"},
        {"Developer ID Application: Name (with) tail", "Name (with) tail"},
        {"Developer ID Application: NoParen)", "NoParen)"},
        {"Developer ID Application:  (TEAM)", nullptr},
        {"Developer ID Installer: Acme Corp (ABCDE12345)", nullptr},
        {"developer id application: Acme (X)", nullptr},
        {"Apple Root CA", nullptr},
    };
    for (const auto& c : cases) {
        auto vendor = AppDetailsStore::vendorName(QString::fromUtf8(c.authority));
        if (c.vendor)
            EXPECT_EQ(vendor, QString::fromUtf8(c.vendor)) << c.authority;
        else
            EXPECT_FALSE(vendor) << c.authority << " gave " << vendor->toStdString();
    }
}

TEST(AppDetailsStoreTest, CopyrightHolders) {
    // Holders up to 60 characters are accepted; the case with 61 gives none.
    const QString sixty(60, 'a');
    struct Case {
        QString notice;
        std::optional<QString> holder;
    } cases[] = {
        {"Copyright © 2015-2024 Acme Corp. All rights reserved.", "Acme Corp."},
        {"(C) 2020, Foo Co., Ltd.保留所有权利。", "Foo Co., Ltd."},
        {"© 2020 Studio.", "Studio"},
        {"© 2019 – 2024 Zed Labs", "Zed Labs"},
        {"copyright 2020 Foo, ALL RIGHTS RESERVED", "Foo"},
        {"© 2020 某公司 版权所有", "某公司"},
        {"\n\n© 2020 Lead\n© 2021 Other", "Lead"},
        {"(c)2021—2022,Tight", "Tight"},
        {"Copyright 2021", std::nullopt},
        {"© 2021 ----", std::nullopt},
        {"© 2021 ****", std::nullopt},
        {"Made by us\n© 2020 Other", std::nullopt},
        {"", std::nullopt},
        {"\r\n\r\n", std::nullopt},
        {"© 2020 " + sixty, sixty},
        {"© 2020 " + sixty + "b", std::nullopt},
        // Grapheme clusters, not code units, count towards the limit.
        {"© 2020 " + QString(59, 'a') + QString::fromUtf8("e\xCC\x81"),
         QString(59, 'a') + QString::fromUtf8("e\xCC\x81")},
    };
    for (const auto& c : cases) {
        auto holder = AppDetailsStore::copyrightHolder(c.notice);
        EXPECT_EQ(holder, c.holder)
            << c.notice.toStdString() << " gave " << holder.value_or("(none)").toStdString();
    }
}

// A default record is empty, and setting any one of the four fields makes it non-empty.
TEST(AppDetailsStoreTest, IsEmpty) {
    EXPECT_TRUE(AppDetails{}.isEmpty());
    EXPECT_FALSE((AppDetails{QString("v"), {}, {}, false}.isEmpty()));
    EXPECT_FALSE((AppDetails{{}, QString("1"), {}, false}.isEmpty()));
    EXPECT_FALSE((AppDetails{{}, {}, dateNow(), false}.isEmpty()));
    EXPECT_FALSE((AppDetails{{}, {}, {}, true}.isEmpty()));
}

// Answers from maps keyed by bundle path: a missing path has no signing authority and counts as
// never used.
class FakeSigning : public SystemAppMetadataProvider {
public:
    std::map<std::string, std::string> authorities;
    std::map<std::string, Date> uses;
    std::optional<std::string> signingAuthority(const std::string& path) const override {
        auto it = authorities.find(path);
        return it == authorities.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    LastUse lastUsed(const std::string& path) const override {
        auto it = uses.find(path);
        return it == uses.end() ? LastUse::neverUsed() : LastUse::usedAt(it->second);
    }
};

class AppDetailsLoadTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    std::shared_ptr<FakeSigning> metadata = std::make_shared<FakeSigning>();
    // The fake becomes the process-wide provider for each test, and it is cleared in TearDown so
    // later tests do not see its records.
    void SetUp() override { AppMetadataProvider::setCurrent(metadata); }
    void TearDown() override { AppMetadataProvider::setCurrent(nullptr); }

    // Writes name/Contents/Info.plist and returns the bundle directory, cut from the returned file
    // path as the temporary root plus "/" plus the name.
    std::string bundle(const char* name, std::vector<test::PlistEntry> info, PlistFormat format) {
        return tmp.writeFile(std::string(name) + "/Contents/Info.plist", makePlist(info, format))
            .substr(0, tmp.path().size() + 1 + strlen(name));
    }
    // Blocks until the asynchronous lookup finishes, so each test reads a settled result.
    static std::optional<AppDetails> load(const std::string& path) {
        auto future = AppDetailsStore::details(path);
        future.waitForFinished();
        return future.result();
    }
};

TEST_F(AppDetailsLoadTest, ReadsTheBundleAndThePlatformRecords) {
    const Date used = dateFromUnixNanoseconds(1'700'000'000'000'000'000);
    std::string signed_ = bundle("Signed.app",
                                 {{"CFBundleShortVersionString", std::string(" \n 2.1.0 \n")},
                                  {"NSHumanReadableCopyright", std::string("© 2020 Notice Name")}},
                                 PlistFormat::binary);
    metadata->authorities[signed_] = "Developer ID Application: Signer Inc. (TEAM)";
    metadata->uses[signed_] = used;
    tmp.writeFile("Signed.app/Contents/_MASReceipt/receipt");
    std::string noticed = bundle("Noticed.app",
                                 {{"CFBundleShortVersionString", std::string("  ")},
                                  {"NSHumanReadableCopyright", std::string("© 2020 Notice Name")}},
                                 PlistFormat::xml);
    std::string bare = tmp.makeDir("Bare.app");

    auto s = load(signed_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->vendor, "Signer Inc.");
    EXPECT_EQ(s->version, "2.1.0");
    EXPECT_EQ(s->lastUsed, used);
    EXPECT_TRUE(s->fromAppStore);

    auto n = load(noticed);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->vendor, "Notice Name");
    EXPECT_FALSE(n->version);
    EXPECT_FALSE(n->lastUsed); // never used is no date
    EXPECT_FALSE(n->fromAppStore);

    // A directory with no Info.plist still loads, but as an empty record.
    auto b = load(bare);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isEmpty());
}

TEST_F(AppDetailsLoadTest, NothingOnDiskIsNotCachedButALoadedRecordIs) {
    std::string path = tmp / "Later.app";
    // A missing bundle gives no record and leaves nothing in the cache, so a later load can find
    // the bundle once it exists.
    EXPECT_FALSE(load(path));
    EXPECT_FALSE(AppDetailsStore::cached(path));

    bundle("Later.app", {{"CFBundleShortVersionString", std::string("1.0")}}, PlistFormat::xml);
    auto first = load(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->version, "1.0");

    // Changed on disk since: the cached record answers.
    bundle("Later.app", {{"CFBundleShortVersionString", std::string("2.0")}}, PlistFormat::xml);
    // The cached record answers at once, even though the plist on disk now says 2.0.
    auto future = AppDetailsStore::details(path);
    EXPECT_TRUE(future.isFinished()); // answered without a load
    EXPECT_EQ(future.result()->version, "1.0");
}

} // namespace
} // namespace sorvek
