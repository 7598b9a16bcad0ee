/*
 * Reads the kernel's mountinfo table into MountEntry records and answers questions over them:
 * which mount holds a path, whether mounts lie below a folder, and whether a file system type is a
 * pseudo or network one. readText gathers the whole file, parse splits it into lines and parseLine
 * into fields, dropping lines that do not fit. MountTableWatch keeps a descriptor on the thread's
 * mountinfo beside a cached table. changed() drops the cache and bumps a generation on a kernel
 * change mark or a new namespace, and mounts() rereads it lazily.
 */
#include "Platform/MountTable.h"

#include "Utilities/TextSplit.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek {

namespace {

template <typename T> bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

std::optional<MountEntry> parseLine(std::string_view line) {
    // ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS
    std::vector<std::string_view> f = splitNonEmpty(line, ' ');
    // Six fields before the separator, the separator itself, and at least type and super options
    // make nine; fewer cannot be a mount line.
    if (f.size() < 9)
        return std::nullopt;
    // Optional fields sit between the options and the lone "-", so the separator is searched from
    // the seventh field on; a line without one ends with dash at the field count and is dropped
    // below.
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-")
        ++dash;
    // An empty source leaves only two fields after the separator.
    if (dash + 2 >= f.size())
        return std::nullopt;

    MountEntry e;
    size_t colon = f[2].find(':');
    if (!parseNumber(f[0], e.mountID) || !parseNumber(f[1], e.parentID) ||
        colon == std::string_view::npos || !parseNumber(f[2].substr(0, colon), e.major) ||
        !parseNumber(f[2].substr(colon + 1), e.minor))
        return std::nullopt;
    e.root = MountTable::unescape(f[3]);
    e.mountPoint = MountTable::unescape(f[4]);
    if (e.mountPoint.empty() || e.mountPoint.front() != '/')
        return std::nullopt;
    e.options = std::string(f[5]);
    e.fsType = MountTable::unescape(f[dash + 1]);
    // With a source, the fields after "-" are type, source and super options; with an empty one,
    // splitNonEmpty leaves only type and super options, and source stays empty.
    if (dash + 3 < f.size()) {
        e.source = MountTable::unescape(f[dash + 2]);
        e.superOptions = MountTable::unescape(f[dash + 3]);
    } else {
        e.superOptions = MountTable::unescape(f[dash + 2]);
    }
    return e;
}

} // namespace

std::string MountTable::unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            // Three octal digits give one byte, e.g. \040: 0*64 + 4*8 + 0 = 32, a space.
            int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // Digits above \377 exceed a byte, so the backslash and digits are copied as plain
            // text.
            if (value <= 0xFF) {
                out.push_back(char(value));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<MountEntry> MountTable::parse(std::string_view text) {
    std::vector<MountEntry> entries;
    size_t start = 0;
    // A last line without '\n' still counts; an empty line or one that fails to parse is skipped.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (auto e = parseLine(text.substr(start, end - start)))
            entries.push_back(std::move(*e));
        start = end + 1;
    }
    return entries;
}

std::optional<std::string> MountTable::readText(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Files under /proc report no size: read until the end.
    std::string text;
    std::array<char, 16384> buffer;
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal is retried; any other error drops the partial text and
        // yields nothing.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer.data(), size_t(n));
    }
    ::close(fd);
    return text;
}

std::vector<MountEntry> MountTable::read(const std::string& path) {
    std::optional<std::string> text = readText(path);
    return text ? parse(*text) : std::vector<MountEntry>{};
}

std::vector<MountEntry> MountTable::readForThisThread() {
    // /proc/thread-self/mountinfo shows the calling thread's mount namespace; where it cannot be
    // read, the default path of read() is used.
    if (::access("/proc/thread-self/mountinfo", R_OK) == 0)
        return read("/proc/thread-self/mountinfo");
    return read();
}

