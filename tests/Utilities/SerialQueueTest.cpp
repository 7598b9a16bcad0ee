/*
 * Checks SerialQueue through its public calls: async queues a task, asyncAfter queues one for a
 * later time, flush blocks until earlier work has run, and destruction runs what is still queued.
 * Each test queues work, then calls flush or ends the queue's scope, and only then reads what the
 * tasks recorded. It relies on the flush for the tasks' writes to be visible to the test thread.
 * The tests cover order from one or several producers, that no two tasks overlap, a flush from
 * inside a task, a throwing task, and tasks due later.
 */
#include "Utilities/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sorvek {
namespace {

TEST(SerialQueueTest, RunsTasksOneAtATimeInQueueOrder) {
    SerialQueue queue("test.order");
    std::vector<int> seen; // only the worker touches it until flush returns
    std::atomic<int> running{0};
    bool overlapped = false;
    for (int i = 0; i < 1000; ++i) {
        queue.async([&, i] {
            // fetch_add returns the count from before this task entered, so any nonzero value
            // means another task was running at the same time.
            if (running.fetch_add(1) != 0)
                overlapped = true;
            seen.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.flush();
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(seen[size_t(i)], i);
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueueTest, KeepsEachProducersOrderAcrossThreads) {
    SerialQueue queue("test.producers");
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 500; ++i)
                queue.async([&, p, i] { seen.emplace_back(p, i); });
        });
    }
    for (auto& t : producers)
        t.join();
    queue.flush();
    ASSERT_EQ(seen.size(), 2000u);
    // Tasks from different producers may interleave, but each producer's own indices must arrive
    // as 0, 1, 2 and so on; next[p] holds the index expected next from producer p.
    int next[4] = {0, 0, 0, 0};
    for (auto [p, i] : seen)
        EXPECT_EQ(i, next[p]++) << "producer " << p;
}

TEST(SerialQueueTest, FlushWaitsForASlowTask) {
    SerialQueue queue("test.flush");
    std::atomic<bool> done{false};
    queue.async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
    });
    queue.flush();
    EXPECT_TRUE(done);
}

TEST(SerialQueueTest, FlushFromATaskDoesNotDeadlock) {
    SerialQueue queue("test.reentrant");
    std::atomic<bool> ran{false};
    queue.async([&] {
        // This flush runs on the queue's own worker; the test ends only if it returns instead of
        // waiting on the task that called it.
        queue.flush();
        ran = true;
    });
    queue.flush();
    EXPECT_TRUE(ran);
}

TEST(SerialQueueTest, AThrowingTaskDoesNotStopTheQueue) {
    SerialQueue queue("test.throw");
    std::atomic<bool> ran{false};
    queue.async([] { throw std::runtime_error("boom"); });
    queue.async([&] { ran = true; });
    queue.flush();
    EXPECT_TRUE(ran);
}

TEST(SerialQueueTest, DestructionRunsWhatIsStillQueued) {
    std::atomic<int> count{0};
    {
        SerialQueue queue("test.drain");
        // The sleeping first task keeps the other 100 queued when the scope ends, so a count of
        // 100 shows the destructor ran them.
        queue.async([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        for (int i = 0; i < 100; ++i)
            queue.async([&] { ++count; });
    }
    EXPECT_EQ(count, 100);
}

// A task queued for later (a store's next try of a write) runs once it is due, after what was
// queued before then; a flush does not wait for it, and a queue that goes first drops it.
TEST(SerialQueueTest, ATaskForLaterRunsWhenDueWithoutHoldingAFlushUp) {
    using namespace std::chrono;
    std::mutex mutex;
    std::vector<std::string> seen;
    const auto note = [&](const char* what) {
        return [&, what] {
            std::lock_guard lock(mutex);
            seen.push_back(what);
        };
    };
    std::atomic<bool> dropped{true};
    {
        SerialQueue queue("test.later");
        const auto started = steady_clock::now();
        // "later" is queued before "sooner" but is due after it, so the expected order shows that
        // the due time decides, not the order of queueing.
        queue.asyncAfter(milliseconds(800), note("later"));
        queue.asyncAfter(milliseconds(500), note("sooner"));
        queue.async(note("now"));
        EXPECT_TRUE(queue.flush(milliseconds(2000)));
        // The flush returns within 400 ms although tasks are due at 500 and 800 ms, so it did not
        // wait for them.
        EXPECT_LT(steady_clock::now() - started, milliseconds(400));
        // 1200 ms is past both due times, so "after" lands behind both of them.
        std::this_thread::sleep_for(milliseconds(1200));
        queue.async(note("after"));
        queue.flush();
        // This task is due in 60 s but the queue is destroyed at once, so dropped staying true
        // shows it never ran.
        queue.asyncAfter(seconds(60), [&] { dropped = false; });
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"now", "sooner", "later", "after"}));
    EXPECT_TRUE(dropped);
}

} // namespace
} // namespace sorvek
