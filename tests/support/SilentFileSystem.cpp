/*
 * Sets up FUSE mounts that answer nothing, or only part of what is asked. ownMountNamespace()
 * gives the caller mounts of its own to mount into. mountSilentFileSystem() opens /dev/fuse and
 * mounts with that device but never reads it. HeldFileSystem mounts the same way and runs serve()
 * on a thread that polls the device and an eventfd. It answers set-up and attribute requests, and
 * for each look-up either answers or parks it in waiting_, per holding_ and answeredThread_.
 * hold(false) then answers the parked ones. Each errno is sorted into absent or failed so a test
 * can tell skipping from failing.
 */
#include "support/SilentFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace sorvek::test {

namespace {

// why reads as the call and the system's message, for example "open /dev/fuse: " followed by the
// text for ENOENT.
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
    // A recursive private / keeps later mounts here from spreading back to the namespace left
    // behind.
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
    // The device is passed by its descriptor number. rootmode gives the root's file type in octal,
    // here a directory.
    const std::string options =
        "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
    // On failure no mount holds the device, so it is closed here.
    if (::mount(source, folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        const int error = errno; // ENODEV: the kernel knows no FUSE
        ::close(fuse);
        return notMounted(("mounting FUSE on " + folder).c_str(), error,
                          error == ENODEV || error == EPERM);
    }
    SilentMount m;
    m.outcome = SilentMount::Outcome::mounted;
    // From here the caller owns the open device.
    m.fuse = fuse;
    return m;
}

} // namespace sorvek::test

namespace sorvek::test {

namespace {

// The attributes of an empty directory, so nlink is 2: itself and its own entry.
fuse_attr folderAttributes(uint64_t node) {
    fuse_attr attr{};
    attr.ino = node;
    attr.mode = S_IFDIR | 0755;
    attr.nlink = 2;
    attr.blksize = 4096;
    return attr;
}

} // namespace

// If the mount fails, no thread starts and stop_ stays -1; the destructor copes with both.
HeldFileSystem::HeldFileSystem(const std::string& folder, bool holding) : holding_(holding) {
    mount_ = mountSilentFileSystem(folder, "held");
    if (!mount_.mounted())
        return;
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    server_ = std::thread([this] { serve(); });
}

HeldFileSystem::~HeldFileSystem() {
    // Stops the thread through the eventfd and joins it before the device is closed, so serve() is
    // never left polling or reading a closed descriptor.
    if (server_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
        server_.join();
    }
    if (stop_ >= 0)
        ::close(stop_);
    if (mount_.fuse >= 0)
        ::close(mount_.fuse);
}

// The parked requests are answered after the lock is released, since answer() takes lock_ itself
// and std::mutex does not allow taking it twice.
void HeldFileSystem::hold(bool holding, int answeredThread) {
    std::vector<std::pair<uint64_t, std::string>> released;
    {
        const std::lock_guard guard(lock_);
        holding_ = holding;
        answeredThread_ = answeredThread;
        // Switching holding on, or changing answeredThread, leaves the requests already parked
        // where they are; only hold(false) answers them.
        if (!holding)
            released.swap(waiting_);
    }
    for (const auto& [unique, name] : released)
        answer(unique, name);
}

std::vector<std::string> HeldFileSystem::lookedUp() const {
    const std::lock_guard guard(lock_);
    return lookedUp_;
}

// FUSE expects the error as a negative errno and len as header plus payload. For example, reply(u,
// ENOSYS) sends only the header, with error -ENOSYS and len equal to the header's size.
void HeldFileSystem::reply(uint64_t unique, int error, const void* data, size_t size) {
    fuse_out_header header{};
    header.len = uint32_t(sizeof header + size);
    header.error = -error;
    header.unique = unique;
    iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(data), size}};
    // A request given up meanwhile (its caller interrupted) is no longer known: nothing to do.
    [[maybe_unused]] const ssize_t written = ::writev(mount_.fuse, parts, size > 0 ? 2 : 1);
}

