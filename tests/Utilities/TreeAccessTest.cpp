/*
 * Tests the tree guard: read and write hand back what their body returns, two readers can be
 * inside at once, and a writer runs with no reader inside. It also checks that the writer still
 * gets in while four readers keep re-entering. Each wait is bounded by kStuck, so a broken guard
 * fails the test instead of hanging it.
 */
#include "Utilities/TreeAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace sorvek {
namespace {

using namespace std::chrono_literals;

// Generous: only reached when the guard is broken, never on a passing run.
constexpr auto kStuck = 20s;

TEST(TreeAccessTest, AnswersTheBodysResult) {
    EXPECT_EQ(TreeAccess::read([] { return 7; }), 7);
    EXPECT_EQ(TreeAccess::write([] { return std::string("done"); }), "done");
    int touched = 0;
    TreeAccess::write([&] { ++touched; });
    EXPECT_EQ(touched, 1);
}

TEST(TreeAccessTest, ReadersOverlap) {
    std::atomic<int> inside{0};
    auto reader = [&] {
        return TreeAccess::read([&] {
            ++inside;
            auto deadline = std::chrono::steady_clock::now() + kStuck;
            // Each reader waits inside the guard for the other; if reads excluded each other, the
            // first would spin until the deadline and return false.
            while (inside.load() < 2 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            return inside.load() >= 2;
        });
    };
    auto a = std::async(std::launch::async, reader);
    auto b = std::async(std::launch::async, reader);
    EXPECT_TRUE(a.get());
    EXPECT_TRUE(b.get());
}

TEST(TreeAccessTest, WriterRunsAloneAndGetsInWhileReadersLoop) {
    std::atomic<bool> stop{false};
    std::atomic<int> readers{0};
    std::atomic<bool> overlapped{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    // Each reader holds the guard for a while and comes straight back, so at every moment
    // some reader is inside: a guard that lets new readers pass a waiting writer starves it.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            while (!stop.load()) {
                TreeAccess::read([&] {
                    ++readers;
                    std::this_thread::sleep_for(200us);
                    --readers;
                });
                ++reads;
            }
        });
    // Eight finished reads show the readers are looping before the writer starts.
    while (reads.load() < 8)
        std::this_thread::yield();

    auto writer = std::async(std::launch::async, [&] {
        for (int i = 0; i < 20; ++i)
            TreeAccess::write([&] {
                // Checking before and after the sleep catches a reader that entered during the
                // write.
                if (readers.load() != 0)
                    overlapped = true;
                std::this_thread::sleep_for(100us);
                if (readers.load() != 0)
                    overlapped = true;
            });
    });
    // If the writer starved, stopping the readers below lets it finish, so the joins and the wait
    // still return.
    bool finished = writer.wait_for(kStuck) == std::future_status::ready;
    int readsAfterWrites = reads.load();
    stop = true;
    for (auto& t : threads)
        t.join();
    writer.wait();

    EXPECT_TRUE(finished) << "the writer starved behind looping readers";
    EXPECT_FALSE(overlapped) << "a reader ran together with the writer";
    // More than eight reads means the readers kept making progress while the writer worked.
    EXPECT_GT(readsAfterWrites, 8);
}

} // namespace
} // namespace sorvek
