#pragma once

// Marks where data passes between threads through Qt: its thread pool, posted events and
// futures. Qt's own locks are futexes the thread sanitizer cannot see, so without the marks
// every such hand-over looks like a race. Outside sanitizer builds the marks are nothing.

#if defined(__SANITIZE_THREAD__)
#define SORVEK_HANDOFF_MARKS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SORVEK_HANDOFF_MARKS 1
#endif
#endif

#include <QFuture>
#include <QThreadPool>

#include <functional>
#include <utility>

#ifdef SORVEK_HANDOFF_MARKS
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace sorvek::handoff {

// Everything this thread did so far is seen by a thread that later acquires the same key.
inline void release([[maybe_unused]] const void* key) {
#ifdef SORVEK_HANDOFF_MARKS
    __tsan_release(const_cast<void*>(key));
#endif
}

inline void acquire([[maybe_unused]] const void* key) {
#ifdef SORVEK_HANDOFF_MARKS
    __tsan_acquire(const_cast<void*>(key));
#endif
}

// A future's stored result is the key between the thread that adds it and those that read it.
template <typename T> const void* resultKey(const QFuture<T>& future) {
    return future.resultCount() > 0 ? static_cast<const void*>(&*future.constBegin()) : nullptr;
}

// Call after the result is added and before the future is finished.
template <typename T> void releaseResult([[maybe_unused]] const QFuture<T>& future) {
#ifdef SORVEK_HANDOFF_MARKS
    if (const void* key = resultKey(future))
        release(key);
#endif
}

// Call before reading a finished future's result.
template <typename T> void acquireResult([[maybe_unused]] const QFuture<T>& future) {
#ifdef SORVEK_HANDOFF_MARKS
    if (const void* key = resultKey(future))
        acquire(key);
#endif
}

// Starts `job` on `pool`; the job sees everything the calling thread did before.
inline void start(QThreadPool& pool, std::function<void()> job) {
#ifdef SORVEK_HANDOFF_MARKS
    // Keyed by its own address, which the pool thread has without reading what it guards.
    struct Marked {
        std::function<void()> job;
        void operator()() {
            acquire(this);
            job();
        }
    };
    std::function<void()> marked = Marked{std::move(job)};
    release(marked.target<Marked>());
    pool.start(std::move(marked));
#else
    pool.start(std::move(job));
#endif
}

} // namespace sorvek::handoff
