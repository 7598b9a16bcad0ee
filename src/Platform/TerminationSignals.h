#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace sorvek {

// SIGTERM, SIGINT and SIGHUP turned into a call on the main thread (through a self-pipe read by
// a thread of its own), so that a terminated application quits through its event loop and saves
// what it holds; and a quit that the main thread does not take in hand (it is stuck in a read
// that waits for good) or that runs on past its end, ended from that thread all the same.
class TerminationSignals {
public:
    // How long the main thread may go without running at all while a signal's quit waits for
    // it, and a started quit run on past its end, before the watching thread ends the process.
    // A main thread that runs, however slowly, is waited for until this much before the bound
    // ends, so that the save still has it.
    static constexpr std::chrono::milliseconds kAnswer{1000};

    // Needs a running Qt application object; call it on the main thread. True when the
    // handlers are in place. `onSignal` runs on the main thread once per signal received.
    // When the main thread has not called quitStarted after a signal and either has not run for
    // kAnswer or runs on into the bound's last kAnswer, or a started quit is not over kAnswer
    // after its end, `onStuck` runs on the watching thread with what is left of `bound` counted
    // from the signal (nothing past a started quit's end); it must end the process.
    static bool install(std::function<void()> onSignal,
                        std::function<void(std::chrono::milliseconds left)> onStuck,
                        std::chrono::milliseconds bound);

    // When a signal asked for the quit: the end of its bound, counted from the signal.
    static std::optional<std::chrono::steady_clock::time_point> requestedEnd();

    // The main thread has taken a quit in hand and ends the process by `end`.
    static void quitStarted(std::chrono::steady_clock::time_point end);
};

} // namespace sorvek
