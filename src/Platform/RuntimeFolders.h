#pragma once

#include <string>

namespace sorvek::RuntimeFolders {

// Where a privileged run keeps its run-time files when the environment's folders will not do.
struct Places {
    std::string userRuntime; // the system's run-time folder of this user, used where it is there
    std::string temporary;   // where a private one is made otherwise
    static Places ofSystem();
};

// A privileged run (the superuser with a user's environment: sudo -E, su without -) takes
// XDG_RUNTIME_DIR and TMPDIR from the environment only where nobody but the superuser could
// have changed the way to them, and makes a missing run-time folder only there; otherwise it
// uses its own run-time folder, so that nothing is made, locked or listened on through another
// user's link. On another user's home with no session bus named, it names its own (or none), so
// that no bus is launched with its address written into that home. A variable replaced is said
// in one line on standard error, with why and what is used instead. Sets the variables before
// anything (the toolkit included) reads them; changes nothing for any other run.
void settle(const Places& places = Places::ofSystem());

} // namespace sorvek::RuntimeFolders
