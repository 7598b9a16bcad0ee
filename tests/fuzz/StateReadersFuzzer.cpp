// Feeds one input to every reader of the state files, the preferences file and the system
// text files. Beyond not crashing, a value a reader accepts must survive being written and
// read back: a store that wrote a file it cannot read would lose its data at the next launch.
#include "Models/CleanupExclusionsStore.h"
#include "Models/CleanupHistoryStore.h"
#include "Models/LargeFileBaselineStore.h"
#include "Models/RecentScansStore.h"
#include "Models/UsageHistoryStore.h"
#include "Platform/JsonSettingsFormat.h"
#include "Platform/OsRelease.h"
#include "Platform/UserDirs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace sorvek;

namespace {

// Aborting turns a failed property into a crash that the fuzzer records, with the name of the
// reader on standard error.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Dates pass through a double of seconds: equal to well under a millisecond.
bool sameDate(Date a, Date b) {
    // The difference is in nanoseconds and the bounds are exclusive, so two dates exactly 1 ms
    // apart count as different.
    const int64_t d = unixNanoseconds(a) - unixNanoseconds(b);
    return d > -1'000'000 && d < 1'000'000;
}

template <typename Store, typename Same>
void roundTrip(const QByteArray& input, Same same, const char* name) {
    // Input that the reader rejects proves nothing more; only accepted values must round-trip.
    auto decoded = Store::decode(input);
    if (!decoded)
        return;
    // An accepted value must encode, decode again and compare equal to the first decoding under
    // the caller's notion of sameness.
    auto encoded = Store::encode(*decoded);
    check(encoded.has_value(), name);
    auto again = Store::decode(*encoded);
    check(again.has_value(), name);
    check(same(*decoded, *again), name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer's bytes are copied into the form that the store and settings readers take.
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    // Entries compare field by field and in order, with dates held to the millisecond tolerance.
    roundTrip<RecentScansStore>(
        input,
        [](const auto& a, const auto& b) {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (a[i].path != b[i].path || a[i].name != b[i].name || a[i].size != b[i].size ||
                    !sameDate(a[i].date, b[i].date))
                    return false;
            }
            return true;
        },
        "recent scans");
    roundTrip<UsageHistoryStore>(
        input,
        [](const auto& a, const auto& b) {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (a[i].usedBytes != b[i].usedBytes || !sameDate(a[i].date, b[i].date))
                    return false;
            }
            return true;
        },
        "usage history");
    // A missing last cleanup date must stay missing, and a present one must come back within the
    // tolerance.
    roundTrip<CleanupHistoryStore>(
        input,
        [](const CleanupHistory& a, const CleanupHistory& b) {
            return a.totalFreedBytes == b.totalFreedBytes && a.cleanupCount == b.cleanupCount &&
                   a.lastCleanupDate.has_value() == b.lastCleanupDate.has_value() &&
                   (!a.lastCleanupDate || sameDate(*a.lastCleanupDate, *b.lastCleanupDate));
        },
        "cleanup history");
    // These stores' values compare with their own operator==.
    roundTrip<CleanupExclusionsStore>(
        input, [](const auto& a, const auto& b) { return a == b; }, "ignored paths");
    roundTrip<LargeFileBaselineStore>(
        input, [](const auto& a, const auto& b) { return a == b; }, "large-file baseline");

    // The settings encoding is not an optional result here; it is decoded straight away and must
    // equal what was read.
    if (const auto settings = JsonSettingsFormat::decode(input))
        check(JsonSettingsFormat::decode(JsonSettingsFormat::encode(*settings)) == *settings,
              "preferences");

    // The same bytes are viewed as text for the readers of the system text files.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* kind : {"DOWNLOAD", "PICTURES"}) {
        // Any folder the parser returns must be an absolute path with no embedded NUL, whatever
        // the input; /home/user is passed as the home folder.
        if (auto folder = UserDirs::parse(text, kind, "/home/user"))
            check(!folder->empty() && folder->front() == '/' &&
                      folder->find('\0') == std::string::npos,
                  "user dirs");
    }
    // An accepted pretty name is never empty.
    if (auto name = OsRelease::parsePrettyName(text))
        check(!name->isEmpty(), "os-release");
    // libFuzzer expects 0 for every input it runs.
    return 0;
}
