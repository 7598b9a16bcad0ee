/*
 * Plays an X clipboard manager on its own thread: the constructor waits until the thread has tried
 * to own CLIPBOARD_MANAGER, then the thread polls the display until the destructor sets stop_. A
 * SAVE_TARGETS request is refused, ignored or served by asking the clipboard owner for UTF8_STRING
 * text into a property of the manager's window, then answering the requester once that
 * conversion's SelectionNotify arrives. saved_ is written on that thread under mutex_ and read by
 * saved() on others, and the flags are atomics.
 */
#include "support/TestClipboardManager.h"

#include "support/VirtualDisplay.h"

#include <chrono>

namespace sorvek::test {

namespace {

// The Xlib types the manager needs (the calls are loaded at run time, see Xlib).
using XWindow = unsigned long;
using XAtom = unsigned long;
using XTime = unsigned long;
// The field order and types follow Xlib's selection request and selection event structures,
// because events read and sent here are reinterpreted through them.
struct XSelectionRequest {
    int type;
    unsigned long serial;
    int sendEvent;
    XDisplay* display;
    XWindow owner;
    XWindow requestor;
    XAtom selection;
    XAtom target;
    XAtom property;
    XTime time;
};
struct XSelection {
    int type;
    unsigned long serial;
    int sendEvent;
    XDisplay* display;
    XWindow requestor;
    XAtom selection;
    XAtom target;
    XAtom property;
    XTime time;
};
// Padded to 24 longs, the size of Xlib's XEvent, so XNextEvent can write any event into it.
union XEventBuffer {
    int type;
    XSelectionRequest request;
    XSelection selection;
    long pad[24];
};
constexpr int kSelectionRequest = 30;
constexpr int kSelectionNotify = 31;
constexpr XTime kCurrentTime = 0;
constexpr XAtom kNone = 0;
constexpr XAtom kAnyPropertyType = 0;

} // namespace

TestClipboardManager::TestClipboardManager(const QString& display, Manner manner)
    : manner_(manner) {
    std::atomic<bool> ready{false};
    // serve calls the callback exactly once on every path, before its loop, and never again, so
    // the local `ready` it sets may end with the constructor.
    thread_ = std::thread([this, display, &ready] { serve(display, [&ready] { ready = true; }); });
    while (!ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestClipboardManager::~TestClipboardManager() {
    stop_ = true;
    thread_.join();
}

std::optional<QString> TestClipboardManager::saved() const {
    std::lock_guard lock(mutex_);
    return saved_;
}

void TestClipboardManager::serve(const QString& display, const std::function<void()>& ready) {
    Xlib x;
    auto open = x.fn<XDisplay* (*)(const char*)>("XOpenDisplay");
    auto closeDisplay = x.fn<int (*)(XDisplay*)>("XCloseDisplay");
    auto intern = x.fn<XAtom (*)(XDisplay*, const char*, int)>("XInternAtom");
    auto rootOf = x.fn<XWindow (*)(XDisplay*)>("XDefaultRootWindow");
    auto createWindow = x.fn<XWindow (*)(XDisplay*, XWindow, int, int, unsigned, unsigned, unsigned,
                                         unsigned long, unsigned long)>("XCreateSimpleWindow");
    auto setOwner = x.fn<int (*)(XDisplay*, XAtom, XWindow, XTime)>("XSetSelectionOwner");
    auto ownerOf = x.fn<XWindow (*)(XDisplay*, XAtom)>("XGetSelectionOwner");
    auto convert =
        x.fn<int (*)(XDisplay*, XAtom, XAtom, XAtom, XWindow, XTime)>("XConvertSelection");
    auto getProperty =
        x.fn<int (*)(XDisplay*, XWindow, XAtom, long, long, int, XAtom, XAtom*, int*,
                     unsigned long*, unsigned long*, unsigned char**)>("XGetWindowProperty");
    auto send = x.fn<int (*)(XDisplay*, XWindow, int, long, XEventBuffer*)>("XSendEvent");
    auto pending = x.fn<int (*)(XDisplay*)>("XPending");
    auto next = x.fn<int (*)(XDisplay*, XEventBuffer*)>("XNextEvent");
    auto flush = x.fn<int (*)(XDisplay*)>("XFlush");
    auto xfree = x.fn<int (*)(void*)>("XFree");
    XDisplay* d = nullptr;
    // The display is opened only when every function was found; otherwise d stays null and the
    // thread reports ready at once with running_ false.
    if (open && closeDisplay && intern && rootOf && createWindow && setOwner && ownerOf &&
        convert && getProperty && send && pending && next && flush && xfree)
        d = open(display.toLocal8Bit().constData());
    if (!d) {
        ready();
        return;
    }
    const XAtom manager = intern(d, "CLIPBOARD_MANAGER", 0);
    const XAtom saveTargets = intern(d, "SAVE_TARGETS", 0);
    const XAtom clipboard = intern(d, "CLIPBOARD", 0);
    const XAtom utf8 = intern(d, "UTF8_STRING", 0);
    const XAtom into = intern(d, "TEST_CLIPBOARD_MANAGER_TEXT", 0);
    const XWindow own = createWindow(d, rootOf(d), 0, 0, 1, 1, 0, 0, 0);
    setOwner(d, manager, own, kCurrentTime);
    // Ownership is confirmed by asking the server back rather than taken from XSetSelectionOwner's
    // result.
    running_ = ownerOf(d, manager) == own;
    ready();

    XSelectionRequest serving{}; // the request to save, until the text is in
    bool isServing = false;
    while (!stop_) {
        // Polling instead of a blocking XNextEvent lets the loop see stop_ within a few
        // milliseconds.
        if (!pending(d)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        XEventBuffer e{};
        next(d, &e);
        if (e.type == kSelectionRequest && e.request.selection == manager &&
            e.request.target == saveTargets) {
            // Set for every manner, including requests that are then ignored.
            asked_ = true;
            if (manner_ == Manner::refuses) {
                XEventBuffer refusal{};
                refusal.selection.type = kSelectionNotify;
                refusal.selection.requestor = e.request.requestor;
                refusal.selection.selection = e.request.selection;
                refusal.selection.target = e.request.target;
                refusal.selection.property = kNone;
                refusal.selection.time = e.request.time;
                send(d, e.request.requestor, 0, 0, &refusal);
                flush(d);
                continue;
            }
            // A second request that arrives while one is being served is dropped unanswered.
            if (manner_ == Manner::neverAnswers || isServing)
                continue;
            serving = e.request;
            isServing = true;
            convert(d, clipboard, utf8, into, own, kCurrentTime);
            flush(d);
        } else if (e.type == kSelectionNotify && e.selection.requestor == own && isServing) {
            if (e.selection.property != kNone) {
                XAtom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                // Reads up to 1<<20 32-bit units from offset 0 and deletes the property
                // afterwards; the items are taken as bytes of UTF-8.
                if (getProperty(d, own, into, 0, 1 << 20, 1, kAnyPropertyType, &type, &format,
                                &items, &after, &data) == 0 &&
                    data) {
                    std::lock_guard lock(mutex_);
                    saved_ =
                        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(items));
                }
                if (data)
                    xfree(data);
            }
            // The requester gets the property of its own request back, the answer that the save is
            // done, even when the owner's conversion gave no property and nothing was saved.
            XEventBuffer answer{};
            answer.selection.type = kSelectionNotify;
            answer.selection.requestor = serving.requestor;
            answer.selection.selection = serving.selection;
            answer.selection.target = serving.target;
            answer.selection.property = serving.property;
            answer.selection.time = serving.time;
            send(d, serving.requestor, 0, 0, &answer);
            flush(d);
            isServing = false;
        }
    }
    closeDisplay(d);
}

} // namespace sorvek::test
