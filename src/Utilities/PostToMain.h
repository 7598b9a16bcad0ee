#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace sorvek {

// Runs `apply(*receiver)` on the main thread, later, while the receiver still exists. Safe to
// call from any thread: the receiver is held weakly and looked at only on the main thread.
template <typename Receiver, typename Apply>
void postToMain(QPointer<Receiver> receiver, Apply apply) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver = std::move(receiver), apply = std::move(apply)]() mutable {
            if (receiver)
                apply(*receiver);
        },
        Qt::QueuedConnection);
}

// Hands the future's result to `apply` on the main thread while `receiver` exists: at once when
// the result is already there (a cached answer shows without a flicker), else posted. Call it
// on the main thread. Unlike QFuture::then(receiver, ...), which checks the receiver on the
// thread that finishes the future and can post to it while it is being destroyed.
template <typename T, typename Receiver, typename Apply>
void deliverOnMain(QFuture<T> future, Receiver* receiver, Apply apply) {
    if (future.isFinished()) {
        if (future.resultCount() > 0)
            apply(future.result());
        return;
    }
    future.then([receiver = QPointer<Receiver>(receiver), apply = std::move(apply)](T result) {
        postToMain(receiver, [apply, result = std::move(result)](Receiver&) mutable {
            apply(std::move(result));
        });
    });
}

} // namespace sorvek
