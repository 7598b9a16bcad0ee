#include "RenderTest/RenderTest.h"

namespace sorvek {

int RenderTest::runSettings(const QString&) {
    return notBuilt();
}

int RenderTest::runMenuBar(const QString&, bool) {
    return notBuilt();
}

int RenderTest::runScreenWipe(const QString&, double) {
    return notBuilt();
}

int RenderTest::runScreenWipeSmoke() {
    return notBuilt();
}

} // namespace sorvek