bool MountTableWatch::changed() {
    // The mark belongs to the namespace the table was opened in; a thread may move to another.
    struct stat space {};
    // The inode of the thread's ns/mnt link identifies its mount namespace; when it differs from
    // the one the mark was opened in, the table counts as changed.
    const bool known = ::stat("/proc/thread-self/ns/mnt", &space) == 0;
    bool changed = true;
    if (marks_ && known && space.st_ino == namespace_) {
        pollfd mark{marks_.get(), POLLPRI, 0};
        // A zero timeout never waits; the kernel raises POLLPRI on mountinfo when the table
        // changes, and a failed poll is taken as a change too.
        const int ready = ::poll(&mark, 1, 0);
        changed = ready < 0 || (ready > 0 && (mark.revents & (POLLPRI | POLLERR | POLLNVAL)));
    } else {
        // Opened before the table is read, so that no change after the reading goes unseen;
        // where it cannot be had, nothing tells a change and the table is read at every look.
        marks_.reset(known ? ::open("/proc/thread-self/mountinfo", O_RDONLY | O_CLOEXEC) : -1);
        namespace_ = space.st_ino;
    }
    if (changed) {
        mounts_.reset();
        ++generation_;
    }
    return changed;
}

const std::vector<MountEntry>& MountTableWatch::mounts() {
    if (!mounts_)
        mounts_ = MountTable::readForThisThread();
    return *mounts_;
}

bool MountTableWatch::hasMountBelow(std::string_view folder) {
    changed();
    return MountTable::hasMountBelow(mounts(), folder);
}

bool MountTable::hasMountBelow(const std::vector<MountEntry>& mounts, std::string_view folder) {
    for (const MountEntry& m : mounts)
        if (m.mountPoint != folder && isAtOrBelow(m.mountPoint, folder))
            return true;
    return false;
}

bool MountTable::isAtOrBelow(std::string_view path, std::string_view folder) {
    // The root needs its own case: in "/usr" the character after the prefix "/" is not '/', so the
    // general test would miss it.
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    if (!path.starts_with(folder))
        return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

const MountEntry* MountTable::containing(const std::vector<MountEntry>& mounts,
                                         std::string_view canonicalPath) {
    const MountEntry* best = nullptr;
    for (const MountEntry& m : mounts) {
        if (!isAtOrBelow(canonicalPath, m.mountPoint))
            continue;
        // The longest mount point holding the path wins, and on equal length (>=) the later entry
        // in the table.
        if (!best || m.mountPoint.size() >= best->mountPoint.size())
            best = &m;
    }
    return best;
}

bool MountTable::isPseudoFileSystem(std::string_view fsType) {
    // The document portal re-exposes files that live elsewhere: counting it would count them
    // twice.
    static constexpr std::array<std::string_view, 22> pseudo{
        "proc",      "sysfs",      "devtmpfs",    "devpts",      "cgroup",     "cgroup2",
        "securityfs", "debugfs",   "tracefs",     "pstore",      "bpf",        "configfs",
        "fusectl",   "mqueue",     "hugetlbfs",   "autofs",      "binfmt_misc", "efivarfs",
        "rpc_pipefs", "nsfs",      "selinuxfs",   "fuse.portal"};
    // Matching is exact and case-sensitive, so a FUSE type must carry its "fuse." prefix exactly
    // as listed.
    return std::find(pseudo.begin(), pseudo.end(), fsType) != pseudo.end();
}

bool MountTable::isNetworkFileSystem(std::string_view fsType) {
    static constexpr std::array<std::string_view, 34> network{
        "nfs",          "nfs4",           "cifs",          "smb3",          "smbfs",
        "afpfs",        "davfs",          "webdav",        "fuse.davfs",    "9p",
        "ceph",         "fuse.ceph",      "ceph-fuse",     "glusterfs",     "fuse.glusterfs",
        "lustre",       "afs",            "openafs",       "ncpfs",         "coda",
        "fuse.sshfs",   "sshfs",          "fuse.rclone",   "rclone",        "fuse.gvfsd-fuse",
        "fuse.s3fs",    "s3fs",           "fuse.gcsfuse",  "fuse.goofys",   "fuse.juicefs",
        "fuse.curlftpfs", "fuse.smbnetfs", "fuse.onedriver", "fuse.google-drive-ocamlfuse"};
    return std::find(network.begin(), network.end(), fsType) != network.end();
}

} // namespace sorvek
