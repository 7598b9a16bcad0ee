#include "support/SilentFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace sorvek::test {

namespace {

SilentMount notMounted(const char* call, int error, bool absent) {
    SilentMount m;
    m.outcome = absent ? SilentMount::Outcome::absent : SilentMount::Outcome::failed;
    m.why = std::string(call) + ": " + std::strerror(error);
    return m;
}

} // namespace

SilentMount ownMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const int error = errno; // EPERM: unprivileged; EINVAL: no mount namespaces
        return notMounted("unshare(CLONE_NEWNS)", error, error == EPERM || error == EINVAL);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        const int error = errno;
        return notMounted("making / private", error, error == EPERM);
    }
    SilentMount m;
    m.outcome = SilentMount::Outcome::mounted;
    return m;
}

SilentMount mountSilentFileSystem(const std::string& folder, const char* source) {
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
        const int error = errno; // no device node, no driver behind it, or a device rule
        return notMounted("open /dev/fuse", error,
                          error == ENOENT || error == ENODEV || error == ENXIO || error == EPERM);
    }
    const std::string options =
        "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
    if (::mount(source, folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        const int error = errno; // ENODEV: the kernel knows no FUSE
        ::close(fuse);
        return notMounted(("mounting FUSE on " + folder).c_str(), error,
                          error == ENODEV || error == EPERM);
    }
    SilentMount m;
    m.outcome = SilentMount::Outcome::mounted;
    m.fuse = fuse;
    return m;
}

} // namespace sorvek::test
