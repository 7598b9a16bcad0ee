#include "Utilities/PostToMain.h"

#include <QCoreApplication>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace sorvek {
namespace {

TEST(DeliverOnMainTest, AReadyAnswerIsAppliedAtOnce) {
    QObject receiver;
    std::optional<int> seen;
    deliverOnMain(QtFuture::makeReadyFuture(7), &receiver, [&](int value) { seen = value; });
    EXPECT_EQ(seen, 7);
}

TEST(DeliverOnMainTest, AnAnswerFinishedOnAnotherThreadIsAppliedOnTheMainThread) {
    QObject receiver;
    QPromise<int> promise;
    promise.start();
    std::optional<int> seen;
    QThread* appliedOn = nullptr;
    deliverOnMain(promise.future(), &receiver, [&](int value) {
        seen = value;
        appliedOn = QThread::currentThread();
    });
    std::thread([&] {
        promise.addResult(5);
        promise.finish();
    }).join();
    EXPECT_FALSE(seen) << "applied on the finishing thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(appliedOn, QCoreApplication::instance()->thread());
}

// The answer is finished on a worker while the receiver is being deleted on the main thread:
// nothing is applied, and nothing reads the deleted receiver (the sanitizer builds would say).
TEST(DeliverOnMainTest, AnAnswerRacingTheReceiversDeletionIsNeverApplied) {
    int applied = 0;
    for (int round = 0; round < 500; ++round) {
        auto* receiver = new QObject;
        auto promise = std::make_shared<QPromise<int>>();
        promise->start();
        deliverOnMain(promise->future(), receiver, [&](int) { ++applied; });
        std::atomic<bool> go{false};
        std::thread worker([&] {
            while (!go.load())
                std::this_thread::yield();
            promise->addResult(round);
            promise->finish();
        });
        go = true;
        // The deletion lands at a different moment of the delivery in each round.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::nanoseconds(round % 200 * 250);
        while (std::chrono::steady_clock::now() < until) {
        }
        delete receiver;
        worker.join();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(applied, 0);
}

// A handler of the answer may start new work: it never runs inside the call that asked.
TEST(WhenFinishedTest, EvenAReadyAnswerIsAppliedLaterAndAnEmptyOneNever) {
    QObject receiver;
    std::optional<int> seen;
    whenFinished(QtFuture::makeReadyFuture(3), &receiver, [&](int value) { seen = value; });
    EXPECT_FALSE(seen);
    int emptyApplied = 0;
    QPromise<int> cancelled;
    cancelled.start();
    whenFinished(cancelled.future(), &receiver, [&](int) { ++emptyApplied; });
    cancelled.future().cancel();
    cancelled.finish();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(emptyApplied, 0);
}

TEST(PostToMainTest, CallsFromAWorkerRunOnTheMainThreadInTheirOrder) {
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            postToMain([&, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
    }).join();
    EXPECT_TRUE(order.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (QThread* t : threads)
        EXPECT_EQ(t, QCoreApplication::instance()->thread());
}

} // namespace
} // namespace sorvek
