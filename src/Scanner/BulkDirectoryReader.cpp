/*
 * Lists a folder by reading all of its raw directory records with getdents64 into one growing
 * buffer, then walking those records. Each entry other than . and .. whose record type is not a
 * symbolic link gets a statx call relative to the folder descriptor, and describe turns the answer
 * into an Entry or rejects it. Any failed call, malformed record, rejected entry or cancellation
 * makes read answer false, so the caller never gets a partial listing. Entry names are views into
 * Listing::buffer, valid until the Listing is read into again.
 */
#include "Scanner/BulkDirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace sorvek {

namespace {

// This is only the starting size: the buffer is only ever enlarged, so it keeps whatever size an
// earlier folder grew it to.
constexpr size_t kFirstBuffer = 32 * 1024;
constexpr size_t kMinFree = 8 * 1024; // always room for the largest record
// Only the facts describe uses. Sizes come from blocks, not from the file length.
constexpr unsigned kStatxMask = STATX_TYPE | STATX_INO | STATX_NLINK | STATX_BLOCKS | STATX_MTIME;

using Kind = BulkDirectoryReader::Entry::Kind;

// Any type outside these seven answers false and leaves kind unchanged, which makes describe
// reject the whole entry.
bool kindOf(uint16_t mode, Kind& kind) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        kind = Kind::file;
        return true;
    case S_IFDIR:
        kind = Kind::directory;
        return true;
    case S_IFBLK:
        kind = Kind::blockDevice;
        return true;
    case S_IFCHR:
        kind = Kind::characterDevice;
        return true;
    case S_IFLNK:
        kind = Kind::symlink;
        return true;
    case S_IFSOCK:
        kind = Kind::socket;
        return true;
    case S_IFIFO:
        kind = Kind::fifo;
        return true;
    default:
        return false;
    }
}

