/*
 * Keeps one worker thread that leaves the machine's mount namespace, since unshare changes only
 * the thread that calls it. Every mount and unmount is shipped to that thread through run(). run()
 * hands over a single pointer to the work under the mutex and waits until the worker clears it.
 * The constructor returns only after the worker has set tid_ and ok_. The destructor sets quit_
 * and joins the worker.
 */
#include "support/PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvek::test {

PrivateMounts::PrivateMounts() {
    thread_ = std::thread([this] { loop(); });
    std::unique_lock lock(mutex_);
    // Waits until the worker has set ok_ and tid_, so both are final before ok() or tid() can be
    // called.
    changed_.wait(lock, [this] { return ready_; });
}

PrivateMounts::~PrivateMounts() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::string PrivateMounts::mountInfoPath() const {
    return "/proc/self/task/" + std::to_string(tid_) + "/mountinfo";
}

void PrivateMounts::loop() {
    std::unique_lock lock(mutex_);
    tid_ = pid_t(::syscall(SYS_gettid));
    // Private propagation: nothing done here reaches the machine's namespace.
    ok_ = ::unshare(CLONE_NEWNS) == 0 &&
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    ready_ = true;
    changed_.notify_all();
    for (;;) {
        // The work runs while the mutex is held, so work that itself calls run() would block
        // forever.
        changed_.wait(lock, [this] { return quit_ || work_; });
        if (quit_)
            return;
        (*work_)();
        work_ = nullptr;
        changed_.notify_all();
    }
}

void PrivateMounts::run(const std::function<void()>& work) {
    std::unique_lock lock(mutex_);
    // Pointing at the caller's function is enough because run() does not return until the worker
    // has reset work_.
    work_ = &work;
    changed_.notify_all();
    changed_.wait(lock, [this] { return work_ == nullptr; });
}

bool PrivateMounts::mountTmpfs(const std::string& at) {
    bool done = false;
    if (ok_)
        run([&] { done = ::mount("none", at.c_str(), "tmpfs", 0, "size=64k") == 0; });
    return done;
}

bool PrivateMounts::bindMount(const std::string& from, const std::string& at) {
    bool done = false;
    if (ok_)
        run([&] { done = ::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0; });
    return done;
}

bool PrivateMounts::unmount(const std::string& at) {
    bool done = false;
    if (ok_)
        run([&] { done = ::umount2(at.c_str(), MNT_DETACH) == 0; });
    return done;
}

} // namespace sorvek::test
