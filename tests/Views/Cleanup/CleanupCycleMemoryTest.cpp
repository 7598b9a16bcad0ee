#include "Platform/HeapRelease.h"
#include "support/ChildRole.h"
#include "support/CleanupCycles.h"
#include "support/ProcessMemory.h"
#include "support/TempDir.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sorvek {
namespace {

constexpr int kWarmUp = 4;
constexpr int kMeasured = 24;

// Cleanups in the main window of a process set up as the program's main sets it up, on the
// corpus in SORVEK_TEST_CORPUS. After a warm-up that builds every screen, dialog and language
// once, 24 more cycles may add at most 512 kB to what the allocator has handed out: each
// cycle's screens and dialogs go, and what the style drew for them goes with them (kept, the
// style's pictures took about 45 kB a cycle). Counted in the allocator, not the resident size,
// which hides growth that lands in free space the heaps already hold. Prints its figures.
int cleanupCycles() {
    HeapRelease::configure();
    test::CleanupCycles cycles(qEnvironmentVariable("SORVEK_TEST_CORPUS"));
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (!cycles.cycle())
                return false;
        test::CleanupCycles::spin(50);
        return true;
    };
    if (!run(kWarmUp) || !cycles.switchLanguage("zh-Hans") || !cycles.switchLanguage("en") ||
        !run(1))
        return 2;
    const long warm = test::allocatorInUseKb();
    if (!run(kMeasured))
        return 2;
    const long last = test::allocatorInUseKb();
    std::printf("allocator's blocks in use after the warm-up %ld kB, after %d more cycles %ld kB\n",
                warm, kMeasured, last);
    return last - warm <= 512 ? 0 : 6;
}
const bool cyclesRoleRegistered = test::registerChildRole("cleanup-cycles", cleanupCycles);

TEST(CleanupCycleMemoryTest, MoveReceiptAndDeletionCyclesKeepNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator holds on to freed memory by design";
#endif
    test::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.insert(QString::fromLatin1(variable),
                   QString::fromStdString(home.makeDir(std::string("xdg/") + variable)));
    const std::string corpus = home.makeDir("corpus");
    ASSERT_TRUE(test::CleanupCycles::makeCorpus(
        QDir(QString::fromStdString(corpus)),
        (kWarmUp + 1 + kMeasured) * test::CleanupCycles::kItemsPerCycle + 2));
    env.insert(QStringLiteral("SORVEK_TEST_CORPUS"), QString::fromStdString(corpus));
    auto [status, output] = test::runChildRoleProcess("cleanup-cycles", env);
    EXPECT_EQ(status, 0) << output;
    std::printf("%s", output.c_str());
}

} // namespace
} // namespace sorvek
