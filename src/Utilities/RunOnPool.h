#pragma once

#include "Utilities/HandOff.h"
#include "Utilities/PostToMain.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

namespace sorvek {

// Runs `work` on `pool` and hands its result over through the future. The work runs to its end
// even when nobody waits any more. Bring the result to the main thread with whenFinished or
// deliverOnMain: QFuture::then(context, ...) checks the context on the pool thread and can post
// to an object that is being destroyed.
template <typename Work>
QFuture<std::invoke_result_t<Work&>> runOnPool(QThreadPool& pool, Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    handoff::start(pool, [promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        handoff::releaseResult(promise->future());
        promise->finish();
        // The result is let go where it was read: the last reference ends on the main thread.
        postToMain([promise = std::move(promise)] {});
    });
    return future;
}

} // namespace sorvek