void HeldFileSystem::answer(uint64_t unique, const std::string& name) {
    uint64_t node;
    {
        const std::lock_guard guard(lock_);
        auto known = std::find(known_.begin(), known_.end(), name);
        if (known == known_.end())
            known = known_.insert(known_.end(), name);
        // Node 1 is the root, so names are numbered from 2 in the order first answered. Looking up
        // "a", then "b", then "a" gives 2, 3, 2.
        node = 2 + uint64_t(known - known_.begin());
    }
    fuse_entry_out entry{};
    entry.nodeid = node;
    entry.generation = 1;
    entry.attr = folderAttributes(node); // entry_valid and attr_valid 0: asked again every time
    reply(unique, 0, &entry, sizeof entry);
}

void HeldFileSystem::serve() {
    // One megabyte holds any request this mount can send, since INIT below caps writes at 4096
    // bytes.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        pollfd waits[2] = {{stop_, POLLIN, 0}, {mount_.fuse, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A stop request ends serving even while requests are still parked.
        if (waits[0].revents)
            return;
        const ssize_t n = ::read(mount_.fuse, buffer.data(), buffer.size());
        // ENOENT means the kernel dropped the request before it could be read, for example because
        // its caller was interrupted.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
            continue;
        // Any other error or a short read, including the device going away when the file system is
        // unmounted, ends the thread.
        if (n < ssize_t(sizeof(fuse_in_header)))
            return;
        const auto* in = reinterpret_cast<const fuse_in_header*>(buffer.data());
        const char* body = buffer.data() + sizeof *in;
        switch (in->opcode) {
        case FUSE_INIT: {
            const auto* init = reinterpret_cast<const fuse_init_in*>(body);
            fuse_init_out out{};
            out.major = FUSE_KERNEL_VERSION;
            // Answers with the header's major version and the lower of the two minor versions.
            out.minor = std::min<uint32_t>(init->minor, FUSE_KERNEL_MINOR_VERSION);
            out.max_readahead = init->max_readahead;
            out.max_background = 16;
            out.congestion_threshold = 12;
            out.max_write = 4096;
            out.time_gran = 1;
            out.max_pages = 1;
            reply(in->unique, 0, &out, sizeof out);
            break;
        }
        case FUSE_LOOKUP: {
            // The body is the child's NUL-terminated name. The parent's node is not looked at, so
            // every level is treated alike.
            const std::string name(body);
            bool held;
            {
                const std::lock_guard guard(lock_);
                lookedUp_.push_back(name);
                // With answeredThread_ 0 every look-up is held. Otherwise only requests from other
                // tasks are held, so the named thread can still walk the tree.
                held = holding_ && (answeredThread_ == 0 || int(in->pid) != answeredThread_);
                if (held)
                    waiting_.emplace_back(in->unique, name);
            }
            if (!held)
                answer(in->unique, name);
            break;
        }
        case FUSE_GETATTR: {
            fuse_attr_out out{};
            // The root's attributes may be cached for an hour. Every other node's are asked for
            // again each time.
            out.attr_valid = in->nodeid == FUSE_ROOT_ID ? 3600 : 0;
            out.attr = folderAttributes(in->nodeid);
            reply(in->unique, 0, &out, sizeof out);
            break;
        }
        case FUSE_OPENDIR: {
            fuse_open_out out{};
            reply(in->unique, 0, &out, sizeof out);
            break;
        }
        // READDIR answered with no data is an empty listing.
        case FUSE_READDIR: // empty
        case FUSE_RELEASEDIR:
        case FUSE_ACCESS:
            reply(in->unique, 0);
            break;
        // The kernel waits for no answer to these. An interrupted request that is still parked
        // gets its reply later, which then finds nothing to answer.
        case FUSE_FORGET: // no answer expected
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            break;
        default:
            // ENOSYS tells the kernel this request is not supported.
            reply(in->unique, ENOSYS);
        }
    }
}

} // namespace sorvek::test
