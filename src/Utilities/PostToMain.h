#pragma once

#include "Utilities/HandOff.h"

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace sorvek {

// Runs `call` on the main thread, later, behind what is already posted there. Safe to call from
// any thread; what `call` captures must stay valid on its own.
void postToMain(std::function<void()> call);

// An application-wide event filter sees these calls before the main thread runs them: it calls
// this before it reads an event (or the object it is sent to), so that the read follows the
// posting thread's writes.
inline void acquirePostedEvent(const QEvent* event) {
    handoff::acquire(event);
}

// Runs `apply(*receiver)` on the main thread, later, while the receiver still exists. Safe to
// call from any thread: the receiver is held weakly and looked at only on the main thread.
template <typename Receiver, typename Apply>
void postToMain(QPointer<Receiver> receiver, Apply apply) {
    postToMain(std::function<void()>([receiver = std::move(receiver), apply = std::move(apply)]() mutable {
        if (receiver)
            apply(*receiver);
    }));
}

// Hands the future's result to `apply` on the main thread, always later, while `receiver`
// exists. Call it on the main thread. A watcher owned by the receiver rather than
// QFuture::then(receiver, ...), which checks the receiver on the thread that finishes the
// future and can post to it while it is being destroyed.
template <typename T, typename Receiver, typename Apply>
void whenFinished(QFuture<T> future, Receiver* receiver, Apply apply) {
    auto* watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, apply = std::move(apply)]() mutable {
                         watcher->deleteLater();
                         const QFuture<T> done = watcher->future();
                         if (done.resultCount() == 0)
                             return;
                         handoff::acquireResult(done);
                         apply(done.result());
                     });
    watcher->setFuture(std::move(future));
}

// As whenFinished, but at once when the result is already there (a cached answer shows
// without a flicker).
template <typename T, typename Receiver, typename Apply>
void deliverOnMain(QFuture<T> future, Receiver* receiver, Apply apply) {
    if (future.isFinished()) {
        if (future.resultCount() > 0) {
            handoff::acquireResult(future);
            apply(future.result());
        }
        return;
    }
    whenFinished(std::move(future), receiver, std::move(apply));
}

} // namespace sorvek
