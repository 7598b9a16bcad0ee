#include "RenderTest/RenderTest.h"

namespace sorvek {

int RenderTest::runNewScan(const QString&, bool) {
    return notBuilt();
}

int RenderTest::runReminder(const QString&) {
    return notBuilt();
}

int RenderTest::runOnboarding(int64_t, bool, const QString&) {
    return notBuilt();
}

} // namespace sorvek
