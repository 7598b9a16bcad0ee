#include "Utilities/TreeAccess.h"

#include <pthread.h>

#include <cstdlib>

namespace sorvek::TreeAccess {

namespace {

// glibc's default rwlock lets new readers in while a writer waits; this kind does not.
pthread_rwlock_t& guard() {
    static pthread_rwlock_t* lock = [] {
        auto* l = new pthread_rwlock_t;
        pthread_rwlockattr_t attr;
        pthread_rwlockattr_init(&attr);
        pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        if (pthread_rwlock_init(l, &attr) != 0)
            std::abort();
        pthread_rwlockattr_destroy(&attr);
        return l;
    }();
    return *lock;
}

void check(int rc) {
    if (rc != 0)
        std::abort(); // only a nested or unbalanced use gets here
}

} // namespace

void lockRead() {
    check(pthread_rwlock_rdlock(&guard()));
}
void unlockRead() {
    check(pthread_rwlock_unlock(&guard()));
}
void lockWrite() {
    check(pthread_rwlock_wrlock(&guard()));
}
void unlockWrite() {
    check(pthread_rwlock_unlock(&guard()));
}

} // namespace sorvek::TreeAccess
