#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// A FUSE file system that answers for its root and, while told to, holds every look-up below it:
// a network disk that went away, whose mount point still answers and whose contents never do.
// Every name it answers is an empty folder, never cached (each path look-up asks again). It
// serves from a thread of its own, in the caller's mount namespace.
class HeldFileSystem {
public:
    // Mounts over `folder`, holding look-ups from the start or not.
    HeldFileSystem(const std::string& folder, bool holding);
    // Closes the device: what still waits fails with ENOTCONN, and so does every later request.
    ~HeldFileSystem();
    HeldFileSystem(const HeldFileSystem&) = delete;
    HeldFileSystem& operator=(const HeldFileSystem&) = delete;

    const SilentMount& mount() const { return mount_; }

    // From now on look-ups wait (true), but those of the thread `answeredThread` where given; or
    // are answered (false), those waiting first.
    void hold(bool holding, int answeredThread = 0);
    // Every name looked up so far, held or answered, in the order asked.
    std::vector<std::string> lookedUp() const;

private:
    void serve();
    void answer(uint64_t unique, const std::string& name);
    void reply(uint64_t unique, int error, const void* data = nullptr, size_t size = 0);

    SilentMount mount_;
    int stop_ = -1;
    std::thread server_;
    mutable std::mutex lock_;
    bool holding_;
    int answeredThread_ = 0;
    std::vector<std::pair<uint64_t, std::string>> waiting_;
    std::vector<std::string> lookedUp_;
    std::vector<std::string> known_; // names answered; node ids follow their order
};

} // namespace sorvek::test
