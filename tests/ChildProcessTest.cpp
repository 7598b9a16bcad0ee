#include "support/Unprivileged.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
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

TEST(ChildProcessTest, ABodyThatRunsAnswersItsText) {
    std::string why;
    EXPECT_EQ(test::runInChild([] { return std::string("done"); }, &why), "done");
    EXPECT_EQ(test::runUnprivileged([] { return std::to_string(::geteuid()); }, &why),
              ::geteuid() == 0 ? std::to_string(test::kUnprivilegedId) : std::to_string(::geteuid()));
}

} // namespace
} // namespace sorvek
