#include "Scanner/DiskScanner.h"

#include "Platform/LongPath.h"
#include "Platform/MountTable.h"
#include "Utilities/Formatting.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>

namespace sorvek {

namespace {

constexpr auto kReportInterval = std::chrono::milliseconds(80);
constexpr unsigned kRootStatxMask = STATX_TYPE | STATX_INO | STATX_BLOCKS | STATX_MTIME;

bool isPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

int64_t nanoseconds(int64_t sec, int64_t nsec) {
    if (sec <= -9000000000 || sec >= 9000000000 || nsec < 0 || nsec >= 1000000000)
        return FileTree::kNoDate;
    return sec * 1000000000 + nsec;
}

int64_t mtimeOf(const struct stat& st) {
    return nanoseconds(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// The lower-cased extension of a folder's name, ASCII only: the package extensions that decide
// a folder's category are ASCII, so anything else can never match them.
std::string_view asciiLowerExtension(std::string_view name, std::array<char, 16>& buf) {
    std::string_view ext = FileNode::extensionBytes(name);
    if (ext.size() > buf.size())
        return {};
    for (size_t i = 0; i < ext.size(); ++i) {
        auto c = static_cast<unsigned char>(ext[i]);
        if (c >= 0x80)
            return {};
        buf[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
    }
    return {buf.data(), ext.size()};
}

// Absolute, without empty or "." components and without a trailing slash.
std::string normalizedPath(std::string_view path) {
    std::string full;
    if (path.empty() || path.front() != '/') {
        if (char* cwd = ::getcwd(nullptr, 0)) {
            full = cwd;
            std::free(cwd);
        }
        full.push_back('/');
    }
    full.append(path);
    std::string out;
    size_t at = 0;
    while (at <= full.size()) {
        size_t slash = full.find('/', at);
        if (slash == std::string::npos)
            slash = full.size();
        std::string_view part(full.data() + at, slash - at);
        if (!part.empty() && part != ".") {
            out.push_back('/');
            out.append(part);
        }
        at = slash + 1;
    }
    return out.empty() ? "/" : out;
}

std::string_view lastComponent(std::string_view path) {
    if (path == "/")
        return path;
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isDescriptorShortage(int error) {
    return error == EMFILE || error == ENFILE;
}

// Whether an open descriptor is the folder a node was listed as. Without a recorded identity
// there is nothing to compare.
bool isSameFolder(int fd, uint64_t dev, uint64_t ino) {
    if (ino == 0)
        return true;
    struct stat st;
    return ::fstat(fd, &st) == 0 && uint64_t(st.st_dev) == dev && uint64_t(st.st_ino) == ino;
}

// Lets this process use every descriptor its hard limit allows: deep trees keep one open
// folder per waiting level, and running short only slows a scan down.
void raiseOpenFileLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

const std::vector<gid_t>& processGroups() {
    static const std::vector<gid_t> groups = [] {
        std::vector<gid_t> out;
        // Sized first: a user can be in far more groups than any fixed buffer holds.
        for (int attempt = 0; attempt < 4; ++attempt) {
            int n = ::getgroups(0, nullptr);
            if (n < 1)
                break;
            out.resize(size_t(n));
            int got = ::getgroups(n, out.data());
            if (got >= 0) {
                out.resize(size_t(got));
                break;
            }
            out.clear();
            if (errno != EINVAL)
                break;
        }
        out.push_back(::getegid());
        return out;
    }();
    return groups;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

bool DiskScanner::SeenShard::insert(InodeKey key) {
    if (key == InodeKey{}) {
        bool fresh = !hasZeroKey;
        hasZeroKey = true;
        return fresh;
    }
    if ((count + 1) * 2 > table.size()) {
        std::vector<InodeKey> old(std::max<size_t>(1024, table.size() * 2));
        old.swap(table);
        size_t mask = table.size() - 1;
        for (const InodeKey& k : old) {
            if (k == InodeKey{})
                continue;
            size_t i = InodeKeyHash{}(k)&mask;
            while (!(table[i] == InodeKey{}))
                i = (i + 1) & mask;
            table[i] = k;
        }
    }
    size_t mask = table.size() - 1;
    for (size_t i = InodeKeyHash{}(key)&mask;; i = (i + 1) & mask) {
        if (table[i] == key)
            return false;
        if (table[i] == InodeKey{}) {
            table[i] = key;
            ++count;
            return true;
        }
    }
}

void DiskScanner::SeenShard::clear() {
    std::vector<InodeKey>().swap(table);
    count = 0;
    hasZeroKey = false;
}

struct DiskScanner::DirHandle {
    int fd;
    std::atomic<uint32_t> refs;
    bool counted; // held for waiting subfolders, so it counts against the budget
};

struct DiskScanner::Tally {
    int64_t files = 0;
    int64_t bytes = 0;
    std::array<int64_t, StorageCategory::count> buckets{};
    FileNode* largest = nullptr;
};

struct DiskScanner::Worker {
    FileTree::Arena* arena = nullptr;
    BulkDirectoryReader::Listing listing;
    std::vector<FileNode*> children;
    std::vector<WorkItem> subfolders;
    std::string scratch; // a name or path for the rare steps that need one
    // The last folder this worker opened, kept so that a subfolder whose parent could not stay
    // open is reopened from nearby rather than along its whole path.
    DirHandle* cursor = nullptr;
    FileNode* cursorNode = nullptr;
    uint32_t cursorDepth = 0;
    uint64_t cursorDev = 0;
    std::vector<FileNode*> descent;
    LinkBuckets links; // handed in as the worker ends
    std::vector<LinkedName> listedLinks; // of the folder being listed, kept once it is
    std::vector<uint64_t> metOrder;      // its links by part of the set of those met
};

DiskScanner::DiskScanner(std::optional<int> concurrency, bool skipsHidden, bool followsSymlinks,
                         const std::unordered_set<uint64_t>& blockedDevices,
                         const std::unordered_set<std::string>& blockedPaths, bool usesBulkMetadata)
    : concurrency_(workerCount(concurrency, int(::sysconf(_SC_NPROCESSORS_ONLN)))),
      skipsHidden_(skipsHidden), followsSymlinks_(followsSymlinks),
      usesBulkMetadata_(usesBulkMetadata), blockedDevices_(blockedDevices),
      now_([] { return Clock::now(); }) {
    pseudoDevices_ = pseudoFileSystemDevices();
    blockedDevices_.insert(pseudoDevices_.begin(), pseudoDevices_.end());
    for (const auto& given : blockedPaths) {
        std::string path = withoutTrailingSlashes(given);
        blockedPathNames_.insert(std::string(lastComponent(path)));
        struct stat st;
        if (::stat(path.c_str(), &st) == 0)
            blockedInodes_.insert({uint64_t(st.st_dev), uint64_t(st.st_ino)});
        blockedPaths_.insert(std::move(path));
    }
}

DiskScanner::~DiskScanner() {
    for (const auto& item : queue_)
        releaseHandle(item.parent);
    if (rootFd_ >= 0)
        ::close(rootFd_);
}

std::string DiskScanner::absolutePath(std::string_view path) {
    return normalizedPath(path);
}

int DiskScanner::workerCount(std::optional<int> requested, int processors) {
    if (requested)
        return std::max(1, *requested);
    return std::max(1, std::clamp(processors, 4, 16));
}

std::unordered_set<uint64_t> DiskScanner::pseudoFileSystemDevices(std::string_view mountinfo) {
    std::unordered_set<uint64_t> devices;
    for (const MountEntry& mount : MountTable::parse(mountinfo))
        if (MountTable::isPseudoFileSystem(mount.fsType))
            devices.insert(makedev(mount.major, mount.minor));
    return devices;
}

std::unordered_set<uint64_t> DiskScanner::pseudoFileSystemDevices() {
    return pseudoFileSystemDevices(MountTable::readText().value_or(std::string()));
}

bool DiskScanner::isUnreadableByPOSIXMode(const std::string& path) {
    if (::geteuid() == 0)
        return false;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return isUnreadableByPOSIXMode(st);
}

bool DiskScanner::isUnreadableByPOSIXMode(const struct stat& st) {
    if (::geteuid() == 0)
        return false;
    // Listing a folder takes both reading it and searching it.
    mode_t need;
    if (st.st_uid == ::geteuid())
        need = S_IRUSR | S_IXUSR;
    else if (const auto& groups = processGroups();
             std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
        need = S_IRGRP | S_IXGRP;
    else
        need = S_IROTH | S_IXOTH;
    return (st.st_mode & need) != need;
}

void DiskScanner::keepUnreadableSample(std::vector<std::string>& samples,
                                       std::vector<bool>& sampleIsProtected,
                                       const std::string& path, bool isProtected) {
    if (samples.size() < size_t(maxUnreadableSamples)) {
        samples.push_back(path);
        sampleIsProtected.push_back(isProtected);
        return;
    }
    if (isProtected)
        return;
    for (size_t i = sampleIsProtected.size(); i-- > 0;) {
        if (sampleIsProtected[i]) {
            samples[i] = path;
            sampleIsProtected[i] = false;
            return;
        }
    }
}

NodeRef DiskScanner::scan(std::string_view rootPath) {
    std::string path = normalizedPath(rootPath);
    tree_ = FileTree::create();
    FileTree::Arena& rootArena = tree_->newArena(4096);
    failed_ = false;
    raiseOpenFileLimit();

    // The root is opened in pieces when its path is too long for one call, and held open.
    struct statx stx;
    auto lookUp = [&](bool follow) {
        int fd = LongPath::open(path, O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        if (fd >= 0 &&
            ::statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, kRootStatxMask, &stx) != 0) {
            ::close(fd);
            fd = -1;
        }
        return fd;
    };
    int rootFd = lookUp(false);
    if (rootFd < 0) {
        failed_ = isDescriptorShortage(errno);
        tree_.reset();
        return nullptr;
    }
    bool isLink = S_ISLNK(stx.stx_mode);
    if (isLink) {
        ::close(rootFd);
        rootFd = followsSymlinks_ ? lookUp(true) : -1;
        if (rootFd < 0 || S_ISLNK(stx.stx_mode)) {
            if (rootFd >= 0)
                ::close(rootFd);
            tree_.reset();
            return nullptr;
        }
    }
    bool isDir = S_ISDIR(stx.stx_mode);
    uint64_t dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    rootOnPseudo_ = pseudoDevices_.contains(dev);
    FileNode* root = tree_->makeAbsolute(
        rootArena, path, lastComponent(path), isDir, isDir ? 0 : int64_t(stx.stx_blocks) * 512,
        nanoseconds(stx.stx_mtime.tv_sec, stx.stx_mtime.tv_nsec), stx.stx_ino, dev);
    root->setIsSymlink(isLink);
    if (!isDir) {
        ::close(rootFd);
        NodeRef ref = tree_->ref(root);
        tree_.reset();
        return ref;
    }
    if (rootFd_ >= 0)
        ::close(rootFd_);
    rootFd_ = rootFd;
    rootNode_ = root;

    {
        std::lock_guard lock(conditionLock_);
        queue_.assign(1, WorkItem{root, nullptr, dev, 0, Ctx{}});
        pending_ = 1;
        finished_ = false;
    }
    {
        std::lock_guard lock(progressLock_);
        unreadableDirectories_ = permissionDeniedDirectories_ = systemProtectedDirectories_ = 0;
        unreadableSamples_.clear();
        unreadableSampleIsSystemProtected_.clear();
    }
    for (auto& shard : seen_)
        shard.clear();
    for (auto& shard : metLinks_)
        shard.clear();
    // The device of what is listed, so a scan that starts on a blocked device still works.
    rootDevice_ = dev;
    claim({dev, stx.stx_ino});

    // Files mounted over other files (common in containers) carry the mounted file's identity
    // wherever they appear, so claiming it counts them once.
    mountedFiles_.clear();
    std::string canonical = path;
    if (path.size() < PATH_MAX) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            canonical = resolved;
            std::free(resolved);
        }
    }
    for (const MountEntry& mount : MountTable::read()) {
        if (!MountTable::isAtOrBelow(mount.mountPoint, canonical))
            continue;
        struct statx mounted;
        if (::statx(AT_FDCWD, mount.mountPoint.c_str(),
                    AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC,
                    STATX_TYPE | STATX_INO, &mounted) == 0 &&
            !S_ISDIR(mounted.stx_mode))
            mountedFiles_.insert(
                {makedev(mounted.stx_dev_major, mounted.stx_dev_minor), mounted.stx_ino});
    }

    struct rlimit limit {};
    rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    if (soft == RLIM_INFINITY || soft > 65536)
        soft = 65536;
    handleBudget_ = std::clamp(int((int64_t(soft) - 64 - 3 * concurrency_) / 2), 0, 4096);
    if (handleBudgetOverride_ >= 0)
        handleBudget_ = handleBudgetOverride_;

    std::vector<std::thread> threads;
    threads.reserve(size_t(concurrency_));
    try {
        for (int i = 0; i < concurrency_; ++i)
            threads.emplace_back([this] { workerLoop(); });
    } catch (const std::system_error&) {
        if (threads.empty())
            workerLoop();
    }
    for (auto& t : threads)
        t.join();
    for (auto& shard : metLinks_)
        shard.clear();
    if (!cancelled() && !failed_)
        groupLinks();
    linkedNames_.clear();
    for (const auto& item : queue_)
        releaseHandle(item.parent);
    queue_.clear();
    queue_.shrink_to_fit();
    ::close(rootFd_);
    rootFd_ = -1;
    rootNode_ = nullptr;

    auto giveUp = [this] {
        std::lock_guard lock(progressLock_);
        lastDirectory_ = nullptr;
        tree_.reset();
        return nullptr;
    };
    if (cancelled() || failed_)
        return giveUp();
    for (auto& shard : seen_)
        shard.clear();
    if (!finalize(root) || cancelled())
        return giveUp();
    tree_->setHoldings(tree_->measureHoldings(), tree_->linksVersion());

    ScanProgress final;
    {
        std::lock_guard lock(progressLock_);
        final = makeSnapshot(true);
    }
    if (onProgress)
        onProgress(std::move(final));
    std::lock_guard lock(progressLock_);
    lastDirectory_ = nullptr;
    NodeRef ref = tree_->ref(root);
    tree_.reset();
    return ref;
}

void DiskScanner::workerLoop() {
    Worker w;
    w.arena = &tree_->newArena();
    struct CursorRelease {
        DiskScanner* scanner;
        Worker& w;
        ~CursorRelease() {
            scanner->setCursor(w, nullptr, nullptr, 0, 0);
            std::lock_guard lock(scanner->linksLock_);
            scanner->linkedNames_.push_back(std::move(w.links));
        }
    } cursorRelease{this, w};
    // The lock is held from handing in one folder's subfolders to taking the next item, so a
    // folder costs one round on the shared work list.
    std::unique_lock lock(conditionLock_);
    for (;;) {
        while (queue_.empty()) {
            if (finished_)
                return;
            ++waiting_;
            condition_.wait(lock);
            --waiting_;
        }
        if (finished_)
            return;
        WorkItem item = queue_.back();
        queue_.pop_back();
        lock.unlock();

        if (cancelled()) {
            releaseHandle(item.parent);
            lock.lock();
            finished_ = true;
            condition_.notify_all();
            return;
        }
        w.subfolders.clear();
        scanFolder(w, item);

        lock.lock();
        size_t added = w.subfolders.size();
        queue_.insert(queue_.end(), w.subfolders.begin(), w.subfolders.end());
        pending_ += int64_t(added) - 1;
        if (pending_ == 0) {
            finished_ = true;
            condition_.notify_all();
        } else if (finished_) {
            condition_.notify_all();
        } else if (waiting_ > 0 && added > 1) {
            // This worker takes one of them itself right away; the rest are for the others.
            if (added > 2)
                condition_.notify_all();
            else
                condition_.notify_one();
        }
    }
}

void DiskScanner::releaseHandle(DirHandle* handle) {
    if (handle && handle->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        ::close(handle->fd);
        if (handle->counted)
            openHandles_.fetch_sub(1, std::memory_order_relaxed);
        delete handle;
    }
}

void DiskScanner::setCursor(Worker& w, DirHandle* handle, FileNode* node, uint32_t depth,
                            uint64_t dev) {
    releaseHandle(w.cursor);
    w.cursor = handle;
    w.cursorNode = node;
    w.cursorDepth = depth;
    w.cursorDev = dev;
}

void DiskScanner::failScan() {
    failed_ = true;
    std::lock_guard lock(conditionLock_);
    finished_ = true;
    condition_.notify_all();
}

bool DiskScanner::relieveDescriptorShortage(Worker& w, int attempt) {
    constexpr int kWaits = 100;
    if (cancelled() || failed_ || attempt > kWaits)
        return false;
    if (attempt == 0) {
        // Give back what waiting work pins: those folders are reopened from nearby instead.
        setCursor(w, nullptr, nullptr, 0, 0);
        handleBudget_ = 0;
        std::lock_guard lock(conditionLock_);
        for (auto& item : queue_) {
            releaseHandle(item.parent);
            item.parent = nullptr;
        }
        return true;
    }
    // Other workers, or other parts of the process, may give some back soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

int DiskScanner::openChild(Worker& w, int parentFd, const FileNode* node, uint64_t dev, int flags,
                           int& error, bool& isProtected) {
    w.scratch.assign(node->name());
    int fd = ::openat(parentFd, w.scratch.c_str(), flags);
    if (fd < 0) {
        error = errno;
        if (isPermissionError(error) && ::geteuid() != 0) {
            struct stat st;
            isProtected = ::fstatat(parentFd, w.scratch.c_str(), &st,
                                    node->isSymlink() ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
                          isUnreadableByPOSIXMode(st);
        }
        return -1;
    }
    // Something else in the listed folder's place (swapped while the scan ran) is not it.
    if (!isSameFolder(fd, dev, node->fileID())) {
        ::close(fd);
        error = ESTALE;
        return -1;
    }
    return fd;
}

// An O_PATH descriptor of the item's parent folder, reached from the worker's last folder or
// from the root, whichever takes fewer steps: up through "..", down by name without following
// links (but for followed ones), every step checked against the identity the listing recorded.
// `owned`: the caller closes it; otherwise it is the cursor's or the root's.
int DiskScanner::walkToParent(Worker& w, const WorkItem& item, bool fromRoot, bool& owned,
                              int& error) {
    FileNode* target = item.dir->parent();
    uint32_t targetDepth = item.depth - 1;
    // On a tie the cursor's way is taken: it lies where the work is.
    if (!fromRoot &&
        (!w.cursor || (w.cursorDepth > targetDepth && w.cursorDepth - targetDepth > targetDepth)))
        fromRoot = true;
    FileNode* at = fromRoot ? rootNode_ : w.cursorNode;
    uint32_t depth = fromRoot ? 0 : w.cursorDepth;
    uint64_t dev = fromRoot ? *rootDevice_ : w.cursorDev;
    int fd = fromRoot ? rootFd_ : w.cursor->fd;

    // The nearest common ancestor, and the folders from it down to the target.
    std::vector<FileNode*>& descent = w.descent;
    descent.clear();
    FileNode* up = at;
    uint32_t upDepth = depth;
    FileNode* down = target;
    uint32_t downDepth = targetDepth;
    uint32_t climbs = 0;
    while (downDepth > upDepth) {
        descent.push_back(down);
        down = down->parent();
        --downDepth;
    }
    while (upDepth > downDepth) {
        up = up->parent();
        --upDepth;
        ++climbs;
    }
    while (up != down && up && down) {
        descent.push_back(down);
        down = down->parent();
        up = up->parent();
        ++climbs;
    }
    if (!up || !down) {
        owned = false;
        error = ESTALE;
        return -1;
    }
    if (!fromRoot && climbs + descent.size() > targetDepth)
        return walkToParent(w, item, true, owned, error);

    owned = false;
    auto step = [&](int next, const FileNode* node, uint64_t nodeDev) {
        int saved = errno;
        if (owned)
            ::close(fd);
        if (next >= 0 && !isSameFolder(next, nodeDev, node->fileID())) {
            ::close(next);
            next = -1;
            saved = ESTALE;
        }
        fd = next;
        owned = next >= 0;
        error = saved;
        return next >= 0;
    };
    for (uint32_t i = 0; i < climbs; ++i) {
        FileNode* above = at->parent();
        uint64_t aboveDev = at->isAbsolute() ? above->device().value_or(dev) : dev;
        if (!step(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC), above, aboveDev))
            return -1;
        at = above;
        dev = aboveDev;
    }
    for (size_t i = descent.size(); i-- > 0;) {
        FileNode* node = descent[i];
        uint64_t nodeDev = node->isAbsolute() ? node->device().value_or(dev) : dev;
        w.scratch.assign(node->name());
        int flags = O_PATH | O_DIRECTORY | O_CLOEXEC | (node->isSymlink() ? 0 : O_NOFOLLOW);
        if (!step(::openat(fd, w.scratch.c_str(), flags), node, nodeDev))
            return -1;
        dev = nodeDev;
    }
    return fd;
}

int DiskScanner::openFolder(Worker& w, const WorkItem& item, int& error, bool& isProtected,
                            int& walkedParent) {
    FileNode* dir = item.dir;
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (dir->isSymlink() ? 0 : O_NOFOLLOW);
    error = 0;
    isProtected = false;
    walkedParent = -1;
    if (item.parent)
        return openChild(w, item.parent->fd, dir, item.dev, flags, error, isProtected);
    if (item.depth == 0) {
        int fd = ::openat(rootFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            struct stat st;
            isProtected = isPermissionError(error) && ::geteuid() != 0 &&
                          ::fstat(rootFd_, &st) == 0 && isUnreadableByPOSIXMode(st);
        }
        return fd;
    }
    // The parent could not stay open: reach it again without ever leaving the tree.
    for (bool fromRoot : {false, true}) {
        bool owned = false;
        int parentFd = walkToParent(w, item, fromRoot, owned, error);
        if (parentFd < 0) {
            if (!fromRoot && !isDescriptorShortage(error))
                continue; // moved, or closed to us, near the cursor: the root's way may hold
            return -1;
        }
        int fd = openChild(w, parentFd, dir, item.dev, flags, error, isProtected);
        if (owned && fd >= 0)
            walkedParent = parentFd; // the caller may keep it for the siblings
        else if (owned)
            ::close(parentFd);
        return fd;
    }
    return -1;
}

void DiskScanner::scanFolder(Worker& w, const WorkItem& item) {
    FileNode* dir = item.dir;
    Ctx ctx = resolveCtx(dir, item.ctx, item.depth);
    int fd = -1;
    int error = 0;
    bool isProtected = false;
    int walkedParent = -1;
    for (int attempt = 0;; ++attempt) {
        fd = openFolder(w, item, error, isProtected, walkedParent);
        if (fd >= 0 || !isDescriptorShortage(error) || !relieveDescriptorShortage(w, attempt))
            break;
    }
    // The parent's descriptor is kept through the listing: a folder without subfolders hands it
    // on as the cursor, its siblings are reopened from there.
    DirHandle* parent = item.parent;
    if (walkedParent >= 0)
        parent = new DirHandle{walkedParent, 1, false};
    if (fd < 0) {
        releaseHandle(parent);
        // Running out of descriptors says nothing about the folder: the scan cannot complete.
        if (isDescriptorShortage(error))
            failScan();
        else if (!cancelled())
            recordUnreadable(dir, error, isProtected);
        return;
    }

    bool listed = false;
    bool tryBulk = usesBulkMetadata_ && !followsSymlinks_ && !dir->isSymlink();
    if (tryBulk && BulkDirectoryReader::read(fd, item.dev, skipsHidden_, isCancelled, w.listing)) {
        listed = listBulk(w, item, ctx);
    } else if (!cancelled()) {
        for (int attempt = 0;; ++attempt) {
            listed = listFallback(w, item, fd, ctx, error);
            if (listed || !isDescriptorShortage(error) || !relieveDescriptorShortage(w, attempt))
                break;
        }
        if (!listed && isDescriptorShortage(error)) {
            ::close(fd);
            releaseHandle(parent);
            failScan();
            return;
        }
        if (!listed && error != 0 && !cancelled()) {
            struct stat st;
            isProtected = isPermissionError(error) && ::geteuid() != 0 && ::fstat(fd, &st) == 0 &&
                          isUnreadableByPOSIXMode(st);
            recordUnreadable(dir, error, isProtected);
        }
    }
    if (!listed)
        w.subfolders.clear();

    // Keep the descriptor for the subfolders to open relative to it, while the budget allows;
    // either way it stays this worker's cursor until the next folder.
    if (!listed) {
        ::close(fd);
        releaseHandle(parent);
        return;
    }
    if (w.subfolders.empty() && item.depth > 0 && (parent || w.cursorNode == dir->parent())) {
        ::close(fd);
        if (parent) {
            FileNode* up = dir->parent();
            setCursor(w, parent, up, item.depth - 1,
                      dir->isAbsolute() ? up->device().value_or(0) : item.dev);
        }
        return;
    }
    releaseHandle(parent);
    bool keep = !w.subfolders.empty() &&
                openHandles_.fetch_add(1, std::memory_order_relaxed) < handleBudget_.load();
    if (!w.subfolders.empty() && !keep)
        openHandles_.fetch_sub(1, std::memory_order_relaxed);
    auto* handle = new DirHandle{fd, uint32_t(keep ? w.subfolders.size() + 1 : 1), keep};
    if (keep)
        for (auto& sub : w.subfolders)
            sub.parent = handle;
    setCursor(w, handle, dir, item.depth, item.dev);
}

bool DiskScanner::isBlockedPath(Worker& w, const FileNode* folder, std::string_view name) const {
    if (blockedPaths_.empty() || !blockedPathNames_.contains(std::string(name)))
        return false;
    w.scratch.clear();
    folder->appendPath(w.scratch);
    if (w.scratch.empty() || w.scratch.back() != '/')
        w.scratch.push_back('/');
    w.scratch.append(name);
    return blockedPaths_.contains(w.scratch);
}

FileNode* DiskScanner::makeFolderNode(Worker& w, const WorkItem& item, std::string_view name,
                                      bool absolute, int64_t mtimeNs, uint64_t ino, uint64_t dev) {
    if (!absolute)
        return FileTree::makeChild(*w.arena, item.dir, name, true, 0, mtimeNs, ino);
    // Another mount: the node carries its own path and device.
    w.scratch.clear();
    item.dir->appendPath(w.scratch);
    if (w.scratch.empty() || w.scratch.back() != '/')
        w.scratch.push_back('/');
    w.scratch.append(name);
    FileNode* node = tree_->makeAbsolute(*w.arena, w.scratch, name, true, 0, mtimeNs, ino, dev);
    node->setParent(item.dir);
    return node;
}

bool DiskScanner::listBulk(Worker& w, const WorkItem& item, Ctx ctx) {
    using Kind = BulkDirectoryReader::Entry::Kind;
    const auto& entries = w.listing.entries;
    w.children.clear();
    w.listedLinks.clear();
    Tally tally;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i % 64 == 0 && cancelled()) {
            w.subfolders.clear();
            return false;
        }
        const auto& e = entries[i];
        switch (e.kind) {
        case Kind::symlink:
            continue;
        case Kind::directory: {
            if (isBlockedPath(w, item.dir, e.name))
                continue;
            if (e.fileID != 0 && !claim({e.device, e.fileID}))
                continue;
            FileNode* node = makeFolderNode(w, item, e.name, e.requiresDirectoryLookup,
                                            e.modificationNs, e.fileID, e.device);
            w.children.push_back(node);
            w.subfolders.push_back({node, nullptr, e.device, item.depth + 1, ctx});
            break;
        }
        default: {
            const InodeKey key{e.device, e.fileID};
            const bool special = e.kind != Kind::file;
            const bool mounted = isMountedFile(key);
            // Every link of a file is listed; which one counts is settled after the walk.
            const bool linked = !special && !mounted && e.linkCount >= 2;
            if ((special || mounted) && !claim(key))
                continue;
            FileNode* node = FileTree::makeChild(*w.arena, item.dir, e.name, false, e.allocatedSize,
                                                 e.modificationNs, e.fileID);
            w.children.push_back(node);
            if (linked)
                noteLink(w, node, key, e.linkCount, ctx, false);
            else
                countFile(tally, node, ctx);
            break;
        }
        }
    }
    FileNode** array = FileTree::allocateChildren(*w.arena, w.children.size());
    std::copy(w.children.begin(), w.children.end(), array);
    item.dir->setChildren(array, uint32_t(w.children.size()));
    // Only a listing that stands: the nodes of one given up never join the tree.
    keepLinks(w, item.dir, tally);
    recordFolder(item.dir, item.depth, tally, w.subfolders.size());
    return true;
}

bool DiskScanner::listFallback(Worker& w, const WorkItem& item, int fd, Ctx ctx, int& error) {
    error = 0;
    // Opened afresh through ".", which takes search permission: a folder that lists its names
    // but cannot be searched fails here, as unreadable.
    int listFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) {
        error = errno;
        return false;
    }
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        error = errno;
        ::close(listFd);
        return false;
    }
    w.children.clear();
    w.subfolders.clear();
    w.listedLinks.clear();
    Tally tally;
    size_t index = 0, looked = 0, refused = 0;
    auto fail = [&](int code) {
        ::closedir(d);
        w.children.clear();
        w.subfolders.clear();
        error = code;
        return false;
    };
    for (;;) {
        errno = 0;
        struct dirent64* de = ::readdir64(d);
        if (!de) {
            if (errno != 0)
                return fail(errno);
            break;
        }
        const char* name = de->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (index++ % 64 == 0 && cancelled())
            return fail(0);
        if (skipsHidden_ && name[0] == '.')
            continue;
        ++looked;
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (isPermissionError(errno))
                ++refused;
            continue;
        }
        bool isLink = S_ISLNK(st.st_mode);
        if (isLink) {
            if (!followsSymlinks_ || ::fstatat(fd, name, &st, 0) != 0 || S_ISLNK(st.st_mode))
                continue;
        }
        std::string_view nameView(name);
        InodeKey key{uint64_t(st.st_dev), uint64_t(st.st_ino)};
        if (S_ISDIR(st.st_mode)) {
            if (isBlockedPath(w, item.dir, nameView) || !claim(key))
                continue;
            FileNode* node = makeFolderNode(w, item, nameView, key.dev != item.dev, mtimeOf(st),
                                            key.ino, key.dev);
            node->setIsSymlink(isLink);
            w.children.push_back(node);
            w.subfolders.push_back({node, nullptr, key.dev, item.depth + 1, ctx});
        } else {
            const bool mounted = isMountedFile(key);
            // Every link of a file is listed; which one carries it is settled after the walk.
            const bool severalLinks = S_ISREG(st.st_mode) && st.st_nlink > 1 && !mounted;
            if ((isLink || mounted) && !claim(key))
                continue;
            FileNode* node = FileTree::makeChild(*w.arena, item.dir, nameView, false,
                                                 int64_t(st.st_blocks) * 512, mtimeOf(st), key.ino);
            node->setIsSymlink(isLink);
            w.children.push_back(node);
            // A followed link to such a file carries it only where its own links are not listed.
            if (severalLinks)
                noteLink(w, node, key, uint64_t(st.st_nlink), ctx, isLink);
            else
                countFile(tally, node, ctx);
        }
    }
    ::closedir(d);
    // Names without a way to look at any of them: the folder is unreadable, not empty.
    if (looked > 0 && refused == looked) {
        error = EACCES;
        w.children.clear();
        w.subfolders.clear();
        return false;
    }
    FileNode** array = FileTree::allocateChildren(*w.arena, w.children.size());
    std::copy(w.children.begin(), w.children.end(), array);
    item.dir->setChildren(array, uint32_t(w.children.size()));
    // Only a listing that stands: the nodes of one given up never join the tree.
    keepLinks(w, item.dir, tally);
    recordFolder(item.dir, item.depth, tally, w.subfolders.size());
    return true;
}

DiskScanner::Ctx DiskScanner::resolveCtx(const FileNode* dir, Ctx inherited, uint32_t depth) const {
    if (inherited.forced != kNoCategory)
        return inherited;
    std::array<char, 16> buf;
    if (auto bucket = StorageCategory::terminalBucket(asciiLowerExtension(dir->name(), buf)))
        return {uint8_t(bucket->index()), kNoCategory};
    if (inherited.hint != kNoCategory)
        return {kNoCategory, inherited.hint};
    if (StorageCategory::isDeveloperDirName(dir->name()))
        return {kNoCategory, uint8_t(StorageCategory(StorageCategory::developer).index())};
    if (depth < 5) {
        if (auto location = StorageCategory::location(dir->path()))
            return {kNoCategory, uint8_t(location->index())};
    }
    return {};
}

bool DiskScanner::claim(InodeKey key) {
    if ((!rootDevice_ || *rootDevice_ != key.dev) && blockedDevices_.contains(key.dev))
        return false;
    if (!blockedInodes_.empty() && blockedInodes_.contains(key))
        return false;
    // Shards by the top bits; table inside a shard by the low bits.
    auto& shard = seen_[InodeKeyHash{}(key) >> 60];
    std::lock_guard lock(shard.lock);
    return shard.insert(key);
}

void DiskScanner::noteLink(Worker& w, FileNode* node, InodeKey key, uint64_t linkCount, Ctx ctx,
                           bool followed) {
    w.listedLinks.push_back(
        {key, node, uint32_t(std::min<uint64_t>(linkCount, UINT32_MAX)), ctx, followed});
}

void DiskScanner::keepLinks(Worker& w, FileNode* folder, Tally& tally) {
    // The progress counts a file at the first of its links a worker meets: once, and as soon as
    // it is met. The set is split by identity, and a folder's links are looked up a part at a
    // time, so a worker takes each part's lock once a folder and seldom waits for another.
    std::vector<uint64_t>& order = w.metOrder;
    order.clear();
    for (size_t i = 0; i < w.listedLinks.size(); ++i)
        order.push_back(uint64_t(InodeKeyHash{}(w.listedLinks[i].key) >> 60) << 32 | i);
    std::sort(order.begin(), order.end());
    for (size_t at = 0; at < order.size();) {
        const uint64_t part = order[at] >> 32;
        SeenShard& met = metLinks_[part];
        std::lock_guard lock(met.lock);
        for (; at < order.size() && order[at] >> 32 == part; ++at) {
            LinkedName& name = w.listedLinks[uint32_t(order[at])];
            name.counted = met.insert(name.key);
        }
    }
    for (LinkedName& name : w.listedLinks) {
        if (name.counted)
            countFile(tally, name.node, name.ctx);
        w.links[linkBucket(name.key)].push_back(name);
        if (!name.followed)
            folder->setHoldsLinks(true);
    }
    w.listedLinks.clear();
}

// What one thread of the grouping makes of one bucket: its part of the links table, and how the
// scan's figures move from the links its files were counted at to the links that carry them.
struct DiskScanner::LinkPart {
    std::vector<FileTree::LinkGroup> groups;
    std::vector<FileNode*> nodes;
    Tally tally; // by category; the bytes change only where a file changed size meanwhile
    const FileNode* largest = nullptr; // carries the scan's largest file, met at another link
};

void DiskScanner::groupLinkBucket(size_t bucket, LinkPart& part, const FileNode* largest) {
    std::vector<LinkedName> all;
    size_t total = 0;
    for (const LinkBuckets& names : linkedNames_)
        total += names[bucket].size();
    all.reserve(total);
    for (LinkBuckets& names : linkedNames_) {
        all.insert(all.end(), names[bucket].begin(), names[bucket].end());
        std::vector<LinkedName>().swap(names[bucket]);
    }
    // By file; a file's own links before the followed links to it.
    std::sort(all.begin(), all.end(), [](const LinkedName& a, const LinkedName& b) {
        if (a.key.dev != b.key.dev)
            return a.key.dev < b.key.dev;
        if (a.key.ino != b.key.ino)
            return a.key.ino < b.key.ino;
        return a.followed < b.followed;
    });
    // Never grown past this: the groups point into it.
    part.nodes.reserve(all.size());
    Tally& tally = part.tally;
    for (size_t i = 0; i < all.size();) {
        size_t end = i + 1;
        while (end < all.size() && all[end].key == all[i].key)
            ++end;
        size_t own = i;
        while (own < end && !all[own].followed)
            ++own;
        if (own == i) {
            i = end; // reached through followed links only: claimed and counted as those
            continue;
        }
        // The first link in path order carries the size: the same one on every scan, and after
        // some links left, the same one a rescan picks.
        size_t carrier = i;
        uint32_t linkCount = 0;
        for (size_t k = i; k < own; ++k) {
            linkCount = std::max(linkCount, all[k].linkCount);
            if (k != carrier && FileTree::precedes(*all[k].node, *all[carrier].node))
                carrier = k;
        }
        FileNode* node = all[carrier].node;
        const int64_t size = node->size();
        const uint32_t index = FileTree::linkGroupIndex(bucket, part.groups.size());
        FileTree::LinkGroup group;
        group.device = all[i].key.dev;
        group.inode = all[i].key.ino;
        group.size = size;
        group.linkCount = std::max<uint32_t>(linkCount, uint32_t(own - i));
        group.count = uint32_t(own - i);
        group.links = part.nodes.data() + part.nodes.size();
        group.carrier = node;
        // Counted at the link met first (perhaps a followed one): the carrier takes it over.
        size_t met = i;
        while (met < end && !all[met].counted)
            ++met;
        if (met < end && all[met].node != node) {
            const int64_t counted = all[met].node->size();
            tally.bytes += size - counted;
            tally.buckets[categoryOf(all[met].node, all[met].ctx).index()] -= counted;
            tally.buckets[categoryOf(node, all[carrier].ctx).index()] += size;
            if (all[met].node == largest)
                part.largest = node;
        }
        for (size_t k = i; k < own; ++k) {
            if (k != carrier)
                all[k].node->setSize(0);
            all[k].node->setLinkGroup(index);
            part.nodes.push_back(all[k].node);
        }
        part.groups.push_back(group);
        // A followed link to a file whose own links are listed: carried there.
        for (size_t k = own; k < end; ++k)
            all[k].node->setSize(0);
        i = end;
    }
}

void DiskScanner::groupLinks() {
    bool any = false;
    for (const LinkBuckets& names : linkedNames_)
        for (const auto& bucket : names)
            any = any || !bucket.empty();
    if (!any)
        return;

    const FileNode* largest = nullptr;
    {
        std::lock_guard lock(progressLock_);
        largest = largestFile_;
    }
    // Each thread takes the next bucket left; a bucket's files are its part of the table.
    std::vector<LinkPart> parts(kLinkBuckets);
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t b; (b = next.fetch_add(1)) < kLinkBuckets;)
            groupLinkBucket(b, parts[b], largest);
    };
    std::vector<std::thread> threads;
    try {
        while (threads.size() + 1 < size_t(concurrency_))
            threads.emplace_back(run);
    } catch (const std::system_error&) {
        // The threads there are take the buckets the others would have.
    }
    run();
    for (auto& thread : threads)
        thread.join();

