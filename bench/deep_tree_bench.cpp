// Scans two trees 100,000 levels deep with one worker at an open-file limit of 256 and prints
// the times against the target (under 2 s each):
//   comb:  every level holds a tooth (a folder with one file) beside the next level, so each
//          level has a subfolder waiting while the scan goes deeper;
//   chain: one folder per level, one file at the bottom.
//
//   deep_tree_bench [LEVELS [FOLDER]]     (FOLDER defaults to /dev/shm, else /tmp)
//
// `du -s` is timed on each tree as well, as a measure of the machine's pace at the time.
#include "Scanner/DiskScanner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

using namespace sorvek;

namespace {

bool writeFile(int at, const char* name) {
    int fd = ::openat(at, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, "x", 1) == 1;
    ::close(fd);
    return ok;
}

// Builds the tree level by level relative to descriptors (its paths exceed PATH_MAX).
bool make(const std::string& base, int levels, bool comb) {
    if (::mkdir(base.c_str(), 0700) != 0)
        return false;
    int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < levels && at >= 0; ++i) {
        if (comb && (::mkdirat(at, "t", 0755) != 0 || !writeFile(at, "t/f")))
            break;
        int next = ::mkdirat(at, "d", 0755) == 0
                       ? ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                       : -1;
        ::close(at);
        at = next;
    }
    bool ok = at >= 0 && (comb || writeFile(at, "f"));
    if (at >= 0)
        ::close(at);
    return ok;
}

// Removes what make() built: down to the bottom, then up through ".." one level at a time.
void remove(const std::string& base) {
    int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        return;
    int depth = 0;
    for (;;) {
        int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (next < 0)
            break;
        ::close(at);
        at = next;
        ++depth;
    }
    for (;;) {
        ::unlinkat(at, "f", 0);
        ::unlinkat(at, "t/f", 0);
        ::unlinkat(at, "t", AT_REMOVEDIR);
        ::unlinkat(at, "d", AT_REMOVEDIR);
        if (depth-- == 0)
            break;
        int up = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        if (up < 0)
            return;
        at = up;
    }
    ::close(at);
    ::rmdir(base.c_str());
}

// Time on any processor, so a loaded machine can be told apart from a slow scan.
double processCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    int levels = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string folder =
        argc > 2 ? argv[2] : (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    std::string stem = folder + "/sorvek-deep-bench-" + std::to_string(::getpid());
    std::string comb = stem + "-comb", chain = stem + "-chain";
    std::printf("making a %d-level comb and chain under %s ...\n", levels, folder.c_str());
    if (!make(comb, levels, true) || !make(chain, levels, false)) {
        std::fprintf(stderr, "cannot make the trees\n");
        remove(comb);
        remove(chain);
        return 1;
    }
    // Soft and hard: the scanner raises the soft limit to the hard one.
    struct rlimit limit {
        256, 256
    };
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        std::fprintf(stderr, "cannot set the open-file limit to 256\n");

    bool allMet = true;
    for (const auto& [name, path, files] :
         {std::tuple{"comb", comb, int64_t(levels)}, std::tuple{"chain", chain, int64_t(1)}}) {
        DiskScanner scanner(1);
        int64_t counted = 0;
        scanner.onProgress = [&](ScanProgress p) { counted = p.files; };
        auto started = std::chrono::steady_clock::now();
        double cpuStarted = processCpuSeconds();
        NodeRef root = scanner.scan(path);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        double cpu = processCpuSeconds() - cpuStarted;
        bool whole = root && counted == files;
        bool met = whole && seconds < 2.0;
        allMet = allMet && met;
        std::printf("%-5s %d levels, 1 worker, limit 256: %.3f s (target < 2 s; %.3f s of CPU), "
                    "%lld files %s\n",
                    name, levels, seconds, cpu, (long long)counted,
                    met ? "ok" : (whole ? "SLOW" : "INCOMPLETE"));
        // The machine's own pace on the same tree, for comparison on a loaded machine.
        started = std::chrono::steady_clock::now();
        std::string du = "du -s " + path + " > /dev/null 2>&1";
        int status = std::system(du.c_str());
        std::printf(
            "      du -s on the same tree: %.3f s%s\n",
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
            status == 0 ? "" : " (failed)");
    }
    remove(comb);
    remove(chain);
    return allMet ? 0 : 1;
}
