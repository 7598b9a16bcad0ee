#include "RenderTest/RenderTest.h"

namespace sorvek {

int RenderTest::runIncompleteBanner(const QString&, bool, bool) {
    return notBuilt();
}

} // namespace sorvek
