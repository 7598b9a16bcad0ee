#pragma once

namespace sorvek {

class CancellationFlag;

// The media framework the player runs on starts once per process, and its first start may scan
// every plugin it has, for seconds. It starts here on a thread of its own, so that it holds
// neither the main thread (where the player would start it) nor a quit, which does not wait
// for it.
class MediaFramework {
public:
    // Starts the framework on its own thread, the first time, and waits until it has started
    // (true) or `cancel` is set (false, at once). Call it off the main thread.
    static bool awaitStarted(const CancellationFlag& cancel);
};

} // namespace sorvek
