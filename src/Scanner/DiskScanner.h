#pragma once

#include "Models/FileNode.h"
#include "Models/FileTree.h"
#include "Models/ScanProgress.h"
#include "Models/StorageCategory.h"
#include "Scanner/BulkDirectoryReader.h"

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sorvek {

// Walks one folder into a FileTree with a pool of worker threads sharing a last-in-first-out
// work list. Sizes are allocated sizes; folders reached twice and followed links count once;
// every hard link of a file is listed and the file counted once, at its first link in path
// order (the tree's links table); pseudo file systems, blocked devices and blocked paths are
// left out; folders that cannot be read are counted, not fatal. One scanner serves one scan.
class DiskScanner {
public:
    // The identity of a file-system object.
    struct InodeKey {
        uint64_t dev = 0;
        uint64_t ino = 0;
        bool operator==(const InodeKey&) const = default;
    };
    struct InodeKeyHash {
        size_t operator()(const InodeKey& k) const {
            uint64_t h = k.ino ^ (k.dev * 0x9E3779B97F4A7C15ull);
            h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
            h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
            return size_t(h ^ (h >> 31));
        }
    };
    using Clock = std::chrono::steady_clock;

    // No concurrency given: the number of online processors, clamped to 4...16.
    explicit DiskScanner(std::optional<int> concurrency = std::nullopt, bool skipsHidden = false,
                         bool followsSymlinks = false,
                         const std::unordered_set<uint64_t>& blockedDevices = {},
                         const std::unordered_set<std::string>& blockedPaths = {},
                         bool usesBulkMetadata = true);
    ~DiskScanner();
    DiskScanner(const DiskScanner&) = delete;
    DiskScanner& operator=(const DiskScanner&) = delete;

    // Called on worker threads and on the scanning thread, never with a lock held.
    std::function<void(ScanProgress)> onProgress;
    // Polled very often from every worker: keep it cheap (an atomic load).
    std::function<bool()> isCancelled;

    // Scans a folder (or sizes a file) and blocks until done. Nothing when the root cannot be
    // looked up, the scan was cancelled or it could not complete (see hasFailed()).
    NodeRef scan(std::string_view rootPath);
    // Whether the last scan gave up because it ran out of file descriptors for good: a partial
    // tree would understate every total, so it answers nothing instead.
    bool hasFailed() const { return failed_.load(); }

    int concurrency() const { return concurrency_; }
    bool skipsHidden() const { return skipsHidden_; }
    bool followsSymlinks() const { return followsSymlinks_; }
    bool usesBulkMetadata() const { return usesBulkMetadata_; }
    const std::unordered_set<uint64_t>& blockedDevices() const { return blockedDevices_; }
    int64_t discoveryThreshold() const { return discoveryThreshold_; }
    static constexpr int maxDiscoveries = 8;
    static constexpr int maxUnreadableSamples = 5;

    // Test seams: a smaller large-file threshold, a controlled clock for the progress throttle,
    // and a cap on folder descriptors kept open for their subfolders.
    void setDiscoveryThreshold(int64_t bytes) { discoveryThreshold_ = bytes; }
    void setClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
    void setOpenFolderBudget(int folders) { handleBudgetOverride_ = folders; }

    static int workerCount(std::optional<int> requested, int processors);
    // The path a scan works on: absolute, without "." or empty components or a trailing slash.
    static std::string absolutePath(std::string_view path);
    // Devices of the mounted pseudo file systems (proc, sysfs, ...), from mountinfo text.
    static std::unordered_set<uint64_t> pseudoFileSystemDevices(std::string_view mountinfo);
    static std::unordered_set<uint64_t> pseudoFileSystemDevices(); // of this process
    // Whether the permission bits alone keep this process from listing the folder.
    static bool isUnreadableByPOSIXMode(const std::string& path);
    static bool isUnreadableByPOSIXMode(const struct stat& st);
    // The sample rule for unreadable folders: the first five, then unprotected ones replace the
    // most recently kept protected one.
    static void keepUnreadableSample(std::vector<std::string>& samples,
                                     std::vector<bool>& sampleIsProtected, const std::string& path,
                                     bool isProtected);

private:
    static constexpr uint8_t kNoCategory = 0xFF;
    struct Ctx {
        uint8_t forced = kNoCategory; // every file below belongs to this category
        uint8_t hint = kNoCategory;   // the surrounding location's category
    };
    struct DirHandle;
    struct WorkItem {
        FileNode* dir;
        DirHandle* parent; // the parent folder's open descriptor, or null: open by path
        uint64_t dev;
        uint32_t depth;
        Ctx ctx; // inherited from the parent
    };
    struct Tally;
    struct Worker;
    // Identities claimed so far: open addressing, one slot array per shard.
    struct alignas(64) SeenShard {
        std::mutex lock;
        std::vector<InodeKey> table; // {0, 0} marks a free slot
        size_t count = 0;
        bool hasZeroKey = false;
        bool insert(InodeKey key);
        void clear();
    };

    void workerLoop();
    void scanFolder(Worker& w, const WorkItem& item);
    int openFolder(Worker& w, const WorkItem& item, int& error, bool& isProtected,
                   int& walkedParent);
    int openChild(Worker& w, int parentFd, const FileNode* node, uint64_t dev, int flags,
                  int& error, bool& isProtected);
    int walkToParent(Worker& w, const WorkItem& item, bool fromRoot, bool& owned, int& error);
    void setCursor(Worker& w, DirHandle* handle, FileNode* node, uint32_t depth, uint64_t dev);
    bool relieveDescriptorShortage(Worker& w, int attempt);
    void failScan();
    bool listBulk(Worker& w, const WorkItem& item, Ctx ctx);
    bool listFallback(Worker& w, const WorkItem& item, int fd, Ctx ctx, int& error);
    FileNode* makeFolderNode(Worker& w, const WorkItem& item, std::string_view name, bool absolute,
                             int64_t mtimeNs, uint64_t ino, uint64_t dev);
    bool isBlockedPath(Worker& w, const FileNode* folder, std::string_view name) const;
    Ctx resolveCtx(const FileNode* dir, Ctx inherited, uint32_t depth) const;
    bool claim(InodeKey key);
    // A file with several links, listed as `node`; `followed`: reached through a followed
    // symbolic link (claimed as such). Kept with keepLinks once the folder's listing stands.
    void noteLink(Worker& w, FileNode* node, InodeKey key, uint64_t linkCount, Ctx ctx,
                  bool followed);
    // Keeps the folder's links for the grouping and adds to its tally the files met here first.
    void keepLinks(Worker& w, FileNode* folder, Tally& tally);
    // After the workers ended: groups the links of each file and gives its size to the first of
    // them in path order, where the figures, counted at the link met first, settle. The files are
    // shared out by identity among as many threads as the scan had workers.
    void groupLinks();
    struct LinkPart;
    void groupLinkBucket(size_t bucket, LinkPart& part, const FileNode* largest);
    StorageCategory categoryOf(const FileNode* node, Ctx ctx) const;
    bool isMountedFile(InodeKey key) const {
        return !mountedFiles_.empty() && mountedFiles_.contains(key);
    }
    void countFile(Tally& t, FileNode* node, Ctx ctx) const;
    void recordFolder(FileNode* dir, uint32_t depth, const Tally& t, size_t subfolders);
    void recordUnreadable(const FileNode* dir, int error, bool isProtected);
    void releaseHandle(DirHandle* handle);
    ScanProgress makeSnapshot(bool isFinal) const; // progressLock_ held
    bool finalize(FileNode* root);
    void finalizeTick(FileNode* folder);
    bool cancelled() const { return isCancelled && isCancelled(); }
    bool reportDue(Clock::time_point now) const;

    int concurrency_;
    bool skipsHidden_;
    bool followsSymlinks_;
    bool usesBulkMetadata_;
    std::unordered_set<uint64_t> blockedDevices_;
    std::unordered_set<uint64_t> pseudoDevices_;
    std::unordered_set<std::string> blockedPaths_;
    std::unordered_set<std::string> blockedPathNames_;
    std::unordered_set<InodeKey, InodeKeyHash> blockedInodes_;
    int64_t discoveryThreshold_ = 104857600;
    std::function<Clock::time_point()> now_;
    int handleBudgetOverride_ = -1;

    std::shared_ptr<FileTree> tree_;
    std::optional<uint64_t> rootDevice_;
    bool rootOnPseudo_ = false; // the root lies on a pseudo file system (proc, sysfs, ...)
    FileNode* rootNode_ = nullptr;
    int rootFd_ = -1; // the root, held for the whole scan: reopening starts here at worst
    // Files mounted on their own inside the root (bind-mounted files): each counts once.
    std::unordered_set<InodeKey, InodeKeyHash> mountedFiles_;
    std::atomic<bool> failed_{false};
    std::array<SeenShard, 16> seen_;
    // Each worker's links, by bucket of their identity, handed in once as it ends.
    struct LinkedName {
        InodeKey key;
        FileNode* node;
        uint32_t linkCount;
        Ctx ctx;
        bool followed;
        bool counted = false; // the link the file was first met at: the progress counts it here
    };
    static constexpr size_t kLinkBuckets = 64;
    using LinkBuckets = std::array<std::vector<LinkedName>, kLinkBuckets>;
    static size_t linkBucket(InodeKey key) { return InodeKeyHash{}(key) >> 58; }
    std::mutex linksLock_;
    std::vector<LinkBuckets> linkedNames_;
    // Linked files met so far, so the progress counts each at its first link met.
    std::array<SeenShard, 16> metLinks_;

    std::mutex conditionLock_;
    std::condition_variable condition_;
    std::vector<WorkItem> queue_;
    int64_t pending_ = 0;
    bool finished_ = false;
    int waiting_ = 0;
    std::atomic<int> openHandles_{0};
    std::atomic<int> handleBudget_{0};

    mutable std::mutex progressLock_;
    int64_t filesScanned_ = 0;
    int64_t foldersScanned_ = 0;
    int64_t bytesScanned_ = 0;
    int64_t currentDepth_ = 0;
    std::optional<std::string> largestFileName_;
    int64_t largestFileSize_ = 0;
    const FileNode* largestFile_ = nullptr;
    std::map<StorageCategory, int64_t> categoryBytes_;
    std::vector<ScanDiscovery> discoveries_; // oldest first
    std::optional<Clock::time_point> lastReport_;
    const FileNode* lastDirectory_ = nullptr;
    int64_t unreadableDirectories_ = 0;
    int64_t permissionDeniedDirectories_ = 0;
    int64_t systemProtectedDirectories_ = 0;
    std::vector<bool> unreadableSampleIsSystemProtected_;
    std::vector<std::string> unreadableSamples_;
};

} // namespace sorvek
