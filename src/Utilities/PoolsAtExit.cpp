#include "Utilities/PoolsAtExit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace sorvek {

namespace {

struct Registry {
    std::mutex lock;
    std::vector<QThreadPool*> pools;
};

Registry& registry() {
    // Never destroyed: it is read while the process ends.
    static auto* instance = new Registry;
    return *instance;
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

QThreadPool* PoolsAtExit::add(QThreadPool* pool) {
    std::lock_guard lock(registry().lock);
    registry().pools.push_back(pool);
    return pool;
}

void PoolsAtExit::drain(int msecs) {
    std::vector<QThreadPool*> pools;
    {
        std::lock_guard lock(registry().lock);
        pools = registry().pools;
    }
    for (QThreadPool* pool : pools)
        pool->clear();
    const QDeadlineTimer deadline(msecs);
    for (QThreadPool* pool : pools)
        pool->waitForDone(int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX)));
}

} // namespace sorvek
