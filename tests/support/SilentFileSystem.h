#pragma once

#include <string>

namespace sorvek::test {

// What came of setting up a file system that never answers. `absent` only where the machine or
// this process has no way to it: no /dev/fuse or no driver behind it, no FUSE in the kernel, no
// mount namespace, or not permitted (EPERM). Anything else is `failed`, a fault of the test or
// of the machine to look at, never a reason to skip.
struct SilentMount {
    enum class Outcome { mounted, absent, failed };
    Outcome outcome = Outcome::failed;
    int fuse = -1;   // the file system's device: closing it fails whatever waits with ENOTCONN
    std::string why; // the call and its error, where it did not mount
    bool mounted() const { return outcome == Outcome::mounted; }
    bool absent() const { return outcome == Outcome::absent; }
};

// Gives the calling process mounts of its own (private, gone with it); `fuse` stays -1.
SilentMount ownMountNamespace();

// Mounts over `folder`, in the caller's mount namespace, a FUSE file system whose requests are
// never read: whatever touches what is in it waits, as on a dead network mount, until `fuse`
// is closed. The device stays open for the process's life unless the caller closes it.
SilentMount mountSilentFileSystem(const std::string& folder, const char* source = "silent");

} // namespace sorvek::test
