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

} // namespace
} // namespace sorvek
