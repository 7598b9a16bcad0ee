#include "support/Unprivileged.h"

#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace sorvek {
namespace {

// Only a machine that cannot set a case up may turn it into a skip; a crash or an exception in
// the code under test must fail the test that ran it.
TEST(ChildProcessTest, ACrashOrAnExceptionFailsInsteadOfSkipping) {
    std::string why;
    // The default action, so that a sanitizer's own handler cannot turn the crash into an exit
    // status.
    const auto crash = []() -> std::string {
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
        return "";
    };
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(test::runInChild(crash, &why)), "signal");
    EXPECT_NONFATAL_FAILURE(
        EXPECT_FALSE(test::runInChild(
            []() -> std::string { throw std::runtime_error("boom"); }, &why)),
        "boom");
    EXPECT_NONFATAL_FAILURE(
        EXPECT_FALSE(test::runInChild([]() -> std::string { ::_exit(3); }, &why)), "status 3");
}

// A child that hangs is ended by its alarm and forked again: one that hangs once and then runs
// answers its text; one that hangs every time is a failure that says it hung and how often it
// was forked, not a death by some signal.
TEST(ChildProcessTest, AChildThatHangsIsForkedAgainAndSaidToHaveHung) {
    const auto hang = []() -> std::string {
        ::alarm(1); // sooner than the child's own alarm: the case takes seconds, not minutes
        for (;;)
            ::pause();
    };
    std::string why;
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(test::runInChild(hang, &why)),
                            "hung each of the 3 times it was forked");
    EXPECT_EQ(why.find("died of signal"), std::string::npos) << why;

    test::TempDir dir;
    const std::string mark = dir / "hung-once";
    const auto hangOnce = [&]() -> std::string {
        if (::access(mark.c_str(), F_OK) != 0) {
            ::close(::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            hang();
        }
        return "done";
    };
    EXPECT_EQ(test::runInChild(hangOnce, &why), "done") << why;
}

TEST(ChildProcessTest, ABodyThatRunsAnswersItsText) {
    std::string why;
    EXPECT_EQ(test::runInChild([] { return std::string("done"); }, &why), "done");
    EXPECT_EQ(test::runUnprivileged([] { return std::to_string(::geteuid()); }, &why),
              ::geteuid() == 0 ? std::to_string(test::kUnprivilegedId) : std::to_string(::geteuid()));
}

} // namespace
} // namespace sorvek
