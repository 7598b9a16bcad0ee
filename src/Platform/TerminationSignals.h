#pragma once

#include <functional>

namespace sorvek {

// SIGTERM, SIGINT and SIGHUP turned into a call on the main thread (through a self-pipe), so
// that a terminated application quits through its event loop and saves what it holds.
class TerminationSignals {
public:
    // Needs a running Qt application object; true when the handlers are in place. The call
    // runs once per signal received.
    static bool install(std::function<void()> onSignal);
};

} // namespace sorvek
