#pragma once

namespace sorvek {

// Access to every file of the user. Linux has no such gate: what the process may read is
// decided by ordinary file permissions, so there is nothing to grant and nothing to open.
class FullDiskAccess {
public:
    static bool isGranted();
    // No settings pane exists for it; does nothing.
    static void openSettings();
};

} // namespace sorvek
