#include "RenderTest/RenderTest.h"

namespace sorvek {

int RenderTest::runScanning(const QString&, bool) {
    return notBuilt();
}

} // namespace sorvek
