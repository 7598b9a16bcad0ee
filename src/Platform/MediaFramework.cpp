#include "Platform/MediaFramework.h"

#include "Models/CancellationFlag.h"

#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace sorvek {

namespace {

struct Start {
    std::mutex lock;
    std::condition_variable over;
    bool started = false; // guarded by lock
};

// The player's framework on this platform; the player's own start then finds it started.
// Without it, the player says it cannot play, as before.
void startFramework() {
    void* library = ::dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    using InitCheck = int (*)(int*, char***, void**);
    if (auto init = reinterpret_cast<InitCheck>(::dlsym(library, "gst_init_check")))
        init(nullptr, nullptr, nullptr);
    // Never closed: the player uses the same library.
}

Start& start() {
    // Never destroyed, and its thread never joined: a quit ends the process without waiting.
    static Start* instance = [] {
        auto* s = new Start;
        std::thread([s] {
            startFramework();
            {
                const std::lock_guard lock(s->lock);
                s->started = true;
            }
            s->over.notify_all();
        }).detach();
        return s;
    }();
    return *instance;
}

} // namespace

bool MediaFramework::awaitStarted(const CancellationFlag& cancel) {
    Start& s = start();
    std::unique_lock lock(s.lock);
    // The flag has no signal of its own: looked at while the start runs, the first time only.
    while (!s.started && !cancel.isCancelled())
        s.over.wait_for(lock, std::chrono::milliseconds(50));
    return s.started && !cancel.isCancelled();
}

} // namespace sorvek
