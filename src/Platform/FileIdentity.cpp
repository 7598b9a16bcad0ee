/*
 * Reads one entry's metadata with statx into a FileIdentity, setting each optional field only when
 * the returned mask reports it. The lookups of, target and ofDescriptor share one reader and
 * differ only in flags: no-follow, follow, or the descriptor itself through an empty path. When
 * statx gives no mount id, it comes from /proc/self/fdinfo of a descriptor. The file also holds
 * the stamp clock, replaceable for tests, and stampedBefore, which compares a stamp with an
 * instant floored to the stamp's apparent granule.
 */
#include "Platform/FileIdentity.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace sorvek {

namespace {

constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_UID | STATX_INO |
                             STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_CTIME | STATX_BTIME |
                             STATX_MNT_ID;

int64_t nanoseconds(const struct statx_timestamp& t) {
    return int64_t(t.tv_sec) * 1'000'000'000 + int64_t(t.tv_nsec);
}

std::optional<FileIdentity> read(int dirFd, const char* name, int flags, int* error) {
    struct statx stx {};
    // AT_NO_AUTOMOUNT keeps statx on an automount point from mounting anything; it reports the
    // point as it stands.
    if (::statx(dirFd, name, flags | AT_NO_AUTOMOUNT, kWanted, &stx) != 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    FileIdentity id;
    switch (stx.stx_mode & S_IFMT) {
    case S_IFREG:
        id.kind = FileIdentity::Kind::file;
        break;
    case S_IFDIR:
        id.kind = FileIdentity::Kind::directory;
        break;
    case S_IFLNK:
        id.kind = FileIdentity::Kind::symlink;
        break;
    default:
        id.kind = FileIdentity::Kind::other;
        break;
    }
    id.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    // An inode of 0 makes sameObject answer false, so an unreported inode never matches another
    // entry.
    id.inode = (stx.stx_mask & STATX_INO) ? stx.stx_ino : 0;
    if (stx.stx_mask & STATX_MNT_ID) {
        id.mountID = stx.stx_mnt_id;
    } else if (flags & AT_EMPTY_PATH) {
        id.mountID = FileIdentity::mountIDFromFdinfo(dirFd);
    } else {
        // An older kernel: the entry's own descriptor tells its mount.
        const int follow = (flags & AT_SYMLINK_NOFOLLOW) ? O_NOFOLLOW : 0;
        // The open follows a link only when statx did, so the descriptor is the object just read;
        // if the open fails, mountID stays empty and sameMount compares devices instead.
        int fd = ::openat(dirFd, name, O_PATH | O_CLOEXEC | follow);
        if (fd >= 0) {
            id.mountID = FileIdentity::mountIDFromFdinfo(fd);
            ::close(fd);
        }
    }
    id.owner = stx.stx_uid;
    if (stx.stx_mask & STATX_NLINK)
        id.linkCount = stx.stx_nlink;
    id.mode = stx.stx_mode & 07777;
    if (stx.stx_mask & STATX_BLOCKS)
        id.allocatedSize = int64_t(stx.stx_blocks) * 512;
    if (stx.stx_mask & STATX_SIZE)
        id.logicalSize = int64_t(stx.stx_size);
    if (stx.stx_mask & STATX_MTIME)
        id.modificationNs = nanoseconds(stx.stx_mtime);
    if (stx.stx_mask & STATX_CTIME)
        id.changeNs = nanoseconds(stx.stx_ctime);
    // A birth time of exactly the epoch is a file system that keeps none.
    if ((stx.stx_mask & STATX_BTIME) && nanoseconds(stx.stx_btime) > 0)
        id.birthNs = nanoseconds(stx.stx_btime);
    return id;
}

// The coarsest power of ten (up to a second; two seconds then) that divides the stamp.
int64_t granule(int64_t stampNs) {
    // A whole-second stamp is assumed to come from a 2 s file system; for 1'230'000'000 the loop
    // instead reaches g = 10'000'000 (10 ms), because the stamp is not divisible by 10^8.
    if (stampNs % 1'000'000'000 == 0)
        return 2'000'000'000;
    int64_t g = 1;
    while (g < 100'000'000 && stampNs % (g * 10) == 0)
        g *= 10;
    return g;
}

} // namespace

bool FileIdentity::stampedBefore(int64_t stampNs, Date instant) {
    int64_t at = unixNanoseconds(instant);
    int64_t g = granule(stampNs);
    // Floors toward minus infinity even for negative `at`: for at = -5 and g = 10, ((-5) + 10) %
    // 10 = 5, which gives floor -10.
    int64_t floor = at - ((at % g) + g) % g;
    // The comparison is strict because a stamp equal to the floor may be a rounded time at or
    // after the instant.
    return stampNs < floor;
}

bool FileIdentity::sameMount(const FileIdentity& other) const {
    // Mount ids are compared only when both sides know one; otherwise the comparison falls back to
    // devices.
    if (mountID && other.mountID)
        return *mountID == *other.mountID;
    return device == other.device;
}

std::optional<FileIdentity> FileIdentity::of(int dirFd, const char* name, int* error) {
    return read(dirFd, name, AT_SYMLINK_NOFOLLOW, error);
}

std::optional<FileIdentity> FileIdentity::target(int dirFd, const char* name, int* error) {
    return read(dirFd, name, 0, error);
}

std::optional<FileIdentity> FileIdentity::ofDescriptor(int fd, int* error) {
    return read(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, error);
}

std::optional<uint64_t> FileIdentity::mountIDFromFdinfo(int fd) {
    std::string path = "/proc/self/fdinfo/" + std::to_string(fd);
    int info = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (info < 0)
        return std::nullopt;
    char text[1024];
    // One read of at most 1023 bytes: if "mnt_id:" lies beyond it, the answer is nothing.
    ssize_t n = ::read(info, text, sizeof text - 1);
    ::close(info);
    if (n <= 0)
        return std::nullopt;
    std::string_view all(text, size_t(n));
    size_t at = all.find("mnt_id:");
    if (at == std::string_view::npos)
        return std::nullopt;
    // 7 is the length of "mnt_id:".
    at += 7;
    while (at < all.size() && (all[at] == ' ' || all[at] == '\t'))
        ++at;
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(all.data() + at, all.data() + all.size(), value);
    // A field with no digits after the spaces gives nothing rather than 0.
    if (ec != std::errc() || end == all.data() + at)
        return std::nullopt;
    return value;
}

namespace {
// The pointer is atomic, so a setter and a reader on different threads do not race on the pointer.
std::atomic<Date (*)()> testClock{nullptr};
} // namespace

void FileIdentity::setClockForTesting(Date (*clock)()) {
    testClock = clock;
}

Date FileIdentity::clockNow() {
    if (Date(*clock)() = testClock.load())
        return clock();
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    return dateFromUnixNanoseconds(int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec);
}

} // namespace sorvek
