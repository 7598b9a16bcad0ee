#include "Platform/MediaFramework.h"

#include "Models/CancellationFlag.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <glib-object.h>
#include <mutex>
#include <thread>

namespace sorvek {

namespace {

struct Start {
    std::mutex lock;
    std::condition_variable over;
    bool started = false; // guarded by lock
};

// The framework's libav video decoders (avdec_*) decode frames on several threads by default, and
// each of those threads holds a frame back. At a stream's end the decoder drains what it holds,
// and where the pipeline is being let go meanwhile (a preview closing) a frame it cannot get an
// output buffer for is dropped through a path of the plugin (1.22) that reads a frame that is not
// there: the process dies. Decoding by slices holds back no frame for threads (only what the
// stream's own reordering needs: 2 instead of 9 on 8 cores), so far fewer frames are drained, and
// for a shorter time, when a preview closes; a slice-coded stream still decodes on several threads.
// This narrows the plugin's fault, it does not close it: the frames a stream reorders are still
// drained. Set on every such decoder as a bin adds it, before its codec opens; its type is named
// after its factory.
gboolean noFrameThreads(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[1]))
        return TRUE;
    GObject* element = static_cast<GObject*>(g_value_get_object(&values[1]));
    const GType decoder = g_type_from_name("GstVideoDecoder");
    if (!element || !decoder || std::strncmp(G_OBJECT_TYPE_NAME(element), "avdec_", 6) != 0 ||
        !G_TYPE_CHECK_INSTANCE_TYPE(element, decoder))
        return TRUE;
    GParamSpec* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "thread-type");
    if (spec && G_IS_PARAM_SPEC_FLAGS(spec))
        if (const GFlagsValue* slices =
                g_flags_get_value_by_nick(G_PARAM_SPEC_FLAGS(spec)->flags_class, "slice"))
            g_object_set(element, "thread-type", slices->value, nullptr);
    return TRUE; // stays for every later bin
}

// Every element any bin of this process adds passes the hook, the player's own pipelines included.
void decodeWithoutFrameThreads(void* library) {
    using TypeCall = GType (*)();
    auto binType = reinterpret_cast<TypeCall>(::dlsym(library, "gst_bin_get_type"));
    const guint added = binType ? g_signal_lookup("element-added", binType()) : 0;
    if (added != 0)
        g_signal_add_emission_hook(added, 0, noFrameThreads, nullptr, nullptr);
}

// The player's framework on this platform; the player's own start then finds it started.
// Without it, the player says it cannot play, as before.
void startFramework() {
    void* library = ::dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    using InitCheck = int (*)(int*, char***, void**);
    auto init = reinterpret_cast<InitCheck>(::dlsym(library, "gst_init_check"));
    if (init && init(nullptr, nullptr, nullptr))
        decodeWithoutFrameThreads(library);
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
