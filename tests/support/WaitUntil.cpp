#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QTest>

namespace sorvek::test {

bool waitUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(2);
    }
    return true;
}

} // namespace sorvek::test
