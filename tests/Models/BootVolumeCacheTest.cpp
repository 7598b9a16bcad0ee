/*
 * Tests BootVolumeCache, which keeps the volume returned by an injected listing function for sixty
 * seconds on an injected clock. The Harness counts listings, lets a test run code in the middle of
 * one and moves the clock by hand. The tests check that the entry expires at exactly 60 s, that an
 * absent volume is never kept, that invalidate forces a new listing, that a listing overlapped by
 * invalidate is returned but not kept, and that the observer installer is retried until it reports
 * success.
 */
#include "Models/BootVolumeCache.h"

#include <gtest/gtest.h>

using namespace sorvek;
using namespace std::chrono_literals;

namespace {

VolumeInfo volume(int64_t used) {
    VolumeInfo v;
    v.id = v.url = "/";
    v.name = "root";
    v.totalBytes = 1000;
    v.usedBytes = used;
    return v;
}

// A cache over a scripted listing and a clock the test moves by hand.
struct Harness {
    BootVolumeCache::Clock::time_point now{1000h};
    int listings = 0;
    std::optional<VolumeInfo> next = volume(1);
    std::function<void()> duringListing;
    BootVolumeCache cache{[this] {
                              ++listings;
                              if (duringListing)
                                  duringListing();
                              return next;
                          },
                          [this] { return now; }};
};

} // namespace

TEST(BootVolumeCache, KeepsTheVolumeForSixtySeconds) {
    Harness h;
    EXPECT_EQ(h.cache.get(), volume(1));
    h.next = volume(2);
    h.now += 59s;
    EXPECT_EQ(h.cache.get(), volume(1));
    EXPECT_EQ(h.listings, 1);
    // At exactly 60 s the entry counts as expired.
    h.now += 1s; // 60 s after the fill
    EXPECT_EQ(h.cache.get(), volume(2));
    EXPECT_EQ(h.listings, 2);
}

TEST(BootVolumeCache, NeverServesAnAbsentVolume) {
    Harness h;
    h.next = std::nullopt;
    EXPECT_EQ(h.cache.get(), std::nullopt);
    EXPECT_EQ(h.cache.get(), std::nullopt);
    // An absent volume is not stored, so each call lists again.
    EXPECT_EQ(h.listings, 2);
    h.next = volume(3);
    EXPECT_EQ(h.cache.get(), volume(3));
    EXPECT_EQ(h.cache.get(), volume(3));
    EXPECT_EQ(h.listings, 3);
}

TEST(BootVolumeCache, MountChangeDropsTheVolume) {
    Harness h;
    h.cache.get();
    h.next = volume(4);
    h.now += 5s;
    h.cache.invalidate();
    EXPECT_EQ(h.cache.get(), volume(4));
    EXPECT_EQ(h.listings, 2);
}

TEST(BootVolumeCache, ListingOverlappingAMountChangeIsNotKept) {
    Harness h;
    // The mount happens while the volumes are being listed: the answer may predate it.
    h.duringListing = [&] { h.cache.invalidate(); };
    EXPECT_EQ(h.cache.get(), volume(1));
    h.duringListing = nullptr;
    h.next = volume(5);
    EXPECT_EQ(h.cache.get(), volume(5));
    EXPECT_EQ(h.cache.get(), volume(5));
    // Two listings in total: the first was not kept, the second was, and the third call is served
    // from it.
    EXPECT_EQ(h.listings, 2);
}

// The third argument installs the observer and is given the cache itself; get calls it until it
// returns true and never again after that.
TEST(BootVolumeCache, InstallsTheObserverOnceItSucceeds) {
    int attempts = 0;
    bool succeed = false;
    BootVolumeCache* seen = nullptr;
    BootVolumeCache cache([] { return std::optional<VolumeInfo>(); }, &BootVolumeCache::Clock::now,
                          [&](BootVolumeCache& c) {
                              ++attempts;
                              seen = &c;
                              return succeed;
                          });
    cache.get();
    cache.get();
    EXPECT_EQ(attempts, 2); // failed attempts are retried
    succeed = true;
    cache.get();
    cache.get();
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(seen, &cache);
}
