#include "RenderTest/RenderTest.h"

namespace sorvek {

int RenderTest::runPreviewSmoke(const std::vector<std::string>&) {
    return notBuilt();
}

} // namespace sorvek