bool isDotOrDotDot(const char* name) {
    // Only "." and ".." match; names such as "..." or ".x" pass through.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Fills `entry` from statx; false when the facts are not enough to trust the entry.
bool describe(const struct statx& stx, uint64_t folderDevice, BulkDirectoryReader::Entry& entry) {
    if (!(stx.stx_mask & STATX_TYPE) || !kindOf(stx.stx_mode, entry.kind))
        return false;
    bool hasIno = (stx.stx_mask & STATX_INO) && stx.stx_ino != 0;
    bool hasTime = stx.stx_mask & STATX_MTIME;
    // The bound keeps the product in range: 9e9 seconds times 1e9 is 9e18, below INT64_MAX (about
    // 9.22e18). Outside it, modificationNs stays INT64_MIN.
    if (hasTime) {
        // A nanosecond part of a billion or more rejects the whole entry, not only its time.
        if (stx.stx_mtime.tv_nsec >= 1000000000u)
            return false;
        // Times beyond what nanoseconds since 1970 can hold are kept as unknown.
        if (stx.stx_mtime.tv_sec > -9000000000 && stx.stx_mtime.tv_sec < 9000000000)
            entry.modificationNs =
                stx.stx_mtime.tv_sec * 1000000000 + int64_t(stx.stx_mtime.tv_nsec);
    }
    entry.fileID = (stx.stx_mask & STATX_INO) ? stx.stx_ino : 0;
    entry.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    switch (entry.kind) {
    case Kind::directory: {
        // A directory is always kept. It is flagged for lookup when it is a mount root, lies on
        // another device than folderDevice, or lacks an inode or a time.
        bool mountRoot = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
                         (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
        entry.requiresDirectoryLookup =
            mountRoot || entry.device != folderDevice || !hasIno || !hasTime;
        return true;
    }
    case Kind::file:
        // A regular file must report inode, time, link count and blocks, and a link count of 0
        // rejects it.
        if (!hasIno || !hasTime || !(stx.stx_mask & STATX_NLINK) ||
            !(stx.stx_mask & STATX_BLOCKS) || stx.stx_nlink == 0)
            return false;
        break;
    // A link found only through statx, because its record type was not DT_LNK, gets no link count
    // or size, just like one found by record type.
    case Kind::symlink:
        return true;
    default:
        if (!hasIno || !hasTime)
            return false;
        break;
    }
    entry.linkCount = (stx.stx_mask & STATX_NLINK) ? stx.stx_nlink : 0;
    // Blocks are 512-byte units, so 8 blocks give 4096 bytes. A negative result rejects the entry.
    entry.allocatedSize = (stx.stx_mask & STATX_BLOCKS) ? int64_t(stx.stx_blocks) * 512 : 0;
    return entry.allocatedSize >= 0;
}

} // namespace

bool BulkDirectoryReader::read(int dirfd, uint64_t folderDevice, bool skipsHidden,
                               const std::function<bool()>& isCancelled, Listing& out) {
    // An empty isCancelled function means the read is never cancelled.
    auto cancelled = [&isCancelled] { return isCancelled && isCancelled(); };
    out.entries.clear();
    if (dirfd < 0 || cancelled())
        return false;

    // Every name of the folder into one buffer first; entries then point into it.
    std::vector<char>& buffer = out.buffer;
    if (buffer.size() < kFirstBuffer)
        buffer.resize(kFirstBuffer);
    size_t used = 0;
    for (;;) {
        // Before each call, the buffer doubles whenever less than kMinFree is left. For example,
        // 32 KiB with 28 KiB used grows to 64 KiB.
        if (buffer.size() - used < kMinFree)
            buffer.resize(buffer.size() * 2);
        ssize_t n = ::getdents64(dirfd, buffer.data() + used, buffer.size() - used);
        if (n < 0)
            return false;
        // A return of 0 means the folder has no more records.
        if (n == 0)
            break;
        used += size_t(n);
        if (cancelled())
            return false;
    }

    size_t index = 0;
    bool looked = false;
    for (size_t at = 0; at < used;) {
        auto* d = reinterpret_cast<struct dirent64*>(buffer.data() + at);
        // A zero length would loop forever, and an overrunning one would read past the filled
        // bytes, so either ends the read.
        if (d->d_reclen == 0 || at + d->d_reclen > used)
            return false;
        at += d->d_reclen;
        const char* name = d->d_name;
        if (isDotOrDotDot(name))
            continue;
        // index counts only entries past . and .., so cancellation is checked at the 1st, 65th,
        // 129th entry and so on.
        if (index++ % 64 == 0 && cancelled())
            return false;
        Entry entry;
        // maxLen keeps strnlen inside this record even when a name lacks its terminator.
        size_t maxLen = d->d_reclen - offsetof(struct dirent64, d_name);
        entry.name = std::string_view(name, ::strnlen(name, maxLen));
        if (entry.name.empty())
            return false;
        // Hidden is decided before the skip, so a kept entry still reports it.
        entry.isHidden = name[0] == '.';
        if (skipsHidden && entry.isHidden)
            continue;
        // Links by record type skip statx. DT_UNKNOWN and every other type are looked up.
        if (d->d_type == DT_LNK) {
            entry.kind = Kind::symlink;
        } else {
            looked = true;
            struct statx stx;
            // AT_NO_AUTOMOUNT keeps the lookup from mounting anything at an automount point.
            if (::statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &stx) != 0)
                return false;
            if (!describe(stx, folderDevice, entry))
                return false;
        }
        out.entries.push_back(entry);
    }
    // Names alone can be read without the right to search the folder; nothing above has
    // looked inside it, so make sure it can be, as listing it any other way would.
    if (!looked) {
        struct statx stx;
        if (::statx(dirfd, ".", AT_SYMLINK_NOFOLLOW, STATX_TYPE, &stx) != 0)
            return false;
    }
    // A cancellation after the last batch still turns the whole listing into false.
    return !cancelled();
}

} // namespace sorvek
