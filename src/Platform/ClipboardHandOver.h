#pragma once

#include <chrono>

namespace sorvek {

// What this process put on the clipboard, handed to the desktop's clipboard manager before the
// process ends without the toolkit's teardown (which would hand it over as the application
// object goes). On X11 that is the CLIPBOARD_MANAGER selection's SAVE_TARGETS: the manager then
// asks for every format the toolkit offers and keeps them. Elsewhere (Wayland, no manager,
// nothing of ours on the clipboard) there is nothing to hand over.
class ClipboardHandOver {
public:
    enum class Result {
        taken,      // the manager took the clipboard
        nothing,    // nothing to hand over: no X11, no manager or nothing of ours on the clipboard
        refused,    // the manager answered that it keeps none of it
        unanswered, // no answer before the deadline
    };

    // Main thread, once the event loop has ended. While the manager asks, the toolkit answers and
    // nothing else waiting for the event loop is delivered (posted results, timers, input): they
    // are dropped. Waits at most until `deadline`.
    static Result run(std::chrono::steady_clock::time_point deadline);
};

} // namespace sorvek
