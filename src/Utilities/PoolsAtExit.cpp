#include "Utilities/PoolsAtExit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>
#include <vector>

namespace sorvek {

namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::pair<QThreadPool*, PoolsAtExit::AtQuit>> pools;
};

Registry& registry() {
    // Never destroyed: it is read while the process ends.
    static auto* instance = new Registry;
    return *instance;
}

void drainPools(int msecs, bool quitting) {
    std::vector<std::pair<QThreadPool*, PoolsAtExit::AtQuit>> pools;
    {
        std::lock_guard lock(registry().lock);
        pools = registry().pools;
    }
    for (const auto& [pool, atQuit] : pools)
        pool->clear();
    const QDeadlineTimer deadline(msecs);
    for (const auto& [pool, atQuit] : pools)
        if (!quitting || atQuit == PoolsAtExit::AtQuit::wait)
            pool->waitForDone(int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX)));
}

void drainAtExit() {
    PoolsAtExit::drain();
}

// Post routines run once, as the application object is destroyed and before Qt's globals go;
// armed again for every application object the process makes.
void armDrainAtExit() {
    qAddPostRoutine(drainAtExit);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(armDrainAtExit)

QThreadPool* PoolsAtExit::add(QThreadPool* pool, AtQuit atQuit) {
    std::lock_guard lock(registry().lock);
    registry().pools.emplace_back(pool, atQuit);
    return pool;
}

void PoolsAtExit::drain(int msecs) {
    drainPools(msecs, false);
}

void PoolsAtExit::drainForQuit(int msecs) {
    drainPools(msecs, true);
}

} // namespace sorvek
