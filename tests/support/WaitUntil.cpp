/*
 * Polls `done`, running Qt events for stepMs between checks, until it holds (true) or ms pass
 * (false); it checks once even when ms is 0.
 */
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QTest>

namespace sorvek::test {

bool waitUntil(const std::function<bool()>& done, int ms, int stepMs) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(stepMs);
    }
    return true;
}

} // namespace sorvek::test