    Tally tally;
    std::vector<std::vector<FileTree::LinkGroup>> groups;
    std::vector<std::vector<FileNode*>> nodes;
    for (LinkPart& part : parts) {
        tally.bytes += part.tally.bytes;
        for (size_t c = 0; c < tally.buckets.size(); ++c)
            tally.buckets[c] += part.tally.buckets[c];
        if (part.largest)
            largest = part.largest;
        groups.push_back(std::move(part.groups));
        nodes.push_back(std::move(part.nodes));
    }
    tree_->setLinkGroups(std::move(groups), std::move(nodes));

    // The files were counted as they were met; what is left is to name the links that carry
    // them, so the figures are the same whichever worker met which link first.
    std::lock_guard lock(progressLock_);
    bytesScanned_ += tally.bytes;
    for (auto c : StorageCategory::allCases()) {
        if (int64_t sum = tally.buckets[c.index()]; sum != 0) {
            if ((categoryBytes_[c] += sum) == 0)
                categoryBytes_.erase(c);
        }
    }
    if (largest && largest != largestFile_) {
        largestFile_ = largest;
        largestFileName_ = std::string(largest->name());
        largestFileSize_ = largest->size();
    }
}

StorageCategory DiskScanner::categoryOf(const FileNode* node, Ctx ctx) const {
    if (ctx.forced != kNoCategory)
        return StorageCategory(StorageCategory::Value(ctx.forced));
    return StorageCategory::fileCategory(
        node->name(), ctx.hint != kNoCategory
                          ? std::optional(StorageCategory(StorageCategory::Value(ctx.hint)))
                          : std::nullopt);
}

