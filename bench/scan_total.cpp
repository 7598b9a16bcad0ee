// Scans a folder and prints its total allocated bytes (hard links once) as the only number on
// the last line, so timing scripts can compare it with other tools.
//
//   scan_total [-j N] [--fallback] [--cancel-after MS] [--quiet] FOLDER
#include "Models/CancellationFlag.h"
#include "Scanner/DiskScanner.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

using namespace sorvek;

namespace {

// Exit code 2 marks bad arguments, which keeps them apart from a failed scan, which exits 1.
int usage() {
    std::fprintf(stderr,
                 "usage: scan_total [-j N] [--fallback] [--cancel-after MS] [--quiet] FOLDER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<int> concurrency;
    // The bulk backend is the default; --fallback turns it off through the scanner's last
    // constructor argument.
    bool bulk = true;
    bool quiet = false;
    std::optional<int> cancelAfterMs;
    const char* folder = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version") {
            std::printf("scan_total (Sorvek %s)\n", SORVEK_VERSION);
            return 0;
        } else if ((a == "-j" || a == "--concurrency") && i + 1 < argc) {
            // A trailing "-j" with no value fails this test, and because it starts with '-', it
            // reaches usage().
            concurrency = std::atoi(argv[++i]);
        } else if (a == "--fallback") {
            bulk = false;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--cancel-after" && i + 1 < argc) {
            cancelAfterMs = std::atoi(argv[++i]);
        } else if (!a.empty() && a[0] != '-' && !folder) {
            folder = argv[i];
        } else {
            return usage();
        }
    }
    if (!folder)
        return usage();

    DiskScanner scanner(concurrency, false, false, {}, {}, bulk);
    auto flag = CancellationFlag::make();
    // The scanner polls this predicate. The shared flag lets the canceller thread stop the scan
    // from outside.
    scanner.isCancelled = [flag] { return flag->isCancelled(); };
    int64_t files = 0;
    scanner.onProgress = [&files](ScanProgress p) {
        // Only the final report's file count is kept for printing.
        if (p.isFinal)
            files = p.files;
    };

    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> cancelledAt;
    std::thread canceller;
    if (cancelAfterMs) {
        canceller = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(*cancelAfterMs));
            // The time is taken before the flag is set, so the latency includes everything from
            // the request on.
            cancelledAt = Clock::now();
            flag->cancel();
        });
    }
    auto start = Clock::now();
    NodeRef root = scanner.scan(folder);
    auto end = Clock::now();
    // The join comes before cancelledAt is read. If the scan ended first, the join waits out the
    // rest of the sleep.
    if (canceller.joinable())
        canceller.join();

    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    double seconds = std::chrono::duration<double>(end - start).count();
    if (cancelAfterMs) {
        // A cancel that never happened, or came after the scan returned, tests nothing, so the run
        // reports its scan time and exits 0.
        if (!cancelledAt || *cancelledAt > end) {
            std::printf("cancel after %d ms: scan finished first, in %.1f ms\n", *cancelAfterMs,
                        seconds * 1000);
            return 0;
        }
        double latency = std::chrono::duration<double, std::milli>(end - *cancelledAt).count();
        std::printf("cancel after %d ms: %s, returned %.1f ms after the cancel\n", *cancelAfterMs,
                    root ? "a result anyway" : "no result", latency);
        // Under cancellation, no result is the success (0); a result despite the cancel exits 1.
        return root ? 1 : 0;
    }
    if (!root) {
        std::fprintf(stderr, "scan_total: cannot scan %s\n", folder);
        return 1;
    }
    if (!quiet)
        std::printf("workers=%d backend=%s files=%lld seconds=%.3f peak_rss_mib=%.1f\n",
                    scanner.concurrency(), bulk ? "bulk" : "fallback", (long long)files, seconds,
                    double(usage.ru_maxrss) / 1024.0);
    // The last line holds only the root's total, which scripts parse.
    std::printf("%lld\n", (long long)root->size());
    return 0;
}
