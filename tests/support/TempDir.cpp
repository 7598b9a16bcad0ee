/*
 * Creates files, folders and time stamps under a temporary folder that TempDir keeps in canonical
 * form, building missing parent folders on the way.
 */
#include "support/TempDir.h"

#include <QDir>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvek::test {

namespace {

// Creates the missing ancestors of `path`, not `path` itself, from the top down: it stops at the
// first ancestor that exists as any kind of entry, and does nothing for a path with no slash or
// one directly below '/'.
void makeParents(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return;
    std::string parent = path.substr(0, slash);
    struct stat st {};
    if (::lstat(parent.c_str(), &st) == 0)
        return;
    makeParents(parent);
    ::mkdir(parent.c_str(), 0755);
}

} // namespace

TempDir::TempDir() {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    // Canonical, so paths compare equal to what a scan reports.
    path_ = QDir(dir_.path()).canonicalPath().toStdString();
}

std::string TempDir::operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

std::string TempDir::writeFile(std::string_view relative, std::string_view contents) const {
    std::string full = *this / relative;
    makeParents(full);
    // O_TRUNC replaces the contents of a file already there.
    int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + full);
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    return full;
}

std::string TempDir::makeDir(std::string_view relative) const {
    std::string full = *this / relative;
    // The extra component makes `full` itself one of the parents created, along with its missing
    // ancestors.
    makeParents(full + "/x");
    ::mkdir(full.c_str(), 0755);
    return full;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void setModified(const std::string& path, Date when) {
    const int64_t ns = unixNanoseconds(when);
    // For example, 1'500'000'000 ns gives 1 s and 500'000'000 ns.
    const timespec time{ns / 1'000'000'000, long(ns % 1'000'000'000)};
    const timespec times[2] = {time, time};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot set the times of " + path);
}

} // namespace sorvek::test
