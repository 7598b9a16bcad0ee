#pragma once

#include <QThreadPool>

namespace sorvek {

// The process's pools (the model's JobPools, preview loads, PDF pages, file icons, app details
// and leftovers). Their jobs use Qt's globals (the MIME database, the image plugins …), which go
// after the application object. So every pool added here is emptied and waited for, at most
// kWaitMs in all, once: by the application at quit (within its one bound: what the jobs' part of
// it left; pools added as AtQuit::leave are emptied only), which then ends the process without
// destroying anything a job still running may use; elsewhere (developer modes, tests) when the
// application object goes, before those globals. A job stuck on a hung mount cannot hold the
// exit.
class PoolsAtExit {
public:
    // Also the part of a quit's bound its jobs may take (SorvekApp::QuitBound).
    static constexpr int kWaitMs = 2000;

    // What the application's quit does with a pool's running jobs. `leave`: jobs that only read
    // and that no one waits for once cancelled, yet cannot be stopped inside (a PDF's page being
    // drawn); the process ends without destroying what they use.
    enum class AtQuit { wait, leave };

    // Adds a pool made for the life of the process (never deleted) and answers it.
    static QThreadPool* add(QThreadPool* pool, AtQuit atQuit = AtQuit::wait);
    // Drops what is queued on every added pool and waits for the running jobs, at most `msecs`
    // in all. The pools' threads end with their jobs.
    static void drain(int msecs = kWaitMs);
    // The same at the application's quit, which does not wait for the jobs of `leave` pools.
    static void drainForQuit(int msecs);
};

} // namespace sorvek
