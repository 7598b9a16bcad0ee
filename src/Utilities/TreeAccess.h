#pragma once

#include <utility>

namespace sorvek::TreeAccess {

// The readers-writer guard of the scanned tree, one per process. Readers overlap each other;
// the writer (removal of moved items, from the main thread) runs alone. A waiting writer goes
// before readers that arrive after it, so readers in a loop cannot starve it. Never nest a
// read or a write inside another read or write: it would wait for itself.

void lockRead();
void unlockRead();
void lockWrite();
void unlockWrite();

// Runs `body` as a reader, on the calling thread, and answers its result.
template <typename Body> decltype(auto) read(Body&& body) {
    struct Guard {
        Guard() { lockRead(); }
        ~Guard() { unlockRead(); }
    } guard;
    return std::forward<Body>(body)();
}

// Runs `body` alone: after the running readers have left and before any later reader starts.
template <typename Body> decltype(auto) write(Body&& body) {
    struct Guard {
        Guard() { lockWrite(); }
        ~Guard() { unlockWrite(); }
    } guard;
    return std::forward<Body>(body)();
}

} // namespace sorvek::TreeAccess