void DiskScanner::countFile(Tally& t, FileNode* node, Ctx ctx) const {
    int64_t size = node->size();
    t.files += 1;
    t.bytes += size;
    t.buckets[categoryOf(node, ctx).index()] += size;
    if (!t.largest ? size >= 0 : size > t.largest->size())
        t.largest = node;
}

bool DiskScanner::reportDue(Clock::time_point now) const {
    return !lastReport_ || now - *lastReport_ > kReportInterval;
}

void DiskScanner::recordFolder(FileNode* dir, uint32_t depth, const Tally& t, size_t subfolders) {
    std::optional<ScanDiscovery> discovery;
    if (t.largest && t.largest->size() >= discoveryThreshold_)
        discovery = ScanDiscovery{QUuid::createUuid(), Formatting::tildePath(t.largest->path()),
                                  t.largest->size(), dateNow()};
    std::optional<ScanProgress> snapshot;
    {
        std::lock_guard lock(progressLock_);
        filesScanned_ += t.files;
        foldersScanned_ += int64_t(subfolders);
        bytesScanned_ += t.bytes;
        lastDirectory_ = dir;
        currentDepth_ = depth;
        for (auto c : StorageCategory::allCases())
            if (int64_t sum = t.buckets[c.index()]; sum > 0)
                categoryBytes_[c] += sum;
        if (t.largest) {
            if (largestFileSize_ < t.largest->size()) {
                largestFileSize_ = t.largest->size();
                largestFileName_ = std::string(t.largest->name());
                largestFile_ = t.largest;
            }
            if (discovery) {
                discoveries_.push_back(std::move(*discovery));
                if (discoveries_.size() > size_t(maxDiscoveries))
                    discoveries_.erase(discoveries_.begin());
            }
        }
        Clock::time_point now = now_();
        if (reportDue(now)) {
            lastReport_ = now;
            snapshot = makeSnapshot(false);
        }
    }
    if (snapshot && onProgress)
        onProgress(std::move(*snapshot));
}

