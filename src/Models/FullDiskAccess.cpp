/*
 * On Linux, access always counts as granted, and there are no settings to open.
 */
#include "Models/FullDiskAccess.h"

namespace sorvek {

bool FullDiskAccess::isGranted() {
    return true;
}

void FullDiskAccess::openSettings() {}

} // namespace sorvek
