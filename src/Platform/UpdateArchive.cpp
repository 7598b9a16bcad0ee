/*
 * Unpacks an update tar archive into an existing folder and refuses any entry that could land
 * outside it or exhaust space. extract opens the destination once as a directory descriptor and
 * resolves every entry relative to that descriptor. components screens the path, openParent opens
 * or creates the parent folders one by one with O_NOFOLLOW, and the entry is then made by name
 * inside that parent, so a link met where a folder is expected makes the open fail. Link targets
 * go through linkStaysInside before the link is created. Limits are counted while reading, and the
 * tree is made read-only only after the last entry.
 */
#include "Platform/UpdateArchive.h"

#include "Platform/StandardPath.h"
#include "Platform/UpdateFiles.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvek {

namespace {

// Components of a relative path without "." and empty pieces; nothing when it is absolute or
// holds "..".
std::optional<std::vector<std::string>> components(const std::string& path) {
    // An empty path gives nothing, so callers can tell "no usable path" from the empty list that
    // "./" produces.
    if (path.empty() || path.front() == '/')
        return std::nullopt;
    std::vector<std::string> out;
    for (std::string_view part : pathComponents(path)) {
        // A ".." anywhere refuses the path, even one that would stay inside, such as "a/../b".
        if (part == "..")
            return std::nullopt;
        out.emplace_back(part);
    }
    return out;
}

// Owns one descriptor and closes it when destroyed; -1 means nothing is held.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The moved-from object is left at -1 so only one owner ever closes the descriptor.
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept {
        // Swapping hands the old descriptor to the temporary in an expression such as `cur =
        // Fd(fd)`, which closes it when it goes away.
        std::swap(fd_, o.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens (creating when missing) each folder of the path below the root, never through a link.
std::optional<Fd> openParent(int root, const std::vector<std::string>& parts) {
    // A duplicate lets the caller keep its own root open while this function replaces the
    // descriptor as it descends.
    Fd cur(::dup(root));
    if (cur.get() < 0)
        return std::nullopt;
    // The last component is the entry's own name and is left for the caller, so for {"x"} this
    // returns a copy of the root.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const char* name = parts[i].c_str();
        // O_NOFOLLOW makes the open fail when this component is a symbolic link, which keeps every
        // later step below the root.
        int fd = ::openat(cur.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // A missing folder is created private; a name that turns out not to be a folder makes
            // the second openat fail.
            if (::mkdirat(cur.get(), name, 0700) != 0)
                return std::nullopt;
            fd = ::openat(cur.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0)
            return std::nullopt;
        cur = Fd(fd);
    }
    return cur;
}

bool writeAll(int fd, const char* data, size_t size) {
    // Loops over partial writes and retries on EINTR; a write of zero bytes counts as failure so
    // the loop cannot spin.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

struct ArchiveDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};

} // namespace

bool UpdateArchive::linkStaysInside(const std::string& linkPath, const std::string& target) {
    // A link needs at least a top-level folder and its own name, so a link at the top level is
    // refused.
    auto where = components(linkPath);
    if (!where || where->size() < 2 || target.empty() || target.front() == '/')
        return false;
    // The stack starts as the link's own folder; for "app/lib/libx.so" it is [app, lib].
    std::vector<std::string> stack(where->begin(), where->end() - 1);
    bool descending = false;
    for (std::string_view part : pathComponents(target)) {
        if (part == "..") {
            // After a descent ".." would climb out of whatever a link led to.
            if (descending)
                return false;
            // The stack always holds at least one element here, since emptying it returns at once;
            // with target "../share/x" it goes to [app], then "share" and "x" are pushed, and the
            // result is true, while "../../etc" empties it and is refused.
            stack.pop_back();
            if (stack.empty())
                return false;
        } else {
            descending = true;
            stack.emplace_back(part);
        }
    }
    return true;
}

bool UpdateArchive::extract(const std::string& archivePath, const std::string& destination,
                            const Limits& limits) {
    // Opening the destination with O_NOFOLLOW means every later *at call is relative to this exact
    // folder even if its name is replaced.
    Fd root(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.get() < 0)
        return false;
    std::unique_ptr<archive, ArchiveDeleter> a(archive_read_new());
    if (!a)
        return false;
    // Only filters built into the library: a missing one would fall back to an external program.
    if (archive_read_support_format_tar(a.get()) != ARCHIVE_OK ||
        archive_read_support_filter_none(a.get()) != ARCHIVE_OK ||
        archive_read_support_filter_gzip(a.get()) != ARCHIVE_OK ||
        archive_read_support_filter_xz(a.get()) != ARCHIVE_OK)
        return false;
    // 65536 is the read block size passed to the library.
    if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK)
        return false;

    uint64_t entries = 0;
    uint64_t total = 0;
    std::vector<char> buffer(1 << 16);
    archive_entry* entry = nullptr;
    for (;;) {
        int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        // The entry counter is raised before the comparison, so the archive may hold exactly
        // maxEntries entries.
        if (r != ARCHIVE_OK || ++entries > limits.maxEntries)
            return false;
        const char* rawPath = archive_entry_pathname(entry);
        // A hard link is refused outright rather than resolved.
        if (!rawPath || archive_entry_hardlink(entry))
            return false;
        const std::string path = rawPath;
        if (path.size() > limits.maxPathBytes)
            return false;
        auto parts = components(path);
        if (!parts)
            return false;
        const mode_t type = archive_entry_filetype(entry);
        // An empty component list can only come from a name made of "." and slashes, which is
        // accepted only as a folder and skipped.
        if (parts->empty()) {
            if (type == AE_IFDIR)
                continue; // "./"
            return false;
        }
        // 255 bytes per component; longer names are refused before any folder is created.
        for (const std::string& p : *parts)
            if (p.size() > 255)
                return false;
        auto parent = openParent(root.get(), *parts);
        if (!parent)
            return false;
        const char* name = parts->back().c_str();

        if (type == AE_IFDIR) {
            // A duplicate folder entry is accepted only when the existing name is a real folder;
            // lstat-style fstatat keeps a link with that name from passing.
            if (::mkdirat(parent->get(), name, 0700) != 0) {
                struct stat st {};
                if (errno != EEXIST ||
                    ::fstatat(parent->get(), name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                    !S_ISDIR(st.st_mode))
                    return false;
            }
        } else if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            if (!target || !linkStaysInside(path, target))
                return false;
            // symlinkat fails when the name already exists, so a duplicate entry refuses the
            // archive.
            if (::symlinkat(target, parent->get(), name) != 0)
                return false;
        } else if (type == AE_IFREG) {
            // The declared size gives an early refusal; the bytes actually read are still counted
            // below, since the header may not say.
            if (archive_entry_size_is_set(entry) &&
                uint64_t(archive_entry_size(entry)) > limits.maxFileBytes)
                return false;
            const bool executable = (archive_entry_perm(entry) & 0111) != 0;
            // O_EXCL refuses a duplicate or an existing name, and mode 0600 keeps the file
            // unexecutable until all of it is written.
            Fd out(::openat(parent->get(), name,
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (out.get() < 0)
                return false;
            uint64_t written = 0;
            for (;;) {
                la_ssize_t n = archive_read_data(a.get(), buffer.data(), buffer.size());
                if (n < 0)
                    return false;
                if (n == 0)
                    break;
                written += uint64_t(n);
                total += uint64_t(n);
                // Both limits are checked before the chunk is written, so at most maxFileBytes and
                // maxTotalBytes reach the disk.
                if (written > limits.maxFileBytes || total > limits.maxTotalBytes)
                    return false;
                if (!writeAll(out.get(), buffer.data(), size_t(n)))
                    return false;
            }
            // The execute bit is taken from any of the archive's three execute bits and given to
            // the owner only.
            if (::fchmod(out.get(), executable ? 0700 : 0600) != 0)
                return false;
        } else {
            return false;
        }
    }
    // Runs only after every entry is written, since read-only folders would stop later entries
    // from being created.
    if (!UpdateFiles::makeReadOnly(destination))
        return false;
    // makeReadOnly leaves the destination at 0555; this gives its owner back write access to the
    // top folder itself while everything inside stays read-only.
    return ::chmod(destination.c_str(), 0700) == 0;
}

} // namespace sorvek