void DiskScanner::recordUnreadable(const FileNode* dir, int error, bool isProtected) {
    bool permission = isPermissionError(error);
    if (!permission)
        isProtected = false;
    std::string path = dir->path();
    std::lock_guard lock(progressLock_);
    unreadableDirectories_ += 1;
    if (permission)
        (isProtected ? systemProtectedDirectories_ : permissionDeniedDirectories_) += 1;
    keepUnreadableSample(unreadableSamples_, unreadableSampleIsSystemProtected_, path, isProtected);
}

ScanProgress DiskScanner::makeSnapshot(bool isFinal) const {
    ScanProgress p;
    p.files = filesScanned_;
    p.folders = foldersScanned_;
    p.bytes = bytesScanned_;
    if (lastDirectory_)
        p.path = lastDirectory_->path();
    p.depth = currentDepth_;
    p.largestFileName = largestFileName_;
    p.largestFileSize = largestFileSize_;
    p.categoryBytes = categoryBytes_;
    p.discoveries.assign(discoveries_.rbegin(), discoveries_.rend());
    p.unreadableDirectories = unreadableDirectories_;
    p.permissionDeniedDirectories = permissionDeniedDirectories_;
    p.systemProtectedDirectories = systemProtectedDirectories_;
    p.unreadableSamples = unreadableSamples_;
    p.onPseudoFileSystem = rootOnPseudo_;
    p.isFinal = isFinal;
    return p;
}

