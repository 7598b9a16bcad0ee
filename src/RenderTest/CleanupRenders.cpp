#include "RenderTest/RenderTest.h"

namespace sorvek {

int RenderTest::runCleanup(const QString&, bool) {
    return notBuilt();
}

int RenderTest::runSuccess(const QString&, bool) {
    return notBuilt();
}

int RenderTest::runDarkCleanupResult(const QString&) {
    return notBuilt();
}

} // namespace sorvek
