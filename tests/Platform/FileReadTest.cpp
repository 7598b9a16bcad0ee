/*
 * Tests FileRead::fill, which reads up to a given count into a buffer from a descriptor, either at
 * its current position or at an explicit offset, and returns how many bytes it got; an optional
 * last argument receives the error, 0 when none.
 */
#include "Platform/FileRead.h"

#include "Platform/UniqueFd.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace sorvek {
namespace {

// A pipe hands its bytes over as they are written: the reader keeps going until the buffer is
// full or the writer is done, and never reads past the end.
TEST(FileReadTest, FillsTheBufferAcrossShortReadsAndStopsAtTheEnd) {
    // The writer sends "abc", "defg" and "hij" 20 ms apart, so the first fill must join several
    // short reads to reach 8 bytes ("abcdefgh"); the second gets the leftover "ij" and stops at
    // the closed write end.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    UniqueFd in(ends[0]);
    std::thread writer([out = ends[1]] {
        for (const char* piece : {"abc", "defg", "hij"}) {
            EXPECT_GT(::write(out, piece, std::char_traits<char>::length(piece)), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(out);
    });
    char buffer[8];
    int error = -1;
    EXPECT_EQ(FileRead::fill(in.get(), buffer, sizeof buffer, std::nullopt, &error), 8u);
    EXPECT_EQ(std::string(buffer, 8), "abcdefgh");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(FileRead::fill(in.get(), buffer, sizeof buffer, std::nullopt, &error), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ij");
    writer.join();
}

TEST(FileReadTest, ReadsAtAnOffsetWithoutMovingAndReportsErrors) {
    test::TempDir tmp;
    UniqueFd fd(::open(tmp.writeFile("f", "0123456789").c_str(), O_RDONLY | O_CLOEXEC));
    char buffer[16];
    EXPECT_EQ(FileRead::fill(fd.get(), buffer, 4, 6), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // From offset 8 only "89" remains, so a 16-byte request returns 2.
    EXPECT_EQ(FileRead::fill(fd.get(), buffer, sizeof buffer, 8), 2u);
    // The reads at an offset left the position at 0, so a fill without one starts at the first
    // byte.
    EXPECT_EQ(FileRead::fill(fd.get(), buffer, 3), 3u) << "the position stayed at the start";
    EXPECT_EQ(std::string(buffer, 3), "012");

    int error = 0;
    UniqueFd folder(::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Reading a directory fails: fill returns 0 and reports EISDIR.
    EXPECT_EQ(FileRead::fill(folder.get(), buffer, sizeof buffer, std::nullopt, &error), 0u);
    EXPECT_EQ(error, EISDIR);
}

} // namespace
} // namespace sorvek