bool DiskScanner::finalize(FileNode* root) {
    // Post-order with an explicit stack: trees can be far deeper than any thread's stack.
    struct Frame {
        FileNode* node;
        bool expanded;
    };
    std::vector<Frame> stack;
    stack.push_back({root, false});
    while (!stack.empty()) {
        if (!stack.back().expanded) {
            stack.back().expanded = true;
            if (cancelled())
                return false;
            auto children = stack.back().node->children();
            for (size_t i = children.size(); i-- > 0;)
                if (children[i]->isDirectory())
                    stack.push_back({children[i], false});
            continue;
        }
        FileNode* node = stack.back().node;
        stack.pop_back();
        int64_t sum = 0;
        bool ordered = true;
        bool holdsLinks = false;
        int64_t previous = INT64_MAX;
        for (const FileNode* child : node->children()) {
            sum += child->size();
            ordered = ordered && child->size() <= previous;
            previous = child->size();
            holdsLinks = holdsLinks || child->isLinked() || child->holdsLinks();
        }
        node->setSize(sum);
        if (holdsLinks)
            node->setHoldsLinks(true);
        if (!ordered)
            node->sortChildrenBySize();
        finalizeTick(node);
        if (cancelled())
            return false;
    }
    return true;
}

void DiskScanner::finalizeTick(FileNode* folder) {
    ScanProgress snapshot;
    {
        std::lock_guard lock(progressLock_);
        Clock::time_point now = now_();
        if (!reportDue(now))
            return;
        lastReport_ = now;
        lastDirectory_ = folder;
        snapshot = makeSnapshot(false);
        snapshot.isFinalizing = true;
    }
    if (onProgress)
        onProgress(std::move(snapshot));
}

} // namespace sorvek
