/*
 * Gives the updater its folder operations: unique names, private folders, recursive removal,
 * copying and making trees read-only. The recursive operations share walk, an fts traversal that
 * stays on one file system, never follows links and reports a traversal error as failure. Each
 * operation does its work in the visit callback and reacts to fts_info, which tells a folder's
 * pre-order visit (FTS_D) from its post-order one (FTS_DP). Folder modes are changed where the
 * order matters: made writable before their children are touched and made read-only only after.
 */
#include "Platform/UpdateFiles.h"

#include <QUuid>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fts.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvek {

namespace {

// fts over one tree without following links; the callback answers false to stop.
template <typename Visit> bool walk(const std::string& root, int extraOptions, Visit&& visit) {
    // fts_open takes a mutable, null-terminated array, so the root is copied into a local string.
    std::string copy = root;
    char* paths[] = {copy.data(), nullptr};
    // FTS_PHYSICAL reports links as links instead of following them; FTS_XDEV keeps the walk on
    // the root's file system.
    FTS* fts = ::fts_open(paths, FTS_PHYSICAL | FTS_NOCHDIR | FTS_XDEV | extraOptions, nullptr);
    if (!fts)
        return false;
    bool ok = true;
    // errno is cleared before each fts_read so that a leftover value from the callback is not
    // taken for a traversal error.
    errno = 0;
    while (FTSENT* e = ::fts_read(fts)) {
        if (!visit(e)) {
            ok = false;
            break;
        }
        errno = 0;
    }
    // fts_read answers nothing with errno 0 at the end, with errno set on a failure.
    if (ok && errno != 0)
        ok = false;
    ::fts_close(fts);
    return ok;
}

bool copyFileContents(const char* from, const char* to, mode_t mode) {
    int in = ::open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    // O_EXCL refuses an existing destination and the file is created 0600; the requested mode is
    // applied only after the contents are written.
    int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Writes the chunk in pieces, retrying on EINTR; a zero-byte write counts as failure.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fchmod(out, mode) == 0;
    // A failing close is also a failure, since a write error can surface only there; close is
    // always called, whatever ok is.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    return ok;
}

} // namespace

std::string UpdateFiles::freshName(const std::string& folder, const std::string& prefix,
                                   const std::string& suffix) {
    // Upper-case without braces gives the 36-character form, such as prefix +
    // "1B4E28BA-2FA1-11D2-883F-0016D3CCA427" + suffix.
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return folder + "/" + prefix + uuid.toStdString() + suffix;
}

bool UpdateFiles::makePrivateFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0;
}

bool UpdateFiles::removeTree(const std::string& path) {
    struct stat st {};
    // A path that does not exist counts as removed.
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    // A file or link at the top is unlinked itself; a link to a folder is never descended.
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.c_str()) == 0;
    bool clean = true;
    // The callback always answers true, so one failure does not stop the removal of the rest;
    // failures are collected in clean instead.
    walk(path, 0, [&](FTSENT* e) {
        switch (e->fts_info) {
        case FTS_D:
            // Entries of a read-only folder cannot be removed until it is writable.
            ::chmod(e->fts_accpath, 0700);
            break;
        case FTS_DP:
            // FTS_DP comes after all children, so the folder is empty by now if every removal
            // worked.
            if (::rmdir(e->fts_accpath) != 0)
                clean = false;
            break;
        case FTS_DNR:
        case FTS_ERR:
            clean = false;
            break;
        default:
            if (::unlink(e->fts_accpath) != 0)
                clean = false;
        }
        return true;
    });
    // Success also needs the path to be gone when the walk ends.
    return clean && ::lstat(path.c_str(), &st) != 0;
}

bool UpdateFiles::copyTree(const std::string& source, const std::string& destination) {
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (::mkdir(destination.c_str(), 0700) != 0)
        return false;
    std::vector<std::string> folders{destination};
    bool ok = true;
    bool walked = walk(source, 0, [&](FTSENT* e) {
        // The root must be a folder; anything else stops the walk at once.
        if (e->fts_level == 0)
            return e->fts_info == FTS_D || e->fts_info == FTS_DP;
        const std::string target =
            destination + (e->fts_path + source.size()); // keeps the "/" that follows the root
        switch (e->fts_info) {
        case FTS_D:
            // Folders are made 0700 so their files can still be created; they get 0755 only after
            // the walk.
            if (::mkdir(target.c_str(), 0700) != 0)
                return ok = false;
            folders.push_back(target);
            return true;
        case FTS_DP:
            return true;
        case FTS_F:
            // The copy's mode depends only on the owner's execute bit, so a 0700 file becomes
            // 0755.
            return ok = copyFileContents(e->fts_accpath, target.c_str(),
                                         (e->fts_statp->st_mode & S_IXUSR) ? 0755 : 0644);
        case FTS_SL:
        case FTS_SLNONE: {
            char link[PATH_MAX];
            ssize_t n = ::readlink(e->fts_accpath, link, sizeof link - 1);
            if (n < 0)
                return ok = false;
            link[n] = '\0';
            return ok = ::symlink(link, target.c_str()) == 0;
        }
        default:
            return ok = false; // devices, sockets, unreadable entries
        }
    });
    // Every folder is changed even after a failure, and any failing chmod makes the result false.
    for (const std::string& f : folders)
        ok = ::chmod(f.c_str(), 0755) == 0 && ok;
    return walked && ok;
}

bool UpdateFiles::makeReadOnly(const std::string& path) {
    std::vector<std::string> folders;
    bool ok = true;
    bool walked = walk(path, 0, [&](FTSENT* e) {
        switch (e->fts_info) {
        case FTS_D:
            return true;
        case FTS_DP:
            // Collected at FTS_DP, so each folder is listed after its contents and the root comes
            // last.
            folders.push_back(e->fts_accpath);
            return true;
        case FTS_F:
            // Files change as they are met, while their folder is still writable.
            return ok = ::chmod(e->fts_accpath, (e->fts_statp->st_mode & S_IXUSR) ? 0555 : 0444) ==
                        0;
        case FTS_SL:
        case FTS_SLNONE:
            return true;
        default:
            return ok = false;
        }
    });
    // Deepest first (post-order), so each folder is still writable while its children change.
    for (const std::string& f : folders)
        ok = ::chmod(f.c_str(), 0555) == 0 && ok;
    return walked && ok;
}

} // namespace sorvek
